#pragma once

#include "graphics/MathTypes.h"
#include "sfx/SfxMath.h"

#include <cstdint>

// The position-and-rotation node under every effect element: a local
// transform (set by the element's kind or through a handle) and the world
// transform a refresh makes of it, alone or under a parent's world
// transform. Lazy: a refresh recomputes only when the local transform was
// changed (dirty) or the parent changed in the same pass. No scale.
class CSfxTransform
{
public:
    CSfxTransform() = default;
    virtual ~CSfxTransform() = default;

    // Refresh without a parent.
    void UpdateLocal();
    // Refresh under a parent of world position P and rotation R, c its
    // changed flag. A node that no longer follows its parent refreshes as
    // UpdateLocal does (its parent frame becomes the identity).
    void UpdateFromParent(const Vector4& parentPosition, const Vector4& parentRotation, bool parentChanged);
    // Local position = the translation row as stored; local rotation = the
    // upper 3 x 3 with each row divided by its length.
    void SetMatrixScaled(const Matrix44& matrix);

    void SetLocalPosition(const Vector4& position)
    {
        m_localPosition = position;
        m_dirty = 1;
    }
    void SetLocalRotation(const Vector4& rotation)
    {
        m_localRotation = rotation;
        m_dirty = 1;
    }
    void MarkDirty() { m_dirty = 1; }
    void SetFollowParent(bool follow) { m_follow = follow ? 1 : 0; }

    const Vector4& GetLocalPosition() const { return m_localPosition; }
    const Vector4& GetLocalRotation() const { return m_localRotation; }
    const Vector4& GetWorldPosition() const { return m_worldPosition; }
    const Vector4& GetWorldRotation() const { return m_worldRotation; }
    const Vector4& GetParentFrameRotation() const { return m_parentFrameRotation; }
    bool IsFollowingParent() const { return m_follow != 0; }
    bool IsDirty() const { return m_dirty != 0; }
    bool HasChanged() const { return m_changed != 0; }

private:
    Vector4 m_localPosition{0, 0, 0, 1};
    Vector4 m_worldPosition{0, 0, 0, 1};
    Vector4 m_localRotation = kSfxIdentityRotation;
    Vector4 m_worldRotation = kSfxIdentityRotation;
    Vector4 m_parentFrameRotation = kSfxIdentityRotation;
    uint8_t m_follow = 1;
    uint8_t m_dirty = 0;
    uint8_t m_changed = 0;
};
