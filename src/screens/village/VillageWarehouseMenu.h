#pragma once

#include "gamedata/items/ItemStorage.h"
#include "screens/village/WarehouseMenu.h"

#include <cstdint>

// The village warehouse: pool 2 on the left, pool 1 on the right, worked on
// a private copy of the item storage (pools 1, 2 and 4) that is written back
// only when the screen closes. The warehouse object plays its closing motion
// either way.
class CVillageWarehouseMenu : public CWarehouseMenu
{
public:
    static constexpr uint32_t kCopiedPools = kItemPoolWarehouse | kItemPoolBox | kItemPoolSpecial;
    static constexpr int32_t kNoRoomRight = 6034, kNoRoomLeft = 6035;

    CVillageWarehouseMenu();
    ~CVillageWarehouseMenu() override = default;

    const CItemStorage& GetWorkingCopy() const { return m_copy; }

protected:
    void BuildLists() override;
    int32_t GetTitleMessage() const override { return 1450; }
    void OnWarehouseClosed() override;
    void OnWarehouseAbandoned() override;
    void OnOpenHook() override;
    void ApplyCount(int32_t count) override;
    void MoveMarkedStacks() override;
    bool ValidateCount(int32_t* count, int32_t* messageId) override;
    bool AllowsMoveMode() const override { return true; }
    int32_t GetLeftHelpMessage() const override { return 2150; }
    int32_t GetLeftKeyMessage() const override { return 2150; }
    int32_t GetRightHelpMessage() const override { return 2150; }
    int32_t GetRightKeyMessage() const override { return 2150; }
    int32_t GetCountHelpMessage() const override { return 2150; }
    int32_t GetCountKeyMessage() const override { return 2151; }

private:
    CItemStorage m_copy;
};
