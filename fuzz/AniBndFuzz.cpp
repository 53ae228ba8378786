// Animation binders (".anibnd") as a character's resources fill a motion set:
// ".ani" entries resident, ".zipani" entries streamed through the inflated-
// data cache into the animation heap, the ".tae" entry as event data behind a
// motion library; then every listed animation played. The effects' binder of
// ".ani" entries is loaded from the same image.
#include "FuzzEnvironment.h"
#include "MotionWalk.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "fs/PackReader.h"
#include "graphics/AniBinder.h"
#include "graphics/MotionLibrary.h"
#include "graphics/TaeData.h"

#include <cstring>

namespace {

bool EndsWith(const char* name, const char* tail)
{
    const size_t length = std::strlen(name);
    const size_t tailLength = std::strlen(tail);
    return length >= tailLength && std::strcmp(name + length - tailLength, tail) == 0;
}

void LoadCharacterMotions(const uint8_t* data, size_t size)
{
    CPackReader reader;
    if (!reader.Attach(data, static_cast<uint32_t>(size)))
        return;
    const int32_t count = reader.GetEntryCount();
    CTaeData* tae = nullptr;
    {
        CMotionSet set(GetHeap(kHeapGameResource));
        if (!set.Reserve(count < 256 ? count : 256))
            return;
        for (int32_t i = 0; i < count && i < 256; ++i) {
            const char* name = reader.GetEntryName(i);
            const uint8_t* entry = reader.GetEntryData(i);
            const int32_t entrySize = reader.GetEntrySize(i);
            if (name == nullptr)
                continue;
            if (EndsWith(name, ".zipani"))
                set.AddStreamed(entry, entrySize, name, false);
            else if (std::strstr(name, ".ani") != nullptr)
                set.AddAni(entry, entrySize, name, false);
            else if (EndsWith(name, ".tae") && tae == nullptr &&
                     CTaeData::IsVersion(entry, entrySize, CTaeData::kVersion))
                tae = CTaeData::Create(entry, entrySize, GetHeap(kHeapGameResource), false);
        }
        CMotionLibrary library;
        if (library.Build(set, tae))
            set.SetLibrary(&library);
        WalkMotionSet(set);
        for (int32_t i = 0; i < set.GetCapacity(); ++i)
            if (CMotion* motion = set.FindSlotMotion(set.GetSlotId(i)); motion != nullptr && motion->Acquire()) {
                WalkMotion(*motion);
                motion->ReleaseData();
            }
        set.UnloadStreamed();
        set.SetLibrary(nullptr);
    }
    DeleteInHeap(tae);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    fuzzenv::Init();
    const uint64_t before = fuzzenv::HeapsUsed();
    LoadCharacterMotions(data, size);
    if (CAniBinder::Create()) {
        if (CAniBinder::Get()->Load(data, static_cast<uint32_t>(size)))
            WalkMotionSet(*CAniBinder::GetMotionSet());
        CAniBinder::Destroy();
    }
    fuzzenv::CheckHeapsBack(before, "an animation binder");
    return 0;
}
