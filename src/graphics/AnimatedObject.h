#pragma once

#include "graphics/TaeData.h"

#include <cstdint>

class CMotionController;

// One firing of an animation event: the interval just played, whether it
// began inside it and whether it ended inside it.
struct AnimEventInfo
{
    int32_t type = -1;  // -1 without a parameter block
    const uint8_t* params = nullptr;
    // The bytes of the image from params on: parameter blocks carry no size,
    // so a handler checks each read against this.
    uint32_t paramBytes = 0;
    float from = 0;
    float to = 0;
    uint8_t began = 0;
    uint8_t ended = 0;
    const TaeEvent* event = nullptr;
    const TaeEventList* list = nullptr;
};

// Watches a motion controller and hands every event whose time range meets
// the time just played to OnEvent, which subclasses give meaning.
class CAnimatedObject
{
public:
    explicit CAnimatedObject(CMotionController* controller) : m_controller(controller) {}
    CAnimatedObject(const CAnimatedObject&) = delete;
    CAnimatedObject& operator=(const CAnimatedObject&) = delete;
    virtual void OnEvent(const AnimEventInfo&) {}
    virtual ~CAnimatedObject() = default;
    // After the controller's update: the events between its previous and its
    // current time; a wrap fires the end of the motion and its start apart.
    virtual void UpdateEvents();
    virtual void FireEvents(float from, float to);

    void SetEventList(const TaeEventList& list) { m_events = list; }
    const TaeEventList& GetEventList() const { return m_events; }
    CMotionController* GetController() const { return m_controller; }

private:
    CMotionController* m_controller;
    TaeEventList m_events;
};
