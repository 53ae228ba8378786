/*
 * Feeds one cat, from the first check to putting the cat back as it was. Update is a step machine:
 * it stages the cat, opens the menu, evaluates and gives the chosen item, plays the reaction and
 * talk, and branches to level-up, 3,000-mark or culture-shock steps, which meet again at kClose.
 * From there the closing steps undo the player hold, camera, AI pause, emotion and mood set
 * earlier. For a kind-2 cat with a partner the partner's record is the one fed, and Share keeps
 * the two alike. The menu and the gauge are driven through UI flags and values.
 */
#include "field/FeedCatRequest.h"

#include "chr/items/CultureShockRecord.h"
#include "menu/CultureShockQueue.h"
#include "field/ExperienceRewardRequest.h"
#include "field/TalkManager.h"
#include "field/TalkStaging.h"
#include "field/TalkWorld.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatCharacterLink.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/cats/PresentEvaluator.h"
#include "gamedata/items/ItemStack.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "multiplayer/NetSession.h"
#include "resource/CharacterRow.h"
#include "sound/SePlayer.h"

namespace {

constexpr uint32_t kRowPartnerOffset = 160;
constexpr uint32_t kItemCultureShockOffset = 94;
constexpr int32_t kFedCultureShockTable = 5;
constexpr int32_t kRefusalSound = 16;
constexpr int32_t kLevelUpSound = 15;
constexpr int32_t kVolume = 127;
constexpr int32_t kLevelUpTalk = 90001150;
constexpr int32_t kCultureShockTalk = 90001200;
constexpr int32_t kPlayerFeeds = 1900;
constexpr int32_t kLevelUpBow = 1204;
constexpr int32_t kStagingState = 24;
constexpr int32_t kSpecialCat = 1000;
constexpr uint32_t kSpecialTalkValue = 420;
constexpr int32_t kMark = 3000;
constexpr int32_t kTopLevel = 9;
constexpr float kCloseTime = 0.7f;
constexpr uint32_t kPadCircle = 0x10;
constexpr uint32_t kFeedingPools = 2;

// Cats 1230 and 1470 have their own reactions.
constexpr int32_t kOwnReactionCats[2] = {1230, 1470};
// By grade 0..2, then the level-up: cat 1230, cat 1470, any other cat.
constexpr int32_t kReactions[4][3] = {{4016, 4020, 1901}, {4018, 4022, 1903}, {4017, 4021, 1902}, {4019, 4023, 1904}};

// Steps as their numbers run; the gaps are the steps the chains take.
enum Step : int8_t {
    kCheck = 0,
    kCultureWait = 1,
    kStage = 2,
    kTurn = 3,
    kOpenMenu = 4,
    kWaitMenu = 5,
    kPlayerMotion = 6,
    kWaitPlayer = 7,
    kApply = 8,
    kWaitReaction = 9,
    kGradeTalk = 10,
    kAfterGradeTalk = 11,
    kLevelUp = 12,
    kWaitLevelUp = 13,
    kLevelUpTalkStep = 14,
    kAfterLevelUpTalk = 15,
    kLevel9Talk = 16,
    kAfterLevel9Talk = 17,
    kLevel9Reward = 18,
    // Each mark talk must be followed directly by its own waiting step, as 19 by 20, 22 by 23 and
    // 24 by 25, because Update moves on with step + 1.
    kMarkTalk = 19,
    kAfterMarkTalk = 20,
    kMarkReward = 21,
    kMarkTalkA = 22,
    kAfterMarkTalkA = 23,
    kMarkTalkB = 24,
    kAfterMarkTalkB = 25,
    kWaitGiven = 26,
    // Each chain takes six numbers, a give and a wait for each of three items: 27 to 32, 33 to 38,
    // 39 to 44 and 45 to 50. A new step must not be placed inside these ranges.
    kLevel9A = 27,
    kMarkA = 33,
    kLevel9B = 39,
    kMarkB = 45,
    kShock = 51,
    kWaitShockQueue = 52,
    kShockTalk = 53,
    kAfterShockTalk = 54,
    // Steps below this number may use the cat's record without a test, since Update jumps here
    // when the record is gone. From here on the record can be null.
    kClose = 55,
    kTurnBack = 56,
    kRestore = 57,
    kEnd = 58,
    kRefused = 59,
};

// The reward chains, by the step that hands out the first item.
struct Chain
{
    int8_t first;
    const int32_t* items;
};
constexpr Chain kChains[] = {
    {kLevel9A, kLevel9RewardsA},
    {kMarkA, kMarkRewardsA},
    {kLevel9B, kLevel9RewardsB},
    {kMarkB, kMarkRewardsB},
};

bool TalkIdle() { return g_talkManager == nullptr || !g_talkManager->IsBusy(); }

CCatRecord* FindCat(int32_t id)
{
    CCatRoster* roster = CurrentCatRoster();
    return roster != nullptr && id >= 0 ? roster->FindById(id) : nullptr;
}

int32_t ReactionOf(int32_t row, int32_t catId)
{
    // Cat 1470 at grade 1 takes row 1, column 1: reaction 4022. Row 3 is the level-up.
    const int32_t column = catId == kOwnReactionCats[0] ? 0 : catId == kOwnReactionCats[1] ? 1 : 2;
    return kReactions[row][column];
}

// Not staged, no face-player or turn-back pending.
bool IsCharacterFree(int32_t id)
{
    CFieldCharacterView c;
    // A character not on the field counts as free, so the steps that ask don't wait for it.
    if (!GetTalkWorld().FindCharacter(id, &c))
        return true;
    return c.actionState != kStagingState && c.freeToTurn;
}

bool FirstFaceFlag(int32_t savedEmotion, int32_t savedMood)
{
    // A saved emotion decides when there is one; otherwise the mood does. Turning to the player
    // and turning back both ask this with the same saved values, so the two agree.
    return EmotionFacesSpeaker(savedEmotion >= 0 ? savedEmotion : savedMood);
}

}  // namespace

bool CFeedCatRequest::IsFeedable(const CCatRecord& cat)
{
    const int32_t kind = cat.GetEffectiveKind();
    return !IsMultiplayerActive() && !cat.GetInteractFlagA() && !cat.GetInteractFlagB() && kind >= 0 && kind <= 2 &&
           cat.IsResident();
}

CCatRecord* CFeedCatRequest::PartnerOf(const CCatRecord& cat)
{
    const CCharacterRow row(static_cast<uint32_t>(cat.GetId()));
    if (!row.IsValid() || cat.GetEffectiveKind() != 2)
        return nullptr;
    // A row that names the cat itself, or a cat the roster doesn't have, gives no partner.
    CCatRecord* partner = FindCat(row.GetRow().S32(kRowPartnerOffset));
    return partner != &cat ? partner : nullptr;
}

// Looked up by id on each call instead of keeping a pointer, so a record that goes away between
// updates shows up as null.
CCatRecord* CFeedCatRequest::Cat() const { return FindCat(m_catId); }

// Null just when the cat itself is missing, which is why the steps below kClose use the result
// without a test.
CCatRecord* CFeedCatRequest::FedCat() const
{
    CCatRecord* cat = Cat();
    CCatRecord* partner = cat != nullptr ? PartnerOf(*cat) : nullptr;
    return partner != nullptr ? partner : cat;
}

// True copies from the cat to its partner, false from the partner to the cat. The feeding record
// is copied either way, experience on request. Without a partner nothing happens.
void CFeedCatRequest::Share(bool toPartner, bool withExperience) const
{
    CCatRecord* cat = Cat();
    CCatRecord* partner = cat != nullptr ? PartnerOf(*cat) : nullptr;
    if (partner == nullptr)
        return;
    const CCatRecord& from = toPartner ? *cat : *partner;
    CCatRecord& to = toPartner ? *partner : *cat;
    if (withExperience)
        to.SetExperience(from.GetExperience());
    to.SetFeedingRecord(from.GetHeldItemId(), from.GetHeldItemValue(), from.GetHeldItemDay());
}

void CFeedCatRequest::ShowMoodFace() const
{
    // The kept mood's two face flags choose the plain face the cat wears
    // while it is fed.
    int32_t face = 1905;
    if (EmotionExists(m_savedMood)) {
        const bool first = EmotionFacesSpeaker(m_savedMood);
        const bool second = EmotionTurnsBack(m_savedMood);
        // Both flags give 1905, the first alone 1907, the second alone 1906 and neither 1908. A
        // mood that doesn't exist keeps 1905.
        face = first && second ? 1905 : first ? 1907 : second ? 1906 : 1908;
    }
    CCatCharacterLink& link = GetCatCharacterLink();
    link.SetEmotion(m_catId, -1);
    link.SetMood(m_catId, face);
    link.ResetEmotion(m_catId);
}

void CFeedCatRequest::EndCharacterTalk() const
{
    if (g_talkManager != nullptr)
        g_talkManager->ClearCharacterTalk();
    menupad::DisableLayer(menupad::kWindowLayer);
    ShowMoodFace();
}

bool CFeedCatRequest::StartFileTalk(int32_t entry, int32_t entry1000) const
{
    if (g_talkManager == nullptr)
        return false;
    const CCatRecord* cat = Cat();
    const CCatRecord* fed = FedCat();
    // The talk file belongs to the cat whose record is fed, while the speaker is the cat the
    // player stands with.
    const CCharacterRow row(static_cast<uint32_t>(fed != nullptr ? fed->GetId() : m_catId));
    const int32_t file = row.IsValid() ? row.GetTalkFile() : 0;
    const CVillageData* village = GameDataVillage();
    const int32_t* special =
        village != nullptr ? village->GetProgress().GetFlags().ValueAt(kSpecialTalkValue) : nullptr;
    // Cat 1000 switches to the other entry while the village's value 420 is between 1 and 9999;
    // the file number is added after that choice.
    if (fed != nullptr && fed->GetId() == kSpecialCat && special != nullptr && *special >= 1 && *special <= 9999)
        entry = entry1000;
    const bool filed = file == 0 || (file >= CTalkManager::kFirstCatTalkFile && file <= CTalkManager::kLastCatTalkFile);
    // With an accepted file f the talk is f * 100000 + entry, so entry 90010 in file 300, if
    // accepted, is 30090010. File 0 and files outside the range both come down to the bare entry.
    g_talkManager->StartCharacterTalk(filed ? file * 100000 + entry : entry, cat != nullptr ? m_catId : -1, 0);
    return true;
}

// Moves on whether or not GiveOnce handed anything over; with no notice to wait for, the next step
// passes as soon as talks are idle.
void CFeedCatRequest::ChainGive(int32_t item, int8_t next)
{
    CExperienceRewardRequest::GiveOnce(item);
    Start(next);
}

void CFeedCatRequest::Update(float dt)
{
    // Ends before the player is held or anything is staged, so there is nothing to undo.
    if (m_catId < 0) {
        Cancel();
        return;
    }
    CTalkWorld& world = GetTalkWorld();
    CCatRecord* cat = Cat();
    const int8_t step = GetStep();
    // The cat's record going away mid-run: straight to the closing steps
    // (once), which need no record.
    if (cat == nullptr && step < kClose) {
        Start(kClose);
        return;
    }
    switch (step) {
    case kCheck: {
        // Held from the first step on; both ways out, kClose and kRefused, let the player go
        // again.
        world.SetPlayerHeld(true);
        // The partner's record is taken over before the day is tested, so a cat whose partner has
        // already been fed today is refused as well.
        Share(false, true);
        const CVillageData* village = GameDataVillage();
        const int32_t today = village != nullptr ? village->GetDayCounter() : 0;
        // A held-item day of 12 refuses on day 12 and passes on day 13. Without a village today is
        // 0, which refuses any day from 0 up.
        if (cat->GetHeldItemDay() >= today || !IsFeedable(*cat)) {
            if (g_talkManager != nullptr)
                g_talkManager->StartTalk(kRefusedTalk, 0, m_catId);
            PlaySe(kRefusalSound, kVolume);
            Start(kRefused);
            return;
        }
        const CCatCharacterLink& link = GetCatCharacterLink();
        // Mood and emotion are kept now because ShowMoodFace overwrites both; kRestore puts them
        // back.
        m_savedMood = static_cast<int16_t>(link.GetMoodId(m_catId));
        m_savedEmotion = static_cast<int16_t>(link.GetEmotionId(m_catId));
        cat->StartCultureMotion();
        cat->SetCultureBlocked(true);
        Start(kCultureWait);
        return;
    }
    case kCultureWait:
        // A cat without a culture motion goes straight on. Otherwise the motion runs to its end
        // unless the circle button cuts it short by clearing the emotion.
        if (CultureMotionOf(*cat) >= 0 && !world.IsMotionFinished(m_catId)) {
            if ((world.GetRawPadPressed() & kPadCircle) == 0)
                return;
            GetCatCharacterLink().SetEmotion(m_catId, -1);
        }
        Start(kStage);
        return;
    case kStage:
        // The camera is given back in kClose and the AI in kRestore; a new way out of the later
        // steps has to pass through both.
        StartTalkCamera(0, m_catId, false);
        world.SuspendAi(m_catId);
        ShowMoodFace();
        Start(kTurn);
        return;
    case kTurn:
        if (FirstFaceFlag(m_savedEmotion, m_savedMood))
            TurnPartnerToPlayer(m_catId);
        Start(kOpenMenu);
        return;
    case kOpenMenu:
        // The menu waits until the turn toward the player is over.
        if (!IsCharacterFree(m_catId))
            return;
        // The cat's id is in place before the flag goes up. The next step then waits for the flag
        // to return to 0.
        UiValueSet(kMenuCatValue, m_catId);
        UiFlagSet(kMenuFlag, 1);
        Start(kWaitMenu);
        return;
    case kWaitMenu: {
        if (UiFlagGet(kMenuFlag) != 0)
            return;
        const int32_t item = UiValueGet(kChosenValue);
        CCatRecord* fed = FedCat();
        uint8_t grade = 255;
        int16_t gain = 0;
        // A negative choice or one the evaluator refuses closes without giving anything; the gauge
        // has not been opened yet.
        if (item < 0 || g_presentEvaluator == nullptr ||
            !g_presentEvaluator->EvaluatePresent(static_cast<int16_t>(fed->GetId()), static_cast<int16_t>(item), grade,
                                                 gain)) {
            Start(kClose);
            return;
        }
        m_item = static_cast<int16_t>(item);
        m_grade = grade;
        m_gain = gain;
        // Kept for two uses: the gauge's start and, after the grade talk, the test for crossing
        // 3,000. With 2,950 and a gain of 80 the gauge runs from 2,950 to 3,030.
        m_before = fed->GetExperience();
        UiValueSet(kGaugeCatValue, fed->GetId());
        UiValueSet(kGaugeFromValue, m_before);
        UiValueSet(kGaugeToValue, m_before + m_gain);
        UiFlagSet(kGaugeFlag, 1);
        Start(kPlayerMotion);
        return;
    }
    case kPlayerMotion: {
        CFieldCharacterView player;
        if (world.GetLocalPlayer(&player))
            SetCharacterEmotion(kPlayerFeeds, player.id);
        Start(kWaitPlayer);
        return;
    }
    case kWaitPlayer: {
        CFieldCharacterView player;
        // Without a local player there is no motion to wait for and the item is given at once.
        if (world.GetLocalPlayer(&player) && !world.IsMotionFinished(player.id))
            return;
        Start(kApply);
        return;
    }
    case kApply: {
        // 255 stands for no level-up and is replaced below if the level changes.
        m_newLevel = 255;
        CCatRecord* fed = FedCat();
        // Read before GivePresent, since the comparison below needs the old level.
        const int32_t level = fed->GetLevel();
        if (g_presentEvaluator == nullptr ||
            !g_presentEvaluator->GivePresent(static_cast<int16_t>(fed->GetId()), m_item)) {
            // The gauge is open and waits for its start value, which never
            // comes now: close it here.
            UiFlagSet(kGaugeFlag, 0);
            Start(kClose);
            return;
        }
        // The feeding went to the partner of a kind-2 cat: the cat holds the
        // same, so the closing steps hand the new values back unchanged.
        if (fed != cat) {
            cat->SetExperience(fed->GetExperience());
            cat->SetFeedingRecord(fed->GetHeldItemId(), fed->GetHeldItemValue(), fed->GetHeldItemDay());
        }
        if (fed->GetLevel() != level)
            m_newLevel = static_cast<uint8_t>(fed->GetLevel());
        UiValueSet(kGaugeStartValue, 1);
        // The special grade takes the culture-shock steps and skips the reaction and the grade
        // talk.
        if (m_grade == CPresentEvaluator::kSpecial) {
            Start(kShock);
            return;
        }
        // A grade above 2 has no row of its own, as row 3 is the level-up, so it shows the
        // reaction of grade 1.
        SetCharacterEmotion(ReactionOf(m_grade < 3 ? m_grade : 1, m_catId), m_catId);
        Start(kWaitReaction);
        return;
    }
    case kWaitReaction:
        if (world.IsMotionFinished(m_catId))
            Start(kGradeTalk);
        return;
    case kGradeTalk:
        // The cat speaks after the gauge's flag is back at 0.
        if (UiFlagGet(kGaugeFlag) != 0)
            return;
        // Grade 2 gives entry 90030, or 71030 for the special cat. Higher grades start no talk,
        // and the next step passes when talks are idle.
        if (m_grade <= 2)
            StartFileTalk(90010 + 10 * m_grade, 71010 + 10 * m_grade);
        Start(kAfterGradeTalk);
        return;
    case kAfterGradeTalk: {
        if (!TalkIdle())
            return;
        EndCharacterTalk();
        // A level-up is tested first and leaves the step, so the mark talk is for gains that cross
        // 3,000 without one.
        if (m_newLevel != 255) {
            Start(kLevelUp);
            return;
        }
        // Taken from the fed record, the same one m_before came from: 2,950 before and 3,030 after
        // crosses the mark, 3,000 before does not.
        const int32_t after = FedCat()->GetExperience();
        if (after > kMark - 1 && m_before < kMark) {
            const ERewardCategory category = RewardCategoryOf(*cat);
            Start(category == ERewardCategory::kA   ? kMarkTalkA
                  : category == ERewardCategory::kB ? kMarkTalkB
                                                    : kMarkTalk);
            return;
        }
        Start(kClose);
        return;
    }
    case kLevelUp:
        SetCharacterEmotion(ReactionOf(3, m_catId), m_catId);
        Start(kWaitLevelUp);
        return;
    case kWaitLevelUp:
        if (!world.IsMotionFinished(m_catId))
            return;
        // Cats 1230 and 1470 stay with their own level-up reaction; every other cat adds the bow
        // before the talk.
        if (m_catId != kOwnReactionCats[0] && m_catId != kOwnReactionCats[1])
            SetCharacterEmotion(kLevelUpBow, m_catId);
        Start(kLevelUpTalkStep);
        return;
    case kLevelUpTalkStep:
        if (g_talkManager != nullptr)
            g_talkManager->StartTalk(kLevelUpTalk, 0, m_catId);
        PlayMenuSe(kLevelUpSound);
        Start(kAfterLevelUpTalk);
        return;
    case kAfterLevelUpTalk:
        // Level 9 alone leads to a further talk and reward; other levels close here.
        if (TalkIdle())
            Start(m_newLevel == kTopLevel ? kLevel9Talk : kClose);
        return;
    case kLevel9Talk:
        StartFileTalk(90300, 71300);
        Start(kAfterLevel9Talk);
        return;
    case kAfterLevel9Talk:
        if (!TalkIdle())
            return;
        EndCharacterTalk();
        Start(kLevel9Reward);
        return;
    // Imported cats enter a chain of three items handed out one by one. The village's own cat gets
    // a single item, the one at index 0, and waits for its notice.
    case kLevel9Reward: {
        const ERewardCategory category = RewardCategoryOf(*cat);
        if (category == ERewardCategory::kA) {
            Start(kLevel9A);
        } else if (category == ERewardCategory::kB) {
            Start(kLevel9B);
        } else {
            CExperienceRewardRequest::Give(CExperienceRewardRequest::RewardItem(*cat, 0));
            Start(kWaitGiven);
        }
        return;
    }
    case kMarkTalk:
    case kMarkTalkA:
    case kMarkTalkB:
        StartFileTalk(90310, 71310);
        // One body serves the three talks: each goes to the waiting step that follows it, which
        // then knows by its own number where to continue.
        Start(static_cast<int8_t>(step + 1));
        return;
    case kAfterMarkTalk:
    case kAfterMarkTalkA:
    case kAfterMarkTalkB:
        if (!TalkIdle())
            return;
        if (g_talkManager != nullptr)
            g_talkManager->ClearCharacterTalk();
        ShowMoodFace();
        Start(step == kAfterMarkTalk ? kMarkReward : step == kAfterMarkTalkA ? kMarkA : kMarkB);
        return;
    case kMarkReward:
        CExperienceRewardRequest::Give(CExperienceRewardRequest::RewardItem(*cat, 1));
        Start(kWaitGiven);
        return;
    case kWaitGiven:
        if (TalkIdle())
            Start(kClose);
        return;
    case kShock: {
        const CParamRowView item = ItemParamRow(m_item);
        // An item without a row, or with a negative number in it, records no shock, yet the steps
        // go on to the queue and the talk.
        const int32_t shock = item.IsValid() ? item.S16(kItemCultureShockOffset) : -1;
        CFieldCharacterView c;
        if (shock >= 0 && world.FindCharacter(m_catId, &c))
            RecordCultureShock(c.handle, kFedCultureShockTable, shock);
        Start(kWaitShockQueue);
        return;
    }
    case kWaitShockQueue: {
        const CCultureShockQueue* queue = GetCultureShockQueue();
        // The talk has to come after the queued shocks are worked off, so it waits for a queue
        // that is empty and enabled.
        if (queue != nullptr && queue->GetCount() == 0 && queue->IsEnabled())
            Start(kShockTalk);
        return;
    }
    case kShockTalk:
        if (g_talkManager != nullptr)
            g_talkManager->StartCharacterTalk(kCultureShockTalk, m_catId, 0);
        Start(kAfterShockTalk);
        return;
    case kAfterShockTalk:
        if (!TalkIdle())
            return;
        EndCharacterTalk();
        Start(kClose);
        return;
    case kClose:
        // Hands the cat's experience and feeding record to its partner. Share does nothing when
        // the record is gone, so this step can run without one.
        Share(true, true);
        world.SetPlayerHeld(false);
        world.PopCamera();
        Start(kTurnBack);
        return;
    case kTurnBack:
        // The same test as in kTurn, on the same saved values.
        if (FirstFaceFlag(m_savedEmotion, m_savedMood))
            TurnPartnerBack(m_catId);
        Start(kRestore);
        return;
    case kRestore: {
        // The timer starts here and carries on in kEnd, so both waits share the 0.7 seconds: if
        // turning back takes 0.5, about 0.2 remain for kEnd.
        if (m_endTimer < kCloseTime)
            m_endTimer += dt;
        // Emotion and mood are put back after the turn has ended, not in the middle of it.
        if (!IsCharacterFree(m_catId))
            return;
        CCatCharacterLink& link = GetCatCharacterLink();
        link.SetEmotion(m_catId, m_savedEmotion);
        link.SetMood(m_catId, m_savedMood);
        // With no saved emotion, setting -1 is followed by a reset, as in ShowMoodFace.
        if (m_savedEmotion < 0)
            link.ResetEmotion(m_catId);
        Share(true, false);
        world.ResumeAi(m_catId);
        // The closing steps also run for a cat whose record went away, so the record is tested
        // before it is released from the culture block.
        if (cat != nullptr) {
            cat->SetCultureBlocked(false);
            cat->ApplyFieldAction();
        }
        Start(kEnd);
        return;
    }
    case kEnd:
        if (m_endTimer < kCloseTime) {
            m_endTimer += dt;
            return;
        }
        Cancel();
        return;
    // The refusal came before any staging, so camera, AI and faces need no undoing; the player is
    // let go on the update after the talk was started.
    case kRefused:
        Share(true, false);
        world.SetPlayerHeld(false);
        Cancel();
        return;
    default:
        for (const Chain& chain : kChains) {
            // Step 36 is place 3 of the chain from 33: it waits until talks are idle and goes to
            // 37, which is place 4 and gives items[2], 5330. Place 5 waits once more and closes.
            const int32_t at = step - chain.first;
            if (at < 0 || at > 5)
                continue;
            // Even places give the next item, odd places wait for its notice.
            if (at % 2 == 0)
                ChainGive(chain.items[at / 2], static_cast<int8_t>(step + 1));
            else if (TalkIdle())
                Start(at == 5 ? int8_t{kClose} : static_cast<int8_t>(step + 1));
            return;
        }
        // A step number that belongs to no chain closes the feeding instead of leaving the player
        // held.
        Start(kClose);
        return;
    }
}

bool SubmitFeedCatRequest(int32_t catId)
{
    // Nothing is held or staged at this point; that begins with the first Update, so a refused
    // request leaves the field as it was.
    auto* request = NewInHeap<CFeedCatRequest>(kHeapGameResource, catId);
    return request != nullptr && CRequest::Submit(request) == 1;
}
