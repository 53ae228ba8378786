/*
 * Runs the player's return to the village as a small state machine, one step number at a time.
 * Start sets step 1, and Update repeats RunStep until a step has to wait or ends the frame. The
 * quest id and the notice index are read along the way, so they must be set before steps 5 and 9.
 * The normal path is 1, 2, 5, then 6 if a quest is set, then 7 to 14, where Reset brings the state
 * back to idle.
 */
#include "village/StepSequencer.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/items/ItemStorage.h"
#include "resource/ParamRowHelpers.h"
#include "save/PlayerProfile.h"
#include "village/VillageServices.h"

CVillageStepSequencer* g_villageStepSequencer = nullptr;

namespace {

constexpr int32_t kNoticeTalks[] = {90001852, 90001854, 90001850, 90001856};
constexpr int32_t kNoticeSound = 16;
constexpr int32_t kNoticeVolume = 127;
constexpr int32_t kPartyFlag = 1;
constexpr int32_t kPartySize = 6;
constexpr int32_t kProfileModeForEvent = 1;

}  // namespace

void CreateVillageStepSequencer()
{
    if (g_villageStepSequencer == nullptr)
        g_villageStepSequencer = NewInHeap<CVillageStepSequencer>(kHeapGameResource);
}

void DestroyVillageStepSequencer()
{
    DeleteInHeap(g_villageStepSequencer);
    g_villageStepSequencer = nullptr;
}

void CVillageStepSequencer::Reset()
{
    m_step = 0;
    m_questId = -1;
    m_lastReward = -1;
    m_noticeIndex = -1;
}

void CVillageStepSequencer::Update(float)
{
    while (RunStep()) {
    }
}

bool CVillageStepSequencer::RunStep()
{
    CVillageServices& services = GetVillageServices();
    switch (m_step) {
    case 1:
        m_step = 2;
        return true;
    case 2: {
        // Zero means go on, a positive value means wait, and a negative one drops the chain
        // together with its quest and notice.
        const int32_t holder = services.GetSceneHolderBusy();
        if (holder < 0) {
            Reset();
            return false;
        }
        if (holder > 0)
            return false;
        m_step = 5;
        return true;
    }
    case 5:
        m_step = m_questId < 0 ? 7 : 6;
        return true;
    case 6:
        return GiveNextReward();
    case 7:
        SubmitPartyReturn();
        m_step = 8;
        return true;
    case 8:
    case 12:
        if (services.CountBlockingRequests() > 0)
            return false;
        // Steps 8 and 12 share this wait, so the increment leads to 9 or 13.
        ++m_step;
        return true;
    case 9:
        if (m_noticeIndex >= 1 && m_noticeIndex <= 4) {
            // Index 1 to 4 picks entry 0 to 3; index 3 starts talk 90001850.
            services.StartTalk(kNoticeTalks[m_noticeIndex - 1]);
            services.PlaySe(kNoticeSound, kNoticeVolume);
        }
        if (m_noticeIndex > 0)
            m_noticeIndex = -1;
        m_step = 10;
        return true;
    case 10:
        if (services.IsTalkBusy())
            return false;
        m_step = 11;
        return true;
    case 11:
        services.SubmitClosingRequest();
        m_step = 12;
        return true;
    case 13: {
        CGameData* data = GetGameData();
        CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
        const CPlayerProfile* player = GameDataPlayer();
        // The trigger comes last in the condition, so the event is tried only when the other tests
        // pass. The once flag is set only if the trigger succeeds; otherwise a later return can
        // try again.
        if (village != nullptr && !services.IsMultiplayerSessionActive() &&
            !village->GetProgress().GetFlags().Test(kOnceFlag) && player != nullptr &&
            player->GetMode() == kProfileModeForEvent && services.TriggerVillageEvent(kEventNumber, kEventGroup))
            village->GetProgress().GetFlags().Set(kOnceFlag, true);
        m_step = 14;
        return false;
    }
    case 14:
        Reset();
        return false;
    default:
        // Idle, and the steps 3 and 4 the chain never takes.
        return false;
    }
}

bool CVillageStepSequencer::GiveNextReward()
{
    CVillageServices& services = GetVillageServices();
    const int32_t notices = services.GetItemNoticeBusy();
    if (notices < 0) {
        Reset();
        return false;
    }
    if (notices > 0)
        return false;
    const CParamRowView row = LookUpParamRow(kQuestTableKey, static_cast<uint32_t>(m_questId));
    CGameData* data = GetGameData();
    if (!row || data == nullptr) {
        Reset();
        return false;
    }
    // One reward is given per call, and m_lastReward tells the next call where to resume. If only
    // slots 0 and 3 are filled, the first call gives 0, the second skips 1 and 2 and gives 3, and
    // the third runs off the end and moves to step 7.
    for (int32_t i = m_lastReward + 1; i < kRewardCount; ++i) {
        // Ids take two bytes and counts one, so slot 3 reads its id at offset 54 and its count at
        // 91.
        const int32_t item = row.S16(kRewardItemOffset + 2 * uint32_t(i));
        const uint32_t count = row.U8(kRewardCountOffset + uint32_t(i));
        if (item < 0 || count == 0)
            continue;
        ItemStorageAdd(data->GetItemStorage(), CItemId(item), count, kItemPoolBox, true);
        services.StartItemNotice(item, int32_t(count));
        m_lastReward = i;
        return false;
    }
    m_step = 7;
    return true;
}

void CVillageStepSequencer::SubmitPartyReturn()
{
    CGameData* data = GetGameData();
    CVillageServices& services = GetVillageServices();
    if (data == nullptr || !data->IsQuestReturned() || data->IsPartyRequestSent() || !services.HasRequestQueue())
        return;
    int32_t cats[24];
    for (int32_t& cat : cats)
        cat = -1;
    const CPartyStock& stock = data->GetPartyRecord().GetStock();
    if (services.IsMultiplayerSessionActive()) {
        // In a session the six entries belong to one player: index 2 starts at entry 12, and
        // entries 12 to 17 fill cats 0 to 5.
        const int32_t first = data->GetPlayerIndex() * kPartySize;
        for (int32_t i = 0; i < kPartySize; ++i) {
            const PartyEntry* entry = stock.PartyEntryAt(first + i);
            cats[i] = entry != nullptr ? entry->catId : -1;
        }
    } else {
        for (int32_t i = 0; i < CPartyStock::kEntryCount; ++i)
            cats[i] = stock.PartyEntryAt(i)->catId;
    }
    // The flag is set only when the request is accepted; from then on the test at the top ends
    // further calls.
    if (services.SubmitPartyRequest(cats, kPartyFlag, 0))
        data->SetPartyRequestSent(true);
}
