#pragma once

#include "menu/NoticeQueue.h"
#include "platform/osk/Osk.h"

#include <cstdint>

class CFileDataResource;

// One use of the platform's on-screen keyboard for a name: the Shift-JIS
// prompt and initial text go in as UTF-16, the screen is covered by fade
// layer 3 while the dialog runs, the volatile memory is lent to the system
// meanwhile, and the typed text comes back as Shift-JIS. A text holding a
// banned word is refused with notice 6002, after which the keyboard opens
// again; the caller sees it running until an allowed text is entered. A
// notice that cannot be posted (no queue, or a full one) reopens the keyboard
// at once.
class COskInput
{
public:
    static constexpr uint32_t kTextUnits = 32;  // 64 bytes, 31 characters and a terminator
    static constexpr uint32_t kSjisScratch = 64;
    static constexpr int32_t kRejectSlot = 5;
    static constexpr int32_t kRejectMessage = 6002;
    static constexpr int32_t kFadeLayer = 3;
    static constexpr float kFadeSeconds = 0.2f;
    // The longest name the dialog is ever asked for; a longer maximum is cut.
    static constexpr int32_t kMaxLengthLimit = 255;

    COskInput() = default;
    virtual ~COskInput();
    COskInput(const COskInput&) = delete;
    COskInput& operator=(const COskInput&) = delete;

    // Loads the text tables, converts the prompt and initial text (null:
    // none), keeps the rest and covers the screen. 1.
    int32_t Open(int32_t tag, const char* description, int32_t maxLength, int32_t unrestricted,
                 const char* initialText);
    // 0 while running; else asks for a start once the screen is covered. 1.
    int32_t RequestStart();
    // One frame. 1.
    int32_t Update();
    bool IsRunning() const { return m_running != 0; }
    bool IsDone() const { return m_done != 0; }
    int32_t GetResult() const { return m_result; }
    bool IsChanged() const { return m_changed != 0; }
    // Set by GetText: the text holds more than tabs, spaces and ideographic
    // spaces.
    bool HasText() const { return m_hasText != 0; }
    // Clears size bytes of destination and copies min(size, 64) bytes of
    // the text as Shift-JIS, the last copied byte always 0. 0 for a null
    // destination or size 0, else 1.
    int32_t GetText(char* destination, uint32_t size);
    // Uncovers the screen, frees the output and gives the tables back.
    void Close();

    int32_t GetTag() const { return m_tag; }
    const plat::OskData& GetDataRecord() const { return m_data; }
    const plat::OskParams& GetParamBlock() const { return m_params; }
    const CNoticeHandle& GetNotice() const { return m_notice; }

private:
    void StartDialog();
    void ReleaseTables();
    void TakeBackMemory();

    CNoticeHandle m_notice;
    uint8_t m_running = 0;
    uint8_t m_done = 0;
    uint8_t m_changed = 0;
    uint8_t m_hasText = 0;
    uint8_t m_startRequested = 0;
    uint8_t m_rejected = 0;
    uint8_t m_memoryLent = 0;
    int32_t m_result = plat::kOskResultUnchanged;
    char16_t m_description[kTextUnits] = {};
    char16_t* m_output = nullptr;
    char16_t m_initialText[kTextUnits] = {};
    int32_t m_maxLength = 0;
    int32_t m_unrestricted = 0;
    plat::OskData m_data;
    plat::OskParams m_params;
    int32_t m_tag = 0;
    CFileDataResource* m_tables[2] = {};
};

extern COskInput* g_oskInput;
// Made on the game-resource heap (g_oskInput null when it has no room).
void CreateOskInput();
void DestroyOskInput();
