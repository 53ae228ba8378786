#pragma once

#include "fs/PreloadList.h"
#include "graphics/MathTypes.h"
#include "world/MsbEntry.h"

#include <cstdint>

class CMsbMap;

// The preload queue of one cast placement (a map point of type 1): the head
// and body parts and the talk files of the cats that play its cast, so that
// they are in the small-file cache when the cast's characters are made.
class CCastPreloadList : public CPreloadList
{
public:
    static constexpr uint32_t kMemberCapacity = 100;
    static constexpr float kRange = 15.0f;

    // Resets the queue; nothing more for an empty placement or one whose type
    // is not 1. Else keeps it, takes the cast id from the first word of its
    // cast data and queues, in this order, the members' head parts, body
    // parts, and talk scripts and messages (talkers 700..899), dropping names
    // beyond the 64th. Members are the cast-list entries whose cast row id /
    // 1000 is the cast id.
    virtual void Fill(const MsbPointEntry& placement);

    const MsbPointEntry& GetPlacement() const { return m_placement; }
    int32_t GetCastId() const { return m_castId; }

private:
    MsbPointEntry m_placement;
    int32_t m_castId = -1;
};

// One preload list per cast placement of the map area; each frame only the
// list of the placement nearest the player (within 15 units) advances.
class CCastPreloadSet
{
public:
    CCastPreloadSet() = default;
    CCastPreloadSet(const CCastPreloadSet&) = delete;
    CCastPreloadSet& operator=(const CCastPreloadSet&) = delete;
    ~CCastPreloadSet() { Clear(); }

    // One list for each point of type 1, as one array of the game-resource
    // heap; a list is filled when its point has cast data. Nothing when the
    // map has no such point or the heap has no room (count stays 0). A set
    // built before is cleared first.
    void Build(const CMsbMap& map);
    // Destroys every list (cancelling its load) and frees the array.
    void Clear();
    // Scores each list 1 - d²/225 by the squared distance of its placement
    // from position (-1 without placement, with an empty queue or at 15 units
    // and beyond) and runs the best list's update, the first on ties.
    void Update(const Vector4& position, float dt);

    int32_t GetCount() const { return m_count; }
    // Index below GetCount.
    CCastPreloadList& GetList(int32_t index) { return m_lists[index]; }
    // -1 .. 1 as Update scores the list.
    float Score(int32_t index, const Vector4& position) const;

private:
    const CMsbMap* m_map = nullptr;
    CCastPreloadList* m_lists = nullptr;
    int32_t m_count = 0;
};
