/*
 * Plays one of three credit rolls: it loads the files, waits for the event file, pauses briefly,
 * plays and unloads. The sequence feeds the roll its timed events at 30 frames a second, and the
 * roll's event handler turns them into speeds, fade times and pictures. The movement itself
 * happens in the roll's tick, which runs from the draw step. Two text controls leapfrog up the
 * screen, each taking the next page of text when it leaves the top. Releasing can happen in the
 * unload step or in the destructor, and a second call finds nothing left to do.
 */
#include "screens/front/StaffRollSequence.h"

#include "app/core/HeapTable.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/util/PadManager.h"
#include "foundation/util/PadButtonState.h"
#include "gamedata/GameData.h"
#include "graphics/FadeSet.h"
#include "graphics/TaeData.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutShape.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/UiSystem.h"
#include "platform/kernel/Power.h"
#include "resource/FileDataManager.h"
#include "resource/FileDataResource.h"
#include "resource/MessageBank.h"
#include "resource/MessageTags.h"
#include "resource/TextureManager.h"
#include "resource/TextureResource.h"
#include "save/PlayerProfile.h"
#include "sound/GameSound.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

constexpr int32_t kLoadingFlag = 17;
constexpr int32_t kFirstMessage = 1000, kLastMessage = 10000, kTaggedMessage = 1492;
// The recycle drop is twice the row drop: two texts stand 270 apart, so one moved down by 540
// lands 270 below the other.
constexpr float kRowDrop = 270, kScrollDrop = 272, kRecycleDrop = 540;
constexpr const char* kDrbPath = "game:/menu/Drb/Staffroll.drb";
constexpr const char* kEventPath = "game:/menu/TexBnd/Staffroll/staffroll.tae";
constexpr const char* kGroupNames[CStaffRoll::kGroupItems] = {
    "txtG",    "txtG_s1",  "txtG_s11",  "txtG_s111", "txtG_s2",  "txtG_s22", "txtG_s222",
    "txtG_s3", "txtG_s33", "txtG_s333", "txtG_s4",   "txtG_s44", "txtG_s444"};

// What sets one roll apart from another. The background path and name are formats for the same
// pictures: loading uses the path, while lookup and release use the name, so the two must agree.
struct RollType
{
    const char* messages;
    int32_t drbSlot;
    const char* setName;
    const char* backgroundPath;
    const char* backgroundName;
    const char* coatPath;
    // The background number that is answered with the coat picture, or -1 for a roll without one.
    int32_t coatBackground;
    int32_t animationId;
    int32_t music;
    const int32_t* backgrounds;
    int32_t backgroundCount;
};

// The picture numbers to load and later release for a roll. The coat backgrounds, 33 for the
// second roll and 27 for the third, are missing from their lists because the coat picture stands
// in for them.
constexpr int32_t kStaffBackgrounds[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                                         18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34};
constexpr int32_t kCatBackgrounds[] = {1,  2,  3,  4,  5,  6,  7,  8,  10, 11, 12, 13, 14, 15, 16,
                                       17, 18, 19, 20, 21, 23, 24, 25, 26, 27, 28, 30, 32, 34};
constexpr int32_t kCat2Backgrounds[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18,
                                        19, 20, 21, 22, 23, 24, 25, 26, 34, 51, 52, 53, 54, 55, 56, 57, 58, 59,
                                        60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77};

const RollType kTypes[3] = {
    {"game:/msg/StaffRoll.fmg", 4, "Staffroll", "game:/menu/TexBnd/Staffroll/staff_bg_%02d.gim", "staff_bg_%02d",
     nullptr, -1, 2, 5015, kStaffBackgrounds, int32_t(std::size(kStaffBackgrounds))},
    {"game:/msg/KomioRoll.fmg", 5, "Mewlinroll", "game:/menu/TexBnd/Kemiroll/kemi_bg_%02d.gim", "kemi_bg_%02d",
     "game:/menu/TexBnd/Kemiroll/kemi_coat_%04d.gim", 33, 1, 15, kCatBackgrounds, int32_t(std::size(kCatBackgrounds))},
    {"game:/msg/KomioRoll.fmg", 6, "MewlinrollG", "game:/menu/TexBnd/Kemiroll2/kemi_bg_%02d.gim", "kemi_bg_%02d",
     "game:/menu/TexBnd/Kemiroll2/kemi_coat_%04d.gim", 27, 3, 151, kCat2Backgrounds,
     int32_t(std::size(kCat2Backgrounds))},
};

const RollType* TypeOf(int32_t type) { return type >= 0 && type < 3 ? &kTypes[type] : nullptr; }

// Shifts the top and bottom edges together, so the height stays the same; a negative distance
// moves the control up.
void MoveBy(CLayoutControl* control, float dy)
{
    if (control == nullptr)
        return;
    float rect[4];
    control->GetRect(rect);
    rect[1] += dy;
    rect[3] += dy;
    control->SetRect(rect);
}

// The shadow sits one pixel right of and below its text.
void FollowWithShadow(CLayoutControl* text, CLayoutControl* shadow)
{
    if (text == nullptr || shadow == nullptr)
        return;
    float rect[4];
    text->GetRect(rect);
    for (float& edge : rect)
        edge += 1;
    shadow->SetRect(rect);
}

float Bottom(CLayoutControl* control)
{
    float rect[4] = {};
    if (control != nullptr)
        control->GetRect(rect);
    return rect[3];
}

int32_t Clamp(int32_t alpha) { return alpha < 0 ? 0 : alpha > 255 ? 255 : alpha; }

// One frame's share of a fade lasting the given seconds; a negative time fades out, and zero must
// be kept away by the caller. The result is cut to a whole number, so a one-second fade (8.5 a
// frame) climbs from 0 in steps of 8 and falls from 255 in steps of 9.
int32_t Step(int32_t alpha, float seconds) { return static_cast<int32_t>(alpha + 255.0f / (30.0f * seconds)); }

}  // namespace

CStaffRoll::CStaffRoll(int32_t type, int32_t coat) : CAnimatedObject(nullptr), m_type(type), m_coat(coat)
{
    const RollType* info = TypeOf(type);
    m_backgroundFormat = info != nullptr ? info->backgroundName : "";
    m_setName = info != nullptr ? info->setName : "";
    if (g_menuManager != nullptr) {
        g_menuManager->OpenLayout("StaffRoll", "StaffRoll", 0);
        m_dialog = g_menuManager->FindLayout("StaffRoll");
    }
    m_scroll = DialogFindItem(m_dialog, "BG_Scroll");
    m_bg[0] = DialogFindItem(m_dialog, "BG0");
    m_bg[1] = DialogFindItem(m_dialog, "BG1");
    m_bg[2] = DialogFindItem(m_dialog, "BG2");
    m_white = DialogFindItem(m_dialog, "BG_White");
    m_text[0] = DialogFindItem(m_dialog, "txt1");
    m_text[1] = DialogFindItem(m_dialog, "txt2");
    m_shadow[0] = DialogFindItem(m_dialog, "txt1_s");
    m_shadow[1] = DialogFindItem(m_dialog, "txt2_s");

    m_buffer = static_cast<char*>(AllocFromHeap(kTextCapacity, kHeapGameResource));
    // The text has to be built first, because SetPage copies its pages out of this buffer.
    BuildText();
    SetPage(m_text[0], m_shadow[0], 0);
    SetPage(m_text[1], m_shadow[1], 1);
    // The number of the last page handed out. Pages 0 and 1 are on show, so Tick goes on with page
    // 2.
    m_currentPage = 1;

    CString256 tagged;
    // In roll type 2, one tagged message is expanded and put on all the group items. In every type
    // they start hidden, and Tick shows them in type 2 once scrolling has begun.
    if (type == 2) {
        const CMessageBank* bank = GetMessageBank();
        const char* text =
            bank != nullptr ? bank->GetMessage(CStaffRollSequence::kMessageSlot, kTaggedMessage) : nullptr;
        if (text != nullptr)
            ExpandMessageTags(tagged, text, -1);
    }
    for (const char* name : kGroupNames) {
        CLayoutControl* item = DialogFindItem(m_dialog, name);
        if (type == 2)
            LayoutSetText(item, tagged.Data());
        LayoutShow(item, false);
    }

    // The first text starts 270 lower than the layout puts it. The second takes the first one's
    // rectangle another 270 down, whatever its own place in the layout was.
    MoveBy(m_text[0], kRowDrop);
    FollowWithShadow(m_text[0], m_shadow[0]);
    if (m_text[0] != nullptr && m_text[1] != nullptr) {
        float rect[4];
        m_text[0]->GetRect(rect);
        rect[1] += kRowDrop;
        rect[3] += kRowDrop;
        m_text[1]->SetRect(rect);
    }
    FollowWithShadow(m_text[1], m_shadow[1]);
    MoveBy(m_scroll, kScrollDrop);
    for (CLayoutControl* control : {m_white, m_bg[1], m_bg[2], m_bg[0]})
        WriteAlpha(control, 0);
}

CStaffRoll::~CStaffRoll()
{
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout("StaffRoll", 1, true);
    // A skipped roll does not reach event 5, which stops the music, so it is stopped here as well.
    StopMenuBgm();
    FreeToOwnerHeap(m_buffer);
}

// Joins the messages into one buffer, a line break after each, and notes where each page begins.
// Page p runs from m_pages[p] to m_pages[p + 1], and m_pageCount is the index of the last page,
// not the number of pages.
void CStaffRoll::BuildText()
{
    m_textLength = 0;
    m_pageCount = 0;
    m_pages[0] = 0;
    if (m_buffer == nullptr)
        return;
    m_buffer[0] = 0;
    const CMessageBank* bank = GetMessageBank();
    int32_t appended = 0;
    CString256 expanded;
    for (int32_t id = kFirstMessage; id < kLastMessage;) {
        const char* text = bank != nullptr ? bank->GetMessage(CStaffRollSequence::kMessageSlot, id) : nullptr;
        // Message ids come in blocks of 100 that may end early. If 1003 is missing, the search
        // goes on at 1100; if 1100 is missing too, the text is complete.
        if (text == nullptr) {
            if (id % 100 == 0)
                break;
            id = (id / 100 + 1) * 100;
            continue;
        }
        if (id == kTaggedMessage) {
            expanded.Assign("");
            ExpandMessageTags(expanded, text, -1);
            text = expanded.Data();
        }
        // What does not fit the buffer is left out.
        const size_t length = std::strlen(text);
        // The 2 extra bytes are for the line break and the closing zero.
        if (m_textLength + length + 2 > kTextCapacity)
            break;
        std::memcpy(m_buffer + m_textLength, text, length);
        m_textLength += static_cast<uint32_t>(length);
        m_buffer[m_textLength++] = '\n';
        m_buffer[m_textLength] = 0;
        // A new page begins after each kMessagesPerPage messages. Once the page limit is reached,
        // the last page takes all the remaining text.
        if (++appended % kMessagesPerPage == 0 && m_pageCount < kMaxPages - 1)
            m_pages[++m_pageCount] = m_textLength;
        ++id;
    }
    // Closes the last page, so that GetPage can read an end offset for it like for the others.
    m_pages[m_pageCount + 1] = m_textLength;
}

// Copies one page, zero-terminated. A page number out of range gives an empty string; Tick relies
// on this by passing -1 after the last page.
void CStaffRoll::GetPage(int32_t page, char (&out)[kPageCapacity]) const
{
    std::memset(out, 0, sizeof out);
    if (m_buffer == nullptr || page < 0 || page > m_pageCount)
        return;
    const uint32_t begin = m_pages[page], end = m_pages[page + 1];
    uint32_t length = end > begin ? end - begin : 0;
    if (length > kPageCapacity - 1) {
        // Cut after the last whole two-byte character.
        uint32_t kept = 0;
        while (kept < kPageCapacity - 1) {
            const uint32_t width = IsShiftJisLead(static_cast<uint8_t>(m_buffer[begin + kept])) ? 2 : 1;
            if (kept + width > kPageCapacity - 1)
                break;
            kept += width;
        }
        length = kept;
    }
    std::memcpy(out, m_buffer + begin, length);
}

void CStaffRoll::SetPage(CLayoutControl* text, CLayoutControl* shadow, int32_t page)
{
    char buffer[kPageCapacity];
    GetPage(page, buffer);
    // An empty page still replaces the text on show.
    const char* shown = buffer[0] != 0 ? buffer : " ";
    LayoutSetText(text, shown);
    LayoutSetText(shadow, shown);
}

// Gives the name under which the picture is looked up. For type 1 with coat 7, number 33 gives
// "kemi_coat_0007", while number 5 gives "kemi_bg_05".
void CStaffRoll::PictureName(int32_t number, char (&out)[32]) const
{
    const RollType* info = TypeOf(m_type);
    if (info != nullptr && info->coatPath != nullptr && number == info->coatBackground)
        std::snprintf(out, sizeof out, "kemi_coat_%04d", m_coat);
    else
        std::snprintf(out, sizeof out, m_backgroundFormat, number);
}

void CStaffRoll::WriteAlpha(CLayoutControl* control, int32_t alpha)
{
    if (control == nullptr || control->GetShape() == nullptr)
        return;
    uint32_t colour = 0;
    control->GetShape()->GetColor(&colour);
    // Alpha is the top byte and the lower 24 bits keep their colour: alpha 128 on 0x00FFFFFF gives
    // 0x80FFFFFF.
    colour = (colour & 0x00FFFFFFu) | static_cast<uint32_t>(Clamp(alpha)) << 24;
    LayoutSetColor(control, &colour);
}

// Puts a picture on a background layer and starts its fade-in. Parameter 3 equal to 1 asks for
// layer 0; otherwise the first of layers 1 and 2 with alpha 0 is taken, and with both in use the
// event is dropped.
void CStaffRoll::ShowBackground(const EventParams& params)
{
    const int32_t number = static_cast<int32_t>(params.p[0]);
    int32_t layer = -1;
    if (params.p[3] == 1)
        layer = 0;
    else if (m_alpha[1] == 0)
        layer = 1;
    else if (m_alpha[2] == 0)
        layer = 2;
    if (layer < 0)
        return;
    char name[32];
    PictureName(number, name);
    auto* texture =
        g_textureManager != nullptr ? static_cast<CTextureResource*>(g_textureManager->Find(name)) : nullptr;
    // The texture keys of the three layers must follow one another from kBg0Key.
    if (g_menuManager != nullptr)
        g_menuManager->SetSetTexture(m_setName, kBg0Key + layer, texture, nullptr);
    // The number is remembered because FadeBackground finds layers 1 and 2 by it.
    m_number[layer] = number;
    m_fade[layer] = params.p[1];
    // A fade time of 0 shows the picture at once; otherwise it starts from 0 and FadeLayer raises
    // it.
    m_alpha[layer] = params.p[1] == 0 ? 255 : 0;
    WriteAlpha(m_bg[layer], m_alpha[layer]);
}

void CStaffRoll::FadeBackground(const EventParams& params)
{
    const int32_t number = static_cast<int32_t>(params.p[0]);
    int32_t layer = -1;
    if (params.p[3] == 1)
        layer = 0;
    else if (m_number[1] == number)
        layer = 1;
    else if (m_number[2] == number)
        layer = 2;
    if (layer < 0)
        return;
    // The time is stored negated so that Step counts down: 2 seconds become -2, or 4.25 less alpha
    // a frame before rounding. The fade starts from 255 even if the fade-in was not complete.
    m_fade[layer] = -params.p[2];
    m_alpha[layer] = params.p[2] == 0 ? 0 : 255;
    WriteAlpha(m_bg[layer], m_alpha[layer]);
}

void CStaffRoll::OnEvent(const AnimEventInfo& event)
{
    EventParams params;
    // Copies up to four 4-byte parameters and stops at the event's own size: with 8 bytes, p[0]
    // and p[1] are filled and the others keep their initial values. Copying bytewise asks no
    // alignment of the data.
    for (uint32_t i = 0; i < 4; ++i) {
        if (event.params != nullptr && 4 * i + 4 <= event.paramBytes)
            std::memcpy(&params.p[i], event.params + 4 * i, 4);
    }
    const bool begin = event.began != 0, end = event.ended != 0;
    switch (event.type) {
    case 1:
        if (begin) {
            m_speed = params.p[0];
            m_scrolling = 1;
        }
        break;
    case 2:
        // One event covers a picture's whole stay: its start fades the picture in and its end
        // fades it out. If both fall in one call, showing must come first so that the layer's
        // number is set.
        if (begin)
            ShowBackground(params);
        if (end)
            FadeBackground(params);
        break;
    case 4:
        if (begin)
            if (const RollType* info = TypeOf(m_type))
                LoadMenuBgm(info->music);
        break;
    case 5:
        if (begin) {
            StopMenuBgm();
            m_finished = 1;
        }
        break;
    case 6:
        if (begin)
            m_scrolling = 0;
        break;
    case 7:
        if (begin) {
            m_textFade = params.p[0];
            m_textAlpha = 255;
        }
        break;
    case 8:
        // The white layer fades in from the event's start and out from its end, with a time for
        // each. Setting one clears the other, so the two don't work against each other in Tick.
        if (begin) {
            m_whiteIn = params.p[0];
            m_whiteOut = 0;
        }
        if (end) {
            m_whiteIn = 0;
            m_whiteOut = params.p[1];
        }
        break;
    case 9:
        if (begin) {
            char name[32];
            PictureName(static_cast<int32_t>(params.p[0]), name);
            auto* texture =
                g_textureManager != nullptr ? static_cast<CTextureResource*>(g_textureManager->Find(name)) : nullptr;
            if (g_menuManager != nullptr)
                g_menuManager->SetSetTexture(m_setName, kScrollKey, texture, nullptr);
            m_scrollMoving = 1;
            // The drop is taken from wherever the picture stands now; Tick then carries it up with
            // the text until its bottom edge is above 0.
            MoveBy(m_scroll, kRowDrop);
        }
        break;
    default:
        break;
    }
}

int32_t CStaffRoll::FadeLayer(int32_t layer, CLayoutControl* control)
{
    if (control == nullptr)
        return m_alpha[layer];
    // A time of 0 means no fade is running, and Step must not be called with it because it divides
    // by the time.
    if (m_fade[layer] != 0)
        m_alpha[layer] = Clamp(Step(m_alpha[layer], m_fade[layer]));
    WriteAlpha(control, m_alpha[layer]);
    return m_alpha[layer];
}

// Advances the roll by one frame: the scrolling part runs between events 1 and 6, while the fades
// go on even when the text stands still.
void CStaffRoll::Tick()
{
    if (m_scrolling != 0) {
        if (m_type == 2 && m_groupAlpha < 255) {
            for (int32_t i = 0; i < kGroupItems; ++i) {
                CLayoutControl* item = DialogFindItem(m_dialog, kGroupNames[i]);
                LayoutShow(item, true);
                // The first group item appears four times as fast: when m_groupAlpha is 64 it is
                // already at 255 and the others are at 64.
                WriteAlpha(item, i == 0 ? std::min(4 * m_groupAlpha, 255) : m_groupAlpha);
            }
            m_groupAlpha = std::min(m_groupAlpha + 2, 255);
        }
        // Moves by whole pixels and saves up the rest. At speed 1.25 the fraction goes 0.25, 0.5,
        // 0.75, 0; the drop back to 0 adds one pixel, so four frames move 1, 1, 1 and 2 pixels, 5
        // in all.
        float d = -std::floor(m_speed);
        m_fraction += m_speed;
        while (m_fraction >= 1)
            m_fraction -= 1;
        if (m_fraction < m_previousFraction)
            d -= 1;
        m_previousFraction = m_fraction;
        for (int32_t i = 0; i < 2; ++i) {
            MoveBy(m_text[i], d);
            FollowWithShadow(m_text[i], m_shadow[i]);
        }
        if (m_scrollMoving != 0) {
            MoveBy(m_scroll, d);
            if (Bottom(m_scroll) < 0)
                m_scrollMoving = 0;
        }
        // A text that has left the top gets the next page and goes below the other one. At most
        // one text is moved per frame.
        for (int32_t i = 0; i < 2; ++i) {
            if (m_text[i] == nullptr || Bottom(m_text[i]) >= 0)
                continue;
            ++m_currentPage;
            // Past the last page the text is replaced by a blank, so old lines don't come round
            // again.
            SetPage(m_text[i], m_shadow[i], m_currentPage <= m_pageCount ? m_currentPage : -1);
            MoveBy(m_text[i], kRecycleDrop);
            FollowWithShadow(m_text[i], m_shadow[i]);
            break;
        }
    }

    FadeLayer(1, m_bg[1]);
    FadeLayer(2, m_bg[2]);
    FadeLayer(0, m_bg[0]);

    // The fade-out has priority: while m_whiteOut is above 0, the fade-in is left alone.
    if (m_whiteOut <= 0 && m_whiteIn > 0)
        m_whiteAlpha = Step(m_whiteAlpha, m_whiteIn);
    if (m_whiteOut > 0)
        m_whiteAlpha = static_cast<int32_t>(m_whiteAlpha - 255.0f / (30.0f * m_whiteOut));
    m_whiteAlpha = Clamp(m_whiteAlpha);
    WriteAlpha(m_white, m_whiteAlpha);

    if (m_textFade > 0) {
        m_textAlpha = Clamp(static_cast<int32_t>(m_textAlpha - 255.0f / (30.0f * m_textFade)));
        for (int32_t i = 0; i < 2; ++i) {
            WriteAlpha(m_text[i], m_textAlpha);
            WriteAlpha(m_shadow[i], m_textAlpha);
        }
        if (m_type == 2)
            for (int32_t i = 0; i < kGroupItems; ++i)
                WriteAlpha(DialogFindItem(m_dialog, kGroupNames[i]), i == 0 ? m_textAlpha : m_textAlpha / 2);
    }
}

// The order must match the step constants, since StepPlay jumps by setting m_step to kStepSkip or
// kStepUnload.
const CStaffRollSequence::StepFn CStaffRollSequence::kSteps[7] = {
    &CStaffRollSequence::StepAdvance, &CStaffRollSequence::StepLoad, &CStaffRollSequence::StepWait,
    &CStaffRollSequence::StepPause,   &CStaffRollSequence::StepPlay, &CStaffRollSequence::StepSkip,
    &CStaffRollSequence::StepUnload};
const CStaffRollSequence::DrawFn CStaffRollSequence::kDraws[1] = {&CStaffRollSequence::DrawRoll};

CStaffRollSequence::CStaffRollSequence(int32_t type, int32_t skippable)
    : CStepSequence(127, kSteps, kDraws), m_skippable(static_cast<uint8_t>(skippable != 0 ? 1 : 0)), m_type(type)
{
    // The loading flag stays up from here until StepWait has dealt with the event file.
    UiFlagSet(kLoadingFlag, 1);
}

CStaffRollSequence::~CStaffRollSequence() { ReleaseFiles(); }

void CStaffRollSequence::StepAdvance(float) { NextStep(); }

void CStaffRollSequence::StepLoad(float)
{
    const RollType* info = TypeOf(m_type);
    if (info != nullptr) {
        // Textures acquired from here on use the resource heap, until ReleaseFiles switches back.
        UseResourceHeapForTextures();
        if (g_fileDataManager != nullptr)
            m_events = g_fileDataManager->AcquireAsync(kEventPath, GetHeap(kHeapGameResource), false);
        if (CMessageBank* bank = GetMessageBank())
            bank->Load(GetHeap(kHeapGameResource), kMessageSlot, info->messages, false, false);
        if (g_menuManager != nullptr) {
            g_menuManager->LoadDrbSlot(info->drbSlot, kDrbPath);
            g_menuManager->RegisterSet(info->setName, "Staffroll.drb", nullptr);
            g_menuManager->SelectSet(info->setName);
        }
        char path[96];
        for (int32_t i = 0; i < info->backgroundCount && g_textureManager != nullptr; ++i) {
            std::snprintf(path, sizeof path, info->backgroundPath, info->backgrounds[i]);
            g_textureManager->Acquire(path, false);
        }
        if (info->coatPath != nullptr) {
            const CPlayerProfile* player = GameDataPlayer();
            // The coat number is kept because ReleaseFiles must build the same texture name again.
            m_coat = player != nullptr ? player->GetModelVariant() : 0;
            std::snprintf(path, sizeof path, info->coatPath, m_coat);
            if (g_textureManager != nullptr)
                g_textureManager->Acquire(path, false);
        }
        m_animationId = info->animationId;
        // Tells ReleaseFiles that there is something to undo. An unknown type loads nothing and
        // leaves it unset.
        m_loaded = 1;
    }
    NextStep();
}

void CStaffRollSequence::StepWait(float)
{
    if (m_events != nullptr && !m_events->IsFinished())
        return;
    if (m_events != nullptr && m_events->GetData() != nullptr && m_events->GetSize() > 0) {
        // Check answers null for a file it accepts, so the data object is created just in that
        // case.
        if (CTaeData::Check(m_events->GetData(), static_cast<uint32_t>(m_events->GetSize())) == nullptr)
            m_tae = CTaeData::Create(m_events->GetData(), m_events->GetSize(), GetHeap(kHeapGameResource), false);
        // Only the roll's own animation ends it: without one (a refused file,
        // or a file without this kind's roll) it would play for ever.
        const TaeEventList events = m_tae != nullptr ? m_tae->FindAnimation(m_animationId) : TaeEventList{};
        if (events.IsValid()) {
            m_roll = NewInHeap<CStaffRoll>(kHeapGameResource, m_type, m_coat);
            if (m_roll != nullptr)
                m_roll->SetEventList(events);
        }
        m_frame = 0;
    }
    UiFlagSet(kLoadingFlag, 0);
    // StepPause counts before it tests, so a count of 3 moves on in its third call.
    m_countdown = 3;
    NextStep();
}

void CStaffRollSequence::StepPause(float)
{
    if (--m_countdown <= 0)
        NextStep();
}

void CStaffRollSequence::StepPlay(float)
{
    plat::PowerTick(0);
    // The start button counts just for a roll created as skippable. The step is set directly, as
    // the normal end of the roll passes over StepSkip.
    if (m_skippable != 0 && (GetPadManager().GetState(0).pressed & kPadStart) != 0) {
        m_countdown = kSkipFrames;
        FadeOut(0, 2.0f);
        m_step = kStepSkip;
        return;
    }
    // Without an event file there is no roll to play.
    if (m_roll != nullptr && !m_roll->IsFinished()) {
        // Each frame covers the span up to the next one: frame 45 runs from 1.5 to about 1.533
        // seconds. Neighbouring spans share their edge, so no time is left out.
        m_roll->FireEvents(m_frame / 30.0f, (m_frame + 1) / 30.0f);
        m_frame += 1;
        return;
    }
    FadeIn(0, 0.5f);
    m_step = kStepUnload;
}

void CStaffRollSequence::StepSkip(float)
{
    --m_countdown;
    // Waits for the fade-out, but no longer than the countdown, so a fade that does not end can't
    // hold the sequence. Events no longer fire here, though DrawRoll still ticks the roll.
    if (IsFading(0) && m_countdown > 0)
        return;
    FadeIn(0, 0.5f);
    NextStep();
}

// Undoes the loading in reverse order: the roll holds an event list from m_tae, and m_tae was made
// from the data of m_events. Pointers and m_loaded are cleared on the way, so the destructor may
// call it again after StepUnload.
void CStaffRollSequence::ReleaseFiles()
{
    if (m_roll != nullptr) {
        DeleteInHeap(m_roll);
        m_roll = nullptr;
    }
    if (m_tae != nullptr) {
        DeleteInHeap(m_tae);
        m_tae = nullptr;
    }
    if (m_events != nullptr) {
        if (g_fileDataManager != nullptr)
            g_fileDataManager->Release(m_events);
        m_events = nullptr;
    }
    const RollType* info = TypeOf(m_type);
    if (m_loaded == 0 || info == nullptr)
        return;
    m_loaded = 0;
    if (CMessageBank* bank = GetMessageBank())
        bank->Unload(kMessageSlot);
    if (g_menuManager != nullptr) {
        // The layout set goes before the slot it was loaded from.
        g_menuManager->ReleaseSet(info->setName, false);
        g_menuManager->UnloadDrbSlot(info->drbSlot);
    }
    char name[32];
    for (int32_t i = 0; i < info->backgroundCount && g_textureManager != nullptr; ++i) {
        std::snprintf(name, sizeof name, info->backgroundName, info->backgrounds[i]);
        // Textures are found again by name, as StepLoad keeps no pointers; one that isn't found is
        // passed over.
        if (CResource* texture = g_textureManager->Find(name))
            g_textureManager->Release(texture);
    }
    if (info->coatPath != nullptr && g_textureManager != nullptr) {
        std::snprintf(name, sizeof name, "kemi_coat_%04d", m_coat);
        if (CResource* texture = g_textureManager->Find(name))
            g_textureManager->Release(texture);
    }
    UseTextureHeapForTextures();
}

void CStaffRollSequence::StepUnload(float)
{
    ReleaseFiles();
    // One past the last entry of kSteps, so no step is left to run.
    m_step = static_cast<int8_t>(std::size(kSteps));
}

void CStaffRollSequence::DrawRoll()
{
    // The null check matters before StepWait has made the roll and after ReleaseFiles has deleted
    // it.
    if (m_roll != nullptr && !m_roll->IsFinished())
        m_roll->Tick();
}
