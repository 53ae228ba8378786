#pragma once

#include "ai/AiMemberSuggestions.h"

#include <cstdint>

// The three speech balloons over the companions, one per command button
// (square, triangle, circle). Until their layouts are built nothing is
// drawn: a balloon is recorded from Open, shown from the arrangement after
// it, and free again at the arrangement after its Close. While it exists the
// AI opens and answers its balloons through it.
class CBalloonManager final : public IAiBalloons
{
public:
    static constexpr int32_t kCount = 3;

    struct Balloon
    {
        int32_t step = 0;  // 0 free, 1 appearing, 2 shown, 3 closing
        int32_t handle = -1;
        int32_t button = 0;
        int32_t icon = 0;
        float position[3] = {};
        int32_t colour = 0;
        int32_t sound = 0;
        int32_t size = 50;
        int32_t closeResult = -1;
    };

    // Made in the game-resource heap; nothing when one exists.
    static void Create();
    static void Destroy();
    static CBalloonManager* Get();

    void CloseAll();
    // Once a frame: opened balloons show, closed ones become free.
    void Arrange();

    // The handle, -1 when all three are in use. Colours outside 0-2 show
    // colour 0.
    int32_t Open(int32_t button, int32_t icon, const float position[3], int32_t colour, int32_t sound) override;
    void Close(int32_t handle, int32_t result) override;
    void Move(int32_t handle, const float position[3]) override;
    void SetSize(int32_t handle, int32_t size) override;
    bool AllFree() const override;
    bool IsButtonShown(int32_t button) const override;

    const Balloon& GetBalloon(int32_t i) const { return m_balloons[i]; }
    int32_t GetOpenCount() const;
    // The result the last balloon of a button closed with, kept after the
    // balloon is free again; -1 before any closed.
    int32_t GetLastCloseResult(int32_t button) const
    {
        return button >= 0 && button < kCount ? m_lastResults[button] : -1;
    }

private:
    Balloon* Find(int32_t handle);

    Balloon m_balloons[kCount];
    int32_t m_lastResults[kCount] = {-1, -1, -1};
    int32_t m_nextHandle = 0;
};
