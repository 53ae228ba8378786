/*
 * Keeps names and matrix pointers in two lists that share one index, with FindName as the only
 * search. The other methods check the index against the name count before they touch either list.
 */
#include "graphics/MotionBoneMap.h"

#include "graphics/MathConstants.h"

#include <cstring>

namespace {

// Null equals nothing, not even another null.
bool SameName(const char* a, const char* b) { return a != nullptr && b != nullptr && std::strcmp(a, b) == 0; }

}  // namespace

int32_t CMotionBoneMap::AddName(const char* name)
{
    const int32_t found = FindName(name, 0);
    if (found >= 0)
        return found;
    // The matrix goes in only after the name was accepted, so both lists keep the same length.
    if (m_names.PushBack(name))
        m_matrices.PushBack(&kIdentityMatrix);
    return GetCount() - 1;
}

void CMotionBoneMap::SetMatrix(int32_t index, const Matrix44* matrix)
{
    if (index >= 0 && index < GetCount())
        m_matrices[static_cast<uint32_t>(index)] = matrix;
}

void CMotionBoneMap::SetMatrixByName(const char* name, const Matrix44* matrix) { SetMatrix(FindName(name, 0), matrix); }

const Matrix44* CMotionBoneMap::GetMatrix(int32_t index) const
{
    if (index < 0 || index >= GetCount() || m_matrices[static_cast<uint32_t>(index)] == nullptr)
        return &kIdentityMatrix;
    return m_matrices[static_cast<uint32_t>(index)];
}

int32_t CMotionBoneMap::FindName(const char* name, int32_t hint) const
{
    const int32_t count = GetCount();
    if (count == 0)
        return -1;
    if (hint < 0 || hint >= count)
        hint = 0;
    // The hint saves time when names are asked for in list order: with 5 names and hint 3 the
    // order is 3, 4, 0, 1, 2.
    for (int32_t i = hint; i < count; ++i)
        if (SameName(m_names[static_cast<uint32_t>(i)], name))
            return i;
    for (int32_t i = 0; i < hint; ++i)
        if (SameName(m_names[static_cast<uint32_t>(i)], name))
            return i;
    return -1;
}

const char* CMotionBoneMap::GetName(int32_t index) const
{
    return (index >= 0 && index < GetCount()) ? m_names[static_cast<uint32_t>(index)] : nullptr;
}

void CMotionBoneMap::Clear()
{
    m_names.Clear();
    m_matrices.Clear();
}
