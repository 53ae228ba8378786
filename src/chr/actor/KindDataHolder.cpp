/*
 * Builds the controller a character runs on from a kind number and passes the frame calls on to
 * it. SetKind takes built-in kinds from its switch and the rest from a maker table shared by all
 * holders, so a maker has to be registered before SetKind is called with its kind.
 */
#include "chr/actor/KindDataHolder.h"

#include "chr/kinds/CharacterController.h"
#include "foundation/memory/HeapAlloc.h"

namespace {

constexpr int32_t kFirstRegisteredKind = 7;

CKindDataHolder::ControllerMaker s_makers[CKindDataHolder::kKindCount] = {};

}  // namespace

void CKindDataHolder::SetControllerMaker(int32_t kind, ControllerMaker maker)
{
    // The table is indexed by kind itself, so slots 0 to 6 stay null: kind 7 is stored, while 6
    // and 16 are ignored.
    if (kind >= kFirstRegisteredKind && kind < kKindCount)
        s_makers[kind] = maker;
}

CKindDataHolder::ControllerMaker CKindDataHolder::GetControllerMaker(int32_t kind)
{
    return kind >= kFirstRegisteredKind && kind < kKindCount ? s_makers[kind] : nullptr;
}

CKindDataHolder::~CKindDataHolder() { DeleteInHeap(m_data); }

void CKindDataHolder::SetKind(int32_t kind)
{
    DeleteInHeap(m_data);
    // Cleared at once because the default case may assign nothing, and a stale pointer would then
    // be used by Update and deleted again.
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
    default:
        if (const ControllerMaker maker = GetControllerMaker(kind))
            m_data = maker(m_heap);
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
