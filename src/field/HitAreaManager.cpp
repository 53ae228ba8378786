/*
 * Keeps hit areas in one table of 64 slots and hands out integer handles that pack a slot with its
 * generation. Create takes the lowest slot without a live area, Release only clears the alive
 * byte, and lookups by handle go through Resolve, which turns away stale generations. A released
 * area therefore still resolves, description included, until its slot is taken again or the table
 * is reset.
 */
#include "field/HitAreaManager.h"

#include "platform/host/CallTrace.h"

#include <array>
#include <cstddef>

namespace {

constexpr int32_t kAreaCount = 64;
constexpr int32_t kIndexBits = 6;
constexpr int32_t kIndexMask = kAreaCount - 1;
constexpr int32_t kGenerationMask = 0xFFFF;

struct AreaSlot
{
    CHitArea area;
    HitAreaDesc desc;
    int32_t generation = 0;
    bool used = false;
};

struct AreaTable
{
    std::array<AreaSlot, kAreaCount> slots{};
    int32_t created = 0;
    int32_t released = 0;
};

AreaTable& Table()
{
    static AreaTable table;
    return table;
}

AreaSlot* Resolve(int32_t handle)
{
    // Create's -1 for a full table must stop here: masked, it would name slot 63.
    if (handle < 0)
        return nullptr;
    AreaSlot& slot = Table().slots[static_cast<std::size_t>(handle & kIndexMask)];
    // Slot 5 at generation 3 has handle 3 * 64 + 5 = 197. Once the slot is reused at generation 4,
    // 197 >> 6 still gives 3 and the handle is refused.
    if (!slot.used || slot.generation != ((handle >> kIndexBits) & kGenerationMask))
        return nullptr;
    return &slot;
}

}  // namespace

int32_t CHitAreaManager::Create(int32_t, const HitAreaDesc& desc)
{
    plat::TraceCall("CHitAreaManager::Create");
    AreaTable& table = Table();
    for (int32_t i = 0; i < kAreaCount; ++i) {
        AreaSlot& slot = table.slots[static_cast<std::size_t>(i)];
        // A released area is freed by the next update; the stand-in frees it
        // when its slot is wanted again.
        if (slot.used && slot.area.alive != 0)
            continue;
        slot.generation = (slot.generation + 1) & kGenerationMask;
        slot.used = true;
        slot.desc = desc;
        slot.area = CHitArea{};
        slot.area.alive = 1;
        slot.area.position = desc.position;
        ++table.created;
        return (slot.generation << kIndexBits) | i;
    }
    return -1;
}

void CHitAreaManager::Release(int32_t handle)
{
    plat::TraceCall("CHitAreaManager::Release");
    if (CHitArea* area = Find(handle)) {
        // A released handle still resolves, so a second Release gets here too and must not be
        // counted again.
        if (area->alive != 0)
            ++Table().released;
        area->alive = 0;
    }
}

CHitArea* CHitAreaManager::Find(int32_t handle)
{
    AreaSlot* slot = Resolve(handle);
    return slot != nullptr ? &slot->area : nullptr;
}

int32_t GetLiveHitAreaCount()
{
    int32_t count = 0;
    for (const AreaSlot& slot : Table().slots)
        count += slot.used && slot.area.alive != 0 ? 1 : 0;
    return count;
}

int32_t GetHitAreaCreateCount() { return Table().created; }

int32_t GetHitAreaReleaseCount() { return Table().released; }

const HitAreaDesc* GetHitAreaDesc(int32_t handle)
{
    const AreaSlot* slot = Resolve(handle);
    return slot != nullptr ? &slot->desc : nullptr;
}

void ResetHitAreas()
{
    AreaTable& table = Table();
    for (AreaSlot& slot : table.slots) {
        // The generation is left as it is, so handles from before the reset stay stale when their
        // slot is reused.
        slot.used = false;
        slot.area = CHitArea{};
        slot.desc = HitAreaDesc{};
    }
    table.created = 0;
    table.released = 0;
}
