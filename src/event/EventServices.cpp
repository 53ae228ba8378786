/*
 * Hands event commands the installed services object, or a static base one when none is set, so
 * callers always get a valid reference, and works out an event's cat.
 */
#include "event/EventServices.h"

#include "event/EventInstance.h"
#include "app/flow/SceneRequests.h"
#include "field/TalkManager.h"

namespace {

CEventServices g_baseServices;
CEventServices* g_services = nullptr;

}  // namespace

CEventServices& GetEventServices() { return g_services != nullptr ? *g_services : g_baseServices; }

void CEventServices::SetMapAreaEntry(int32_t entry) const { g_sceneRequests.entryPoint = entry; }

void SetEventServices(CEventServices* services) { g_services = services; }

int32_t EventSubjectCatId(const CEventInstance* event)
{
    if (event == nullptr)
        return -1;
    // Here 0 means unset, while a partner id of 0 counts: trigger 0 and origin 7 give 7.
    if (event->GetTriggerValue() > 0)
        return event->GetTriggerValue();
    if (event->GetOriginValue() > 0)
        return event->GetOriginValue();
    if (g_talkManager != nullptr && g_talkManager->GetPartnerId() >= 0)
        return g_talkManager->GetPartnerId();
    return -1;
}
