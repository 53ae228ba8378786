#pragma once

// Stand-in for the connection watcher of a multiplayer map area until
// multiplayer play is built: the map area scene makes it in the game-resource
// heap, updates it once a frame and deletes it (it is not a task). It watches
// nothing; calls are reported to the call trace.
class CAdhocWatcher
{
public:
    CAdhocWatcher();
    ~CAdhocWatcher();
    CAdhocWatcher(const CAdhocWatcher&) = delete;
    CAdhocWatcher& operator=(const CAdhocWatcher&) = delete;

    void Update(float dt);
};
