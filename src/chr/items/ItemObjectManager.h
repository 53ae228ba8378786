#pragma once

// Stand-in for the item-object manager until the held and carried things are
// built: a scene singleton (map area, pig race) with its life cycle and
// per-frame update; it holds no item objects. Calls are reported to the call
// trace.
class CItemObjectManager
{
public:
    static constexpr int kItemObjectCount = 64;

    // Made in the game-resource heap; false when the heap has no room. An
    // existing manager is kept. Init follows Create, Shutdown precedes Destroy.
    static bool Create();
    static void Destroy();
    // Puts the 64 item objects on the free list.
    void Init();
    void Shutdown();
    void Update(float dt);

    bool IsInitialised() const { return m_initialised; }

private:
    bool m_initialised = false;
};

// Null outside the scenes that make it.
CItemObjectManager* GetItemObjectManager();
