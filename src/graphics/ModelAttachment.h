#pragma once

#include "graphics/MathTypes.h"

#include <cstdint>

class CGameModel;
class CHeap;

// A model a character carries at one of its dummies (weapons and tools).
// The characters implement it; the character model only says when each
// operation runs.
class CModelAttachment
{
public:
    virtual ~CModelAttachment() = default;
    // Makes its model from the cached weapon of that name; 0 when there is
    // none or the heap is full.
    virtual int32_t Load(const char* name, CHeap* heap) = 0;
    // Runs its motion and its model's update while visible.
    virtual void Update(float dt) = 0;
    // Its model's Draw or Submit while visible; 1 when queued.
    virtual int32_t Draw(float depthBias) = 0;
    virtual int32_t Submit(float depthBias) = 0;
    // The world matrix of its model from now on.
    virtual void SetMatrix(const Matrix44& matrix) = 0;
    virtual void SetVisible(uint8_t visible) = 0;
    virtual bool IsVisible() const = 0;
    // A value pair for its motion (taken while visible).
    virtual void SetParam(int32_t a, int32_t b) = 0;
    // Asks for an effect at one of its dummies; one request waits at most.
    virtual void RequestEffect(int32_t effectId, int32_t dummyId) = 0;
    // Null until loaded.
    virtual CGameModel* GetModel() const = 0;
};

// The maker of attachments, installed by the characters at start-up; null
// (no attachments can be made) until then.
using AttachmentFactory = CModelAttachment* (*)(CHeap* heap);
void SetAttachmentFactory(AttachmentFactory factory);
AttachmentFactory GetAttachmentFactory();
