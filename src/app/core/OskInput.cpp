/*
 * Runs the platform keyboard as a small state machine that Update advances once a frame. Open
 * prepares the texts and RequestStart raises a flag; once the fade covers the screen, StartDialog
 * lends the memory and starts the dialog. When the dialog is gone, Update checks the text against
 * the banned words and either sets m_done or shows a notice and starts again. GetText needs the
 * output buffer and the conversion tables, so it must be called before Close.
 */
#include "app/core/OskInput.h"

#include "app/core/BannedWordList.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/memory/VolatileMemLock.h"
#include "foundation/text/TextConverter.h"
#include "graphics/FadeSet.h"
#include "platform/display/GeExecute.h"
#include "resource/FileDataManager.h"
#include "resource/FileDataResource.h"

#include <algorithm>
#include <cstring>

COskInput* g_oskInput = nullptr;

namespace {

constexpr const char* kTablePaths[2] = {"game:/font/jis2ucs.bin", "game:/font/ucs2jis.bin"};

bool IsBlank(char16_t c) { return c == u'\t' || c == u' ' || c == u'\u3000'; }

}  // namespace

COskInput::~COskInput()
{
    FreeToOwnerHeap(m_output);
    m_output = nullptr;
    ReleaseTables();
    TakeBackMemory();
}

int32_t COskInput::Open(int32_t tag, const char* description, int32_t maxLength, int32_t unrestricted,
                        const char* initialText)
{
    // Gives back the tables of an earlier Open first, so that overwriting m_tables loses no
    // acquired resource.
    ReleaseTables();
    if (g_fileDataManager != nullptr) {
        for (int32_t i = 0; i < 2; ++i)
            m_tables[i] = g_fileDataManager->Acquire(kTablePaths[i], GetHeap(kHeapGameResource), false);
        // The converter gets its tables as a pair; if just one file was acquired it stays in
        // m_tables until ReleaseTables.
        if (m_tables[0] != nullptr && m_tables[1] != nullptr)
            GetTextConverter().SetTables(m_tables[0]->GetData(), uint32_t(m_tables[0]->GetSize()),
                                         m_tables[1]->GetData(), uint32_t(m_tables[1]->GetSize()), false);
    }
    // Cleared buffers make a null text an empty one and drop leftovers of a longer earlier text.
    std::memset(m_description, 0, sizeof(m_description));
    std::memset(m_initialText, 0, sizeof(m_initialText));
    if (description != nullptr)
        ConvertSjisToUtf16(&GetTextConverter(), m_description, sizeof(m_description), description);
    if (initialText != nullptr)
        ConvertSjisToUtf16(&GetTextConverter(), m_initialText, sizeof(m_initialText), initialText);
    m_tag = tag;
    // A request of 300 becomes 255 and one of -1 becomes 0, so the unit count in StartDialog is at
    // least 1.
    m_maxLength = std::clamp(maxLength, 0, kMaxLengthLimit);
    m_unrestricted = unrestricted;
    FadeOut(kFadeLayer, kFadeSeconds);
    return 1;
}

int32_t COskInput::RequestStart()
{
    if (m_running != 0)
        return 0;
    // m_running is set already here, not when the dialog appears, so a second request during the
    // fade returns 0.
    m_startRequested = 1;
    m_running = 1;
    m_done = 0;
    return 1;
}

void COskInput::StartDialog()
{
    // The memory has to be released before the dialog starts. m_memoryLent records the loan for
    // TakeBackMemory and also lets Update poll the dialog.
    GetVolatileMemoryLock().Release();
    m_memoryLent = 1;
    // After a refused text the buffer of the previous round is still held.
    FreeToOwnerHeap(m_output);
    const uint32_t units = uint32_t(m_maxLength) + 1;
    m_output = static_cast<char16_t*>(AllocFromHeap(units * sizeof(char16_t), kHeapGameResource));
    if (m_output != nullptr)
        std::memset(m_output, 0, units * sizeof(char16_t));
    m_data = plat::OskData{};
    m_params = plat::OskParams{};
    m_params.size = 64;
    m_params.language = 0;
    m_params.buttonSwap = 0;
    m_params.graphicsThread = 18;
    m_params.accessThread = 20;
    m_params.fontThread = 19;
    m_params.soundThread = 17;
    m_params.dataCount = 1;
    m_params.data = &m_data;
    m_data.language = 0;
    m_data.inputType = m_unrestricted == 0 ? plat::kOskInputFullWidth : plat::kOskInputAll;
    m_data.lines = 1;
    m_data.unknown = 1;
    m_data.description = m_description;
    m_data.initialText = m_initialText[0] == 0 && m_initialText[1] == 0 ? nullptr : m_initialText;
    // This length counts the terminator and the limit below does not: a maximum of 10 gives 11
    // units (22 bytes) and a limit of 10.
    m_data.outputLength = int32_t(units);
    m_data.output = m_output;
    m_data.result = plat::kOskResultUnchanged;
    m_data.outputLimit = m_maxLength;
    // No output buffer makes the platform refuse the start as well.
    if (m_output == nullptr || plat::OskInitStart(&m_params) != 0) {
        // A failed start counts as done, so a caller waiting on IsDone is not left hanging.
        TakeBackMemory();
        m_running = 0;
        m_done = 1;
    }
    m_startRequested = 0;
}

int32_t COskInput::Update()
{
    if (m_startRequested != 0) {
        if (IsFadeCovered(kFadeLayer))
            StartDialog();
        return 1;
    }
    // Waits until the fade-in begun at the refusal has finished, so the notice appears on an
    // uncovered screen.
    if (m_rejected != 0 && IsFadeClear(kFadeLayer)) {
        NoticeQueuePost(g_noticeQueue, m_notice, kRejectMessage, kRejectSlot, 1, 2, 0, 1);
        m_rejected = 0;
        // Without a notice the keyboard opens again at once.
        if (!m_notice.IsValid()) {
            // RequestStart refuses while m_running is set, so it has to be cleared first.
            m_running = 0;
            FadeOut(kFadeLayer, kFadeSeconds);
            RequestStart();
        }
    }
    if (m_notice.IsValid() && m_notice.IsAnswered() == 1 && m_notice.GetResult() == 0) {
        m_notice.Release();
        m_running = 0;
        FadeOut(kFadeLayer, kFadeSeconds);
        RequestStart();
    }
    // m_running stays set while a refusal is being shown; m_memoryLent is 0 by then, which keeps
    // the finished dialog from being handled a second time.
    if (m_running != 0 && m_startRequested == 0 && m_memoryLent != 0) {
        switch (plat::OskGetStatus()) {
        case plat::kOskStatusNone: {
            TakeBackMemory();
            m_changed = m_result == plat::kOskResultChanged ? 1 : 0;
            char text[kSjisScratch] = {};
            ConvertUtf16ToSjis(&GetTextConverter(), text, sizeof(text), m_output);
            // Built anew for each check and dropped right after, because the list points into the
            // loaded message file.
            CBannedWordList words;
            if (words.IsNameAllowed(text)) {
                m_running = 0;
                m_done = 1;
            } else {
                m_rejected = 1;
                FadeIn(kFadeLayer, kFadeSeconds);
            }
            break;
        }
        case plat::kOskStatusVisible:
            // Waits for the graphics engine to finish its queued lists before the dialog draws its
            // own frame.
            plat::GeDrawSync(0);
            plat::OskUpdate(2);
            break;
        case plat::kOskStatusQuit:
            plat::OskShutdownStart();
            // Copied here because the branch for the closed dialog derives m_changed from
            // m_result.
            m_result = m_data.result;
            break;
        default:
            break;
        }
    }
    return 1;
}

int32_t COskInput::GetText(char* destination, uint32_t size)
{
    if (destination == nullptr || size == 0)
        return 0;
    std::memset(destination, 0, size);
    m_hasText = 0;
    if (m_output == nullptr)
        return 1;
    for (const char16_t* c = m_output; *c != 0; ++c)
        if (!IsBlank(*c))
            m_hasText = 1;
    char text[kSjisScratch] = {};
    ConvertUtf16ToSjis(&GetTextConverter(), text, sizeof(text), m_output);
    // With size 16, 16 bytes are copied and the last is zeroed, leaving 15 of text; the cut counts
    // bytes and may split a double-byte character.
    const uint32_t n = std::min<uint32_t>(size, kSjisScratch);
    std::memcpy(destination, text, n);
    destination[n - 1] = 0;
    return 1;
}

void COskInput::Close()
{
    FadeIn(kFadeLayer, kFadeSeconds);
    FreeToOwnerHeap(m_output);
    m_output = nullptr;
    ReleaseTables();
}

void COskInput::ReleaseTables()
{
    if (m_tables[0] == nullptr && m_tables[1] == nullptr)
        return;
    // The converter was handed pointers into the files' data, so it lets go of them before the
    // files are released.
    GetTextConverter().ReleaseTables();
    for (CFileDataResource*& table : m_tables) {
        if (table != nullptr && g_fileDataManager != nullptr)
            g_fileDataManager->Release(table);
        table = nullptr;
    }
}

void COskInput::TakeBackMemory()
{
    // The flag pairs one Reacquire with each Release, however often this is called.
    if (m_memoryLent == 0)
        return;
    GetVolatileMemoryLock().Reacquire();
    m_memoryLent = 0;
}

void CreateOskInput()
{
    if (g_oskInput == nullptr)
        g_oskInput = NewInHeap<COskInput>(kHeapGameResource);
}

void DestroyOskInput()
{
    DeleteInHeap(g_oskInput);
    g_oskInput = nullptr;
}
