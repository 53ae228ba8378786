#include "world/Stage.h"

#include "foundation/memory/HeapAlloc.h"
#include "platform/host/CallTrace.h"

namespace {

CStage* s_stage = nullptr;

}  // namespace

void CStage::Create()
{
    plat::TraceCall("CStage::Create");
    if (s_stage == nullptr)
        s_stage = NewInHeap<CStage>(kHeapGameResource);
}

void CStage::Destroy()
{
    if (s_stage == nullptr)
        return;
    plat::TraceCall("CStage::Destroy");
    DeleteInHeap(s_stage);
    s_stage = nullptr;
}

CStage* CStage::Get() { return s_stage; }

void CStage::ReadMap(const CMsbMap* msb)
{
    plat::TraceCall("CStage::ReadMap");
    m_map = msb;
}

void CStage::ArrangeObjects() { plat::TraceCall("CStage::ArrangeObjects"); }

void CStage::SetupQuest(int32_t questId, int32_t value)
{
    plat::TraceCall("CStage::SetupQuest");
    m_questId = questId;
    m_questValue = value;
}

void CStage::Start()
{
    plat::TraceCall("CStage::Start");
    if (m_state == kStateMade)
        m_state = kStateRunning;
}

void CStage::Update(float) { ++m_updates; }
