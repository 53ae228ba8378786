/*
 * Runs a speech balloon as a small state machine: Update polls two UI flags each frame to open,
 * rebuild and close a menu layout, with text from the talk manager. On opening, Place weighs the
 * characters on the grid and picks a column before Open builds the layout, because LayOut ends by
 * moving the layout to that cell. Two windows can be partners: the choice balloon blocks out the
 * other's grid window and may make it choose again, so a window's grid can change outside its own
 * Update. m_layout is null while the balloon is closed, and the layout helpers do nothing then.
 */
#include "screens/front/BalloonWindow.h"

#include "field/TalkManager.h"
#include "field/TalkWorld.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutShape.h"
#include "layout/LayoutTextShape.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/UiSystem.h"
#include "sound/SePlayer.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string_view>

namespace {

constexpr int32_t kOpenSound = 8;
constexpr int32_t kRefreshSound = 5;
constexpr int32_t kCloseSound = 9;
constexpr int32_t kVolume = 127;
// The flag value also tells the two kinds of balloon apart: IsChoiceBalloon compares m_shownFlag
// with it.
constexpr int32_t kChoiceShownFlag = 11;

// Clamps before the cast, since converting a float outside the integer's range is undefined; a
// corner just in front of the eye has a tiny w and can project very far out.
int32_t Clamp16(float v) { return static_cast<int32_t>(std::clamp(v, -32768.0f, 32767.0f)); }

void Show(CLayoutControl* item, bool on)
{
    if (item != nullptr)
        LayoutShow(item, on);
}

// Rectangles are left, top, right, bottom. A missing item yields 0.
float Top(CLayoutControl* item)
{
    float rect[4] = {};
    if (item != nullptr)
        item->GetRect(rect);
    return rect[1];
}

float Bottom(CLayoutControl* item)
{
    float rect[4] = {};
    if (item != nullptr)
        item->GetRect(rect);
    return rect[3];
}

// Moves the item vertically so that its top is at y, keeping its height.
void SetTop(CLayoutControl* item, float y)
{
    if (item == nullptr)
        return;
    float rect[4];
    item->GetRect(rect);
    rect[3] += y - rect[1];
    rect[1] = y;
    item->SetRect(rect);
}

}  // namespace

void CBalloonPlacementGrid::Clear()
{
    for (auto& row : m_cells) {
        for (Cell& cell : row)
            cell = {};
    }
}

// Weights add up where characters overlap. Edges that only touch don't count: a rectangle from x
// 48 to 96 hits column 1 but neither column 0 nor column 2.
void CBalloonPlacementGrid::AddWeight(const int32_t (&rect)[4], int32_t weight)
{
    for (int32_t row = 0; row < kRows; ++row) {
        for (int32_t column = 0; column < kColumns; ++column) {
            const int32_t x0 = column * kCellWidth;
            const int32_t y0 = row * kCellHeight;
            const bool overlaps =
                rect[0] < x0 + kCellWidth && x0 < rect[2] && rect[1] < y0 + kCellHeight && y0 < rect[3];
            if (overlaps)
                m_cells[row][column].weight += weight;
        }
    }
}

// Assigns instead of adding, so it has to run before the characters are scored; their weights then
// pile on top and a blocked cell stays at 999 or more.
void CBalloonPlacementGrid::Block(const CBalloonPlacementGrid& other)
{
    for (int32_t row = other.m_row; row < kRows; ++row) {
        for (int32_t column = other.m_column; column < std::min(kColumns, other.m_column + kWindowColumns); ++column)
            m_cells[row][column].weight = kBlocked;
    }
}

void CBalloonPlacementGrid::Choose()
{
    for (int32_t row = 0; row < kRows; ++row) {
        for (int32_t column = 0; column < kColumns; ++column) {
            int32_t sum = 0;
            // Windows are cut off at the right edge, so a sum from column 6 on covers fewer than
            // five columns (column 9 covers one) and would look too light. The search below
            // therefore stops at column 5.
            for (int32_t r = row; r < kRows; ++r) {
                for (int32_t c = column; c < std::min(kColumns, column + kWindowColumns); ++c)
                    sum += m_cells[r][c].weight;
            }
            m_cells[row][column].windowSum = sum;
        }
    }
    m_row = 0;
    m_column = 0;
    for (int32_t column = 1; column <= kColumns - kWindowColumns; ++column) {
        // The strict comparison keeps the leftmost column on a tie, so an empty grid gives column
        // 0.
        if (m_cells[0][column].windowSum < m_cells[0][m_column].windowSum)
            m_column = column;
    }
}

bool CBalloonPlacementGrid::CoversBlocked() const
{
    for (int32_t row = m_row; row < kRows; ++row) {
        for (int32_t column = m_column; column < std::min(kColumns, m_column + kWindowColumns); ++column) {
            if (m_cells[row][column].weight > kBlocked - 1)
                return true;
        }
    }
    return false;
}

bool ProjectBalloonCorners(const float (&corners)[8][4], int32_t (&rect)[4])
{
    bool any = false;
    for (const auto& corner : corners) {
        // A corner at or behind the eye has no place on the screen.
        if (corner[3] <= 0.0f)
            continue;
        const int32_t x = Clamp16((corner[0] / corner[3] * 0.5f + 0.5f) * 480.0f);
        const int32_t y = Clamp16((-corner[1] / corner[3] * 0.5f + 0.5f) * 272.0f);
        if (!any) {
            rect[0] = rect[2] = x;
            rect[1] = rect[3] = y;
            any = true;
        }
        rect[0] = std::min(rect[0], x);
        rect[1] = std::min(rect[1], y);
        rect[2] = std::max(rect[2], x);
        rect[3] = std::max(rect[3], y);
    }
    return any;
}

// One edge row for two lines of text, rounded down: 1 line gives 0 rows, 5 give 2, and 8 or more
// give 4.
int32_t BalloonEdgeRows(int32_t lines) { return std::clamp(lines / 2, 0, 4); }

int32_t BalloonNamePlateSize(float width) { return width <= 48.0f ? 0 : width <= 96.0f ? 1 : 2; }

CBalloonWindow::CBalloonWindow(int32_t shownFlag, int32_t refreshFlag, const char* instanceName)
    : CSequence(kPriority), m_shownFlag(shownFlag), m_refreshFlag(refreshFlag)
{
    m_name.Assign(instanceName);
}

bool CBalloonWindow::IsChoiceBalloon() const { return m_shownFlag == kChoiceShownFlag; }

// Clears the flag so that a value left from before can't open the balloon on its first wait.
void CBalloonWindow::OnAdd() { UiFlagSet(m_shownFlag, 0); }

void CBalloonWindow::OnRemove() { Close(); }

// The text that LayOut measures. For speech it is the current text, while ShownText supplies what
// is written each frame, so the balloon keeps its size until it is laid out again.
const char* CBalloonWindow::LayoutText() const
{
    if (g_talkManager == nullptr)
        return "";
    return IsChoiceBalloon() ? g_talkManager->GetChoiceText() : g_talkManager->GetCurrentText();
}

const char* CBalloonWindow::ShownText() const
{
    if (g_talkManager == nullptr)
        return "";
    return IsChoiceBalloon() ? g_talkManager->GetChoiceText() : g_talkManager->GetShownText();
}

void CBalloonWindow::Update(float)
{
    switch (m_step) {
    case kIdle:
        m_step = kWait;
        break;
    case kWait:
        if (UiFlagGet(m_shownFlag) != 0 && g_talkManager != nullptr) {
            // Must precede Open, whose LayOut reads the chosen column for the position and the
            // tail.
            Place(IsChoiceBalloon(), IsChoiceBalloon() && m_partner != nullptr ? &m_partner->m_grid : nullptr);
            PlaySe(kOpenSound, kVolume);
            Open();
            m_step = kRun;
        }
        break;
    case kRun:
        if (UiFlagGet(m_shownFlag) == 0 || g_talkManager == nullptr) {
            PlaySe(kCloseSound, kVolume);
            Close();
            m_step = kWait;
            break;
        }
        if (UiFlagGet(m_refreshFlag) != 0) {
            PlaySe(kRefreshSound, kVolume);
            // Closing and reopening runs LayOut for the new text and speaker. Place isn't called,
            // so the balloon keeps its column.
            Close();
            Open();
            UiFlagSet(m_refreshFlag, 0);
        }
        if (m_layout != nullptr) {
            LayoutSetText(m_layout->FindItem("txt"), ShownText());
            MoveToGrid();
        }
        UpdateCursorMark();
        break;
    default:
        break;
    }
}

void CBalloonWindow::Open()
{
    if (g_menuManager == nullptr)
        return;
    g_menuManager->SelectSet("System");
    g_menuManager->OpenLayout(m_name.c_str(), kTemplate, 0);
    m_layout = g_menuManager->FindLayout(m_name.c_str());
    LayOut();
}

void CBalloonWindow::Close()
{
    if (m_layout != nullptr && g_menuManager != nullptr)
        g_menuManager->CloseLayout(m_name.c_str(), 1, true);
    m_layout = nullptr;
}

// Meant to run once per opened layout: it scales the centre and swaps the tail picture from their
// current state, so a second run would shrink and flip them again.
void CBalloonWindow::LayOut()
{
    if (m_layout == nullptr)
        return;
    CLayoutDialog& d = *m_layout;
    CLayoutControl* bottomEdge[4] = {};
    char name[32];
    int32_t found = 0;
    for (int32_t i = 0; i < d.GetItemCount() && found < 4; ++i) {
        CLayoutControl* item = d.GetItem(i);
        if (item != nullptr && std::string_view(item->GetName()) == "window_BC")
            bottomEdge[found++] = item;
    }
    CLayoutControl* tail = d.FindItem("window_tail");
    // Measured before any edge moves, so the tail can be put back at the same distance below the
    // bottom edge.
    const float tailGap = Top(tail) - Bottom(bottomEdge[0]);

    MeasureTextCells(LayoutText(), &m_textWidth, &m_lineCount);
    m_rows = BalloonEdgeRows(m_lineCount);
    CLayoutControl* left[5] = {};
    CLayoutControl* right[5] = {};
    for (int32_t row = 1; row <= 4; ++row) {
        std::snprintf(name, sizeof(name), "window_LC%d", row);
        left[row] = d.FindItem(name);
        std::snprintf(name, sizeof(name), "window_RC%d", row);
        right[row] = d.FindItem(name);
        Show(left[row], row <= m_rows);
        Show(right[row], row <= m_rows);
    }
    if (m_rows < 4) {
        // The bottom corners take the place of the first hidden row: 5 lines show rows 1 and 2,
        // and the corners move up to the top of row 3. With all four rows shown they stay put.
        SetTop(d.FindItem("window_BL"), Top(left[m_rows + 1]));
        SetTop(d.FindItem("window_BR"), Top(right[m_rows + 1]));
    }
    CLayoutControl* centre = d.FindItem("window_center");
    float reference = Top(centre);
    if (centre != nullptr) {
        Show(centre, m_rows > 0);
        if (m_rows > 0) {
            float rect[4];
            centre->GetRect(rect);
            // The template's centre spans four rows, so two rows keep half its height. Its new
            // bottom is where the bottom edges go.
            rect[3] = rect[1] + (rect[3] - rect[1]) * static_cast<float>(m_rows) * 0.25f;
            centre->SetRect(rect);
            reference = rect[3];
        }
    }
    for (CLayoutControl* edge : bottomEdge)
        SetTop(edge, reference);
    if (tail != nullptr && bottomEdge[0] != nullptr)
        SetTop(tail, Bottom(bottomEdge[0]) + tailGap);
    // The tail points the other way while the balloon sits on the left.
    if (CLayoutShape* shape = tail != nullptr ? tail->GetShape() : nullptr) {
        int16_t picture[4];
        shape->GetTextureRect(picture);
        // Left and right are swapped to mirror the picture; MoveToGrid swaps them back for the
        // unmirrored one.
        m_tailPicture[0] = picture[2];
        m_tailPicture[1] = picture[1];
        m_tailPicture[2] = picture[0];
        m_tailPicture[3] = picture[3];
        shape->SetTextureRect(m_tailPicture);
    }

    // All six name texts are hidden first, so only the pair picked below shows.
    for (const char* plate : {"name_txt1", "name_txt2", "name_txt3", "name_txt1s", "name_txt2s", "name_txt3s"})
        Show(d.FindItem(plate), false);
    const char* speaker = IsChoiceBalloon() || g_talkManager == nullptr ? nullptr : g_talkManager->GetSpeakerName();
    CLayoutControl* plateR = d.FindItem("nameplate_R");
    if (speaker != nullptr && speaker[0] != 0) {
        float width = 0.0f;
        float height = 0.0f;
        if (const auto* shape = plateR != nullptr ? dynamic_cast<const CLayoutTextShape*>(plateR->GetShape()) : nullptr)
            shape->MeasureText(speaker, &width, &height);
        // A name 60 wide gives size 1: the left and right plates show with name_txt2 and
        // name_txt2s. If the text can't be measured, the width stays 0 and the smallest plate is
        // used.
        m_plateSize = BalloonNamePlateSize(width);
        Show(d.FindItem("nameplate_L"), true);
        Show(plateR, m_plateSize >= 1);
        Show(d.FindItem("nameplate_R1"), m_plateSize >= 2);
        std::snprintf(name, sizeof(name), "name_txt%d", m_plateSize + 1);
        LayoutSetText(d.FindItem(name), speaker);
        Show(d.FindItem(name), true);
        std::snprintf(name, sizeof(name), "name_txt%ds", m_plateSize + 1);
        LayoutSetText(d.FindItem(name), speaker);
        Show(d.FindItem(name), true);
    } else {
        m_plateSize = -1;
        for (const char* plate : {"nameplate_L", "nameplate_R", "nameplate_R1"})
            Show(d.FindItem(plate), false);
    }
    UpdateCursorMark();
    MoveToGrid();
}

void CBalloonWindow::MoveToGrid()
{
    if (m_layout == nullptr)
        return;
    m_layout->MoveTo(static_cast<float>(m_grid.GetScreenX()), static_cast<float>(m_grid.GetScreenY()));
    CLayoutControl* tail = m_layout->FindItem("window_tail");
    if (CLayoutShape* shape = tail != nullptr ? tail->GetShape() : nullptr) {
        const int16_t own[4] = {m_tailPicture[2], m_tailPicture[1], m_tailPicture[0], m_tailPicture[3]};
        shape->SetTextureRect(m_grid.GetColumn() >= kOwnTailColumn ? own : m_tailPicture);
    }
}

bool CBalloonWindow::IsTailMirrored() const
{
    const CLayoutControl* tail = m_layout != nullptr ? m_layout->FindItem("window_tail") : nullptr;
    const CLayoutShape* shape = tail != nullptr ? tail->GetShape() : nullptr;
    if (shape == nullptr)
        return false;
    int16_t picture[4];
    shape->GetTextureRect(picture);
    // A picture with equal left and right looks the same both ways, so it doesn't count as
    // mirrored.
    return picture[0] == m_tailPicture[0] && picture[2] == m_tailPicture[2] && picture[0] != picture[2];
}

void CBalloonWindow::UpdateCursorMark()
{
    CLayoutControl* mark = m_layout != nullptr ? m_layout->FindItem("lumitara_icon") : nullptr;
    if (mark == nullptr)
        return;
    const bool on = IsChoiceBalloon() && g_talkManager != nullptr && g_talkManager->IsChoiceOpen() &&
                    !g_talkManager->IsChoiceInputDelayed();
    Show(mark, on);
    if (on) {
        // Choices are 18 pixels apart and start one line down: cursor 0 puts the mark at 63 to 84,
        // cursor 1 at 81 to 102.
        const float step = 18.0f * static_cast<float>(g_talkManager->GetChoiceCursor() + 1);
        const float rect[4] = {25.0f, 45.0f + step, 50.0f, 66.0f + step};
        mark->SetRect(rect);
    }
}

void CBalloonWindow::ScoreCharacters()
{
    CTalkWorld& world = GetTalkWorld();
    float eye[3] = {};
    const bool hasEye = world.GetCameraPosition(eye);
    CFieldCharacterView player;
    const int32_t playerId = world.GetLocalPlayer(&player) ? player.id : -1;
    const int32_t partner = g_talkManager != nullptr ? g_talkManager->GetPartnerId() : -1;
    for (uint32_t i = 0; i < world.GetCharacterCount(); ++i) {
        CFieldCharacterView c;
        int32_t rect[4];
        if (!world.GetCharacter(i, &c) || (c.statusFlags & 0x10) == 0 || !c.active || !world.GetScreenRect(i, rect))
            continue;
        int32_t weight = 0;
        if (hasEye) {
            const float dx = eye[0] - c.position[0];
            const float dy = eye[1] - c.position[1];
            const float dz = eye[2] - c.position[2];
            const float d2 = dx * dx + dy * dy + dz * dz;
            // Compares squared distances, so the limits are 4 and 8 units from the camera. The
            // player within 4 units weighs 140 in total; a distant bystander weighs nothing.
            weight += d2 < 16.0f ? 40 : d2 < 64.0f ? 10 : 0;
        }
        weight += c.id == playerId ? 100 : 0;
        weight += c.id == partner ? 100 : 0;
        m_grid.AddWeight(rect, weight);
    }
}

void CBalloonWindow::Place(bool avoidOther, const CBalloonPlacementGrid* other)
{
    m_grid.Clear();
    if (other != nullptr)
        m_grid.Block(*other);
    ScoreCharacters();
    m_grid.Choose();
    // A partner at column 2 blocks columns 2 to 6, so no five free columns remain. With no
    // characters about, this balloon takes column 5, and the partner, now avoiding columns 5 to 9,
    // moves to column 0. Passing false stops the partner from pushing this one in turn.
    if (avoidOther && m_partner != nullptr && m_grid.CoversBlocked()) {
        m_partner->Place(false, &m_grid);
        m_partner->MoveToGrid();
    }
}
