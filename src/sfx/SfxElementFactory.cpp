/*
 * Turns a record's type code into a newly constructed element of the matching class, taken from
 * the effect heap. The whole mapping is one switch, and nothing is kept between calls. The element
 * comes back unbound: it has no effect context or transform parent until CSfxElement::Attach runs,
 * so it must not be stepped or drawn before that.
 */
#include "sfx/SfxElementFactory.h"

#include "foundation/memory/HeapAlloc.h"
#include "sfx/SfxManager.h"
#include "sfx/elements/SfxAnimPath.h"
#include "sfx/elements/SfxCarriers.h"
#include "sfx/elements/SfxEmitter.h"
#include "sfx/elements/SfxIconSprite.h"
#include "sfx/elements/SfxLocators.h"
#include "sfx/elements/SfxModelParticle.h"
#include "sfx/elements/SfxMover.h"
#include "sfx/elements/SfxParticleSystem.h"
#include "sfx/elements/SfxScreenFlare.h"
#include "sfx/elements/SfxSprite.h"

CSfxElement* SfxCreateElement(const SfxRecord& record)
{
    // Tested before GetType, so the type code is read only from a valid record.
    if (!record.IsValid())
        return nullptr;
    CHeap* heap = GetSfxHeap();
    switch (record.GetType()) {
    case kSfxTypeSprite:
        return NewInHeap<CSfxSprite>(heap);
    case kSfxTypeModelParticle:
        return NewInHeap<CSfxModelParticle>(heap);
    case kSfxTypeMover:
        return NewInHeap<CSfxMover>(heap);
    case kSfxTypeIconSprite:
        return NewInHeap<CSfxIconSprite>(heap);
    case kSfxTypeScreenFlare:
        return NewInHeap<CSfxScreenFlare>(heap);
    case kSfxTypeLocator:
        return NewInHeap<CSfxLocator>(heap);
    case kSfxTypeAnimPath:
        return NewInHeap<CSfxAnimPath>(heap);
    case kSfxTypeCameraAnchor:
        return NewInHeap<CSfxCameraAnchor>(heap);
    case kSfxTypeConeEmitter:
        return NewInHeap<CSfxConeEmitter>(heap);
    case kSfxTypeSphereEmitter:
        return NewInHeap<CSfxSphereEmitter>(heap);
    case kSfxTypeCircleEmitter:
        return NewInHeap<CSfxCircleEmitter>(heap);
    // The sphere kind uses CSfxParticleSystem itself, while the cone and disc kinds have classes
    // of their own.
    case kSfxTypeParticleSphere:
        return NewInHeap<CSfxParticleSystem>(heap);
    case kSfxTypeParticleCone:
        return NewInHeap<CSfxParticleCone>(heap);
    case kSfxTypeParticleDisc:
        return NewInHeap<CSfxParticleDisc>(heap);
    case kSfxTypeOscillator:
        return NewInHeap<CSfxOscillator>(heap);
    case kSfxTypeOrbit:
        return NewInHeap<CSfxOrbit>(heap);
    case kSfxTypeSpin:
        return NewInHeap<CSfxSpin>(heap);
    default:
        // The root record and codes no kind has.
        return nullptr;
    }
}
