#pragma once

// The connection watcher of a multiplayer map area, in its least form: the
// map area scene makes it in the game-resource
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
