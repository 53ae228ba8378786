#pragma once

#include <cstdint>
#include <cstring>
#include <span>

// The pig-race courses of the village: a requested and an applied stage
// (0..2) and one open flag per course. Save form (64 bytes, as it stands):
// s8 requested stage, s8 applied stage, 2 reserved bytes, u8 course flags[5].
class CRaceCourseRecord
{
public:
    static constexpr uint32_t kSaveSize = 64;
    static constexpr uint32_t kSystemSize = 64;
    static constexpr int32_t kCourseCount = 5;
    static constexpr int32_t kMaxStage = 2;
    static constexpr uint32_t kCoursesOffset = 4;
    using SaveDest = std::span<uint8_t, kSaveSize>;
    using SaveSource = std::span<const uint8_t, kSaveSize>;

    virtual ~CRaceCourseRecord() = default;

    // All zero.
    void Clear() { std::memset(m_bytes, 0, sizeof(m_bytes)); }
    // The new-game state: stages 0, course 0 open.
    void NewGame();
    int32_t GetRequestedStage() const { return static_cast<int8_t>(m_bytes[0]); }
    int32_t GetAppliedStage() const { return static_cast<int8_t>(m_bytes[1]); }
    // The event command's raise: stored only when higher than the requested
    // stage.
    void RaiseRequestedStage(int32_t stage);
    void ApplyStage() { m_bytes[1] = m_bytes[0]; }
    // An event command's raise of the applied stage by itself.
    void SetAppliedStage(int32_t stage) { m_bytes[1] = static_cast<uint8_t>(stage); }
    // Course c (0..4); nothing / 0 for another course.
    void SetCourse(int32_t c, int32_t value);
    int32_t IsCourseOpen(int32_t c) const;

    void WriteSave(SaveDest destination) const { std::memcpy(destination.data(), m_bytes, kSaveSize); }
    void ReadSave(SaveSource source) { std::memcpy(m_bytes, source.data(), kSaveSize); }
    // The two stages and courses 0..3 (course 4 keeps its value).
    void ReadSystem(SaveSource source);
    // Both stages 0..2.
    static bool IsValidSaved(SaveSource source);

private:
    uint8_t m_bytes[kSaveSize] = {};
};
