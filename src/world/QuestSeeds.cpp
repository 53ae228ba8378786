/*
 * Draws two values from the shared world generator, both even when an output pointer is null, so
 * leaving one out does not shift later draws.
 */
#include "world/QuestSeeds.h"

#include "foundation/util/RandomGenerator.h"

void DrawQuestSeeds(int32_t* first, int32_t* second)
{
    CRandomGenerator& random = GetRandomGenerator(kRandomWorld);
    const uint32_t a = random.NextIntInRange(0, 100);
    const uint32_t b = random.Next();
    if (first != nullptr)
        *first = static_cast<int32_t>(a);
    if (second != nullptr)
        *second = static_cast<int32_t>(b);
}
