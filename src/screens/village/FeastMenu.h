/*
 * Declares the evening feast screen: a step sequence that keeps a snapshot of up to four parties,
 * a cursor over them, the guest names and one info window. The window serves both the question and
 * the notice, which never overlap because each has its own step. The public getters only read this
 * state.
 */
#pragma once

#include "app/task/StepSequence.h"
#include "menu/InfoWindow.h"
#include "menu/MenuCursors.h"

#include <cstdint>

// The evening feasts (UI flag 58): the bookable parties of EveningPartyParam
// with their prices and the day's guests. Booking pays and asks for the
// day's end.
class CFeastMenu : public CStepSequence<CFeastMenu>
{
public:
    static constexpr uint8_t kPriority = 127;
    static constexpr int32_t kFlag = 58;
    static constexpr int32_t kMaxEntries = 4, kMaxNames = 8, kPlates = 4;
    static constexpr const char* kLayoutName = "Layout_Feast_menu";

    // One listed party as it was when the list was built; the defaults stand for an unused place.
    struct Entry
    {
        int32_t id = -1;
        const char* name = nullptr;
        int32_t price = 0;
        uint8_t selectable = 0;
        // Index for PartyAt, which can differ from the place in m_entries.
        int32_t index = -1;
    };

    CFeastMenu();
    ~CFeastMenu() override = default;
    void OnRemove() override;

    int32_t GetEntryCount() const { return m_count; }
    // The index is not checked; i must lie in 0 to GetEntryCount() - 1.
    const Entry& GetEntry(int32_t i) const { return m_entries[i]; }
    int32_t GetNameCount() const { return m_nameCount; }
    int32_t GetCursor() const { return m_cursor.GetIndex(); }
    bool IsAsking() const { return m_step == kStepConfirm; }
    bool IsNoticing() const { return m_step == kStepMessage; }

private:
    enum Step : int8_t { kStepOpen = 0, kStepMain, kStepConfirm, kStepMessage, kStepClose };

    void StepOpen(float dt);
    void StepMain(float dt);
    void StepConfirm(float dt);
    void StepMessage(float dt);
    void StepClose(float dt);

    void Build();
    void FillPlates();
    void FillPlateTexts();
    void FillBottom();
    void FillGuests();
    void Close();
    int32_t StateOf(const Entry& entry) const;

    static const StepFn kSteps[5];
    static const DrawFn kDraws[1];

    CListCursor m_cursor;
    Entry m_entries[kMaxEntries];
    int32_t m_count = 0;
    // Pointers to names held elsewhere; only the first m_nameCount are filled.
    const char* m_names[kMaxNames] = {};
    int32_t m_nameCount = 0;
    CInfoWindow m_info;
};
