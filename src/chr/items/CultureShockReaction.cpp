#include "chr/items/CultureShockReaction.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "platform/host/CallTrace.h"

namespace {

CCultureShockReaction* g_cultureShockReaction = nullptr;

}  // namespace

bool CCultureShockReaction::Create()
{
    plat::TraceCall("CCultureShockReaction::Create");
    if (g_cultureShockReaction == nullptr)
        g_cultureShockReaction = NewInHeap<CCultureShockReaction>(kHeapGameResource);
    return g_cultureShockReaction != nullptr;
}

void CCultureShockReaction::Destroy()
{
    plat::TraceCall("CCultureShockReaction::Destroy");
    DeleteInHeap(g_cultureShockReaction);
    g_cultureShockReaction = nullptr;
}

void CCultureShockReaction::React(uint32_t) { plat::TraceCall("CCultureShockReaction::React"); }

void CCultureShockReaction::Update(float) { plat::TraceCall("CCultureShockReaction::Update"); }

CCultureShockReaction* GetCultureShockReaction() { return g_cultureShockReaction; }
