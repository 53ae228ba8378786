#pragma once

#include <cstdint>
#include <cstring>
#include <span>

class CVillageProgress;

// Four small features of the village core beside the facilities, each a
// level changed during the day and a committed copy that follows it when the
// day's pending levels are committed. Their save forms are their bytes as
// they stand (the reserved bytes zero).

// Raised by event commands; the village screens show the statue plaza's
// variant from it. Save form (4 bytes): u8 level, u8 committed level.
class CEventLevelRecord
{
public:
    static constexpr uint32_t kSaveSize = 4;
    static constexpr int32_t kMaxLevel = 5;
    using SaveDest = std::span<uint8_t, kSaveSize>;
    using SaveSource = std::span<const uint8_t, kSaveSize>;

    virtual ~CEventLevelRecord() = default;

    void Clear() { std::memset(m_bytes, 0, sizeof(m_bytes)); }
    int32_t GetLevel() const { return m_bytes[0]; }
    int32_t GetCommittedLevel() const { return m_bytes[1]; }
    void SetLevel(int32_t level) { m_bytes[0] = static_cast<uint8_t>(level); }
    void SetCommittedLevel(int32_t level) { m_bytes[1] = static_cast<uint8_t>(level); }
    // Committed = level.
    void Commit() { m_bytes[1] = m_bytes[0]; }

    void WriteSave(SaveDest destination) const { std::memcpy(destination.data(), m_bytes, kSaveSize); }
    void ReadSave(SaveSource source) { std::memcpy(m_bytes, source.data(), kSaveSize); }
    // Both levels 0..5.
    static bool IsValidSaved(SaveSource source) { return source[0] <= kMaxLevel && source[1] <= kMaxLevel; }

private:
    uint8_t m_bytes[kSaveSize] = {};
};

// A state of the village (0 or 1) and the state it takes at the commit (-1
// none). Save form (64 bytes): s8 state, s8 pending state. System form (16
// bytes): its first byte gives both.
class CDayStateRecord
{
public:
    static constexpr uint32_t kSaveSize = 64;
    static constexpr uint32_t kSystemSize = 16;
    using SaveDest = std::span<uint8_t, kSaveSize>;
    using SaveSource = std::span<const uint8_t, kSaveSize>;
    using SystemSource = std::span<const uint8_t, kSystemSize>;

    CDayStateRecord() { Clear(); }
    virtual ~CDayStateRecord() = default;

    // Zero, pending -1.
    void Clear();
    int32_t GetState() const { return static_cast<int8_t>(m_bytes[0]); }
    int32_t GetPendingState() const { return static_cast<int8_t>(m_bytes[1]); }
    void SetPendingState(int32_t state) { m_bytes[1] = static_cast<uint8_t>(state); }
    // A pending state of 0 or more becomes the state; nothing is pending then.
    void Commit();

    void WriteSave(SaveDest destination) const { std::memcpy(destination.data(), m_bytes, kSaveSize); }
    void ReadSave(SaveSource source) { std::memcpy(m_bytes, source.data(), kSaveSize); }
    void ReadSystem(SystemSource source);
    // State 0..1, pending -1..1.
    static bool IsValidSaved(SaveSource source);

private:
    uint8_t m_bytes[kSaveSize] = {};
};

// The special building (levels 0..1): its level, committed level and the
// highest level ever committed. Save form (64 bytes): u8 level, u8 committed
// level, u8 highest level.
class CShopBuildingRecord
{
public:
    static constexpr uint32_t kSaveSize = 64;
    static constexpr int32_t kMaxLevel = 1;
    using SaveDest = std::span<uint8_t, kSaveSize>;
    using SaveSource = std::span<const uint8_t, kSaveSize>;

    virtual ~CShopBuildingRecord() = default;

    // The new-game state: zero, level 0 (with its medal check), committed 0.
    void Clear();
    int32_t GetLevel() const { return m_bytes[0]; }
    int32_t GetCommittedLevel() const { return m_bytes[1]; }
    int32_t GetHighestLevel() const { return m_bytes[2]; }
    // Level = value, then the special-level medal check.
    void SetLevel(int32_t value);
    void SetCommittedLevel(int32_t level) { m_bytes[1] = static_cast<uint8_t>(level); }
    // Highest = max(highest, level), committed = level.
    void Commit();

    void WriteSave(SaveDest destination) const { std::memcpy(destination.data(), m_bytes, kSaveSize); }
    void ReadSave(SaveSource source) { std::memcpy(m_bytes, source.data(), kSaveSize); }
    // Level and committed level 0..1.
    static bool IsValidSaved(SaveSource source) { return source[0] <= kMaxLevel && source[1] <= kMaxLevel; }

private:
    uint8_t m_bytes[kSaveSize] = {};
};

// The row houses' growth (levels 0..12). Save form (64 bytes; the system
// form has the same size): u8 level, u8 committed level.
class CGrowthLevelRecord
{
public:
    static constexpr uint32_t kSaveSize = 64;
    static constexpr uint32_t kSystemSize = 64;
    static constexpr int32_t kMaxLevel = 12;
    // The day stamp of level L is 36 + L.
    static constexpr int32_t kFirstStamp = 36;
    using SaveDest = std::span<uint8_t, kSaveSize>;
    using SaveSource = std::span<const uint8_t, kSaveSize>;

    virtual ~CGrowthLevelRecord() = default;

    // Zero (levels 0); the owner marks the stamp of level 0 once the
    // village's progress is cleared.
    void Clear() { std::memset(m_bytes, 0, sizeof(m_bytes)); }
    int32_t GetLevel() const { return m_bytes[0]; }
    int32_t GetCommittedLevel() const { return m_bytes[1]; }
    void SetLevel(int32_t level) { m_bytes[0] = static_cast<uint8_t>(level); }
    void SetCommittedLevel(int32_t level) { m_bytes[1] = static_cast<uint8_t>(level); }
    // When the committed level differs: committed = level, and a level of
    // 0..12 marks its day stamp in progress.
    void Commit(CVillageProgress& progress);

    void WriteSave(SaveDest destination) const { std::memcpy(destination.data(), m_bytes, kSaveSize); }
    void ReadSave(SaveSource source) { std::memcpy(m_bytes, source.data(), kSaveSize); }
    // The two levels of the system form.
    void ReadSystem(SaveSource source);
    // Level and committed level 0..12.
    static bool IsValidSaved(SaveSource source) { return source[0] <= kMaxLevel && source[1] <= kMaxLevel; }

private:
    uint8_t m_bytes[kSaveSize] = {};
};
