/*
 * Passes one movie at a time to the installed decoder, which does the decoding and drawing.
 * m_decoder marks the movie as open and m_playing as started, so calls made out of order do
 * nothing.
 */
#include "movie/MoviePlayer.h"

#include "movie/MovieDecoder.h"

CMoviePlayer::~CMoviePlayer() { Close(); }

bool CMoviePlayer::Open(const char* path, int32_t bufferSetting, int32_t playSetting, uint8_t option)
{
    CMovieDecoder* decoder = GetMovieDecoder();
    if (decoder == nullptr || path == nullptr || m_decoder != nullptr)
        return false;
    if (!decoder->Open(path, bufferSetting, playSetting, option))
        return false;
    // Stored only after the decoder has opened the file, so a refused Open leaves nothing for
    // Close to shut.
    m_decoder = decoder;
    m_playing = 0;
    m_skipRequest = 0;
    return true;
}

void CMoviePlayer::Play(int32_t mode)
{
    if (m_decoder == nullptr || m_playing != 0)
        return;
    m_decoder->Start(mode);
    m_playing = 1;
}

int32_t CMoviePlayer::Update()
{
    if (m_decoder == nullptr || m_playing == 0)
        return 0;
    // A skip is tested first, so the decoder isn't advanced again. A skip requested between Open
    // and Play waits for the first Update after Play.
    if (m_skipRequest != 0 || !m_decoder->Advance()) {
        Close();
        return 0;
    }
    return 1;
}

void CMoviePlayer::Draw()
{
    if (m_decoder != nullptr)
        m_decoder->Draw();
}

void CMoviePlayer::Close()
{
    if (m_decoder == nullptr)
        return;
    m_decoder->Close();
    m_decoder = nullptr;
    // m_skipRequest stays set, so IsSkipRequested still tells a skipped movie from a finished one
    // until the next Open.
    m_playing = 0;
}
