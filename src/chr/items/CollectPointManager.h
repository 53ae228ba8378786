#pragma once

class CMsbMap;
class CVillageSnapshot;

// Stand-in for the village collection-point manager until the collection
// points are built: a singleton of the village scenes that notes the map it
// placed from and spawns no points or effects. Calls are reported to the call
// trace.
class CCollectPointManager
{
public:
    // Made in the game-resource heap; false when the heap has no room. An
    // existing manager is kept.
    static bool Create();
    static void Destroy();

    // Places the map's collection points as the snapshot of the village says.
    void PlacePoints(const CMsbMap* map, const CVillageSnapshot* snapshot);
    void Update(float dt);
    // The day's refresh of the collection points.
    void RefreshDay();
    // Stops every effect the manager spawned.
    void ReleaseEffects();

    const CMsbMap* GetMap() const { return m_map; }

private:
    const CMsbMap* m_map = nullptr;
};

// Null outside the village scenes.
CCollectPointManager* GetCollectPointManager();
