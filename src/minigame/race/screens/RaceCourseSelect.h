#pragma once

#include "app/task/StepSequence.h"
#include "foundation/memory/FixedVector.h"
#include "menu/InfoWindow.h"

#include <cstdint>

// One choosable value of a course-select row: the value matched against the
// PigRaceCourse row, and its name, help and key-guide texts (RaceCommon).
struct RaceCourseOption
{
    int32_t value = 0;
    int32_t nameId = 0;
    int32_t helpId = 0;
    int32_t keyHelpId = 0;
};

// The course, distance and number of sets of the next race (UI flag 30). It
// answers in UI value 24 with the PigRaceCourse row of the three choices
// after a yes, or -2 when the player backs out; a combination without a row
// is refused and the player chooses again. Courses 1 to 4 are listed when
// the village has opened them; course 0 always is.
class CRaceCourseSelect : public CStepSequence<CRaceCourseSelect>
{
public:
    static constexpr int32_t kFlag = 30;
    static constexpr int32_t kAnswerValue = 24;
    static constexpr int32_t kRowCount = 4, kOptionCapacity = 5;
    static constexpr int32_t kRowCourse = 0, kRowDistance = 1, kRowSets = 2, kRowDecision = 3;
    static constexpr const char* kLayoutName = "Course_select";

    CRaceCourseSelect();
    ~CRaceCourseSelect() override;
    void OnAdd() override;
    void OnRemove() override;

    int32_t GetRow() const { return m_row; }
    int32_t GetSelected(int32_t row) const { return row >= 0 && row < kRowCount ? m_selected[row] : -1; }
    uint32_t GetOptionCount(int32_t row) const { return row >= 0 && row < kRowCount ? m_options[row].Count() : 0; }
    bool IsConfirming() const { return m_confirmation.IsOpen(); }

    // The first PigRaceCourse row (table order) with these three bytes; -1
    // when there is none.
    static int32_t FindCourseRow(int32_t course, int32_t distance, int32_t sets);

private:
    void Open(float dt);
    void Select(float dt);
    void Confirm(float dt);

    void SelectRow(int32_t row);
    void SetOption(int32_t index);
    // The row of the current choices; -1 when there is none.
    int32_t ChosenRow() const;
    void ShowTime();
    void CloseConfirmation();

    static const StepFn kSteps[3];
    static const DrawFn kDraws[1];

    CInlineFixedVector<RaceCourseOption, kOptionCapacity> m_options[kRowCount];
    int32_t m_selected[kRowCount] = {};
    int32_t m_row = 0;
    CInfoWindow m_confirmation;
    uint8_t m_multiplayer = 0;
};
