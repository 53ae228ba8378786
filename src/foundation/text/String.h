#pragma once

#include <cstdarg>
#include <cstdint>

// A zero-terminated byte string over storage it does not own. The storage
// always holds at most Capacity() - 1 bytes and a terminator: every operation
// that would pass that limit truncates silently. Lengths and positions count
// bytes; the text (Shift-JIS or ASCII) is never validated. Source texts must
// not point into this string's own storage unless stated otherwise.
class CString
{
public:
    // capacity counts the terminator. A null buffer or a capacity below 1
    // makes a string that holds nothing and ignores every write.
    CString(char* buffer, int32_t capacity);

    CString(const CString&) = delete;
    CString& operator=(const CString&) = delete;

    // Leaves the storage alone.
    virtual ~CString() = default;

    // Copies at most Capacity() - 1 bytes and zero-fills the rest of the
    // storage. Null empties the string. source may be this string's own text.
    CString& Assign(const char* source);
    CString& Assign(const CString& source) { return Assign(source.Data()); }

    // Appends what fits and zero-fills the rest of the storage. Null empties
    // the string.
    CString& Append(const char* source);
    CString& Append(const CString& source) { return Append(source.Data()); }

    // Appends one byte when it fits with its terminator; otherwise nothing.
    CString& AppendChar(char c);

    // Inserts source at pos; pos at or past the end appends. The inserted
    // text survives whole when it fits; what no longer fits is cut from the
    // old tail. Null cuts the text at pos. Negative pos: nothing.
    CString& Insert(int32_t pos, const char* source);

    // Removes the bytes [pos, pos + count), both ends clamped to the text.
    CString& Erase(int32_t pos, int32_t count);

    // Keeps the bytes [pos, pos + count), both ends clamped to the text.
    CString& Substring(int32_t pos, int32_t count);

    // Keeps the last n bytes (the whole text when it is shorter).
    CString& Right(int32_t n);

    // Removes the trailing characters whose first byte is in set, walking
    // the text as Shift-JIS so that a trail byte is never compared.
    CString& TrimRight(const char* set);

    // Cuts the text to at most n bytes. Negative n: nothing.
    CString& Truncate(int32_t n);

    // Replaces every occurrence of from by to, left to right; a replacement
    // is never searched again. Null from or to, or an empty from: nothing.
    CString& ReplaceAll(const char* from, const char* to);

    // Index of the first byte c at or after start, -1 when there is none or
    // start is not inside the text.
    int32_t FindChar(char c, int32_t start = 0) const;

    // Index of the first occurrence of text at or after start, -1 when there
    // is none, start is not inside the text or text is null. An empty text
    // matches at start.
    int32_t Find(const char* text, int32_t start = 0) const;

    // Index of the last byte c, -1 when there is none; c = 0 gives Length().
    int32_t FindLastChar(char c) const;

    // Byte-wise equality; false for null.
    bool Equals(const char* other) const;
    bool Equals(const CString& other) const { return Equals(other.Data()); }

    // printf-style formatting cut to Capacity() - 1 bytes. A null format or
    // a capacity below 2 leaves the string empty. Arguments may point into
    // this string's own storage (up to 1024 bytes of capacity).
    CString& Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    CString& FormatV(const char* format, va_list arguments) __attribute__((format(printf, 2, 0)));

    int32_t Length() const;
    int32_t Capacity() const { return m_capacity; }
    bool IsEmpty() const { return m_capacity <= 0 || m_buffer[0] == 0; }

    // Never null: a string without storage yields an empty text.
    const char* Data() const { return m_capacity > 0 ? m_buffer : ""; }
    const char* c_str() const { return Data(); }

    // The raw storage (Capacity() bytes) for code that fills it directly;
    // such code must leave a terminator within the capacity. Null when the
    // string has no storage.
    char* Buffer() { return m_capacity > 0 ? m_buffer : nullptr; }

private:
    char* m_buffer;
    int32_t m_capacity;
};

// A CString with N bytes of inline storage. Copies copy the text.
template <int32_t N>
class CSizedString : public CString
{
public:
    static_assert(N > 0);

    CSizedString() : CString(m_storage, N) {}
    explicit CSizedString(const char* text) : CString(m_storage, N) { Assign(text); }
    CSizedString(const CSizedString& other) : CString(m_storage, N) { Assign(other.Data()); }
    explicit CSizedString(const CString& other) : CString(m_storage, N) { Assign(other.Data()); }

    CSizedString& operator=(const CSizedString& other)
    {
        Assign(other.Data());
        return *this;
    }
    CSizedString& operator=(const CString& other)
    {
        Assign(other.Data());
        return *this;
    }
    CSizedString& operator=(const char* text)
    {
        Assign(text);
        return *this;
    }

private:
    char m_storage[N];
};

using CString16 = CSizedString<16>;
using CString20 = CSizedString<20>;
using CString32 = CSizedString<32>;
using CString64 = CSizedString<64>;
using CString128 = CSizedString<128>;
using CString256 = CSizedString<256>;
using CString512 = CSizedString<512>;
using CString1024 = CSizedString<1024>;

// The 256-byte string that the path utilities return.
class CPathString : public CString256
{
public:
    using CString256::CString256;
    using CString256::operator=;
    CPathString() = default;
    CPathString(const CPathString&) = default;
    CPathString& operator=(const CPathString&) = default;
};
