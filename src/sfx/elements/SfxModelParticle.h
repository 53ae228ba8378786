#pragma once

#include "sfx/elements/SfxMovingElement.h"

#include <cstdint>

class CMapPartModel;
class CMotionBoneMap;
class CMotionController;

// A model of an effect model set thrown as a particle (type 1, version 10):
// set up and moved like the sprite, with the set's motion, a replaced
// texture, keyed colour, brightness and three-axis scale, a texture scroll
// and three ways of facing. Drawn by the model system from its instance's
// bucket: 2 for blend mode 1, else 6 (the effects'), alpha-tested from 1.
// The model is made in the effect heap; a motion that cannot be made (no
// motions, no controller, no bone map) leaves the model without motion.
//   record: life 16, delay 18, attach 20, end with parent 21, model set 24
//   (s16), texture 26 (s16, -1 none) and its option 28, blend 30, instance
//   option 31, speed 32 and extra 36, angles 40/44/48 and spans 52/56/60,
//   spin 64 and span 68, largest factors X/Y/Z 72/76/80, same factor 84,
//   facing 85 (0 own rotation, 1 camera-facing, 2 upright), velocity frame
//   93, light set 94 (s8, -1 none), -2 at 95: no fog, sort bias 96, motion
//   100 (s16, -1 none), motion loops 102; tracks thrust 104, fall 120, drag
//   136, scale X/Y/Z 168/184/200, alpha 216, red 232, green 248, blue 264
//   (u8), brightness 280, texture scroll u 312 and v 328 (per second).
class CSfxModelParticle final : public CSfxMovingElement
{
public:
    ~CSfxModelParticle() override;

    // False (the element ends) without the model set or room for the model,
    // or for an inherited factor of 0.
    bool Init(const SfxSpawnContext& context) override;
    void Update(float step) override;
    // Places, colours and queues the model; nothing without one.
    bool Submit() override;

    // The colour word the next draw gives the instance (red lowest).
    uint32_t ColourWord() const;
    // The model matrix of the next draw.
    Matrix44 ModelMatrix() const;
    const CMapPartModel* GetModel() const { return m_model; }
    const CMotionController* GetController() const { return m_controller; }

private:
    void BuildMotion(int32_t modelSet);

    Matrix44 m_matrix;
    CMapPartModel* m_model = nullptr;
    CMotionController* m_controller = nullptr;
    CMotionBoneMap* m_boneMap = nullptr;
};
