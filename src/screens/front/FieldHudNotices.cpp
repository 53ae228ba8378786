/*
 * Passes item numbers to the pickup notice queue, if one exists.
 */
#include "screens/front/FieldHudNotices.h"

#include "screens/front/PickupNoticeQueue.h"

void QueueItemGetNotice(int32_t itemNumber)
{
    if (CPickupNoticeQueue* queue = CPickupNoticeQueue::Get())
        queue->Push(itemNumber);
}
