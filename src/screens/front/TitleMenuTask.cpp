/*
 * Decides how the title side starts, then keeps the logo, title and new game screens in step with
 * their UI flags. StepLoad loads layouts, textures and messages, then sets m_step directly, since
 * the download request, the memory stick and the return-to-title mark can each skip steps. Both
 * notice steps wait on RunNotice and share its one handle, so the first message must be released
 * before the second can be posted. OnRemove undoes the loading.
 */
#include "screens/front/TitleMenuTask.h"

#include "app/flow/GameFlowRequests.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "fs/FileSync.h"
#include "graphics/FadeSet.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/OverlayManager.h"
#include "menu/UiSystem.h"
#include "platform/host/ParentModule.h"
#include "platform/kernel/System.h"
#include "resource/MessageBank.h"
#include "screens/front/LogoScreen.h"
#include "screens/front/NewGameMenu.h"
#include "screens/front/TitleScreen.h"

namespace {

constexpr const char* kTitleLayoutPath = "game:/menu/Drb/Title.drb";

struct MessageFile
{
    int32_t slot;
    const char* path;
};
// Each slot listed here is also named in OnRemove, which unloads it; a new entry needs adding in
// both places.
constexpr MessageFile kMessageFiles[] = {
    {111, "game:/msg/Mewlin_Coat.fmg"},
    {17, "game:/msg/Gallery.fmg"},
    {100, "game:/msg/Komio_Name.fmg"},
};

CSequence* MakeLogo() { return NewInHeap<CLogoScreen>(kHeapGameResource); }
CSequence* MakeTitle() { return MakeTitleScreen(); }
CSequence* MakeNewGame() { return MakeNewGameMenu(); }

// Shares its index with kChildFlags and m_children: 0 is the logo, 1 the title, 2 the new game
// menu. Reordering one means reordering the other.
CSequence* (*const s_makers[3])() = {MakeLogo, MakeTitle, MakeNewGame};

constexpr int32_t kChildFlags[3] = {CTitleMenuTask::kLogoFlag, CTitleMenuTask::kTitleFlag,
                                    CTitleMenuTask::kNewGameFlag};

// While null, StickInserted asks the platform instead.
bool (*s_stickQuery)() = nullptr;

bool StickInserted() { return s_stickQuery != nullptr ? s_stickQuery() : IsMemoryStickInserted(); }

// Returned by reference so that StepLoad can clear the request in place.
uint8_t& DownloadRequest() { return plat::GetParentModuleShared().parentDownloadRequest; }

void RemoveChild(CSequence*& child)
{
    if (child == nullptr)
        return;
    if (g_overlayManager != nullptr)
        g_overlayManager->RemoveNow(child);
    DeleteInHeap(child);
    child = nullptr;
}

}  // namespace

void CTitleMenuTask::SetMemoryStickQuery(bool (*query)()) { s_stickQuery = query; }

const CTitleMenuTask::StepFn CTitleMenuTask::kSteps[4] = {
    &CTitleMenuTask::StepLoad,
    &CTitleMenuTask::StepStartupNotice,
    &CTitleMenuTask::StepStickNotice,
    &CTitleMenuTask::StepChildren,
};
const CTitleMenuTask::DrawFn CTitleMenuTask::kDraws[1] = {&CTitleMenuTask::DrawNothing};

CTitleMenuTask::CTitleMenuTask() : CStepSequence(127, kSteps, kDraws) {}

void CTitleMenuTask::StepLoad(float)
{
    if (g_menuManager != nullptr) {
        // The title's own layouts: the game cannot go on without them.
        if (!g_menuManager->LoadDrbSlot(kMenuSlot, kTitleLayoutPath))
            plat::ReportFileFault(kTitleLayoutPath, "cannot be read", true);
        g_menuManager->LoadTextureSlot(kMenuSlot, "game:/menu/TexBnd/Title.bnd", -1, 0);
        if (!g_menuManager->RegisterSet("Title", "Title.drb", "Title.bnd"))
            plat::ReportFileFault(kTitleLayoutPath, "is no layout file the game can read", true);
    }
    if (CMessageBank* bank = GetMessageBank())
        for (const MessageFile& file : kMessageFiles)
            bank->Load(GetHeap(kHeapGameResource), file.slot, file.path, false, false);
    FadeIn(0, 0.5f);

    const bool stick = StickInserted();
    // The request is left at 1 on this path; only the branch without a stick clears it.
    if (DownloadRequest() == 1 && stick) {
        // Straight to the title's download choice: no notice, no logos.
        UiFlagSet(kLogoFlag, 0);
        UiFlagSet(kTitleFlag, 1);
        UiFlagSet(kBackgroundFlag, 1);
        m_step = kStepChildren;
    } else if (DownloadRequest() == 1) {
        // With no stick the request is dropped, so a later load does not take it up again. The
        // player goes straight to the stick notice, skipping the startup one.
        DownloadRequest() = 0;
        UiFlagSet(kBackgroundFlag, 1);
        m_step = kStepStickNotice;
    } else if (g_gameFlowRequests.returnedToTitle != 0) {
        // The mark is used once: cleared here, it cannot make the next load skip the notices too.
        g_gameFlowRequests.returnedToTitle = 0;
        m_step = kStepChildren;
    } else {
        UiFlagSet(kBackgroundFlag, 1);
        m_step = kStepStartupNotice;
    }
}

// Called every frame by a notice step. The first call posts the message, later calls wait, and
// true comes once, when the answer is in with result 0.
bool CTitleMenuTask::RunNotice(int32_t message)
{
    if (!m_notice.IsValid()) {
        NoticeQueuePost(g_noticeQueue, m_notice, message, kDialogSlot, 1, 2, 0, 1);
        return false;
    }
    if (m_notice.IsAnswered() != 1 || m_notice.GetResult() != 0)
        return false;
    // Without this release the stick notice would find the startup message's handle still valid
    // and never post its own text.
    m_notice.Release();
    return true;
}

void CTitleMenuTask::StepStartupNotice(float)
{
    if (!RunNotice(kStartupMessage))
        return;
    // The stick is looked for only after the answer, so one inserted while the message was up
    // counts. Without one, the background flag stays set through the next notice, which clears it.
    if (StickInserted()) {
        UiFlagSet(kBackgroundFlag, 0);
        m_step = kStepChildren;
    } else {
        m_step = kStepStickNotice;
    }
}

void CTitleMenuTask::StepStickNotice(float)
{
    if (!RunNotice(kNoStickMessage))
        return;
    UiFlagSet(kBackgroundFlag, 0);
    m_step = kStepChildren;
}

void CTitleMenuTask::StepChildren(float)
{
    for (int32_t i = 0; i < 3; ++i) {
        // The flag is read afresh for each child, in index order, so when the logo's flag clears
        // and the title's is set in the same frame, the logo is deleted before the title is made.
        const bool flag = UiFlagGet(kChildFlags[i]) != 0;
        if (m_children[i] == nullptr && flag) {
            // A child that cannot be made is tried again next frame; the
            // list ignores the null.
            m_children[i] = s_makers[i]();
            if (g_overlayManager != nullptr && m_children[i] != nullptr)
                g_overlayManager->Add(m_children[i]);
            menupad::EnableLayer(menupad::kWindowLayer);
        } else if (m_children[i] != nullptr && !flag) {
            RemoveChild(m_children[i]);
            menupad::DisableLayer(menupad::kWindowLayer);
        }
    }
    if (UiFlagGet(kOwnFlag) == 0)
        NextStep();
}

void CTitleMenuTask::OnRemove()
{
    // Children are deleted first, while the layouts, textures and messages loaded by StepLoad are
    // still there.
    for (CSequence*& child : m_children)
        RemoveChild(child);
    if (g_menuManager != nullptr) {
        g_menuManager->ReleaseSet("Title", false);
        g_menuManager->UnloadTextureSlot(kMenuSlot);
        g_menuManager->UnloadDrbSlot(kMenuSlot);
    }
    if (CMessageBank* bank = GetMessageBank())
        for (int32_t slot : {100, 111, 17})
            bank->Unload(slot);
}

CSequence* MakeTitleMenuTask(int32_t) { return NewInHeap<CTitleMenuTask>(kHeapGameResource); }
