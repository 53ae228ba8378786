/*
 * Gives typed access to one node record inside a motion's binary image. The getters decode
 * little-endian fields at fixed offsets from the record, while names, key cursors and
 * field-of-view tracks also need the motion's header, since their data lies elsewhere in the
 * image. The node owns neither pointer, so both must outlive it. A default-constructed node
 * answers with neutral values.
 */
#include "graphics/AniNode.h"

#include "graphics/AniFormat.h"
#include "graphics/AniFovTrack.h"
#include "graphics/AniKeyCursor.h"
#include "graphics/Motion.h"

namespace {

// A missing record yields the same -1 as an absent link, so a walk over parents or siblings needs
// one end test.
int16_t LinkAt(const uint8_t* record, uint32_t offset) { return record != nullptr ? LoadLeS16(record + offset) : -1; }

// The rest value is 0 for translation and rotation and 1 for scale, so a node without a record
// poses as identity.
Vector4 VectorAt(const uint8_t* record, uint32_t offset, float rest)
{
    if (record == nullptr)
        return {rest, rest, rest, 1};
    return {LoadLeFloat(record + offset), LoadLeFloat(record + offset + 4), LoadLeFloat(record + offset + 8), 1};
}

}  // namespace

Vector4 CAniNode::GetBaseTranslation() const { return VectorAt(m_record, kAniNodeTranslationOffset, 0); }
Vector4 CAniNode::GetBaseRotation() const { return VectorAt(m_record, kAniNodeRotationOffset, 0); }
Vector4 CAniNode::GetBaseScale() const { return VectorAt(m_record, kAniNodeScaleOffset, 1); }
bool CAniNode::IsAnimated() const { return m_record != nullptr && LoadLe32(m_record + kAniNodeAnimatedOffset) != 0; }

const char* CAniNode::GetName() const
{
    if (m_record == nullptr || m_motion == nullptr)
        return "";
    const uint32_t offset = LoadLe32(m_record + kAniNodeNameOffset);
    if (offset == 0)
        return nullptr;
    // Name offsets count from the motion's header, not from this record, and the result points
    // into the image itself.
    return reinterpret_cast<const char*>(m_motion->GetHeader() + offset);
}

void CAniNode::InitCursor(CAniKeyCursor* cursor) const
{
    if (m_record == nullptr || m_motion == nullptr) {
        cursor->Reset();
        return;
    }
    cursor->Init(m_motion->GetHeader(), m_record);
}

bool CAniNode::BindFov(CAniFovTrack* track) const
{
    return m_motion != nullptr && track->Bind(m_motion->GetHeader(), m_record);
}

bool CAniNode::HasFov() const
{
    return m_record != nullptr && m_motion != nullptr && AniNodeFovOffset(m_motion->GetHeader(), m_record) != 0;
}

int16_t CAniNode::GetParent() const { return LinkAt(m_record, kAniNodeParentOffset); }
int16_t CAniNode::GetFirstChild() const { return LinkAt(m_record, kAniNodeChildOffset); }
int16_t CAniNode::GetNextSibling() const { return LinkAt(m_record, kAniNodeSiblingOffset); }
int16_t CAniNode::GetTarget() const { return LinkAt(m_record, kAniNodeTargetOffset); }
