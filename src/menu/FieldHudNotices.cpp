/*
 * Passes item numbers on to the pickup notice queue.
 */
#include "menu/FieldHudNotices.h"

#include "menu/PickupNoticeQueue.h"

void QueueItemGetNotice(int32_t itemNumber)
{
    if (CPickupNoticeQueue* queue = CPickupNoticeQueue::Get())
        queue->Push(itemNumber);
}
