#pragma once

#include "app/task/StepSequence.h"

#include <cstdint>

class CMoviePlayer;

// Plays one movie file ("movie:/MOV%02d.pmf") full screen; START skips it.
// A movie that plays leaves the screen covered by fade layer 0 for the next
// scene to fade in; one that cannot be opened ends the task at once with the
// screen as it was. The movie's sound plays at the level of volume slot 1:
// slot 0 takes that level while the task lives and gets its own back when the
// task is destroyed. Owned by the scene that adds it; never reads its end
// request.
class CMovieTask : public CStepSequence<CMovieTask>
{
public:
    static constexpr int32_t kStepOpen = 0;
    static constexpr int32_t kStepPlay = 1;
    static constexpr int32_t kStepAdvance = 2;

    // option goes to the player when the movie is opened.
    CMovieTask(int32_t movieNumber, uint8_t option);
    // Deletes the player if it is still held; restores volume slot 0.
    ~CMovieTask() override;

    // Null before the open and after the movie has ended.
    CMoviePlayer* GetPlayer() const { return m_player; }
    int32_t GetMovieNumber() const { return m_movieNumber; }
    int32_t GetSavedVolume() const { return m_savedVolume; }

private:
    void StepOpen(float dt);
    void StepPlay(float dt);
    void StepAdvance(float dt);
    void DrawMovie();

    static const StepFn kSteps[3];
    static const DrawFn kDraws[1];

    CMoviePlayer* m_player = nullptr;
    uint8_t m_option;
    int32_t m_movieNumber;
    int32_t m_savedVolume;
};
