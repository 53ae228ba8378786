#pragma once

#include <cstdint>

// The item-get notice of the quest field: the item waits for the item
// banner in the pickup notice queue. Nothing happens without the queue
// (outside the quest field).
void QueueItemGetNotice(int32_t itemNumber);
