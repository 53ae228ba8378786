#pragma once

#include "foundation/memory/FixedVector.h"

#include <cstdint>

// The words a typed or received name must not contain: the texts of the
// message file in the banned-word slot, in file order. The list points into
// the loaded file, so it must not outlive that slot.
class CBannedWordList
{
public:
    static constexpr uint32_t kCapacity = 256;

    // Fills the list from the loaded slot; empty when it is not loaded.
    // Words past the capacity are dropped.
    CBannedWordList();
    virtual ~CBannedWordList() = default;
    CBannedWordList(const CBannedWordList&) = delete;
    CBannedWordList& operator=(const CBannedWordList&) = delete;

    // False when any word occurs in the name's first 31 bytes (byte-exact,
    // no folding); an empty word refuses every name.
    bool IsNameAllowed(const char* name) const;
    uint32_t GetWordCount() const { return m_words.Count(); }

private:
    CInlineFixedVector<const char*, kCapacity> m_words;
};
