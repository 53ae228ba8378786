#pragma once

#include "field/RequestQueue.h"

#include <cstdint>

// The NPC talk menu's board choice: the board object plays its motion with
// the player held, then the board screen opens (flag 38, UI value 58 := 0).
class CBoardMenuRequest final : public CRequest
{
public:
    static constexpr int32_t kBoardObject = 6000;
    static constexpr int32_t kBoardMotion = 10;
    static constexpr int32_t kBoardFlag = 38;
    static constexpr int32_t kBoardValue = 58;

    void Update(float dt) override;
};

// Made on the game-resource heap and submitted; null when the heap or the
// request queue refused it (the player is not held then).
CBoardMenuRequest* CreateBoardMenuRequest();
