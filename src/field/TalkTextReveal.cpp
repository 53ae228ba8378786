/*
 * Reveals a page's text in timed steps and runs the list of choices below it. The full text is the
 * target, the shown text a prefix of it, and the base text the page without choices, from which
 * the full text is rebuilt when choices are added. A choice list is filled by Setup, driven by
 * Input until a row is confirmed, and turned into text by BuildText.
 */
#include "field/TalkTextReveal.h"

#include "resource/MessageTags.h"

#include <cstring>

namespace {

constexpr const char kColourOn[] = "#CFF2800";
constexpr const char kColourOff[] = "#c";

// First bytes of two-byte Shift-JIS characters. The gap between the ranges holds the single-byte
// half-width katakana.
bool IsLeadByte(uint8_t byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

constexpr uint32_t kPadUp = 0x1001;
constexpr uint32_t kPadDown = 0x2002;
constexpr uint32_t kPadDecide = 0x10;

}  // namespace

// The sizes leave out the terminator: 8 bytes for the first tag, 2 for the second. The comparison
// is case-sensitive, which keeps "#C" and "#c" apart.
int32_t CTalkTextReveal::TagLength(const char* text)
{
    if (std::strncmp(text, kColourOn, sizeof(kColourOn) - 1) == 0)
        return sizeof(kColourOn) - 1;
    if (std::strncmp(text, kColourOff, sizeof(kColourOff) - 1) == 0)
        return sizeof(kColourOff) - 1;
    return 0;
}

// Sets the complete flag but never clears it; only SetText does that.
void CTalkTextReveal::ShowPrefix()
{
    const int32_t full = m_full.Length();
    if (m_length >= full) {
        m_length = full;
        m_complete = 1;
    }
    m_shown.Assign(m_full);
    m_shown.Truncate(m_length);
    m_nextByte = static_cast<uint8_t>(m_full.Data()[m_length]);
}

void CTalkTextReveal::SetText(const char* text)
{
    m_full.Assign(text);
    m_base.Assign(text);
    m_shown.Assign("");
    m_complete = 0;
    m_length = 0;
    m_timer = 0.0f;
    m_nextByte = static_cast<uint8_t>(m_full.Data()[0]);
}

void CTalkTextReveal::Step()
{
    const int32_t full = m_full.Length();
    for (;;) {
        if (m_length >= full) {
            m_complete = 1;
            return;
        }
        if (m_timer <= m_timePerCharacter)
            return;
        const char* at = m_full.Data() + m_length;
        m_length += TagLength(at);
        // A pair cut by the 255-byte limit ends the text.
        if (m_length < full)
            m_length += IsLeadByte(static_cast<uint8_t>(m_full.Data()[m_length])) ? 2 : 1;
        if (m_length > full)
            m_length = full;
        m_shown.Assign(m_full);
        m_shown.Truncate(m_length);
        m_nextByte = static_cast<uint8_t>(m_full.Data()[m_length]);
        m_timer -= m_timePerCharacter;
    }
}

// The step comes before the timer grows, so a frame's time counts from the next call on. An empty
// text completes on the first call.
void CTalkTextReveal::Update(float dt)
{
    Step();
    if (m_complete == 0)
        m_timer += dt;
}

void CTalkTextReveal::RevealAll()
{
    m_length = m_full.Length();
    ShowPrefix();
}

void CTalkTextReveal::AppendChoices(const char* suffix)
{
    // Starting from the base text lets a window call this every frame without the choices piling
    // up.
    m_full.Assign(m_base);
    m_full.Append(suffix);
    if (m_complete != 0)
        m_length = m_full.Length();
    ShowPrefix();
}

void CTalkChoiceList::Clear()
{
    m_count = 0;
    m_cursor = 0;
    m_confirmed = 0;
    m_choiceText.Assign("");
}

// Rows keep pointers, not copies, so the texts must stay alive until BuildText has read them. A
// null row ends the list early.
void CTalkChoiceList::Setup(CTalkChoiceSource& source, int32_t talkFile, int32_t entry)
{
    Clear();
    int32_t count = source.GetEntryChoiceCount(talkFile, entry);
    count = count < 0 ? 0 : count > kMaxRows ? kMaxRows : count;
    m_inputDelay = kInputDelay;
    for (int32_t i = 0; i < count; ++i) {
        const CTalkChoiceRow* row = source.GetEntryChoice(talkFile, entry, i);
        if (row == nullptr) {
            count = i;
            break;
        }
        if (row->textId == kCallerRowsTextId) {
            int32_t copied = source.GetExtraChoiceCount();
            copied = copied < 0 ? 0 : copied > kMaxRows ? kMaxRows : copied;
            for (int32_t k = 0; k < copied; ++k) {
                const CTalkChoiceSource::CallerRow caller = source.GetExtraChoice(k);
                // Writing starts at row 0 and the count is replaced, so the caller's rows displace
                // page rows already stored. If the marker is the third row and the caller gave
                // two, the list has just those two.
                m_rows[k] = Row{caller.text, caller.talkFile, caller.nextEntry, caller.actionId};
            }
            count = copied;
            source.ClearExtraChoices();
            break;
        }
        m_rows[i] = Row{source.GetMessage(talkFile, row->textId), talkFile, row->nextId, row->actionId};
    }
    m_count = count;
}

CTalkChoiceList::InputResult CTalkChoiceList::Input(float dt, uint32_t pressed)
{
    if (m_count == 0)
        return InputResult::kNone;
    // Presses during the delay are dropped, including those of the call that takes it below zero.
    // With dt 0.25 the delay goes 0.5, 0.25, 0, -0.25, and the fourth call is the first to read
    // the pad.
    if (m_inputDelay >= 0.0f) {
        m_inputDelay -= dt;
        return InputResult::kNone;
    }
    if ((pressed & kPadUp) != 0) {
        // With three rows, up from row 0 goes to row 2. Up wins over down and down over decide
        // when several are pressed together.
        m_cursor = m_cursor > 0 ? m_cursor - 1 : m_count - 1;
        return InputResult::kMoved;
    }
    if ((pressed & kPadDown) != 0) {
        m_cursor = m_cursor < m_count - 1 ? m_cursor + 1 : 0;
        return InputResult::kMoved;
    }
    if ((pressed & kPadDecide) != 0) {
        m_confirmed = 1;
        return InputResult::kDecided;
    }
    return InputResult::kNone;
}

// The cursor leaves no mark in the text. The expanded result is also kept in the list for
// GetChoiceText.
void CTalkChoiceList::BuildText(CString& out)
{
    m_choiceText.Assign("");
    CString256 joined;
    for (int32_t i = 0; i < m_count; ++i) {
        joined.Append("\n\x81\x40\x81\x40");
        joined.Append(m_rows[i].text != nullptr ? m_rows[i].text : "");
    }
    ExpandMessageTags(m_choiceText, joined.Data(), -1);
    out.Assign(m_choiceText);
}
