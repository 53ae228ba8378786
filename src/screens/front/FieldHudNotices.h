#pragma once

#include <cstdint>

// Stand-ins for the quest field HUD's item notices until the quest screens
// are built: nothing is shown. Each call is reported to the call trace and
// its item kept (the last 16, oldest first) so callers can be checked.

// The field HUD's obtained-item notice (the HUD queues 16).
void FieldHudQueueObtainedItem(int32_t itemId);
int32_t GetFieldHudObtainedCount();
int32_t GetFieldHudObtainedItem(int32_t index);

// The item-get notice display.
void QueueItemGetNotice(int32_t itemNumber);
int32_t GetItemGetNoticeCount();
int32_t GetItemGetNoticeItem(int32_t index);

void ClearFieldHudNotices();
