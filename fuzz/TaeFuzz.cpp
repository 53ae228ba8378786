// Event files (".tae"): every animation's events as the animated objects walk
// them, and a motion library built over them.
#include "FuzzEnvironment.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "graphics/MotionLibrary.h"
#include "graphics/MotionSet.h"
#include "graphics/TaeData.h"

#include <cstring>

namespace {

void WalkEvents(const TaeEventList& events)
{
    int32_t source = 0;
    events.GetSourceMotion(&source);
    const int32_t count = events.GetCount();
    for (int32_t i = 0; i < count && i < 256; ++i) {
        TaeEvent event(nullptr, 0);
        if (!events.GetEvent(i, &event))
            continue;
        volatile float sum = event.GetStart() + event.GetEnd();
        (void)sum;
        event.GetType();
        event.GetParams();  // the type's bytes: their length belongs to the type
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    fuzzenv::Init();
    const uint64_t before = fuzzenv::HeapsUsed();
    CTaeData::IsVersion(data, static_cast<int32_t>(size), CTaeData::kVersion);
    if (CTaeData* tae = CTaeData::Create(data, static_cast<int32_t>(size), GetHeap(kHeapGameResource), true)) {
        for (int32_t id = -1; id < 1024; ++id)
            WalkEvents(tae->FindAnimation(id));
        WalkEvents(tae->FindAnimation(0x7FFFFFFF));
        // The library asks for all 10,000 ids: keep it to inputs of the size
        // the game holds.
        if (size <= (64u << 10)) {
            CMotionSet set(GetHeap(kHeapGameResource));
            CMotionLibrary library;
            if (set.Reserve(0) && library.Build(set, tae)) {
                for (int32_t i = 0; i < library.GetCount(); ++i)
                    WalkEvents(library.FindTaeEntry(library.GetEntry(i)->animationId));
            }
        }
        DeleteInHeap(tae);
    }
    fuzzenv::CheckHeapsBack(before, "an event file");
    return 0;
}
