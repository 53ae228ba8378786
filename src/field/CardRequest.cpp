#include "field/CardRequest.h"

#include "foundation/memory/HeapAlloc.h"
#include "gamedata/records/VillageCardSet5.h"

void CCardRequest::Update(float)
{
    if (GetStep() == 0) {
        SetStep(1);
        Cancel();
    }
}

CCardRequest* CreateCardRequest(const CVillageCard* card, int32_t value, uint8_t flag)
{
    CCardRequest* request = NewInHeap<CCardRequest>(kHeapGameResource, card, value, flag);
    return CRequest::Submit(request) == 1 ? request : nullptr;
}

void InstallCardRequests()
{
    CVillageCardSet5::SetCardRequestPoster([](const CVillageCard* card, int32_t a, int32_t b) {
        return CreateCardRequest(card, a, static_cast<uint8_t>(b)) != nullptr;
    });
}
