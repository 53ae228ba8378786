#pragma once

#include "app/task/Sequence.h"
#include "foundation/text/String.h"

#include <cstdint>

class CLayoutControl;
class CLayoutDialog;

// Where a balloon sits on the screen: 10 columns by 6 rows of 48 x 45
// pixel cells; a balloon covers 5 columns by all 6 rows from its cell. Cells
// over characters that matter weigh more, and the balloon takes the row-0
// cell of columns 0-5 whose window weighs least.
class CBalloonPlacementGrid
{
public:
    static constexpr int32_t kColumns = 10;
    static constexpr int32_t kRows = 6;
    static constexpr int32_t kCellWidth = 48;
    static constexpr int32_t kCellHeight = 45;
    static constexpr int32_t kWindowColumns = 5;
    static constexpr int32_t kBlocked = 999;

    void Clear();
    // Weight on every cell overlapping the screen rectangle (half-open).
    void AddWeight(const int32_t (&rect)[4], int32_t weight);
    // Every cell of other's window weighs 999.
    void Block(const CBalloonPlacementGrid& other);
    // Sums the windows and takes the lightest row-0 cell of columns 0-5.
    void Choose();
    // True when the chosen window covers a blocked cell.
    bool CoversBlocked() const;

    int32_t GetColumn() const { return m_column; }
    int32_t GetRow() const { return m_row; }
    int32_t GetWeight(int32_t column, int32_t row) const { return m_cells[row][column].weight; }
    int32_t GetWindowSum(int32_t column, int32_t row) const { return m_cells[row][column].windowSum; }
    // The top-left of the balloon on the screen.
    int32_t GetScreenX() const { return m_column * 480 / kColumns; }
    int32_t GetScreenY() const { return m_row * 272 / kRows; }

private:
    struct Cell
    {
        int32_t weight = 0;
        int32_t windowSum = 0;
    };
    int32_t m_column = 0;
    int32_t m_row = 0;
    Cell m_cells[kRows][kColumns];
};

// The screen rectangle of eight projected corners {x, y, z, w} of a bounding
// box: corners at or behind the eye (w <= 0) are skipped and the results
// clamped to 16 bits; false when no corner is in front.
bool ProjectBalloonCorners(const float (&corners)[8][4], int32_t (&rect)[4]);

// Edge rows of a text of lines lines (0..4).
int32_t BalloonEdgeRows(int32_t lines);
// Name plate size by the name's width: 0 up to 48, 1 up to 96, else 2.
int32_t BalloonNamePlateSize(float width);

// A talk text in a speech balloon over the field: the spoken page (flags 9,
// 10, "Talk01") or the choices of a talk (flags 11, 12, "Talk_Select"). It
// sizes itself to the text, names the speaker, marks the choice cursor and
// sits where it covers the fewest characters that matter. The village task
// creates the pair, makes each the other's partner and deletes them.
class CBalloonWindow : public CSequence
{
public:
    static constexpr uint8_t kPriority = 127;
    static constexpr const char* kTemplate = "new_baloon_window_01";

    CBalloonWindow(int32_t shownFlag, int32_t refreshFlag, const char* instanceName);

    void SetPartner(CBalloonWindow* partner) { m_partner = partner; }
    CBalloonWindow* GetPartner() const { return m_partner; }
    int32_t GetOpenFlag() const { return m_shownFlag; }
    int32_t GetShownFlag() const { return m_refreshFlag; }
    const char* GetName() const { return m_name.c_str(); }
    bool IsChoiceBalloon() const;

    void Update(float dt) override;
    void OnAdd() override;
    void OnRemove() override;
    bool IsFinished() override { return false; }

    CBalloonPlacementGrid& GetGrid() { return m_grid; }
    // Scores the characters and chooses the grid position; the choice
    // balloon avoids its partner and moves it when it must.
    void Place(bool avoidOther, const CBalloonPlacementGrid* other);
    bool IsOpen() const { return m_layout != nullptr; }
    int32_t GetEdgeRows() const { return m_rows; }
    int32_t GetNamePlateSize() const { return m_plateSize; }
    // The tail shows its picture mirrored (columns 0-2).
    bool IsTailMirrored() const;

private:
    enum Step : int32_t { kIdle, kWait, kRun, kLast };
    // From this column on the tail keeps the template's own picture.
    static constexpr int32_t kOwnTailColumn = 3;

    const char* LayoutText() const;
    const char* ShownText() const;
    void Open();
    void Close();
    void LayOut();
    void MoveToGrid();
    void UpdateCursorMark();
    void ScoreCharacters();

    int32_t m_step = kIdle;
    CLayoutDialog* m_layout = nullptr;
    CBalloonWindow* m_partner = nullptr;
    int32_t m_textWidth = 0;
    int32_t m_lineCount = 0;
    int32_t m_rows = 0;
    int32_t m_plateSize = -1;
    int16_t m_tailPicture[4] = {};  // mirrored
    CBalloonPlacementGrid m_grid;
    int32_t m_shownFlag;
    int32_t m_refreshFlag;
    CString32 m_name;
};
