/*
 * Ties a part's bones to a character's by name, so that both are posed by the same matrices.
 * BuildBoneMap resolves the names, SetCharacterBones supplies the pointer table, and Update then
 * redirects the part's own table on each call. Until both have been given, Update redirects
 * nothing.
 */
#include "graphics/PartModel.h"

#include "foundation/memory/HeapAlloc.h"
#include "graphics/FaceInstance.h"
#include "graphics/FlverModel.h"

CPartModel::~CPartModel() { FreeToOwnerHeap(m_boneMap); }

void CPartModel::Update(float dt)
{
    Matrix44** own = GetBonePointers();
    for (int32_t i = 0; own != nullptr && i < m_mapCount && i < GetTableBoneCount(); ++i) {
        int32_t mapped = m_boneMap[i];
        // A bone mapped to −1 fails the range test and keeps the pointer it already has.
        if (mapped >= 0 && mapped < m_characterBoneCount && m_characterBones != nullptr) {
            own[i] = m_characterBones[mapped];
            MarkBoneTableChanged();
        }
    }
    // Runs after the redirection, so that the base update starts from the new pointers.
    CGameModel::Update(dt);
}

CModelInstance* CPartModel::CreateInstance(CHeap* heap, int32_t boneCount)
{
    CFaceInstance* instance = NewInHeap<CFaceInstance>(heap, boneCount);
    if (instance != nullptr && GetModel() != nullptr)
        instance->BindChannels(GetModel()->GetDrawData());
    return instance;
}

CFaceInstance* CPartModel::GetFaceInstance() const
{
    // Only CreateInstance above makes this model's instance.
    return static_cast<CFaceInstance*>(GetInstance());
}

bool CPartModel::BuildBoneMap(const CGameModel& character, CHeap* heap)
{
    FreeToOwnerHeap(m_boneMap);
    m_boneMap = nullptr;
    m_mapCount = 0;
    int32_t count = GetTableBoneCount();
    if (count <= 0)
        return true;
    m_boneMap = static_cast<int32_t*>(AllocFromHeap(uint32_t(sizeof(int32_t)) * uint32_t(count), heap));
    if (m_boneMap == nullptr)
        return false;
    for (int32_t i = 0; i < count; ++i)
        m_boneMap[i] = character.FindBoneByName(GetBoneName(i));
    // Set only once the map is filled: after a failed allocation the count stays 0, which keeps
    // Update and GetMappedBone off the null map.
    m_mapCount = count;
    return true;
}

void CPartModel::SetCharacterBones(Matrix44** pointers, int32_t count)
{
    m_characterBones = pointers;
    m_characterBoneCount = pointers != nullptr ? count : 0;
}

int32_t CPartModel::GetMappedBone(int32_t bone) const { return bone >= 0 && bone < m_mapCount ? m_boneMap[bone] : -1; }
