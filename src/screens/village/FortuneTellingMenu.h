#pragma once

#include "app/task/StepSequence.h"
#include "save/DayNumber.h"

#include <cstdint>

class CDivineData;
class CLayoutDialog;

// The fortune-telling screen (UI flag 61) on "Layout_Fortune_telling": one
// birthday (kinds 0 and 1, UI value 76) or two (kind 2) are entered, then
// the fortune is read from the divination data the village screen keeps on
// map 500 (null elsewhere: nothing is read and no page shows). The
// birthdays are kept in the player profile and offered again next time.
class CFortuneTellingMenu : public CStepSequence<CFortuneTellingMenu>
{
public:
    static constexpr uint8_t kPriority = 127;
    static constexpr int32_t kFlag = 61, kKindValue = 76;
    static constexpr int32_t kEventBase = 255002400;
    static constexpr const char* kLayout = "Layout_Fortune_telling";
    static constexpr int32_t kRows = 9;
    enum Step : int8_t { kStepOpen = 0, kStepFirst, kStepSecond, kStepCompute, kStepReading, kStepClose };
    enum Focus : int32_t { kYear = 0, kMonth, kDay, kOk };

    struct Reading
    {
        const char* text[2] = {};
        int32_t lines[2] = {};
        int32_t page = 0;
        int32_t pageCount = 0;
        float shift = 0.0f;
    };

    explicit CFortuneTellingMenu(CDivineData* data);
    ~CFortuneTellingMenu() override = default;
    void OnRemove() override;

    CDivineData* GetData() const { return m_data; }
    int32_t GetStep() const { return m_step; }
    int32_t GetFocus() const { return m_focus; }
    CDayNumber GetBirthday(int32_t index) const { return index == 0 ? m_first : m_second; }
    const Reading& GetReading() const { return m_reading; }

    // Dates stay inside 1926-02-04 .. 2020-12-31.
    static CDayNumber Clamp(CDayNumber day);
    // Newlines + 1; 0 without a text.
    static int32_t LineCount(const char* text);

private:
    void StepOpen(float dt);
    void StepFirst(float dt);
    void StepSecond(float dt);
    void StepCompute(float dt);
    void StepReading(float dt);
    void StepClose(float dt);
    void DrawNothing() {}

    // Focus moves and date edits of the birthday on screen.
    void EditBirthday(CDayNumber& day);
    void ShowFocus();
    void ShowBirthday(CDayNumber day);
    void SetTexts(int32_t title, int32_t prompt);
    void ShowPage(int32_t page);
    int32_t Kind() const;

    static const StepFn kSteps[6];
    static const DrawFn kDraws[1];

    CDivineData* m_data;
    CDayNumber m_first;
    CDayNumber m_second;
    Reading m_reading;
    uint8_t m_computed = 0;
    int32_t m_focus = kYear;
    char m_numbers[5][16] = {};
};
