#pragma once

#include <cstdint>

class CHeap;
class CLayout;
class CLayoutAnimation;
class CLayoutDialog;

// One key of a schedule track: plays an animation on the target item, or a
// schedule on the dialog embedded in it, over the frames start ..
// start + length − 1.
struct LayoutScheduleKey
{
    enum Kind : int32_t { kSchedule = 0, kAnimation = 1 };
    enum PlayType : int32_t { kRepeat = 0, kStretch = 1, kLoop = 2 };

    int32_t start;
    int32_t length;
    int32_t kind;
    int32_t playType;
    bool reversed;
    const CLayoutAnimation* animation;  // kind 1; null when the index is out of range
    class CLayoutSchedule* schedule;    // kind 0; likewise
};

// The keys acting on one item of the playing dialog, found by name.
class CLayoutScheduleTrack
{
public:
    void RunFrame(CLayoutDialog* dialog, int32_t frame, bool backwards, int32_t slot, float speed) const;

    const char* target = "";
    LayoutScheduleKey* keys = nullptr;
    uint32_t keyCount = 0;
    bool hasLoopingKey = false;

private:
    void RunAnimationKey(CLayoutDialog* dialog, const LayoutScheduleKey& key, int32_t a, int32_t b, int32_t c,
                         bool reversed, float speed, int32_t slot) const;
    static void RunScheduleKey(CLayoutDialog* embedded, const LayoutScheduleKey& key, int32_t a, int32_t b, int32_t c,
                               int32_t slot, float speed);
};

// A timeline of animations and nested schedules made from one "SCDL"
// record. It keeps no playing state: that lives in the dialogs' schedule
// slots and the items' animation tables.
class CLayoutSchedule
{
public:
    explicit CLayoutSchedule(CHeap* heap) : m_heap(heap) {}
    ~CLayoutSchedule();
    CLayoutSchedule(const CLayoutSchedule&) = delete;
    CLayoutSchedule& operator=(const CLayoutSchedule&) = delete;

    // Reads the record; every schedule of the set exists before the first is
    // initialised. False when the track or key lists cannot be allocated.
    bool Init(const uint8_t* record, const CLayout& set);

    const char* GetName() const { return m_name; }
    int32_t GetLength() const { return m_length; }
    bool HasLoopingKey() const { return m_hasLoopingKey; }
    uint32_t GetTrackCount() const { return m_trackCount; }
    const CLayoutScheduleTrack& GetTrack(uint32_t i) const { return m_tracks[i]; }

    // Runs every track at one frame, travelling backwards or not, for the
    // dialog's schedule slot at the slot's absolute speed.
    void RunFrame(CLayoutDialog* dialog, int32_t frame, bool backwards, int32_t slot, float speed) const;

private:
    CHeap* m_heap;
    const char* m_name = "";
    int32_t m_length = 0;
    CLayoutScheduleTrack* m_tracks = nullptr;
    uint32_t m_trackCount = 0;
    bool m_hasLoopingKey = false;
};
