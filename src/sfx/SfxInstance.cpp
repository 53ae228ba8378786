#include "sfx/SfxInstance.h"

namespace {

uint32_t s_sequence = 0;

}  // namespace

void CSfxInstance::Attach(const Vector4& position, const Vector4& rotation, const Vector4& direction)
{
    m_localPosition = position;
    m_localRotation = rotation;
    m_direction = direction;
    m_transformDirty = true;
    m_state = kStateRunning;
}

void CSfxInstance::Step(float /*frames*/)
{
    if (m_state == kStateRunning && (m_flags & (kFlagStop | kFlagSoftStop)) != 0)
        m_state = kStateEnded;
}

void CSfxInstance::StepTree(float frames)
{
    m_age += frames;
    m_lastStep = ++s_sequence;
}

void CSfxInstance::DrawTree() { m_lastDraw = ++s_sequence; }

void CSfxInstance::SetLocalPosition(const Vector4& position)
{
    m_localPosition = position;
    m_transformDirty = true;
}

void CSfxInstance::SetLocalRotation(const Vector4& rotation)
{
    m_localRotation = rotation;
    m_transformDirty = true;
}
