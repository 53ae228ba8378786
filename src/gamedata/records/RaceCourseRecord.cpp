/*
 * Keeps race stages and course flags directly in their 64-byte save image, so saving copies bytes
 * without conversion. A stage raised in byte 0 reaches the applied byte 1 when ApplyStage copies
 * it.
 */
#include "gamedata/records/RaceCourseRecord.h"

void CRaceCourseRecord::NewGame()
{
    Clear();
    m_bytes[0] = 0;
    m_bytes[1] = m_bytes[0];
    m_bytes[kCoursesOffset] = 1;
}

void CRaceCourseRecord::RaiseRequestedStage(int32_t stage)
{
    if (stage > GetRequestedStage())
        m_bytes[0] = static_cast<uint8_t>(stage);
}

void CRaceCourseRecord::SetCourse(int32_t c, int32_t value)
{
    if (c >= 0 && c < kCourseCount)
        m_bytes[kCoursesOffset + static_cast<uint32_t>(c)] = static_cast<uint8_t>(value);
}

int32_t CRaceCourseRecord::IsCourseOpen(int32_t c) const
{
    return c >= 0 && c < kCourseCount ? m_bytes[kCoursesOffset + static_cast<uint32_t>(c)] : 0;
}

void CRaceCourseRecord::ReadSystem(SaveSource source)
{
    m_bytes[0] = source[0];
    m_bytes[1] = source[1];
    std::memcpy(m_bytes + kCoursesOffset, source.data() + kCoursesOffset, kCourseCount - 1);
}

bool CRaceCourseRecord::IsValidSaved(SaveSource source)
{
    // Stages are signed bytes, as in the getters: a stored 0xFF reads as -1 and fails the lower
    // bound.
    const int32_t requested = static_cast<int8_t>(source[0]);
    const int32_t applied = static_cast<int8_t>(source[1]);
    return requested >= 0 && requested <= kMaxStage && applied >= 0 && applied <= kMaxStage;
}
