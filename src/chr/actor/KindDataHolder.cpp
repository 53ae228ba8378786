#include "chr/actor/KindDataHolder.h"

#include "chr/kinds/CharacterController.h"
#include "chr/kinds/RacerKinds.h"
#include "foundation/memory/HeapAlloc.h"

CKindDataHolder::~CKindDataHolder() { DeleteInHeap(m_data); }

void CKindDataHolder::SetKind(int32_t kind)
{
    DeleteInHeap(m_data);
    m_data = nullptr;
    switch (kind) {
    case 0:
        m_data = NewInHeap<CVillagePlayerController>(m_heap);
        break;
    case 1:
        m_data = NewInHeap<CRemoteVillagePlayerController>(m_heap);
        break;
    case 2:
        m_data = NewInHeap<CVillagerController>(m_heap);
        break;
    case 3:
    case 5:
        m_data = NewInHeap<CQuestPlayerController>(m_heap);
        break;
    case 4:
    case 6:
        m_data = NewInHeap<CEnemyController>(m_heap);
        break;
    case kKindRacer:
        m_data = NewInHeap<CRacerController>(m_heap);
        break;
    case kKindRaceAiRacer:
        m_data = NewInHeap<CRaceAiRacerController>(m_heap);
        break;
    case kKindRaceRemoteRacer:
        m_data = NewInHeap<CRaceRemoteRacerController>(m_heap);
        break;
    default:
        break;
    }
}

void CKindDataHolder::Update(CActorRef& ref, float dt)
{
    if (m_data != nullptr)
        m_data->Update(ref, dt);
}

void CKindDataHolder::PostUpdate()
{
    if (m_data != nullptr)
        m_data->PostUpdate();
}
