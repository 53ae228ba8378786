#pragma once

#include <cstdint>

// The movie service a movie player plays through: it decodes one movie file
// into frames and sound. This host has no decoder for the game's movies, so
// none is installed and every open fails; tests install their own.
class CMovieDecoder
{
public:
    virtual ~CMovieDecoder() = default;

    // Opens the movie at a platform path; the two settings and the option are
    // the player's, handed on unchanged. False when the file cannot be
    // decoded (nothing stays open).
    virtual bool Open(const char* path, int32_t bufferSetting, int32_t playSetting, uint8_t option) = 0;
    // Starts the open movie.
    virtual void Start(int32_t mode) = 0;
    // One frame of playback; false once the movie has ended.
    virtual bool Advance() = 0;
    // Shows the current frame.
    virtual void Draw() = 0;
    // Stops and closes the open movie.
    virtual void Close() = 0;
};

// Test seam: installs the decoder players open movies with (null: none, the
// default). No movie decodes on this host, so the game installs none. The
// caller keeps it alive while any player uses it.
void SetMovieDecoder(CMovieDecoder* decoder);
CMovieDecoder* GetMovieDecoder();
