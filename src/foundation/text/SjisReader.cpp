/*
 * Moves a byte cursor through a text between the start and end that Init fixes. GetByte and
 * UngetByte work on single bytes, Advance on whole characters, and ReadLine builds lines from the
 * byte calls.
 */
#include "foundation/text/SjisReader.h"

#include <cstring>

namespace {

// A null text reads as this one; its end lies one byte past its start, so
// the terminator itself is read as a zero byte.
const char kEmptyText[2] = {0, 0};

}  // namespace

void CSjisReader::Init(const char* text)
{
    if (text == nullptr) {
        m_current = m_begin = kEmptyText;
        m_end = kEmptyText + 1;
        return;
    }
    m_current = m_begin = text;
    m_end = text + strlen(text);
}

int8_t CSjisReader::GetByte()
{
    if (m_current >= m_end)
        return 0;
    return static_cast<int8_t>(*m_current++);
}

void CSjisReader::UngetByte()
{
    if (m_current > m_begin)
        --m_current;
}

void CSjisReader::Advance()
{
    if (m_current >= m_end)
        return;
    const bool lead = IsSjisLeadByte(static_cast<uint8_t>(*m_current));
    ++m_current;
    if (lead && m_current < m_end)
        ++m_current;
}

int32_t CSjisReader::ReadLine(char* buffer, int32_t count)
{
    if (count <= 0 || buffer == nullptr)
        return 0;
    int32_t i = 0;
    while (i < count - 1) {
        const int8_t c = GetByte();
        if (c == 13) {
            // Noted before the read, because at the end GetByte returns 0 without moving; stepping
            // back then would land on the CR again and yield an extra empty line.
            const bool more = m_current < m_end;
            const int8_t next = GetByte();
            if (next != 10 && more)
                UngetByte();
            break;
        }
        if (c == 10)
            break;
        if (c == 0) {
            // An empty line returns 1, so 0 can mean the end of the text. Reading "ab", CR, LF,
            // "cd" gives 3, 3, then 0.
            if (i == 0)
                return 0;
            break;
        }
        buffer[i] = static_cast<char>(c);
        if (IsSjisLeadByte(static_cast<uint8_t>(c))) {
            if (i >= count - 2) {
                UngetByte();
                break;
            }
            buffer[i + 1] = static_cast<char>(GetByte());
            i += 2;
        } else {
            i += 1;
        }
    }
    buffer[i] = 0;
    return i + 1;
}
