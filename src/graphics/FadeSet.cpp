#include "graphics/FadeSet.h"

#include "foundation/memory/HeapAlloc.h"

namespace {
CFadeSet* s_fadeSet = nullptr;
} // namespace

void CFadeSet::Update(float) {}

void CFadeSet::Draw() {}

CFadeSet* CreateFadeSet()
{
  if (s_fadeSet == nullptr)
    s_fadeSet = NewInHeap<CFadeSet>(kHeapGameResource);
  return s_fadeSet;
}

void DestroyFadeSet()
{
  DeleteInHeap(s_fadeSet);
  s_fadeSet = nullptr;
}

CFadeSet* GetFadeSet() { return s_fadeSet; }
