/*
 * Carries a ceremony from fade-out to fade-in as a queued request. The constructor settles which
 * cat takes part, by the entry itself or by its place in the cast group. Update then covers the
 * screen, brings out the objects for the kind, takes the cat off its place and requests the scene,
 * and clears the screen once that scene plays. Objects and cat change only after the fade-out has
 * ended, so the player doesn't see them switch.
 */
#include "field/CeremonyRequest.h"

#include "field/TalkWorld.h"
#include "foundation/memory/HeapAlloc.h"
#include "gamedata/cats/CatRoster.h"
#include "graphics/FadeSet.h"
#include "world/MapObject.h"
#include "world/ObjectManager.h"
#include "world/SceneHolder.h"

namespace {

constexpr float kFadeSeconds = 0.3f;
constexpr uint32_t kShown = 0;
constexpr uint32_t kHidden = 7;
constexpr uint32_t kFinaleBit = 0x10;
constexpr int32_t kPillar[] = {2100};
constexpr int32_t kGrandHall[] = {3102, 3104, 3103, 3105};
constexpr int32_t kHall[] = {3103, 3105};

// A null holder counts as not ready, so step 1 goes on waiting and may use the holder without a
// test of its own.
bool SceneReady(const CSceneHolder* holder)
{
    return holder != nullptr && holder->GetNextScene() == -1 && !holder->IsBusy();
}

}  // namespace

CCeremonyRequest::CCeremonyRequest(const CCeremonyEntry* entry, const CCeremonyVillage& village)
    : m_village(village), m_hasEntry(entry != nullptr ? 1 : 0)
{
    // With no entry the cat id stays -1 and m_hasEntry 0, which ends the request on its first
    // Update.
    if (entry == nullptr)
        return;
    m_entry = *entry;
    if (m_village.extendedMode == 0) {
        m_catId = m_entry.catId;
        return;
    }
    CCatRoster* roster = CurrentCatRoster();
    CCatRecord* group[CCatRoster::kRecordCount] = {};
    const uint32_t count =
        roster != nullptr ? roster->ListGroupAscending(kCastGroup, group, CCatRoster::kRecordCount) : 0;
    // The index has to lie inside the listed cats: with three in the group, 2 picks the last and 3
    // leaves the cat id at -1. A missing roster gives a count of 0 and the same result.
    if (m_entry.castIndex >= 0 && static_cast<uint32_t>(m_entry.castIndex) < count)
        m_catId = group[m_entry.castIndex]->GetId();
}

int32_t CCeremonyRequest::SceneOfKind(uint8_t kind)
{
    switch (kind) {
    case 0:
    case 1:
        return 116;
    case 2:
        return 109;
    case 3:
        return 110;
    case 4:
        return 111;
    default:
        return 255;
    }
}

void CCeremonyRequest::ShowObjects(const int32_t* ids, uint32_t count, uint32_t flags) const
{
    if (g_objectManager == nullptr)
        return;
    // Ids without an object on the map are passed over; the rest still get the flags.
    for (uint32_t i = 0; i < count; ++i)
        if (CMapObject* object = g_objectManager->FindById(ids[i]))
            object->SetDisplayFlags(flags);
}

// The cat leaves its place for the ceremony. Its place becomes "no place"
// rather than -1: a spot outside the saved range would make the next load
// refuse the save.
void CCeremonyRequest::SetUpCat() const
{
    CCatRoster* roster = CurrentCatRoster();
    CCatRecord* cat = roster != nullptr && m_catId >= 0 ? roster->FindById(m_catId) : nullptr;
    if (cat == nullptr)
        return;
    // The ceremony flag is set even for a cat without a spot; giving up the place and leaving the
    // field apply just to one that has a spot.
    cat->SetInCeremony(true);
    if (cat->GetSpot() >= 0) {
        cat->SetLocation(-1, kNoPlace, false);
        GetTalkWorld().SetCharacterActive(m_catId, false);
    }
}

void CCeremonyRequest::Update(float)
{
    if (m_hasEntry == 0) {
        Cancel();
        SetStep(5);
        return;
    }
    CSceneHolder* holder = GetSceneHolder();
    switch (GetStep()) {
    case 0:
        FadeOut(0, kFadeSeconds);
        Start(1);
        break;
    case 1:
        if (IsFading(0) || !SceneReady(holder))
            break;
        // Kinds outside 2 to 4 bring out no objects.
        if (m_entry.kind == 2)
            ShowObjects(kPillar, 1, kShown);
        else if (m_entry.kind == 3)
            ShowObjects(kGrandHall, 4, kShown);
        else if (m_entry.kind == 4)
            ShowObjects(kHall, 2, kShown);
        SetUpCat();
        // The parameter is set before the scene is requested; it is -1 when no cat was found.
        holder->SetParam(1, m_catId);
        holder->RequestScene(SceneOfKind(m_entry.kind), 0, 0, 1.0f, 0.5f);
        Start(2);
        break;
    case 2:
        if (holder == nullptr || !holder->IsScenePlaying())
            break;
        FadeIn(0, kFadeSeconds);
        Start(3);
        break;
    case 3:
        if (holder != nullptr && (holder->GetNextScene() != -1 || holder->IsBusy()))
            break;
        // With bit 0x10 set in the ceremony flags and still clear in the done flags, 3103 and 3105
        // are hidden again, while 3102 and 3104 stay as step 1 showed them.
        if (m_entry.kind == 3 && (m_village.ceremonyFlags & kFinaleBit) != 0 && (m_village.doneFlags & kFinaleBit) == 0)
            ShowObjects(kHall, 2, kHidden);
        Start(4);
        break;
    case 4:
        Cancel();
        SetStep(5);
        break;
    default:
        break;
    }
}

CCeremonyRequest* CreateCeremonyRequest(const CCeremonyEntry* entry, const CCeremonyVillage& village)
{
    CCeremonyRequest* request = NewInHeap<CCeremonyRequest>(kHeapGameResource, entry, village);
    if (request == nullptr)
        return nullptr;
    return CRequest::Submit(request) == 1 ? request : nullptr;
}
