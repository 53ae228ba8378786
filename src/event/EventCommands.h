#pragma once

#include "event/EventRegistry.h"
#include "graphics/MathTypes.h"

class CMsbMap;

// Fillers of the command groups (each clears nothing itself: the registry
// clears a table before filling it).

// Actions of both registries: flags, variables, timers.
void FillFlagActions(CEventCommandTable& table);
void FillVariableActions(CEventCommandTable& table);
void FillTimerActions(CEventCommandTable& table);
// Village actions: the indirect forms, event flow, common events.
void FillIndirectFlagActions(CEventCommandTable& table);
void FillIndirectVariableActions(CEventCommandTable& table);
void FillIndirectTimerActions(CEventCommandTable& table);
void FillEventFlowActions(CEventCommandTable& table);
void FillIndirectEventFlowActions(CEventCommandTable& table);
void FillCommonEventActions(CEventCommandTable& table);
// Village group 51: the route graph's enabled ids through the AI facade.
void FillAreaGridActions(CEventCommandTable& table);

// Quest actions: the stage, other quest events, music, the gauge drain,
// the tutorial; the empty group both registries hold.
void FillQuestStageCommands(CEventCommandTable& table);
void FillQuestEventCommands(CEventCommandTable& table);
void FillQuestMusicCommands(CEventCommandTable& table);
void FillQuestTimerCommands(CEventCommandTable& table);
void FillQuestTutorialCommands(CEventCommandTable& table);
void FillQuestAiCommands(CEventCommandTable& table);
void FillQuestCatCommands(CEventCommandTable& table);
void FillQuestObjectCommands(CEventCommandTable& table);
void FillEmptyCommands(CEventCommandTable& table);
// Village actions: cameras, screens, the player, map objects and map-part
// objects, map access, cut-scenes, scene flags and transitions.
void FillCameraActions(CEventCommandTable& table);
void FillScreenActions(CEventCommandTable& table);
void FillPlayerActions(CEventCommandTable& table);
void FillIndirectPlayerActions(CEventCommandTable& table);
void FillMapObjectActions(CEventCommandTable& table);
void FillIndirectMapObjectActions(CEventCommandTable& table);
void FillMapPartObjectActions(CEventCommandTable& table);
void FillMapAccessActions(CEventCommandTable& table);
void FillCutSceneActions(CEventCommandTable& table);
void FillMapAreaFlagActions(CEventCommandTable& table);
void FillSceneTransitionActions(CEventCommandTable& table);
void FillReservedActions41(CEventCommandTable& table);
void FillReservedActions42(CEventCommandTable& table);
// The village's books: items, records, money, development.
void FillItemActions(CEventCommandTable& table);
void FillIndirectItemActions(CEventCommandTable& table);
void FillVillageRecordActions(CEventCommandTable& table);
void FillStockRecordActions(CEventCommandTable& table);
void FillMoneyActions(CEventCommandTable& table);
void FillVillageSwitchActions(CEventCommandTable& table);
void FillDevelopment400Actions(CEventCommandTable& table);
void FillDevelopment200Actions(CEventCommandTable& table);
void FillDevelopment650Actions(CEventCommandTable& table);
void FillDevelopment210Actions(CEventCommandTable& table);
void FillDevelopment220Actions(CEventCommandTable& table);
void FillCulturePointActions(CEventCommandTable& table);
void FillFacilityActions1(CEventCommandTable& table);
void FillFacilityActions4(CEventCommandTable& table);
void FillFacilityActions3(CEventCommandTable& table);
void FillFacilityActions2(CEventCommandTable& table);
void FillFacilityActions7(CEventCommandTable& table);
void FillFacilityActions8(CEventCommandTable& table);
void FillFacilityActions6(CEventCommandTable& table);
void FillFacilityActions9(CEventCommandTable& table);
void FillVillageQuestActions(CEventCommandTable& table);
void FillIndirectVillageQuestActions(CEventCommandTable& table);
void FillVillageProgressActions(CEventCommandTable& table);
void FillGatheringActions(CEventCommandTable& table);
void FillIndirectQuestActions(CEventCommandTable& table);
void FillFacilityActions0(CEventCommandTable& table);
void FillFacilityActions5(CEventCommandTable& table);
// The level and object commands of facilities 0 and 5, beside their worker
// commands.
void FillFacilityActions0Levels(CEventCommandTable& table);
void FillFacilityActions5Levels(CEventCommandTable& table);

// Conditions of both registries.
void FillFlagConditions(CEventConditionTable& table);
void FillVariableConditions(CEventConditionTable& table);
void FillTimerConditions(CEventConditionTable& table);
// Quest conditions.
void FillTriggerConditions(CEventConditionTable& table);
void FillQuestReservedConditions(CEventConditionTable& table);
void FillStageConditions(CEventConditionTable& table);
void FillPartyPositionConditions(CEventConditionTable& table);
void FillQuestCatConditions(CEventConditionTable& table);
void FillQuestScreenConditions(CEventConditionTable& table);
// The play-time reminder: quest group 121 and village group 100.
void FillPlayTimeConditions(CEventConditionTable& table);
// Village conditions.
void FillScenePlaybackConditions(CEventConditionTable& table);
void FillVillageReservedConditions(CEventConditionTable& table);
void FillEventStateConditions(CEventConditionTable& table);
void FillIndirectTimerConditions(CEventConditionTable& table);
void FillPlayerConditions(CEventConditionTable& table);
void FillCameraConditions(CEventConditionTable& table);
void FillMapObjectConditions(CEventConditionTable& table);
void FillIndirectMapObjectConditions(CEventConditionTable& table);
void FillScenePlayerConditions(CEventConditionTable& table);
void FillScreenConditions(CEventConditionTable& table);
void FillTalkConditions(CEventConditionTable& table);
void FillTalkChoiceConditions(CEventConditionTable& table);
void FillTalkIdleConditions(CEventConditionTable& table);
void FillSceneStepConditions(CEventConditionTable& table);
// The village's books: facilities, development, calendar, items, meals.
void FillFacilityZeroConditions(CEventConditionTable& table);
void FillFacilityOneConditions(CEventConditionTable& table);
void FillFacilityTwoConditions(CEventConditionTable& table);
void FillFacilityThreeConditions(CEventConditionTable& table);
void FillFacilityFourConditions(CEventConditionTable& table);
void FillFacilityFiveConditions(CEventConditionTable& table);
void FillFacilitySixConditions(CEventConditionTable& table);
void FillFacilitySevenConditions(CEventConditionTable& table);
void FillFacilityEightConditions(CEventConditionTable& table);
void FillFacilityNineConditions(CEventConditionTable& table);
void FillVillageDevelopmentConditions(CEventConditionTable& table);
void FillDevelopmentRecord200Conditions(CEventConditionTable& table);
void FillDevelopmentRecord210Conditions(CEventConditionTable& table);
void FillDevelopmentRecord220Conditions(CEventConditionTable& table);
void FillDevelopmentRecord400Conditions(CEventConditionTable& table);
void FillDevelopmentRecord500Conditions(CEventConditionTable& table);
void FillDevelopmentRecord650Conditions(CEventConditionTable& table);
void FillVillageTimeConditions(CEventConditionTable& table);
void FillVillageQuestConditions(CEventConditionTable& table);
void FillVillagePlayerConditions(CEventConditionTable& table);
void FillItemConditions(CEventConditionTable& table);
void FillMoneyConditions(CEventConditionTable& table);
void FillDinnerConditions(CEventConditionTable& table);
void FillBreakfastConditions(CEventConditionTable& table);
void FillCultureShockConditions(CEventConditionTable& table);

// The arithmetic of the variable commands: 0 add, 1 subtract, 2 multiply,
// 3 divide, 4 remainder, modulo 2^32. False (nothing to store) for another
// operation or a zero divisor; INT32_MIN / -1 gives INT32_MIN, % -1 gives 0.
bool ApplyVariableOperation(uint32_t operation, int32_t left, int32_t right, int32_t* result);
// minimum + draw mod (maximum - minimum + 1), unsigned; the raw draw for the
// whole 32-bit range. False when maximum < minimum.
bool RandomInRange(int32_t minimum, int32_t maximum, uint32_t draw, int32_t* result);
// (measured OP argument) by comparison code 0..5; any other code fails.
bool CompareByCode(uint32_t code, int32_t measured, int32_t argument);
bool CompareByCode(uint32_t code, uint32_t measured, uint32_t argument);
bool CompareFloatByCode(uint32_t code, float measured, float argument);

// The quest map's region test: the first type-4 point whose region id is
// regionId answers; none fails.
bool QuestRegionContains(const CMsbMap& map, int32_t regionId, const Vector4& position);
// How far a member stands ahead of a cat along x in the direction it faces
// (mode 0, heading > 0 facing +x) or behind it (mode 1), in [minimum,
// maximum); any other mode fails.
bool MemberFacingDistancePasses(int32_t mode, float catX, float catHeading, float memberX, float minimum,
                                float maximum);
// minimum <= |member x - cat x| < maximum.
bool MemberSpanPasses(float catX, float memberX, float minimum, float maximum);
// The map part the player warps to for spawn selector 1..6; -1 otherwise.
int32_t VillageSpawnPartId(int32_t selector, bool sharedPlay, int32_t playerIndex);
// heading turned by the angle to the direction from -> to, toward the side
// the cross product gives; not wrapped.
float HeadingTowardPoint(float heading, const Vector4& from, const Vector4& to);

// Village talks, conversations, the newcomer offer, music, the deferred
// emote-and-talk scene, the quest desk, the lobby and the item branches.
void FillTalkActions(CEventCommandTable& table);
void FillIndirectTalkActions(CEventCommandTable& table);
void FillCatTalkActions(CEventCommandTable& table);
void FillIndirectCatTalkActions(CEventCommandTable& table);
void FillFadeAndNewcomerActions(CEventCommandTable& table);
void FillMusicActions(CEventCommandTable& table);
void FillReservedActions16(CEventCommandTable& table);
void FillNoticeAndMedalActions(CEventCommandTable& table);
void FillDeferredSceneActions(CEventCommandTable& table);
void FillQuestDeskActions(CEventCommandTable& table);
void FillLobbyActions(CEventCommandTable& table);
void FillBranchActions(CEventCommandTable& table);
// Village groups 11 and 81: the cats by id, rank, subject or parameter.
void FillCatActions(CEventCommandTable& table);
void FillIndirectCatActions(CEventCommandTable& table);
// The greeting emotes: fixed ones for cats 1300 and 100, else by the voice
// type's group.
int32_t GreetEmotionId(int32_t cat, bool second);
// Village condition group 11: the cats.
void FillCatConditions(CEventConditionTable& table);

class CCatRoster;
class CPartyStock;
class CTalkManager;
struct PartyEntry;
// A fixed party member's entry from its record: job points of its group's
// job (14 bits) with its two interaction flags, level and group; the cat
// alone without a record.
PartyEntry FixedPartyEntry(CCatRoster& roster, int32_t catId);
// The twelve fixed cats as entries 0..11: in shared play rotated by 3 x
// choice (choices 0..3, else 0); in single play for choices 0 and 1 only.
void FillFixedParty(CCatRoster& roster, CPartyStock& stock, int32_t choice, bool sharedPlay);
// The talk a ranked cat's file gives entry: file x 100,000 + entry for file
// 0 and 700..899, the entry alone otherwise.
int32_t RankedFileTalkId(int32_t entry, int32_t talkFile);
// Short of the threshold, compared unsigned: a negative threshold is never
// met.
bool ItemCountBranch(uint32_t held, int32_t threshold);
// The rank-th cat under the criterion; -1 when none.
int32_t RankedCatId(CCatRoster& roster, int32_t criterion, int32_t rank);
// The full-village talk from 100 residents; else one choice line per
// applicant (message 90,000 + id, roster order, at most five) under talk
// 97,999, or the no-candidate talk without one.
void OfferNewcomers(CCatRoster& roster, CTalkManager& talk, int32_t partner, int32_t fullTalk, int32_t noneTalk,
                    int32_t value);
