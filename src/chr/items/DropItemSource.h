#pragma once

#include "graphics/MathTypes.h"

#include <cstdint>

// Turns a gather or a give into an item drawn from a weighted drop table:
// either the item appears in the field (mark effect, sound, party bag, the
// stage's count, the giver's culture-shock stimulus) or it goes straight into
// a character's paws. Owned by a plain collection point (selector 0) or a
// combatant enemy (selector 1).
class CDropItemSource
{
public:
    static constexpr int32_t kSelectorCount = 6;
    static constexpr int32_t kSlotCount = 6;
    static constexpr int32_t kFirstTableKey = 23;
    static constexpr int32_t kItemTable = 7;
    static constexpr int32_t kMarkEffect = 3010;
    static constexpr int32_t kDropSound = 107;
    // ItemParam fields.
    static constexpr uint32_t kItemSpawnValueOffset = 16;
    static constexpr uint32_t kItemMarkColourOffset = 20;
    static constexpr uint32_t kItemCultureShockOffset = 94;

    // The slot's spread cycle: a fresh slot spreads 0, +0.5, -0.5, 0, ...
    class CDropSpreadCounter
    {
    public:
        virtual ~CDropSpreadCounter() = default;
        // The x offset of the next drop.
        float Advance();
        int32_t Get() const { return m_counter; }

    private:
        int32_t m_counter = 3;
    };

    // selector 0..5: parameter tables 23..28; another value finds no row.
    explicit CDropItemSource(int32_t selector) : m_selector(selector) {}
    virtual ~CDropItemSource() = default;

    void SetRemaining(int32_t count) { m_remaining = count; }
    int32_t GetRemaining() const { return m_remaining; }
    bool HasRemaining() const { return m_remaining != 0; }
    int32_t GetSelector() const { return m_selector; }
    const CDropSpreadCounter& GetSlot(int32_t slot) const { return m_slots[slot]; }

    // 1 when an item was dropped at position (spread by the slot), else 0.
    // A draw that fails still uses up the drop; a bad slot or an exhausted
    // source uses nothing.
    int32_t Drop(int32_t giverHandle, const Vector4& position, int32_t slot, int32_t rowId);
    // 1 when the character now holds the drawn item (sound only; the item's
    // effects follow when it is used).
    int32_t GiveToCharacter(int32_t characterHandle, const Vector4& position, int32_t slot, int32_t rowId);

private:
    // Steps shared by both: the drawn item id, or -1 (the drop is used up
    // once the slot and the remaining count pass).
    int32_t DrawItem(int32_t slot, int32_t rowId);

    int32_t m_selector;
    CDropSpreadCounter m_slots[kSlotCount];
    int32_t m_remaining = 0;
};

// A knocked-out enemy's drops: one after another at position (slot 0, no
// giver) while the source has drops left. An unlimited (negative) count
// gives none, so a knockout can never loop for ever. The number dropped.
int32_t DropEnemyItems(CDropItemSource* source, const Vector4& position, int32_t rowId);
