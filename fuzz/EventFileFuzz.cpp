// Village event files: loaded by the village player as the game does (the
// file checks on acquisition), then every record, condition and argument
// block walked through the view, and the events run for a few frames with
// their commands reading their arguments; the quest player asked for the
// same cached file after. Everything is given back after each input.
#include "FuzzEnvironment.h"
#include "event/EventFile.h"
#include "event/EventPlayer.h"
#include "event/EventSet.h"
#include "foundation/memory/HeapAlloc.h"
#include "fs/FileManager.h"
#include "fs/IoDevice.h"
#include "resource/EventFileManager.h"
#include "resource/FileDataManager.h"

#include <cstdio>
#include <cstdlib>

namespace {

void WalkSet(const CEventSet& set)
{
    const uint32_t events = set.GetEventCount();
    for (uint32_t e = 0; e < events; ++e) {
        // Records exist up to the first that does not (none without a table).
        const EvdEventRecord* event = set.GetEvent(e);
        if (event == nullptr)
            break;
        fuzzenv::Touch(event, sizeof(*event));
        // Steps exist up to the first that does not fit.
        for (uint32_t s = 0; s < event->StepCount(); ++s) {
            const EvdStepRecord* step = set.GetStep(event, s);
            if (step == nullptr)
                break;
            fuzzenv::Touch(step, sizeof(*step));
            const EvdArgs args = set.GetArguments(step);
            fuzzenv::Touch(args.data, args.size > 64 ? 64 : args.size);
            for (uint32_t c = 0; c < kEvdMaxConditions && c < step->ConditionCount(); ++c) {
                const EvdConditionRecord* condition = set.GetCondition(step, c);
                if (condition == nullptr)
                    break;
                fuzzenv::Touch(condition, sizeof(*condition));
                const EvdArgs conditionArgs = set.GetArguments(condition);
                fuzzenv::Touch(conditionArgs.data, conditionArgs.size > 64 ? 64 : conditionArgs.size);
            }
        }
    }
}

void Setup()
{
    fuzzenv::Init();
    static bool made = false;
    if (made)
        return;
    made = true;
    if (!GetFileManager().AddDevice(NewInHeap<CIoDevice>(kHeapSystem, "game:", "host0:"), 0)) {
        std::fprintf(stderr, "fuzz: cannot add the game device\n");
        std::abort();
    }
    CFileDataManager::Create();
    CEventFileManager::Create();
    if (g_fileDataManager == nullptr || g_eventFileManager == nullptr || !g_fileDataManager->AllocateBuckets() ||
        !g_eventFileManager->AllocateBuckets()) {
        std::fprintf(stderr, "fuzz: cannot make the file managers\n");
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    Setup();
    const uint64_t before = fuzzenv::HeapsUsed();
    fuzzenv::WriteHostFile("event/village/m0001.evd", data, size);
    CVillageEventPlayer* village = CreateVillageEventPlayer();
    if (village != nullptr && village->Init() && village->Load(0, 1)) {
        village->Load(0, 1);
        if (const CEventSet* set = village->FindEventSet(0, 1))
            WalkSet(*set);
        for (int frame = 0; frame < 4; ++frame)
            village->Update(1.0f / 30.0f);
        village->TriggerEvent(100001);
        village->Update(0.0f);
        CQuestEventPlayer* quest = CreateQuestEventPlayer();
        if (quest != nullptr && quest->Init())
            quest->Load(1);
        DestroyQuestEventPlayer();
    }
    DestroyVillageEventPlayer();
    fuzzenv::CheckHeapsBack(before, "an event file");
    return 0;
}
