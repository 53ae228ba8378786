#pragma once

#include "graphics/GameModel.h"

#include <cstdint>

class CFaceInstance;

// A head, body or whole alternative model of a character: its bones follow
// the character's bones of the same name, so one motion drives them all.
class CPartModel final : public CGameModel
{
public:
    CPartModel() = default;
    // Frees the bone map, then the game model.
    ~CPartModel() override;

    // Points every mapped bone at the character's matrix before the update.
    void Update(float dt) override;
    // A face instance bound to this part's materials.
    CModelInstance* CreateInstance(CHeap* heap, int32_t boneCount) override;

    // Own bone i → the character's bone of the same name (−1 when it has
    // none), from heap. False when the heap is full (no bone then follows).
    bool BuildBoneMap(const CGameModel& character, CHeap* heap);
    // The character's bone pointer table (owned by the character, which
    // outlives its parts).
    void SetCharacterBones(Matrix44** pointers, int32_t count);
    CFaceInstance* GetFaceInstance() const;
    // −1 outside the map.
    int32_t GetMappedBone(int32_t bone) const;

private:
    int32_t* m_boneMap = nullptr;
    int32_t m_mapCount = 0;
    Matrix44** m_characterBones = nullptr;
    int32_t m_characterBoneCount = 0;
};
