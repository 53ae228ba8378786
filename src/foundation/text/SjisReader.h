#pragma once

#include <cstdint>

// True for the bytes that open a two-byte character in the reader's and the
// string trimming's walk: 0x81-0x9F and 0xE0-0xEA. (The text conversion
// decodes with its own, wider rule.)
inline bool IsSjisLeadByte(uint8_t byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xEA); }

// A byte cursor over a zero-terminated Shift-JIS text that it does not own.
class CSjisReader
{
public:
    CSjisReader() { Init(nullptr); }
    explicit CSjisReader(const char* text) { Init(text); }

    // Restarts over text; null reads as an empty text.
    void Init(const char* text);

    // The next byte (advancing), or 0 at the end without moving.
    int8_t GetByte();

    // Steps back one byte unless at the start.
    void UngetByte();

    // Steps over one character (two bytes after a lead byte), never past
    // the end.
    void Advance();

    // Reads one line into buffer (count bytes, terminator included) without
    // its CR, LF or CR LF. A line longer than count - 1 bytes comes in
    // pieces, never splitting a two-byte character. Returns the number of
    // bytes stored plus one, or 0 when the text is exhausted (or count is 0).
    int32_t ReadLine(char* buffer, int32_t count);

    const char* Current() const { return m_current; }
    bool AtEnd() const { return m_current >= m_end; }

private:
    const char* m_current = nullptr;
    const char* m_begin = nullptr;
    const char* m_end = nullptr;
};
