#pragma once

#include <cstdint>

class CMovieDecoder;

// Plays one movie file full screen through the installed movie decoder.
// Open, then Play, then Update once a frame until it answers 0; a skip
// request ends the movie at the next Update. Game thread only.
class CMoviePlayer
{
public:
    CMoviePlayer() = default;
    // Closes the movie if it is still open.
    ~CMoviePlayer();

    CMoviePlayer(const CMoviePlayer&) = delete;
    CMoviePlayer& operator=(const CMoviePlayer&) = delete;

    // Opens the movie at a platform path (the game passes settings 5 and 1).
    // False when no decoder is installed, the path is null, a movie is open
    // already, or the decoder cannot decode the file.
    bool Open(const char* path, int32_t bufferSetting, int32_t playSetting, uint8_t option);
    // Starts the open movie; nothing when none is open or it plays already.
    void Play(int32_t mode);
    // One frame of playback: not 0 while the movie runs. Closes the movie and
    // answers 0 once it has ended or a skip was requested; 0 when nothing
    // plays.
    int32_t Update();
    // Shows the current frame while a movie is open.
    void Draw();

    void RequestSkip() { m_skipRequest = 1; }
    bool IsSkipRequested() const { return m_skipRequest != 0; }
    bool IsOpen() const { return m_decoder != nullptr; }

private:
    void Close();

    // The decoder the open movie plays through; null while none is open.
    CMovieDecoder* m_decoder = nullptr;
    uint8_t m_playing = 0;
    uint8_t m_skipRequest = 0;
};
