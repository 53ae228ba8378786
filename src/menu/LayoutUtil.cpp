/*
 * Helpers that let menu screens find layout elements by name and set their text, colour, gauge,
 * icon and visibility. The finders build on DialogFindItem and pass null along, so calls can be
 * chained and the result handed to a setter without a check in between. Item helpers go from an
 * item id through its parameter row to a message or an icon cell. The rest measures text, draws a
 * texture straight on the 2D layer and projects world points to the screen.
 */
#include "menu/LayoutUtil.h"

#include "graphics/FontRegistry.h"
#include "graphics/MathTypes.h"
#include "graphics/TextRenderer.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutShape.h"
#include "menu/Menu2DLayer.h"
#include "menu/MenuListText.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/UiSystem.h"
#include "resource/MessageBank.h"
#include "resource/MessageTags.h"
#include "resource/ParamManager.h"
#include "resource/TextureManager.h"
#include "resource/TextureResource.h"
#include "village/rules/SharedRules.h"
#include "world/CameraManager.h"
#include "world/GameCamera.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int32_t kPadInputCommand = 0x180;
constexpr int32_t kItemTable = 7;
constexpr int32_t kItemMessages = 4, kHelpMessages = 2, kKeyMessages = 3, kCommonMessages = 0;

CParamRowView ItemRow(int32_t itemId)
{
    // The id is tested before the cast, since -1 would turn into row 4294967295. An empty view
    // tests false, which is how callers notice a missing row.
    CParamManager* params = GetParamManager();
    if (params == nullptr || itemId < 0)
        return {};
    return params->GetRowView(kItemTable, static_cast<uint32_t>(itemId));
}

// The message becomes the key help element's whole text (255 characters at
// most).
void SetKeyHelpText(CLayoutDialog* dialog, const char* itemName, const char* text)
{
    CLayoutDialog* window = DialogFindSubDialog(dialog, "key_Help_window");
    // The text goes through "%s" so that a percent sign in a message is not read as a format.
    if (window != nullptr && text != nullptr)
        window->SetTextF(itemName, "%s", text);
}

}  // namespace

CLayoutDialog* DialogFindSubDialog(CLayoutDialog* dialog, const char* itemName)
{
    CLayoutControl* item = DialogFindItem(dialog, itemName);
    return item != nullptr ? item->GetChildDialog() : nullptr;
}

CLayoutControl* DialogFindItem(CLayoutDialog* dialog, const char* itemName)
{
    return dialog != nullptr && itemName != nullptr ? dialog->FindItem(itemName) : nullptr;
}

CLayoutDialog* LayoutFindSubDialog(const char* instanceName, const char* itemName)
{
    if (g_menuManager == nullptr || instanceName == nullptr)
        return nullptr;
    return DialogFindSubDialog(g_menuManager->FindLayout(instanceName), itemName);
}

CLayoutDialog* LayoutFindSubDialog2(const char* instanceName, const char* firstItem, const char* secondItem)
{
    return DialogFindSubDialog(LayoutFindSubDialog(instanceName, firstItem), secondItem);
}

CLayoutControl* LayoutFindSubElement(const char* instanceName, const char* firstItem, const char* secondItem)
{
    return DialogFindItem(LayoutFindSubDialog(instanceName, firstItem), secondItem);
}

void LayoutSetVisible(CLayoutDialog* dialog, bool on)
{
    if (dialog != nullptr)
        dialog->SetVisible(on ? 1 : 0);
}

void LayoutShow(CLayoutControl* control, bool on)
{
    if (control != nullptr)
        control->SetVisible(on);
}

void LayoutSetText(CLayoutControl* control, const char* text)
{
    if (control != nullptr && text != nullptr && text[0] != 0)
        control->SetText(text);
}

void LayoutSetMessage(CLayoutControl* control, int32_t messageFile, int32_t messageId)
{
    if (control == nullptr)
        return;
    // Unlike LayoutSetText, an empty message is set and clears the control; only a missing one
    // keeps the old text.
    if (const char* text = MenuMessage(messageFile, messageId))
        control->SetText(text);
}

void LayoutSetColor(CLayoutControl* control, const uint32_t* color)
{
    if (control != nullptr && control->GetShape() != nullptr && color != nullptr)
        control->GetShape()->SetColor(color);
}

void LayoutSetTextColor(CLayoutControl* control, int32_t index)
{
    if (index >= 0 && index < 3)
        LayoutSetColor(control, &kMenuTextColors[index]);
}

// rect must be the full bar, not the control's current rect, or the bar would shrink with each
// call. A rect from x 10 to 110 with ratio 0.25 ends at 10 + 0.25 * 100 = 35.
void LayoutSetGauge(CLayoutControl* control, const float (&rect)[4], float ratio)
{
    if (control == nullptr)
        return;
    float r = ratio;
    // Written as a negated test so that NaN also becomes 0.
    if (!(r >= 0))
        r = 0;
    else if (r > 1)
        r = 1;
    const float bar[4] = {rect[0], rect[1], rect[0] + r * (rect[2] - rect[0]), rect[3]};
    control->SetRect(bar);
}

void LayoutDialogFeedPad(CLayoutDialog* dialog)
{
    if (dialog == nullptr)
        return;
    uint32_t mask = menupad::GetRepeat(menupad::kWindowLayer);
    if (mask == 0)
        return;
    // Copies bits 12-15 onto bits 0-3 and keeps the originals: 0x2000 becomes 0x2002.
    mask |= (mask >> 12) & 0xF;
    dialog->DispatchCommand(kPadInputCommand, static_cast<int32_t>(mask), 0);
}

void KeyHelpSetHelpText(CLayoutDialog* dialog, int32_t messageId)
{
    if (messageId < 0)
        return;
    SetKeyHelpText(dialog, "Help_txt", MenuMessage(kHelpMessages, messageId));
}

void KeyHelpSetKeyText(CLayoutDialog* dialog, int32_t messageId)
{
    if (messageId < 0)
        return;
    SetKeyHelpText(dialog, "key_txt", MenuMessage(kKeyMessages, messageId));
}

const char* GetCommonText5110() { return MenuMessage(kCommonMessages, 5110); }
const char* GetCommonText5111() { return MenuMessage(kCommonMessages, 5111); }

const char* ItemGetNameText(int32_t itemId)
{
    const CParamRowView row = ItemRow(itemId);
    if (!row)
        return nullptr;
    // The name's message id is at offset 0 of the row; -1 stands for no name.
    const int32_t id = row.Read<int32_t>(0, -1);
    return id >= 0 ? MenuMessage(kItemMessages, id) : nullptr;
}

CString256 ItemGetDetailsText(int32_t itemId)
{
    CString256 text;
    const CParamRowView row = ItemRow(itemId);
    // The details' message id is at offset 12. A missing row, id or message leaves the text empty,
    // so the caller never gets null here.
    const int32_t id = row ? row.Read<int32_t>(12, -1) : -1;
    if (id >= 0) {
        if (const char* message = MenuMessage(kItemMessages, id))
            ExpandMessageTags(text, message, -1);
    }
    return text;
}

// The gap between the two ranges holds the single-byte half-width katakana, which must not swallow
// the byte after them.
bool IsShiftJisLead(uint8_t byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

// Walks the text once and closes a line at each newline and at the terminator. "ab\ncde" gives 3
// columns and 2 lines, an empty string 0 columns and 1 line, and a trailing newline adds an empty
// last line. Without a font the raw text is measured, control codes included. Either output
// pointer may be null.
void MeasureTextCells(const char* text, int32_t* columns, int32_t* lines)
{
    char decoded[512];
    const char* walk = text;
    if (text != nullptr && g_fontRegistry != nullptr && g_fontRegistry->GetCount() > 0) {
        if (const CTextRenderer* font = g_fontRegistry->GetFont(0)) {
            font->StripControlCodes(decoded, sizeof(decoded), text);
            walk = decoded;
        }
    }
    int32_t widest = 0, lineCount = 0;
    if (walk != nullptr) {
        int32_t line = 0;
        const auto* p = reinterpret_cast<const uint8_t*>(walk);
        for (;; ++p) {
            if (*p == 0 || *p == '\n') {
                ++lineCount;
                widest = line > widest ? line : widest;
                line = 0;
                if (*p == 0)
                    break;
                continue;
            }
            if (*p == '\r')
                continue;
            ++line;
            // Steps over the second byte of a pair. The test of p[1] keeps the walk from skipping
            // the terminator and running past the end of the text.
            if (IsShiftJisLead(*p) && p[1] != 0)
                ++p;
        }
    }
    if (columns != nullptr)
        *columns = widest;
    if (lines != nullptr)
        *lines = lineCount;
}

int32_t ItemSetIconById(int32_t itemId, CLayoutDialog* dialog)
{
    if (dialog == nullptr)
        return 0;
    const CParamRowView row = ItemRow(itemId);
    if (!row)
        return 0;
    // The row holds the colour index at offset 20, the icon cell at 16 and the heart flag in byte
    // 63, where only the value 1 shows the heart.
    return ItemSetIcon(dialog, row.Read<int32_t>(20), row.Read<int32_t>(16), row.Read<uint8_t>(63) == 1);
}

int32_t ItemSetIcon(CLayoutDialog* dialog, int32_t colorIndex, int32_t iconIndex, bool heart)
{
    CLayoutControl* icon = DialogFindItem(dialog, "item_00");
    CLayoutShape* shape = icon != nullptr ? icon->GetShape() : nullptr;
    if (shape == nullptr)
        return 0;
    int16_t cell[4];
    shape->GetTextureRect(cell);
    // Only the size of the current cell is used, so calling this again on an icon already set
    // works the same. With 32 x 32 cells, icon 23 is column 3, row 2, and its rect is 96, 64, 128,
    // 96.
    const int32_t w = cell[2] - cell[0], h = cell[3] - cell[1];
    const int32_t column = iconIndex % 10, row = iconIndex / 10;
    const int16_t rect[4] = {static_cast<int16_t>(column * w), static_cast<int16_t>(row * h),
                             static_cast<int16_t>(column * w + w), static_cast<int16_t>(row * h + h)};
    shape->SetTextureRect(rect);
    const uint32_t color = GetMarkColor(colorIndex);
    shape->SetColor(&color);
    CLayoutControl* mark = DialogFindItem(dialog, "heart_mark");
    // By now the icon has its new cell and tint, so a 0 from here does not mean that nothing
    // changed.
    if (mark == nullptr)
        return 0;
    LayoutShow(mark, heart);
    return 1;
}

int32_t DrawMenuTexture(const char* textureName, const float (&rect)[4], const float (&texels)[4], int32_t alpha)
{
    if (g_uiSystem == nullptr || g_uiSystem->GetLayer() == nullptr || g_textureManager == nullptr)
        return 0;
    CMenu2DLayer* layer = g_uiSystem->GetLayer();
    // The layer ignores blend and texture changes outside a pass, so call this between its Begin
    // and End. Blend mode, colour and matrix stay set afterwards; whoever draws next must set
    // their own.
    layer->SetBlendMode(2);
    layer->SetColor(0xFFFFFFFFu);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    layer->SetMatrix(identity);
    auto* texture =
        textureName != nullptr ? static_cast<CTextureResource*>(g_textureManager->Find(textureName)) : nullptr;
    layer->SetTexture(texture);
    const int32_t cells[4] = {static_cast<int32_t>(texels[0]), static_cast<int32_t>(texels[1]),
                              static_cast<int32_t>(texels[2]), static_cast<int32_t>(texels[3])};
    // Only the low 8 bits of alpha count: 255 is opaque, while 256 wraps to 0.
    layer->DrawSprite(rect, cells, (static_cast<uint32_t>(alpha) & 0xFFu) << 24 | 0xFFFFFFu);
    return 0;
}

void WorldToScreen(float* x, float* y, const float (&point)[3])
{
    float outX = 0, outY = 0;
    const CGameCamera* camera = g_cameraManager != nullptr ? g_cameraManager->GetActiveCamera() : nullptr;
    if (camera != nullptr) {
        const Matrix44 viewProjection = Multiply(camera->view, camera->projection);
        const Vector4 clip = TransformPoint(viewProjection, Vector4{point[0], point[1], point[2], 1});
        // The negated test also catches a NaN w. Dividing by a w of 0 or less would give no usable
        // point or mirror one from behind the camera onto the screen.
        if (!(clip.w > 0) || !std::isfinite(clip.w)) {
            outX = outY = kOffScreen;
        } else {
            // Maps -1..1 to pixels, with y flipped because screen y grows downwards. An x/w of 0.5
            // gives 0.75 * 480 = 360, and a y/w of 1 gives the top row, 0.
            outX = (clip.x / clip.w * 0.5f + 0.5f) * 480.0f;
            outY = (clip.y / clip.w * -0.5f + 0.5f) * 272.0f;
        }
    }
    if (x != nullptr)
        *x = outX;
    if (y != nullptr)
        *y = outY;
}
