#include "screens/front/FieldHudNotices.h"

#include "platform/host/CallTrace.h"

namespace {

constexpr int32_t kKept = 16;

struct Kept
{
    int32_t items[kKept] = {};
    int32_t count = 0;

    void Push(int32_t item)
    {
        if (count == kKept) {
            for (int32_t i = 1; i < kKept; ++i)
                items[i - 1] = items[i];
            --count;
        }
        items[count++] = item;
    }
    int32_t At(int32_t index) const { return index >= 0 && index < count ? items[index] : -1; }
};

Kept s_itemGet;

}  // namespace

void QueueItemGetNotice(int32_t itemNumber)
{
    plat::TraceCall("QueueItemGetNotice");
    s_itemGet.Push(itemNumber);
}

int32_t GetItemGetNoticeCount() { return s_itemGet.count; }
int32_t GetItemGetNoticeItem(int32_t index) { return s_itemGet.At(index); }

void ClearFieldHudNotices() { s_itemGet.count = 0; }
