/*
 * Steps through the village's quests and announces those that qualify, one talk at a time.
 * Submitting runs the first step at once; it tries to hold the player, then the search and the
 * wait for the talk alternate until the list is used up. The last step asks the queue for removal,
 * and PreUpdate gives back the player and the lock. PreUpdate therefore has to run between
 * reaching that step and the queue's next update, which destroys the request.
 */
#include "field/QuestAnnouncementRequest.h"

#include "field/TalkManager.h"
#include "field/TalkWorld.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRoster.h"
#include "resource/ParamRowHelpers.h"
#include "save/PlayerProfile.h"
#include "sound/SePlayer.h"

#include <iterator>

namespace {

constexpr int32_t kAnnouncementTalk = 90001700;
constexpr int32_t kAnnouncementSound = 16;
constexpr int32_t kVolume = 127;
constexpr int32_t kNoAnnouncementPhase = 4;
constexpr uint16_t kPlayerHeld = 0x100;
// The client kind is the quest's group byte: the groups a joining cat opens
// are the quests it is the client of.
constexpr int32_t kClients[] = {1010, 1290, 1300, 7440};

enum Step : int8_t { kClaimPlayer = 0, kFindNext = 1, kWaitTalk = 2, kDone = 3 };

bool TalkIdle() { return g_talkManager == nullptr || !g_talkManager->IsBusy(); }

void Announce(CQuestProgressEntry& entry)
{
    // The search resumes on this same entry after the talk, and only the reported mark makes it
    // move on.
    entry.SetReported(true);
    if (CPlayerProfile* profile = GameDataPlayer())
        profile->SetCurrentQuestId(entry.GetId());
    // The talk manager is not tested here; both callers have done so.
    g_talkManager->StartTalk(kAnnouncementTalk, 0, -1);
    PlaySe(kAnnouncementSound, kVolume);
}

bool MayAnnounce(CVillageData& village, const CQuestProgressEntry& entry)
{
    if (!entry.IsOpen() || entry.IsReported() || village.GetPhase() == kNoAnnouncementPhase)
        return false;
    const int32_t client = CQuestAnnouncementRequest::ClientOf(entry.GetId());
    const CCatRecord* record = client >= 0 ? village.GetRoster().FindById(client) : nullptr;
    // A quest whose client is not resident is passed over without being marked reported, so a
    // later request can still announce it.
    return record != nullptr && record->IsResident();
}

}  // namespace

int32_t CQuestAnnouncementRequest::ClientOf(int32_t questId)
{
    if (questId < 0)
        return -1;
    const CParamRowView row = LookUpParamRow(CQuestProgress::kQuestTableKey, static_cast<uint32_t>(questId));
    if (!row)
        return -1;
    const uint32_t kind = row.U8(CQuestProgress::kGroupOffset);
    // Group byte 2 gives client 1300; byte 4 is past the table and gives -1, which MayAnnounce
    // refuses.
    return kind < std::size(kClients) ? kClients[kind] : -1;
}

bool CQuestAnnouncementRequest::AnnounceQuest(int32_t questId)
{
    CGameData* data = GetGameData();
    CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    if (g_talkManager == nullptr || village == nullptr)
        return false;
    // Only the entry's existence matters here: none of the conditions in MayAnnounce are applied.
    CQuestProgressEntry* entry = village->GetProgress().GetQuestProgress().FindQuest(questId);
    if (entry == nullptr)
        return false;
    Announce(*entry);
    return true;
}

void CQuestAnnouncementRequest::PreUpdate(float)
{
    if (GetStep() != kDone)
        return;
    // This can run more than once if the removal was refused, so the flag is cleared to give the
    // player back a single time.
    if (m_ownsPlayer != 0) {
        GetTalkWorld().SetPlayerHeld(false);
        m_ownsPlayer = 0;
    }
    Release();
}

void CQuestAnnouncementRequest::Update(float)
{
    CGameData* data = GetGameData();
    CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    // The step is left unchanged here, so the request waits and tries again on the next update.
    if (g_talkManager == nullptr || village == nullptr)
        return;
    switch (GetStep()) {
    case kClaimPlayer: {
        CFieldCharacterView player;
        // If the player is already held, the request goes on without claiming, and m_ownsPlayer
        // stays 0 so that the other holder's claim is not undone at the end.
        if (GetTalkWorld().GetLocalPlayer(&player) && (player.statusFlags & kPlayerHeld) == 0) {
            GetTalkWorld().SetPlayerHeld(true);
            m_ownsPlayer = 1;
        }
        Start(kFindNext);
        return;
    }
    case kFindNext: {
        CQuestProgress& quests = village->GetProgress().GetQuestProgress();
        // The index is a member and only moves forward, so a quest that qualifies after it was
        // passed is not picked up by this request.
        for (; m_questIndex < static_cast<int32_t>(quests.QuestCount()); ++m_questIndex) {
            CQuestProgressEntry* entry = quests.QuestAt(m_questIndex);
            if (entry != nullptr && MayAnnounce(*village, *entry)) {
                Announce(*entry);
                Start(kWaitTalk);
                return;
            }
        }
        Start(kDone);
        return;
    }
    case kWaitTalk:
        if (TalkIdle())
            Start(kFindNext);
        return;
    case kDone:
        Cancel();
        return;
    default:
        return;
    }
}

bool SubmitQuestAnnouncementRequest()
{
    auto* request = NewInHeap<CQuestAnnouncementRequest>(kHeapGameResource);
    // Submit takes over the request and destroys it on refusal, so there is nothing to free here.
    return request != nullptr && CRequest::Submit(request) == 1;
}
