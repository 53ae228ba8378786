#pragma once

#include "graphics/MathTypes.h"

#include <cstdint>

class CAniFovTrack;
class CAniKeyCursor;
class CMotion;

// One node of a parsed motion: its record in the motion's image.
class CAniNode
{
public:
    CAniNode() = default;
    CAniNode(const uint8_t* record, CMotion* motion) : m_record(record), m_motion(motion) {}

    // "" without a record, null when the node has no name.
    const char* GetName() const;
    // Binds the cursor to this node's keys (unbound without a record).
    void InitCursor(CAniKeyCursor* cursor) const;
    // False when the node has no field-of-view block.
    bool BindFov(CAniFovTrack* track) const;
    bool HasFov() const;

    // Node indices, -1 for none.
    int16_t GetParent() const;
    int16_t GetFirstChild() const;
    int16_t GetNextSibling() const;
    int16_t GetTarget() const;

    // The base pose (w 1); rest values without a record.
    Vector4 GetBaseTranslation() const;
    Vector4 GetBaseRotation() const;
    Vector4 GetBaseScale() const;
    bool IsAnimated() const;

    const uint8_t* GetRecord() const { return m_record; }
    CMotion* GetMotion() const { return m_motion; }

private:
    const uint8_t* m_record = nullptr;
    CMotion* m_motion = nullptr;
};
