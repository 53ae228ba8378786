/*
 * Implements queued village requests that play scenes and talks one after another, along with the
 * functions that submit them. Each Update is called repeatedly and looks at the current step: it
 * either returns to wait for the scene holder or talk manager, or does its work once and moves on.
 * The dish result and the aptitude reading share one pattern: save and stop the music, cast the
 * scene through the holder's parameters, wait for it, restore the music, then talk. The last
 * working step cancels the request and sets a step that does nothing more. Callers go through the
 * submit functions, which report whether the request was accepted.
 */
#include "field/VillageRequests.h"

#include "field/TalkManager.h"
#include "field/TalkStaging.h"
#include "field/TalkWorld.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/util/RandomGenerator.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "foundation/memory/HeapConfig.h"
#include "gamedata/cats/CastRoleTable.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/items/ItemId.h"
#include "gamedata/items/ItemStorage.h"
#include "menu/MenuPad.h"
#include "platform/host/CallTrace.h"
#include "resource/CharacterRow.h"
#include "resource/CookingRecipeRow.h"
#include "resource/ParamRowHelpers.h"
#include "sound/GameSound.h"
#include "sound/SePlayer.h"
#include "village/Lottery.h"
#include "world/SceneHolder.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int32_t kTradeTableKey = 35;
constexpr int32_t kVolume = 127;
constexpr int32_t kDishGroup = 6;
constexpr int32_t kDishPool = 300;
constexpr int32_t kRandomSource = 7;
constexpr int32_t kSceneWithoutCat = 107;
constexpr int32_t kSceneWithCat = 650;
constexpr int32_t kDishExcluded[] = {0, 1230, 1300, 100, 1470, 1330};
constexpr uint32_t kWithCookFlag = 422;

// A scene may be asked for only when none is queued and none is running; -1 means no next scene.
bool SceneReady(const CSceneHolder* holder)
{
    return holder != nullptr && holder->GetNextScene() == -1 && !holder->IsBusy();
}

// Reads as clear when there is no game data or no current village.
bool VillageFlag(uint32_t n)
{
    const CGameData* data = GetGameData();
    const CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    return village != nullptr && village->GetProgress().GetFlags().Test(n);
}

// Scene 650: the cook and the cat, by whether the cat leads work group 6.
void CastWithCat(CSceneHolder& holder, int32_t catId)
{
    // Unused slots must hold -1, so all ten are blanked before the cast is written.
    for (int32_t i = 0; i < 10; ++i)
        holder.SetParam(i, -1);
    holder.SetParam(0, 0);
    CCatRoster* roster = CurrentCatRoster();
    CCatRecord* group[10] = {};
    const uint32_t count = roster != nullptr ? roster->ListGroupAscending(kDishGroup, group, 10) : 0;
    const bool withCook = VillageFlag(kWithCookFlag);
    // The first cat listed counts as the leader. For a group of 12 and 40 with the flag clear, cat
    // 12 goes alone into slot 3, while cat 40 goes into slot 2 with cat 12 in slot 1.
    if (count > 0 && group[0]->GetId() == catId) {
        if (withCook) {
            holder.SetParam(1, CDishResultRequest::kCook);
            holder.SetParam(2, catId);
        } else {
            holder.SetParam(3, catId);
        }
        return;
    }
    // The cook takes slot 1 ahead of the group's leader; with neither, the slot stays -1 and the
    // cat appears in slot 2 without a companion.
    if (withCook)
        holder.SetParam(1, CDishResultRequest::kCook);
    else if (count > 0)
        holder.SetParam(1, group[0]->GetId());
    holder.SetParam(2, catId);
}
constexpr uint32_t kTradeCatOffset = 6;

template <typename T, typename... Args>
bool MakeAndSubmit(Args&&... args)
{
    // The cast forwards each argument with its own value category, so arrays reach the constructor
    // by reference with their length intact.
    T* request = NewInHeap<T>(kHeapGameResource, static_cast<Args&&>(args)...);
    return request != nullptr && CRequest::Submit(request) == 1;
}

}  // namespace

CPartyRequest::CPartyRequest(const int32_t (&cats)[kCatCount], int32_t flag, int32_t value)
    : m_flag(flag), m_value(value)
{
    // The ids are copied because the request lives on the heap and may outlast the caller's array.
    for (int32_t i = 0; i < kCatCount; ++i)
        m_cats[i] = cats[i];
}

void CPartyRequest::Update(float)
{
    if (GetStep() == 0) {
        plat::TraceCall("CPartyRequest::Update");
        // The step leaves 0 so that later updates neither trace nor cancel again.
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

CDishResultRequest::CDishResultRequest(int32_t recipe, int32_t catId, bool withCat, bool crossedThreshold)
    : m_recipe(recipe), m_catId(catId), m_withCat(withCat ? 1 : 0), m_crossedThreshold(crossedThreshold ? 1 : 0)
{
}

bool IsDishSceneEligible(const CCatRecord& record)
{
    // A negative id would turn into a huge unsigned row number, so row 0 stands in until the test
    // below rejects the record.
    const CCharacterRow row(static_cast<uint32_t>(record.GetId() < 0 ? 0 : record.GetId()));
    if (record.GetId() < 0 || !row.IsValid() || !record.IsResident() || record.IsInCeremony())
        return false;
    const int32_t kind = CCatRecord::EffectiveKind(row);
    return kind == 0 || kind == 1;
}

// Slot 0 is the cook, 1 to 4 are members of work group 6, 5 is always 0 when there is a roster,
// and 6 and 7 are drawn at random from the other eligible cats. Slots nobody fills stay -1.
void CDishResultRequest::CastWithoutCat(int32_t (&cast)[kCastSlots])
{
    for (int32_t& slot : cast)
        slot = -1;
    cast[0] = kCook;
    CCatRoster* roster = CurrentCatRoster();
    if (roster == nullptr)
        return;
    // Captures the cast by reference, so it sees the slots filled up to the moment of each call.
    const auto isCast = [&](int32_t id) {
        for (int32_t slot : cast)
            if (slot == id)
                return true;
        return false;
    };
    CCatRecord* group[10] = {};
    const uint32_t count = roster->ListGroupAscending(kDishGroup, group, 10);
    int32_t next = 1;
    // Stops after slot 4, since slot 5 has a fixed value. Members on other maps are passed over
    // without using up a slot.
    for (uint32_t i = 0; i < count && next <= 4; ++i) {
        const int32_t map = group[i]->GetMapId();
        if ((map == 110 || map == 130) && IsDishSceneEligible(*group[i]))
            cast[next++] = group[i]->GetId();
    }
    // Set before the pool is built, so isCast also keeps id 0 out of the draw.
    cast[5] = 0;
    int32_t pool[kDishPool];
    int32_t pooled = 0;
    for (uint32_t i = 0; i < roster->GetUsedCount() && pooled < kDishPool; ++i) {
        const CCatRecord* record = roster->GetByIndexConst(static_cast<int32_t>(i));
        if (record == nullptr || !IsDishSceneEligible(*record) || isCast(record->GetId()))
            continue;
        bool excluded = false;
        // These ids are barred from the random draw only; a group member among them can still take
        // one of slots 1 to 4.
        for (int32_t id : kDishExcluded)
            excluded = excluded || id == record->GetId();
        if (!excluded)
            pool[pooled++] = record->GetId();
    }
    CRandomGenerator& random = GetRandomGenerator(kRandomSource);
    // Shuffles the pool by swapping each entry with one at or before its own place. Three cats
    // take two draws, q from 0 to 1 and then from 0 to 2; a pool of one or none takes no draw from
    // the generator.
    for (int32_t p = 1; p < pooled; ++p) {
        const int32_t q = static_cast<int32_t>(RandomSourceNext(random) % static_cast<uint32_t>(p + 1));
        const int32_t kept = pool[p];
        pool[p] = pool[q];
        pool[q] = kept;
    }
    // A pool of one cat fills slot 6 and leaves slot 7 at -1.
    for (int32_t i = 0; i < 2 && i < pooled; ++i)
        cast[6 + i] = pool[i];
}

// The steps run 0, 1, 2, 3, 6, 7, with 4 and 5 added for a second talk when the threshold was
// crossed.
void CDishResultRequest::Update(float)
{
    CSceneHolder* holder = GetSceneHolder();
    const CCookingRecipeRow recipe(m_recipe);
    switch (GetStep()) {
    case 0: {
        if (!SceneReady(holder))
            break;
        // The number is read before the channel stops, so that step 1 can bring the same music
        // back.
        m_savedMusic = GetCurrentBgmNumber();
        StopBgmChannel(1, 0.5f);
        // Parameters left from an earlier scene are cleared before this one is cast.
        holder->ClearParams();
        int32_t scene = kSceneWithCat;
        if (m_withCat != 0 && m_catId >= 0) {
            CastWithCat(*holder, m_catId);
        } else {
            int32_t cast[kCastSlots];
            CastWithoutCat(cast);
            for (int32_t i = 0; i < kCastSlots; ++i)
                holder->SetParam(i, cast[i]);
            scene = kSceneWithoutCat;
        }
        // The scene's values 0..7 are the holder's object parameters.
        holder->SetObjectParam(1, recipe.GetRow().S32(36));
        holder->RequestScene(scene, 0, 0, 1.0f, 0.5f);
        SetStep(1);
        break;
    }
    case 1:
        // The request in step 0 must have shown up in the holder by now, or the scene would count
        // as over at once. A missing holder also counts as over.
        if (holder == nullptr || (holder->GetNextScene() == -1 && !holder->IsBusy())) {
            // A negative number means there is no music to bring back.
            if (m_savedMusic >= 0)
                PlayBgmWhenPrepared(m_savedMusic, kVolume, 0);
            Start(2);
        }
        break;
    case 2:
        // Starting a talk needs a manager that is ready, so a missing one keeps the request
        // waiting here, whereas step 3 takes a missing one as a finished talk.
        if (g_talkManager != nullptr && g_talkManager->IsReady()) {
            g_talkManager->StartTalk(recipe.GetRow().S32(32), 0, -1);
            PlaySe(11, kVolume);
            SetStep(3);
        }
        break;
    case 3:
        if (g_talkManager == nullptr || !g_talkManager->IsBusy())
            Start(m_crossedThreshold != 0 ? 4 : 6);
        break;
    case 4:
        if (g_talkManager != nullptr && g_talkManager->IsReady()) {
            g_talkManager->StartTalk(95001600, 0, -1);
            PlaySe(11, kVolume);
            SetStep(5);
        }
        break;
    case 5:
        // The cat's follow-up event waits for the roster's group test.
        if (g_talkManager == nullptr || !g_talkManager->IsBusy())
            Start(6);
        break;
    case 6:
        Cancel();
        SetStep(7);
        break;
    default:
        break;
    }
}

// The ids do not follow the order of the aptitudes (3 gives 95002930, 4 gives 95002920), so they
// are listed one by one. Values without a talk, such as 7 or 11, give -1, and the caller starts
// nothing for a negative id.
int32_t CAptitudeReadingRequest::ReadingTalk(int32_t aptitude)
{
    switch (aptitude) {
    case 0:
        return 95002940;
    case 1:
        return 95002900;
    case 2:
        return 95002910;
    case 3:
        return 95002930;
    case 4:
        return 95002920;
    case 5:
        return 95002980;
    case 6:
        return 95002950;
    case 10:
        return 95002990;
    case 13:
        return 95002970;
    case 14:
        return 95002960;
    default:
        return -1;
    }
}

void CAptitudeReadingRequest::CastCompany(CSceneHolder* holder) const
{
    static constexpr int32_t kExcluded[] = {0, 1000, 1030, 1040, 100, 1140, 1230, 1300, 1470, 1330};
    static constexpr int32_t kStandIns[] = {1010, 1290};
    int32_t company[2] = {-1, -1};
    int32_t taken = 0;
    CVillageData* village = GameDataVillage();
    const CCatRoster* roster = CurrentCatRoster();
    if (village != nullptr && roster != nullptr) {
        const CCatGroupGrid grid(*village);
        const int32_t group = grid.FindGroupOfCat(m_catId);
        for (int32_t member = 0; group >= 0 && member < CCatGroupGrid::kMemberCount && taken < 2; ++member) {
            const int32_t id = grid.GetMemberId(group, member);
            const CCatRecord* record = id >= 0 ? roster->FindByIdConst(id) : nullptr;
            // The cat itself already has slot 1, and a member listed twice may not fill both
            // places.
            if (record == nullptr || id == m_catId || !IsDishSceneEligible(*record) ||
                std::find(std::begin(kExcluded), std::end(kExcluded), id) != std::end(kExcluded) ||
                (taken == 1 && company[0] == id))
                continue;
            company[taken++] = id;
        }
    }
    for (int32_t i = taken; i < 2; ++i)
        company[i] = kStandIns[i - taken];
    holder->SetParam(2, company[0]);
    holder->SetParam(3, company[1]);
}

void CAptitudeReadingRequest::Update(float)
{
    CSceneHolder* holder = GetSceneHolder();
    switch (GetStep()) {
    case 0:
        if (!SceneReady(holder))
            break;
        m_savedMusic = GetCurrentBgmNumber();
        StopBgmChannel(1, 0.5f);
        holder->ClearParams();
        // This has to come before the casting below, which it would otherwise wipe out.
        for (int32_t i = 0; i < 8; ++i)
            holder->SetParam(i, -1);
        holder->SetParam(0, 0);
        holder->SetParam(1, m_catId);
        CastCompany(holder);
        holder->RequestScene(kScene, 0, 0, 1.0f, 0.5f);
        SetStep(1);
        break;
    case 1:
        if (holder == nullptr || (holder->GetNextScene() == -1 && !holder->IsBusy())) {
            if (m_savedMusic >= 0)
                PlayBgmWhenPrepared(m_savedMusic, kVolume, 0);
            Start(2);
        }
        break;
    case 2:
        if (g_talkManager != nullptr && g_talkManager->IsReady()) {
            g_talkManager->StartTalk(95090100, 0, -1);
            PlaySe(11, kVolume);
            SetStep(3);
        }
        break;
    case 3: {
        if (g_talkManager != nullptr && g_talkManager->IsBusy())
            break;
        // Tried again every frame until the item is there.
        CGameData* data = GetGameData();
        // The item is taken only after the talk has ended, and the step advances only when the
        // removal succeeds, so one reading uses up one item.
        if (data != nullptr && ItemStorageRemove(data->GetItemStorage(), CItemId(kItem), 1, kItemPoolSpecial))
            Start(4);
        break;
    }
    case 4: {
        const int32_t talk = ReadingTalk(-1);
        if (g_talkManager != nullptr && talk >= 0)
            g_talkManager->StartCharacterTalk(talk, kReader, 0);
        Start(5);
        break;
    }
    case 5:
        if (g_talkManager != nullptr && g_talkManager->IsBusy())
            break;
        // The test above also lets a missing manager through, so the pointer is checked again
        // before use.
        if (g_talkManager != nullptr)
            g_talkManager->ClearCharacterTalk();
        menupad::DisableLayer(menupad::kWindowLayer);
        GetTalkWorld().PopCamera();
        TurnPartnerBack(kReader);
        Start(6);
        break;
    case 6:
        Cancel();
        SetStep(7);
        break;
    default:
        break;
    }
}

void CTradeRequest::Update(float)
{
    if (GetStep() != 0)
        return;
    plat::TraceCall("CTradeRequest::Update");
    if (CCatRoster* roster = CurrentCatRoster()) {
        // A cat no longer on the roster is passed over, and the request still ends.
        if (CCatRecord* cat = roster->FindById(m_catId))
            cat->SetRequestByte(1);
    }
    SetStep(1);
    Cancel();
}

bool SubmitPartyRequest(const int32_t (&cats)[CPartyRequest::kCatCount], int32_t flag, int32_t value)
{
    return MakeAndSubmit<CPartyRequest>(cats, flag, value);
}

bool SubmitClosingRequest() { return MakeAndSubmit<CClosingRequest>(); }

bool SubmitCookingNotice(int32_t recipe, int32_t argument, int32_t catId, bool levelUp)
{
    (void)argument;
    // An unknown recipe is turned away before anything is allocated, because Update reads its talk
    // and scene value from that row.
    if (!CCookingRecipeRow(recipe).IsValid())
        return false;
    // A negative cat id selects the scene without a cat, and a level-up adds the second talk.
    return MakeAndSubmit<CDishResultRequest>(recipe, catId, catId >= 0, levelUp);
}

bool SubmitAptitudeReading(int32_t catId) { return MakeAndSubmit<CAptitudeReadingRequest>(catId); }

bool CreateTradeRequest(int32_t rowId)
{
    // A negative row id must not reach the unsigned cast, where -1 would become 4294967295; an
    // empty view stands for it and fails the next test.
    const CParamRowView row = rowId >= 0 ? LookUpParamRow(kTradeTableKey, uint32_t(rowId)) : CParamRowView{};
    if (!row)
        return false;
    // The cat id is a signed 16-bit value in the row, so a stored -1 stays -1 when widened.
    return MakeAndSubmit<CTradeRequest>(rowId, int32_t(row.S16(kTradeCatOffset)));
}
