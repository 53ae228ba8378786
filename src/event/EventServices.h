#pragma once

#include <cstdint>

class CEventInstance;

// What the event commands built here ask of the layers above them that do
// not exist yet: the roster's five choice cats, the characters' motions and
// the village news presenter's queue of imported arrivals. Installed at
// start-up (tests install fakes); the base answers as a game without them.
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
};

CEventServices& GetEventServices();
// Null: back to the base. The object must outlive its use.
void SetEventServices(CEventServices* services);

// The cat an event is about: its trigger value when above 0, else its
// origin value when above 0, else the talk manager's partner; -1 when none.
int32_t EventSubjectCatId(const CEventInstance* event);
