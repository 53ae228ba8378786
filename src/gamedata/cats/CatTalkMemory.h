#pragma once

#include <cstdint>

// What the talk-topic selection remembers of one cat: four topic bytes, 16
// topic flags and three values. Its first 20 bytes are its saved form:
// u8[4] topic bytes at 0, u32 flags at 4, i32 values 1-3 at 8, 12, 16. The
// cat id beside them is not saved.
//
// Compact form (16 bytes, system image): topic bytes 0-2 at 0, flags at 4
// (bits 0-2, 7 and 8-15 taken), value 2 at 8.
class CCatTalkMemory
{
public:
    static constexpr uint32_t kSaveSize = 20;
    static constexpr uint32_t kCompactSize = 16;
    static constexpr uint32_t kCompactFlagMask = 0xFF87;

    CCatTalkMemory() { Clear(); }

    // Saved bytes 0, topic byte 0 = 255 (no topic); the cat id stays.
    void Clear();
    // Clear, the cat id, topic byte 3 = 3.
    void InitForCat(int32_t catId);

    static constexpr uint32_t GetSaveSize() { return kSaveSize; }
    static constexpr uint32_t GetCompactSize() { return kCompactSize; }
    // The 20 saved bytes out; nothing for null.
    void Write(uint8_t* out) const;
    // Clear, then the 20 saved bytes in; nothing for null.
    void Read(const uint8_t* in);
    // Clear, then the compact form's fields; nothing for null.
    void ReadCompact(const uint8_t* in);
    // The 20 saved bytes of other; nothing for null.
    void CopyFrom(const CCatTalkMemory* other);

    // Topic bytes 1 and 2 to 0 (the day change).
    void ResetDaily();
    // A topic byte 0 of 128 or more becomes 0.
    void ClearNegativeMark();
    // The talk file of the cat's Character row (imported cat's for a linked
    // row) when it is 700..899; 0 otherwise; -1 without a row.
    int32_t GetTalkFileNumber() const;

    int32_t GetCatId() const { return m_catId; }
    // The level class (0..3) the topic selection last staged small talk
    // for; not saved.
    int32_t GetLevelClass() const { return m_levelClass; }
    void SetLevelClass(int32_t levelClass) { m_levelClass = levelClass; }
    // i 0..3; 0 outside.
    uint8_t GetTopicByte(uint32_t i) const { return i < 4 ? m_topic[i] : uint8_t{0}; }
    void SetTopicByte(uint32_t i, uint8_t value)
    {
        if (i < 4)
            m_topic[i] = value;
    }
    uint32_t GetFlags() const { return m_flags; }
    void SetFlags(uint32_t flags) { m_flags = flags; }
    // i 1..3; 0 outside.
    int32_t GetValue(uint32_t i) const { return i >= 1 && i <= 3 ? m_values[i - 1] : 0; }
    void SetValue(uint32_t i, int32_t value)
    {
        if (i >= 1 && i <= 3)
            m_values[i - 1] = value;
    }

private:
    uint8_t m_topic[4] = {};
    uint32_t m_flags = 0;
    int32_t m_values[3] = {};
    int32_t m_catId = -1;
    int32_t m_levelClass = 0;
};
