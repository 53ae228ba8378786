#pragma once

#include <cstdint>

class CEventInstance;

// What the event commands ask of the layers above them: the roster's five
// choice cats, the characters' motions and the village news presenter's
// queue of imported arrivals. Installed at start-up (tests install fakes);
// the base answers as a game without them.
class CEventServices
{
public:
    virtual ~CEventServices() = default;
    // Choice cat i (0..4) of the current village; -1 when none.
    virtual int32_t GetChoiceCatId(int32_t) const { return -1; }
    // Whether the spawned character of that id has finished its motion;
    // false when it is not spawned.
    virtual bool IsCharacterMotionFinished(int32_t) const { return false; }
    // Whether the news presenter exists, and its second queue's count.
    virtual bool HasNewsPresenter() const { return false; }
    virtual uint32_t GetImportedArrivalCount() const { return 0; }
    // The entry point of the next map area; the base stores it as it is,
    // the game offsets it for the local member of a shared session.
    virtual void SetMapAreaEntry(int32_t entry) const;
    // The map area's camera points (the field's camera regions, made with
    // the map area): mark the first of that key entered, or play its camera
    // data on the map camera. The base has no points.
    virtual void SetCameraPointEntered(int32_t, bool) const {}
    virtual void PlayCameraPoint(int32_t) const {}
    // The culture-shock notice queue: absent, holding or barring notices, or
    // empty and enabled.
    static constexpr int32_t kNoticeQueueAbsent = -1;
    static constexpr int32_t kNoticeQueueBusy = 0;
    static constexpr int32_t kNoticeQueueIdle = 1;
    virtual int32_t GetNoticeQueueState() const { return kNoticeQueueAbsent; }
    // Whether a production facility has products for the total popup.
    virtual bool HasProductsToReport() const { return false; }
    // The current village's featured cat (its ranking's top pick); 0 none.
    virtual int32_t GetFeaturedCatId() const { return 0; }
};

CEventServices& GetEventServices();
// Null: back to the base. The object must outlive its use.
void SetEventServices(CEventServices* services);

// The cat an event is about: its trigger value when above 0, else its
// origin value when above 0, else the talk manager's partner; -1 when none.
int32_t EventSubjectCatId(const CEventInstance* event);
