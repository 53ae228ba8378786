/*
 * Opens a movie player, runs it until the movie ends or is skipped, then deletes it. Success and
 * failure both pass through StepAdvance, whose NextStep goes past the last entry of the three-step
 * table and so ends the task.
 */
#include "app/core/MovieTask.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/text/String.h"
#include "foundation/util/PadManager.h"
#include "fs/FileManager.h"
#include "graphics/FadeSet.h"
#include "movie/MoviePlayer.h"
#include "sound/GameSound.h"

const CMovieTask::StepFn CMovieTask::kSteps[3] = {
    &CMovieTask::StepOpen,
    &CMovieTask::StepPlay,
    &CMovieTask::StepAdvance,
};
const CMovieTask::DrawFn CMovieTask::kDraws[1] = {&CMovieTask::DrawMovie};

// The initializer saves slot 0 before the body overwrites it with the level of slot 1; the
// destructor needs the old value.
CMovieTask::CMovieTask(int32_t movieNumber, uint8_t option)
    : CStepSequence(127, kSteps, kDraws), m_option(option), m_movieNumber(movieNumber),
      m_savedVolume(CGameSound::GetVolumeSlot(0))
{
    CGameSound::SetVolumeSlot(0, CGameSound::GetVolumeSlot(1));
}

CMovieTask::~CMovieTask()
{
    DeleteInHeap(m_player);
    m_player = nullptr;
    CGameSound::SetVolumeSlot(0, m_savedVolume);
}

void CMovieTask::StepOpen(float)
{
    m_player = NewInHeap<CMoviePlayer>(kHeapGameResource);
    if (m_player == nullptr) {
        m_step = kStepAdvance;
        return;
    }
    CString256 name;
    // Movie 3 gives "movie:/MOV03.pmf".
    name.Format("movie:/MOV%02d.pmf", static_cast<int>(m_movieNumber));
    CString256 path;
    GetFileManager().MakeFullPath(path, name.Data());
    // A player that failed to open stays allocated until the destructor.
    if (!m_player->Open(path.Data(), 5, 1, m_option)) {
        m_step = kStepAdvance;
        return;
    }
    m_player->Play(1);
    m_step = kStepPlay;
}

void CMovieTask::StepPlay(float)
{
    if ((GetPadManager().GetState(0).pressed & kPadStart) != 0)
        m_player->RequestSkip();
    // A skip is just a request: the step keeps updating until Update returns 0, the same exit as
    // for a movie that ran to its end.
    if (m_player->Update() != 0)
        return;
    FadeOut(0, 0.0f);
    DeleteInHeap(m_player);
    m_player = nullptr;
    NextStep();
}

void CMovieTask::StepAdvance(float) { NextStep(); }

void CMovieTask::DrawMovie()
{
    if (m_player != nullptr)
        m_player->Draw();
}
