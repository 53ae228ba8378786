// Motion files (".ani") read in place, with every query and playback the
// game makes of a parsed motion.
#include "FuzzEnvironment.h"
#include "MotionWalk.h"
#include "foundation/memory/HeapManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    fuzzenv::Init();
    const uint64_t before = fuzzenv::HeapsUsed();
    {
        CMotionSet set(GetHeap(kHeapGameResource));
        if (set.Reserve(1) && set.AddAniById(data, static_cast<int32_t>(size), 0, false)) {
            WalkMotion(*set.FindMotion(0));
            WalkMotionSet(set);
        }
    }
    fuzzenv::CheckHeapsBack(before, "a motion");
    return 0;
}
