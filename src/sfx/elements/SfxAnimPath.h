#pragma once

#include "sfx/SfxElement.h"

#include <cstdint>

class CMotionBoneMap;
class CMotionController;
class CMotionSet;

// The invisible carrier flown along a path an artist baked as a motion
// (type 11, version 3): it plays motion 22 (s16) of the effect animation
// binder, looping when byte 24 is set, and copies bone 0's position and
// rotation into its own local transform every update. Life 16 and delay 18;
// attach 20, end with parent 21. Without the binder, or a set the
// controller cannot bind, it has no motion and keeps its set-up transform,
// which is then the spawn position and rotation.
class CSfxAnimPath final : public CSfxElement
{
public:
    ~CSfxAnimPath() override { Release(); }

    bool Init(const SfxSpawnContext& context) override;
    void Release() override;
    // Advances the motion by step / 30 seconds.
    void Update(float step) override;

    // Makes and starts the motion; nothing when there is no binder set or
    // the controller cannot be made or bound.
    void BuildMotion(int32_t motionId);
    void Advance(float seconds);

    const CMotionController* GetController() const { return m_controller; }
    const CMotionBoneMap* GetBoneMap() const { return m_boneMap; }

private:
    // Bone 0 of the bone map: false (nothing written) without one.
    bool Bone(Vector4* position, Vector4* rotation) const;

    CMotionController* m_controller = nullptr;
    CMotionSet* m_set = nullptr;
    CMotionBoneMap* m_boneMap = nullptr;
};
