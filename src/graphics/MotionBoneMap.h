#pragma once

#include "foundation/memory/FixedVector.h"
#include "graphics/MathTypes.h"

#include <cstdint>

// Node names and the world matrices that belong to them, index for index,
// so that a model finds a bone's matrix by name. Names point into motion
// data (the controller's default motion, kept loaded while it is bound):
// the map must not outlive that binding.
class CMotionBoneMap
{
public:
    static constexpr uint32_t kCapacity = 256;

    // The index of an equal name, else the name appended with the identity
    // matrix. Answers Count() - 1: on a full map that is another name's
    // index, so bind by name (SetMatrixByName), never by this result.
    int32_t AddName(const char* name);
    // Ignored outside 0..count - 1.
    void SetMatrix(int32_t index, const Matrix44* matrix);
    // Ignored when the name is absent.
    void SetMatrixByName(const char* name, const Matrix44* matrix);
    // The identity for an index outside the list or an unset matrix; never null.
    const Matrix44* GetMatrix(int32_t index) const;
    // Exact byte compare from hint (0 when outside) to the end, then from 0:
    // the first match, or -1.
    int32_t FindName(const char* name, int32_t hint = 0) const;
    const char* GetName(int32_t index) const;
    int32_t GetCount() const { return static_cast<int32_t>(m_names.Count()); }
    void Clear();

private:
    CInlineFixedVector<const char*, kCapacity> m_names;
    CInlineFixedVector<const Matrix44*, kCapacity> m_matrices;
};
