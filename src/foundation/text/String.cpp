/*
 * Edits zero-terminated text in place inside a fixed buffer. No length is stored: methods that
 * need it measure the text anew, so what other code writes through Buffer is picked up. Without
 * storage the capacity is 0, and each edit stops at a capacity test or finds a length of 0 and
 * moves nothing. ReplaceAll is built from Find, Erase and Insert, and Insert hands over to Append
 * at the end of the text. Positions are bytes; only TrimRight walks whole characters, through
 * CSjisReader.
 */
#include "foundation/text/String.h"

#include <cstdio>
#include <cstring>

#include "foundation/text/SjisReader.h"

namespace {

// Takes 64 bits so that callers can add a position and a count without overflow. Position 5 with a
// count of INT32_MAX simply clamps to the text's length.
int32_t Clamp(int64_t value, int32_t low, int32_t high)
{
    if (value < low)
        return low;
    if (value > high)
        return high;
    return static_cast<int32_t>(value);
}

}  // namespace

CString::CString(char* buffer, int32_t capacity)
    : m_buffer(buffer), m_capacity(buffer != nullptr && capacity > 0 ? capacity : 0)
{
    if (m_capacity > 0)
        m_buffer[0] = 0;
}

int32_t CString::Length() const
{
    if (m_capacity <= 0)
        return 0;
    // Bounded by the capacity, so the scan stays inside the storage even when code that filled it
    // directly left no terminator.
    return static_cast<int32_t>(strnlen(m_buffer, static_cast<size_t>(m_capacity)));
}

CString& CString::Assign(const char* source)
{
    if (m_capacity <= 0)
        return *this;
    const size_t limit = static_cast<size_t>(m_capacity) - 1;
    size_t n = 0;
    if (source != nullptr) {
        // Reads at most limit bytes of the source, and memmove allows the source to overlap the
        // storage, as when the string is assigned a later part of itself.
        n = strnlen(source, limit);
        memmove(m_buffer, source, n);
    }
    memset(m_buffer + n, 0, limit - n);
    m_buffer[limit] = 0;
    return *this;
}

CString& CString::Append(const char* source)
{
    if (m_capacity <= 0)
        return *this;
    if (source == nullptr) {
        m_buffer[0] = 0;
        return *this;
    }
    const int32_t length = Length();
    // Free bytes with the terminator's place already taken off; at 0 the text is full and stays
    // unchanged.
    const int32_t room = m_capacity - length - 1;
    if (room > 0) {
        const size_t n = strnlen(source, static_cast<size_t>(room));
        memmove(m_buffer + length, source, n);
        memset(m_buffer + length + n, 0, static_cast<size_t>(room) - n);
    }
    m_buffer[m_capacity - 1] = 0;
    return *this;
}

CString& CString::AppendChar(char c)
{
    const int32_t length = Length();
    if (length + 1 < m_capacity) {
        m_buffer[length] = c;
        m_buffer[length + 1] = 0;
    }
    return *this;
}

CString& CString::Insert(int32_t pos, const char* source)
{
    if (pos < 0 || m_capacity <= 0)
        return *this;
    const int32_t length = Length();
    if (pos >= length)
        return Append(source);

    // pos < length <= capacity - 1, so at least one byte of the source fits.
    int64_t n = source != nullptr ? static_cast<int64_t>(strlen(source)) : 1;
    const int32_t last = m_capacity - 1;
    // A source too long for the space after pos is cut here; the old tail then disappears
    // entirely.
    if (pos + n >= last)
        n = last - pos;

    int32_t end = length;
    // Shortens the old text first so that the shifted tail ends exactly at the last byte. With
    // capacity 8, "abcdef" and "XYZ" at 2, end drops from 6 to 4, "cd" moves to 5 and the result
    // is "abXYZcd".
    if (end + n > last) {
        end = static_cast<int32_t>(last - n);
        m_buffer[end] = 0;
    }
    memmove(m_buffer + pos + n, m_buffer + pos, static_cast<size_t>(end - pos + 1));
    if (source != nullptr)
        memmove(m_buffer + pos, source, static_cast<size_t>(n));
    else
        m_buffer[pos] = 0;
    return *this;
}

CString& CString::Erase(int32_t pos, int32_t count)
{
    const int32_t length = Length();
    const int32_t start = Clamp(pos, 0, length);
    // The end comes from the unclamped pos, so a negative pos uses up part of the count: pos -2
    // with count 5 removes the first 3 bytes.
    const int32_t stop = Clamp(static_cast<int64_t>(pos) + count, 0, length);
    // A negative count would move the tail up and could run past the storage.
    if (stop > start)
        memmove(m_buffer + start, m_buffer + stop, static_cast<size_t>(length - stop + 1));
    return *this;
}

CString& CString::Substring(int32_t pos, int32_t count)
{
    if (m_capacity <= 0)
        return *this;
    const int32_t length = Length();
    const int32_t start = Clamp(pos, 0, length);
    const int32_t stop = Clamp(static_cast<int64_t>(pos) + count, 0, length);
    // Terminates before moving, so the move below carries the new terminator along with the kept
    // bytes.
    m_buffer[stop] = 0;
    if (start > 0 && start <= stop)
        memmove(m_buffer, m_buffer + start, static_cast<size_t>(stop - start + 1));
    return *this;
}

CString& CString::Right(int32_t n)
{
    const int32_t length = Length();
    // A negative n clamps to the length, which leaves an empty text.
    const int32_t pos = Clamp(static_cast<int64_t>(length) - n, 0, length);
    if (pos > 0)
        memmove(m_buffer, m_buffer + pos, static_cast<size_t>(length - pos + 1));
    return *this;
}

CString& CString::TrimRight(const char* set)
{
    if (m_capacity <= 0 || set == nullptr)
        return *this;
    CSjisReader reader(m_buffer);
    // Start of the current run of characters in set; any other character clears it, so only a run
    // that reaches the end is cut. For "a b " and a space, the mark at 1 is dropped at "b" and the
    // cut falls at 3.
    const char* mark = nullptr;
    while (!reader.AtEnd()) {
        const char* here = reader.Current();
        if (strchr(set, *here) != nullptr) {
            if (mark == nullptr)
                mark = here;
        } else {
            mark = nullptr;
        }
        reader.Advance();
    }
    if (mark != nullptr)
        m_buffer[mark - m_buffer] = 0;
    return *this;
}

CString& CString::Truncate(int32_t n)
{
    // An n past the text's end writes a zero behind the existing terminator, which leaves the text
    // as it was.
    if (m_capacity > 0 && n >= 0)
        m_buffer[n < m_capacity - 1 ? n : m_capacity - 1] = 0;
    return *this;
}

CString& CString::ReplaceAll(const char* from, const char* to)
{
    if (from == nullptr || to == nullptr || from[0] == 0)
        return *this;
    const int32_t fromLength = static_cast<int32_t>(strlen(from));
    const int64_t toLength = static_cast<int64_t>(strlen(to));
    int32_t p = Find(from, 0);
    while (p >= 0) {
        Erase(p, fromLength);
        Insert(p, to);
        // The search resumes behind the inserted text, so replacing "." by ".." in "a.b" ends with
        // "a..b" and does not loop. With an empty replacement it resumes at p: removing "ab" from
        // "aabb" leaves "ab", because the newly joined pair begins before p.
        const int64_t next = p + toLength;
        // When truncation cut the replacement itself, next can lie beyond the storage, so the
        // bound is tested before the byte is read.
        if (next >= m_capacity || m_buffer[next] == 0)
            break;
        p = Find(from, static_cast<int32_t>(next));
    }
    return *this;
}

int32_t CString::FindChar(char c, int32_t start) const
{
    const int32_t length = Length();
    if (start < 0 || start >= length)
        return -1;
    const void* hit = memchr(m_buffer + start, c, static_cast<size_t>(length - start));
    return hit != nullptr ? static_cast<int32_t>(static_cast<const char*>(hit) - m_buffer) : -1;
}

int32_t CString::Find(const char* text, int32_t start) const
{
    const int32_t length = Length();
    if (text == nullptr || start < 0 || start >= length)
        return -1;
    const char* hit = strstr(m_buffer + start, text);
    return hit != nullptr ? static_cast<int32_t>(hit - m_buffer) : -1;
}

int32_t CString::FindLastChar(char c) const
{
    const int32_t length = Length();
    if (c == 0)
        return length;
    for (int32_t i = length - 1; i >= 0; --i)
        if (m_buffer[i] == c)
            return i;
    return -1;
}

bool CString::Equals(const char* other) const
{
    if (other == nullptr)
        return false;
    return strcmp(Data(), other) == 0;
}

CString& CString::Format(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    FormatV(format, arguments);
    va_end(arguments);
    return *this;
}

CString& CString::FormatV(const char* format, va_list arguments)
{
    if (m_capacity <= 0)
        return *this;
    if (format == nullptr || m_capacity < 2) {
        m_buffer[0] = 0;
        return *this;
    }
    // Formatting through a scratch buffer lets an argument be this string's
    // own text ("%s/%s" of itself and a name).
    char scratch[1024];
    const size_t size = static_cast<size_t>(m_capacity);
    // Larger strings are formatted directly into their storage, so their arguments must not point
    // into it.
    if (size <= sizeof scratch) {
        vsnprintf(scratch, size, format, arguments);
        scratch[size - 1] = 0;
        memcpy(m_buffer, scratch, strlen(scratch) + 1);
    } else {
        vsnprintf(m_buffer, size, format, arguments);
    }
    m_buffer[size - 1] = 0;
    return *this;
}
