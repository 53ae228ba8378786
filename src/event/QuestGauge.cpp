#include "event/QuestGauge.h"

#include "foundation/memory/HeapAlloc.h"
#include "platform/host/CallTrace.h"

CQuestGauge* g_questGauge = nullptr;

void CreateQuestGauge()
{
    plat::TraceCall("CreateQuestGauge");
    if (g_questGauge == nullptr)
        g_questGauge = NewInHeap<CQuestGauge>(kHeapGameResource);
}

void DestroyQuestGauge()
{
    if (g_questGauge == nullptr)
        return;
    plat::TraceCall("DestroyQuestGauge");
    DeleteInHeap(g_questGauge);
    g_questGauge = nullptr;
}

void CQuestGauge::ResetMaximum()
{
    plat::TraceCall("CQuestGauge::ResetMaximum");
    m_value = 0;
}

void CQuestGauge::Fill()
{
    plat::TraceCall("CQuestGauge::Fill");
    m_value = m_maximum;
    m_oneThird = static_cast<int32_t>(static_cast<float>(m_maximum) * 0.33333334f);
    m_twoThirds = static_cast<int32_t>(static_cast<float>(m_maximum) * 0.6666667f);
}

void CQuestGauge::Reset()
{
    plat::TraceCall("CQuestGauge::Reset");
    m_value = 0;
}

void CQuestGauge::Update(float) {}
