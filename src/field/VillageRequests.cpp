#include "field/VillageRequests.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "gamedata/cats/CatRoster.h"
#include "platform/host/CallTrace.h"
#include "resource/ParamRowHelpers.h"

namespace {

constexpr int32_t kTradeTableKey = 35;
constexpr uint32_t kTradeCatOffset = 6;

template <typename T, typename... Args>
bool MakeAndSubmit(Args&&... args)
{
    T* request = NewInHeap<T>(kHeapGameResource, static_cast<Args&&>(args)...);
    return request != nullptr && CRequest::Submit(request) == 1;
}

}  // namespace

CPartyRequest::CPartyRequest(const int32_t (&cats)[kCatCount], int32_t flag, int32_t value)
    : m_flag(flag), m_value(value)
{
    for (int32_t i = 0; i < kCatCount; ++i)
        m_cats[i] = cats[i];
}

void CPartyRequest::Update(float)
{
    if (GetStep() == 0) {
        plat::TraceCall("CPartyRequest::Update");
        SetStep(1);
        Cancel();
    }
}

void CClosingRequest::Update(float)
{
    if (GetStep() == 0) {
        plat::TraceCall("CClosingRequest::Update");
        SetStep(1);
        Cancel();
    }
}

void CCookingNoticeRequest::Update(float)
{
    if (GetStep() == 0) {
        plat::TraceCall("CCookingNoticeRequest::Update");
        SetStep(1);
        Cancel();
    }
}

void CTradeRequest::Update(float)
{
    if (GetStep() != 0)
        return;
    plat::TraceCall("CTradeRequest::Update");
    if (CCatRoster* roster = CurrentCatRoster()) {
        if (CCatRecord* cat = roster->FindById(m_catId))
            cat->SetRequestByte(1);
    }
    SetStep(1);
    Cancel();
}

CCastRequest::CCastRequest(const int16_t* ids, int32_t count, int16_t firstValue, int16_t secondValue)
    : m_count(ids == nullptr || count < 0 ? 0
              : count > kMaxIds           ? kMaxIds
                                          : count),
      m_values{firstValue, secondValue}
{
    ++s_alive;
    for (int32_t i = 0; i < kMaxIds; ++i)
        m_ids[i] = i < m_count ? ids[i] : int16_t(-1);
}

void CCastRequest::Update(float)
{
    if (GetStep() == 0) {
        plat::TraceCall("CCastRequest::Update");
        SetStep(1);
    }
    // Asked again each update until the queue takes the removal.
    Cancel();
}

bool SubmitPartyRequest(const int32_t (&cats)[CPartyRequest::kCatCount], int32_t flag, int32_t value)
{
    return MakeAndSubmit<CPartyRequest>(cats, flag, value);
}

bool SubmitClosingRequest() { return MakeAndSubmit<CClosingRequest>(); }

bool SubmitCookingNotice(int32_t recipe, int32_t argument, int32_t catId, bool levelUp)
{
    return MakeAndSubmit<CCookingNoticeRequest>(recipe, argument, catId, levelUp);
}

bool SubmitCastRequest(const int16_t* ids, int32_t count, int16_t firstValue, int16_t secondValue)
{
    return MakeAndSubmit<CCastRequest>(ids, count, firstValue, secondValue);
}

bool CreateTradeRequest(int32_t rowId)
{
    const CParamRowView row = rowId >= 0 ? LookUpParamRow(kTradeTableKey, uint32_t(rowId)) : CParamRowView{};
    if (!row)
        return false;
    return MakeAndSubmit<CTradeRequest>(rowId, int32_t(row.S16(kTradeCatOffset)));
}
