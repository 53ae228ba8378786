#pragma once

class CMsbMap;

// Stand-in for the map area's set of interaction points (the map's points of
// type 0) until it is built: it notes the map it was built from and nothing
// more. Calls are reported to the call trace.
class CInteractionPointSet
{
public:
    // Clears first; a null map leaves the set empty.
    void Build(const CMsbMap* map);
    const CMsbMap* GetMap() const { return m_map; }

private:
    const CMsbMap* m_map = nullptr;
};

// Made in the game-resource heap: false when the heap has no room; an
// existing set is kept. Destroy: nothing when absent.
bool CreateInteractionPointSet();
void DestroyInteractionPointSet();
// Null outside a map area.
CInteractionPointSet* GetInteractionPointSet();
