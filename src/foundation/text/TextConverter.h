#pragma once

#include <cstdint>

// Holds the two conversion tables ("game:/font/jis2ucs.bin" and
// "game:/font/ucs2jis.bin") and installs them into the codec. Users install
// what they need, convert, and release. Game thread only.
class CTextConverter
{
public:
    constexpr CTextConverter() = default;
    CTextConverter(const CTextConverter&) = delete;
    CTextConverter& operator=(const CTextConverter&) = delete;
    virtual ~CTextConverter();

    // Releases what is held, then takes the tables; either may be null. A
    // table whose size is not that of its file (65,536 and 131,072 bytes)
    // is refused and counts as not passed. With copy set, each table is
    // copied into a 16-byte-aligned block of the system heap (a failed copy
    // leaves that table out) and the result is whether any table was
    // passed; without it the data is used in place, must outlive the
    // release, and the result is true. On true both pointers go into the
    // codec, a null one removing the table installed before.
    bool SetTables(const void* jis2ucs, uint32_t jis2ucsSize, const void* ucs2jis, uint32_t ucs2jisSize, bool copy);

    // Frees held copies and uninstalls both tables from the codec. Returns 0.
    int32_t ReleaseTables();

    const uint8_t* GetJis2Ucs() const { return m_jis2ucs; }
    const uint8_t* GetUcs2Jis() const { return m_ucs2jis; }

private:
    const uint8_t* m_jis2ucs = nullptr;
    const uint8_t* m_ucs2jis = nullptr;
    bool m_owns = false;
};

// The one converter of the system.
CTextConverter& GetTextConverter();

// Each writes a terminated text into destination (size in bytes) from a
// zero-terminated source, stopping before the first character that does not
// fit whole. False when destination or source is null (nothing written) or
// when the table of the direction is not installed (an empty text written).
// The converter argument is not consulted: the installed tables are.
bool ConvertSjisToUtf8(CTextConverter* converter, char* destination, uint32_t size, const char* source);
bool ConvertSjisToUtf16(CTextConverter* converter, char16_t* destination, uint32_t size, const char* source);
bool ConvertUtf16ToSjis(CTextConverter* converter, char* destination, uint32_t size, const char16_t* source);
