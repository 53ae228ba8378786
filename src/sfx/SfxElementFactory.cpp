#include "sfx/SfxElementFactory.h"

#include "foundation/memory/HeapAlloc.h"
#include "sfx/SfxManager.h"
#include "sfx/elements/SfxSprite.h"

CSfxElement* SfxCreateElement(const SfxRecord& record)
{
    if (!record.IsValid())
        return nullptr;
    switch (record.GetType()) {
    case kSfxTypeSprite:
        return NewInHeap<CSfxSprite>(GetSfxHeap());
    default:
        // Model particles, movers, icon sprites, flares, locators, paths,
        // emitters, particle systems and carriers load but are not made.
        return nullptr;
    }
}
