#pragma once

#include <cstdint>

// Stand-in for the quest field's item-get notice display until it is
// built: nothing is shown. Each call is reported to the call trace and
// its item kept (the last 16, oldest first) so callers can be checked.

// The item-get notice display.
void QueueItemGetNotice(int32_t itemNumber);
int32_t GetItemGetNoticeCount();
int32_t GetItemGetNoticeItem(int32_t index);

void ClearFieldHudNotices();
