#pragma once

#include <cstdint>

// Stand-in for the race screens' item and points panels until the race
// screens are built: it keeps what each player's panel would show and
// counts the points pop-ups. Its existence is what "the race screens exist"
// means to the racers.
class CRaceItemEvents
{
public:
    static constexpr int32_t kPlayers = 4;
    static constexpr int32_t kPopupQueue = 8;

    struct Panel
    {
        int32_t itemType = 0;
        int32_t uses = 0;
        int32_t points = 0;
        int32_t lastGain = 0;
        int32_t popups = 0;
    };

    // Made in the game-resource heap; an existing one is kept.
    static bool Create();
    static void Destroy();

    // Player n > 3 is ignored.
    void SetItem(int32_t player, int32_t itemType, int32_t uses);
    void SetPoints(int32_t player, int32_t points);
    // A pop-up of amount over player n's racer: nothing for n >= 4, amount
    // 0 or a full queue (the stand-in's queue only fills).
    void PushPointsGain(int32_t player, int32_t amount);

    const Panel& GetPanel(int32_t player) const { return m_panels[player & 3]; }

private:
    Panel m_panels[kPlayers];
    int32_t m_queued = 0;
};

// Null outside a race.
extern CRaceItemEvents* g_raceItemEvents;

// The race's touch message, recorded until the race's network side is
// built (nothing leaves the machine).
struct RaceNetEventLog
{
    int32_t touches = 0;
    int32_t lastTouch = -1;
};
void RaceSendTouch(int32_t player);
RaceNetEventLog& GetRaceNetEventLog();
