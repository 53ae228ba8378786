/*
 * Compiles a line-based event script into a binary image that starts with "EVD". Parse reads the
 * text into a Source of events, their steps and the steps' conditions, turning command names into
 * group and id numbers through the tables below. Validate then rejects repeated events and
 * conditions that could not be met, and Write lays the result out as fixed-size records linked by
 * byte offsets. WriteFromText and WriteFromFile run these stages in order. The script's kind
 * chooses between two sets of names, so it has to be known before the first step is read.
 */
#include "evd/EvdWriter.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

namespace evdtool {

namespace {

// Stored in place of an offset when there is nothing to point at. Zero would not do, as it is the
// valid offset of the first record or block in a section.
constexpr uint32_t kNone = 0xFFFFFFFFu;
// Upper limit on the conditions of one step, enforced by Validate and not by Write.
constexpr size_t kMaxConditions = 9;

// One script name and the number pair written for it. Actions and conditions are numbered apart:
// 2.1 is SetFlag as an action and TestFlag as a condition.
struct Name
{
    const char* name;
    uint32_t group;
    uint32_t id;
};

// Actions known to scripts of both kinds, in groups 2 to 4. LookUpAction searches this table
// first, so a name added here hides the same name in the two tables below.
constexpr Name kSharedActions[] = {
    {"SetFlag", 2, 1},           {"SetVariable", 3, 1},       {"CopyVariable", 3, 2},     {"RandomVariable", 3, 3},
    {"CalcVariableConst", 3, 6}, {"CalcConstVariable", 3, 7}, {"CalcVariables", 3, 11},   {"StorePlayerCostume", 3, 30},
    {"StartTimer", 4, 1},        {"StopTimer", 4, 2},         {"PauseTimer", 4, 3},       {"ResumeTimer", 4, 4},
    {"StartPrompt", 4, 5},       {"StopPrompt", 4, 6},        {"StartCountPrompt", 4, 7}, {"StopCountPrompt", 4, 8},
};

// Actions for scripts whose kind IsQuestKind turns down. Names have to be unique within the table,
// because Find stops at the first match; where one command exists in several groups, the group
// number is put in front, as in "130.SetFacilityMode" and "131.SetFacilityMode". Names ending in
// Indirect lie 70 groups above their plain form with the same id: StartEvent is 7.2 and
// StartEventIndirect 77.2.
constexpr Name kVillageActions[] = {
    {"SetFlagIndirect", 72, 1},
    {"SetVariableIndirect", 73, 1},
    {"StartTimerIndirect", 74, 1},
    {"StartEventInGroup", 7, 1},
    {"StartEvent", 7, 2},
    {"StartEventByChoice", 7, 3},
    {"RestartEvent", 7, 6},
    {"NoOp", 7, 7},
    {"RestartEventById", 7, 8},
    {"SetSubjectTalkEvent", 7, 20},
    {"SetCatTalkEvent", 7, 21},
    {"SetPlaceCatTalkEvent", 7, 22},
    {"ClearSubjectTalkEvent", 7, 25},
    {"ClearCatTalkEvent", 7, 26},
    {"MarkDay", 7, 30},
    {"SetTalkEnabled", 7, 35},
    {"SetRankedCatTalkEvent", 7, 40},
    {"ClearRankedCatTalkEvent", 7, 41},
    {"TalkHeldKeyItems", 7, 100},
    {"StartEventIndirect", 77, 2},
    {"SetSubjectTalkEventIndirect", 77, 20},
    {"SetCatTalkEventIndirect", 77, 21},
    {"SetPlaceCatTalkEventIndirect", 77, 22},
    {"ClearSubjectTalkEventIndirect", 77, 25},
    {"SetCatTalkEventSlot", 77, 120},
    {"RunCommonEvent3", 60, 3},
    {"RunCommonEvent12", 60, 12},
    {"RunCommonEvent21", 60, 21},
    {"RunCommonEvent31", 60, 31},
    {"RunCommonEvent41", 60, 41},
    {"RunCommonEvent42", 60, 42},
    {"RunCommonEvent45", 60, 45},
    {"PlayMapCameraMotion", 15, 1},
    {"FrameTalkCameraOnOrigin", 15, 2},
    {"PopCamera", 15, 3},
    {"FrameTalkCameraOnOrigin2", 15, 4},
    {"PlayMotionCamera", 15, 10},
    {"PopCameraAgain", 15, 11},
    {"EnableCameraPoint", 15, 20},
    {"PlayCameraPoint", 15, 25},
    {"OpenScreen42", 30, 1},
    {"OpenMemberSelect", 30, 2},
    {"OpenScreen49", 30, 3},
    {"OpenItemListShop2", 30, 6},
    {"OpenItemProductionAlt", 30, 16},
    {"OpenItemList1", 30, 17},
    {"OpenItemProduction0", 30, 18},
    {"OpenItemProduction1", 30, 21},
    {"OpenGuildCustomise", 30, 30},
    {"OpenFortuneTelling", 30, 39},
    {"OpenPresentMenu", 30, 42},
    {"OpenPointShop", 30, 43},
    {"OpenFacilityEnhance55", 30, 44},
    {"OpenFacilityEnhance56", 30, 45},
    {"OpenProductTotal", 30, 46},
    {"OpenTutorial", 30, 47},
    {"OpenVillageTutorial", 30, 48},
    {"OpenScreen69", 30, 49},
    {"OpenNpcTalkMenu", 30, 50},
    {"OpenMemberTabs", 30, 51},
    {"SetPlayerEmotion", 13, 1},
    {"ClearPlayerEmotion", 13, 2},
    {"13.NoOp", 13, 3},
    {"FreezePlayer", 13, 10},
    {"UnfreezePlayer", 13, 11},
    {"DropPlayerHeldItem", 13, 20},
    {"PutDownPlayerCarried", 13, 21},
    {"WarpPlayerToMapPart", 13, 30},
    {"RequestMapAreaScene", 13, 31},
    {"PlayPlayerBodyEmotion", 13, 32},
    {"PlayerFaceSubjectCat", 13, 33},
    {"WarpPlayerToSpawnPart", 13, 35},
    {"WarpPlayerToHomePart", 13, 36},
    {"SavePlayerPlacement", 13, 40},
    {"RestorePlayerPlacement", 13, 41},
    {"SetPlayerEmotionIndirect", 83, 1},
    {"PlayerFaceMapObject", 83, 35},
    {"HideMapObject", 17, 1},
    {"ShowMapObject", 17, 2},
    {"SetMapObjectNoCollide", 17, 3},
    {"SetMapObjectExaminable", 17, 4},
    {"PlayMapObjectMotion", 17, 10},
    {"PlaceMapObjectAtPlayer", 17, 15},
    {"HideMapObjectIndirect", 87, 1},
    {"ShowMapObjectIndirect", 87, 2},
    {"SetMapObjectNoCollideIndirect", 87, 3},
    {"SetMapObjectNoCollideFixed", 87, 4},
    {"PlayMapObjectMotionIndirect", 87, 10},
    {"PlayMapObjectMotionFixedLoop", 87, 11},
    {"PlaceMapObjectAtPlayerIndirect", 87, 15},
    {"TurnMapObjectLikePlayer", 87, 16},
    {"SetMapPartObjectEnabled", 140, 1},
    {"RequestMapArea", 8, 1},
    {"RequestQuestField", 8, 2},
    {"SetExitRegionEnabled", 8, 5},
    {"SetActionRegionEnabled", 8, 6},
    {"SetZoneRegionEnabled", 8, 7},
    {"SetVillageFeatureBit", 8, 10},
    {"SetVillageFeatureBit39", 8, 11},
    {"SetVillageMapBit", 8, 16},
    {"PlayCutScene", 29, 1},
    {"29.NoOp", 29, 2},
    {"PrepareVillageCastScene", 29, 3},
    {"SetCastSceneFeaturedCat", 29, 4},
    {"ClearAreaFilter", 51, 1},
    {"AddAreaFilterKey", 51, 2},
    {"RebuildAreaGrid", 51, 3},
    {"SetMapAreaFlagA", 52, 1},
    {"RequestMapAreaSpecialSequence", 52, 2},
    {"RequestMovie", 138, 1},
    {"ClearInGameSceneStepFlag", 138, 2},
    {"SetSceneFollowUp", 138, 3},
    {"41.NoOp", 41, 1},
    {"42.NoOp", 42, 1},
    {"GiveItem", 20, 1},
    {"TakeItem", 20, 2},
    {"TakeFromItems", 20, 3},
    {"TakeItemsOfKind", 20, 4},
    {"DeliverItem", 20, 5},
    {"DeliverFromItems", 20, 6},
    {"DeliverItemsOfKind", 20, 7},
    {"TakeSelectedItem", 20, 8},
    {"PrepareTradeOffer", 20, 30},
    {"ExecuteTrade", 20, 31},
    {"GiveItemVar", 90, 1},
    {"TakeItemVar", 90, 2},
    {"PutRecordItem", 21, 10},
    {"ClearVillageRecord", 21, 11},
    {"SetVillageRecordFlag", 21, 20},
    {"SetStockRecordFlag", 22, 20},
    {"AddMoney", 19, 1},
    {"SpendMoney", 19, 2},
    {"RaiseVillageLevelA", 32, 1},
    {"SetFacilitySlotValue", 32, 10},
    {"ClearFacilitySlotValue", 32, 11},
    {"AddFacilityMaterial", 32, 12},
    {"SetNoticeMaskBit", 32, 20},
    {"SetNoticeMaskBit5", 32, 21},
    {"SetNoticeMaskBitBoth", 32, 22},
    {"UnlockOption", 32, 30},
    {"RaiseDevelopment400", 33, 1},
    {"RaiseDevelopment200", 34, 1},
    {"RaiseDevelopment650A", 135, 1},
    {"RaiseDevelopment650B", 135, 50},
    {"RaiseDevelopment210A", 136, 1},
    {"RaiseDevelopment210B", 136, 2},
    {"RaiseDevelopment220A", 137, 1},
    {"RaiseDevelopment220B", 137, 2},
    {"ArmDayEvent", 137, 50},
    {"SpendCulturePoints", 40, 1},
    {"RecordPlayerCultureShock", 40, 2},
    {"40.NoOp", 40, 3},
    {"AcceptVillageQuest", 18, 1},
    {"OpenVillageQuest", 18, 2},
    {"CompleteVillageQuest", 18, 3},
    {"TryStartVillageQuest", 18, 10},
    {"QueueQuestReports", 18, 11},
    {"ReportQuest", 18, 12},
    {"AssignCatWork", 18, 15},
    {"StartVillageQuestEvent", 18, 20},
    {"AssignRankedCatWork", 18, 21},
    {"AcceptVillageQuestIndirect", 88, 1},
    {"OpenVillageQuestIndirect", 88, 2},
    {"CompleteVillageQuestIndirect", 88, 3},
    {"StartVillageQuestEventIndirect", 88, 20},
    {"ExitScene", 6, 1},
    {"ResetGameAndExit", 6, 2},
    {"ExitSceneFade", 6, 3},
    {"RequestExitKind2", 6, 5},
    {"MarkEveningParty", 6, 6},
    {"MarkQuestProgress", 6, 10},
    {"AdvanceDayTime", 6, 20},
    {"StampDayTime", 6, 21},
    {"SetSecondTimeValue", 6, 110},
    {"FreezeVillageTime", 6, 120},
    {"SetDinnerFlag", 10, 2},
    {"MarkQuestVar", 76, 10},
    {"MarkVillageQuestVar", 76, 11},
    {"GrantFacility3SpecialEntry", 38, 2},
    {"PlaceFacility9LevelObjects", 134, 100},
    {"35.RaiseFacilityPendingLevel", 35, 1},
    {"36.RaiseFacilityPendingLevel", 36, 1},
    {"37.RaiseFacilityPendingLevel", 37, 1},
    {"38.RaiseFacilityPendingLevel", 38, 1},
    {"39.RaiseFacilityPendingLevel", 39, 1},
    {"130.RaiseFacilityPendingLevel", 130, 1},
    {"131.RaiseFacilityPendingLevel", 131, 1},
    {"132.RaiseFacilityPendingLevel", 132, 1},
    {"133.RaiseFacilityPendingLevel", 133, 1},
    {"134.RaiseFacilityPendingLevel", 134, 1},
    {"130.SetFacilityMode", 130, 2},
    {"130.RaiseFacilityCurrentLevel", 130, 50},
    {"130.RaiseFacilityHighestLevel", 130, 51},
    {"130.SetFacilityFlagB", 130, 52},
    {"131.SetFacilityMode", 131, 2},
    {"131.RaiseFacilityCurrentLevel", 131, 50},
    {"131.RaiseFacilityHighestLevel", 131, 51},
    {"131.SetFacilityFlagB", 131, 52},
    {"132.SetFacilityMode", 132, 2},
    {"132.RaiseFacilityCurrentLevel", 132, 50},
    {"132.RaiseFacilityHighestLevel", 132, 51},
    {"132.SetFacilityFlagB", 132, 52},
    {"133.SetFacilityMode", 133, 2},
    {"133.RaiseFacilityCurrentLevel", 133, 50},
    {"133.RaiseFacilityHighestLevel", 133, 51},
    {"133.SetFacilityFlagB", 133, 52},
    {"134.SetFacilityMode", 134, 2},
    {"134.RaiseFacilityCurrentLevel", 134, 50},
    {"134.RaiseFacilityHighestLevel", 134, 51},
    {"134.SetFacilityFlagB", 134, 52},
    {"35.PutWorkerItem", 35, 10},
    {"35.ClearWorkerSlot", 35, 11},
    {"35.SetWorkerFlag", 35, 15},
    {"130.PutWorkerItem", 130, 10},
    {"130.ClearWorkerSlot", 130, 11},
    {"130.SetWorkerFlag", 130, 15},
    {"120.NoOp", 120, 1},
    {"SetCatEmotion", 11, 1},
    {"EndCatEmotion", 11, 2},
    {"ActivateCat", 11, 3},
    {"DeactivateCat", 11, 4},
    {"AddCatExperience", 11, 6},
    {"SetCatMood", 11, 9},
    {"SendCatToWork", 11, 11},
    {"SetCatHoldFlag", 11, 15},
    {"SetCatHoldFlag2", 11, 16},
    {"SetCatMask", 11, 14},
    {"SetCatState1", 11, 20},
    {"SetCatStateResident", 11, 21},
    {"ClearCatTalkMarker", 11, 29},
    {"SetCatTalkMarker", 11, 30},
    {"SetCatPresence", 11, 31},
    {"SetCatCarryable", 11, 32},
    {"SetCatTalkable", 11, 33},
    {"MoveCatToPlayer", 11, 40},
    {"CatCarriesCat", 11, 45},
    {"CatPutsDownCat", 11, 46},
    {"AssignCatWalkRoute", 11, 50},
    {"ClearCatWalkRoute", 11, 51},
    {"SuspendCatAi", 11, 52},
    {"ResumeCatAi", 11, 53},
    {"AddCatJobPoints", 11, 54},
    {"ResetCatMenuBytes", 11, 55},
    {"SetCatStatusFlag15", 11, 77},
    {"CatFacesPlayer", 11, 82},
    {"SetCatStatusFlag2Bit0", 11, 89},
    {"SetCatEventFlag", 11, 91},
    {"AddSubjectExperience", 11, 5},
    {"SetSubjectEmotion", 11, 7},
    {"EndSubjectEmotion", 11, 8},
    {"SubjectGreetEmotionA", 11, 80},
    {"SubjectGreetEmotionB", 11, 81},
    {"SubjectFacesPlayer", 11, 83},
    {"SubjectCultureMotion", 11, 84},
    {"SubjectApplyFieldAction", 11, 85},
    {"SaveSubjectEmotion", 11, 92},
    {"RestoreSubjectEmotion", 11, 93},
    {"SetSubjectCultureFlags", 11, 87},
    {"ClearSubjectCultureFlags", 11, 88},
    {"RefreshSubjectModel", 11, 94},
    {"AssignRankedWalkRoute", 11, 56},
    {"ClearRankedWalkRoute", 11, 57},
    {"SuspendRankedAi", 11, 58},
    {"ResumeRankedAi", 11, 59},
    {"SetRankedEmotion", 11, 60},
    {"EndRankedEmotion", 11, 61},
    {"SetRankedMood", 11, 62},
    {"ActivateRanked", 11, 63},
    {"DeactivateRanked", 11, 64},
    {"AddRankedExperience", 11, 65},
    {"SendRankedToWork", 11, 66},
    {"SetRankedMask", 11, 67},
    {"ClearRankedTalkMarker", 11, 68},
    {"SetRankedTalkMarker", 11, 69},
    {"SetRankedPresence", 11, 70},
    {"SetRankedCarryable", 11, 71},
    {"SetRankedTalkable", 11, 72},
    {"MoveRankedToPlayer", 11, 73},
    {"EndRankedEmotion16", 11, 74},
    {"ResetRankedMenuBytes", 11, 75},
    {"SetRankedHoldFlag", 11, 78},
    {"SetRankedHoldFlag2", 11, 79},
    {"SetVarCatState1", 81, 20},
    {"SetVarCatStateResident", 81, 21},
    {"Talk", 26, 1},
    {"TalkSe16", 26, 2},
    {"ItemNotice", 26, 3},
    {"TalkSe12", 26, 4},
    {"ItemNotice2", 26, 5},
    {"TalkSetProfileValue", 26, 6},
    {"TalkSe18", 26, 7},
    {"SeTalk16", 26, 10},
    {"SeTalk11", 26, 13},
    {"TalkNoSe", 26, 14},
    {"TalkCountedSe", 26, 19},
    {"TalkSe313", 26, 30},
    {"TalkSe314", 26, 31},
    {"TalkSe315", 26, 32},
    {"TalkVarSe16", 96, 2},
    {"ItemNoticeAgain", 96, 3},
    {"TalkVarSe12", 96, 4},
    {"TalkVarSe11", 96, 5},
    {"CatTalk", 25, 1},
    {"CatTalkWith", 25, 2},
    {"CatOwnTalk", 25, 3},
    {"CatTalkAlt", 25, 4},
    {"CatTalkWithAlt", 25, 5},
    {"CatTalkSe20", 25, 11},
    {"CatTalkWithSe20", 25, 12},
    {"CatTalkSe21", 25, 13},
    {"CatTalkWithSe21", 25, 14},
    {"EndSubjectCatTalk", 25, 50},
    {"EndCatTalk", 25, 51},
    {"RankedCatFileTalk", 25, 52},
    {"RankedCatFileTalkAlt", 25, 53},
    {"EndCatTalkResetEmotion", 25, 55},
    {"CatTalkIndirect", 95, 1},
    {"CatTalkWithIndirect", 95, 2},
    {"1.NoOp", 1, 1},
    {"FadeInScreen", 1, 11},
    {"FadeOutScreen", 1, 12},
    {"OfferNewcomers", 1, 100},
    {"AcceptChosenNewcomer", 1, 101},
    {"TalkToChosenNewcomer", 1, 102},
    {"DismissChosenNewcomer", 1, 103},
    {"SetChosenNewcomerEmotion", 1, 104},
    {"PlayVillageMusic", 5, 1},
    {"StopMusic", 5, 2},
    {"PlayMusic", 5, 3},
    {"PlaySoundEffect", 5, 5},
    {"5.NoOp", 5, 6},
    {"16.NoOp", 16, 1},
    {"AnnounceNotice", 139, 1},
    {"GrantMedalRewardKind0", 139, 2},
    {"GrantMedalRewardKind1", 139, 3},
    {"QueueFadeEmotionTalk", 9, 1},
    {"QueueSceneFadeEmotionTalk", 9, 2},
    {"SetBreakfastEntryEnabled", 9, 3},
    {"QueueDeskTalk", 12, 1},
    {"OpenPartyScreen", 12, 2},
    {"StartDepartureEvent", 12, 3},
    {"TalkOnceThenRepeat", 12, 4},
    {"FillFixedParty", 12, 6},
    {"StartEventByAnswer", 12, 7},
    {"DepartForQuest", 12, 5},
    {"RequestPigRace", 12, 20},
    {"JoinParty", 50, 1},
    {"HostParty", 50, 2},
    {"LeaveParty", 50, 3},
    {"BranchOnItemCount", 59, 1},
    {"59.NoOp", 59, 2},
    {"BranchOnHandedItem", 59, 4},
};

// Actions for scripts whose kind IsQuestKind accepts. Numbers and names overlap with the village
// table without meaning the same: 11.1 is TriggerQuestEvent here and SetCatEmotion there, while
// "1.NoOp" is 1.3 here and 1.1 there.
constexpr Name kQuestActions[] = {
    {"FreezeStageScroll", 1, 1},
    {"ResumeStageScroll", 1, 2},
    {"1.NoOp", 1, 3},
    {"SetNarrowStageView", 1, 4},
    {"SetWideStageView", 1, 5},
    {"SetStageScroll", 1, 6},
    {"ClearScreenFades", 1, 13},
    {"HoldSoundEffects", 1, 16},
    {"ReleaseSoundEffects", 1, 17},
    {"LockQuestGauge", 1, 21},
    {"FinishQuest", 1, 22},
    {"FinishStage", 1, 23},
    {"AddRequirement0", 1, 31},
    {"AddRequirement1", 1, 32},
    {"AddRequirement2", 1, 33},
    {"AddRequirement3", 1, 34},
    {"PlayRambleCamera", 1, 41},
    {"StopRambleCamera", 1, 42},
    {"SetStageZoom", 1, 43},
    {"ClearStageZoom", 1, 44},
    {"SetRouteLink", 1, 51},
    {"TriggerQuestEvent", 11, 1},
    {"TriggerQuestEventOf", 11, 2},
    {"RestartThisEvent", 11, 11},
    {"RestartQuestEvent", 11, 12},
    {"RestartQuestEventOf", 11, 13},
    {"PlayQuestMusic", 12, 1},
    {"StopQuestMusic", 12, 2},
    {"PermitAiSuggestions", 13, 1},
    {"ClearPermittedAiSuggestions", 13, 2},
    {"DisableCompanionCommands", 13, 6},
    {"EnableCompanionCommands", 13, 7},
    {"RequestAiSuggestion", 13, 8},
    {"ClearRequestedAiSuggestions", 13, 9},
    {"BlockAiSuggestion", 13, 10},
    {"UnblockAiSuggestion", 13, 11},
    {"ResetAiSuggestionBlocks", 13, 12},
    {"SwitchCompanionProgram", 13, 13},
    {"SwitchOtherProgram", 13, 14},
    {"LockCompanionCommands", 13, 15},
    {"UnlockCompanionCommands", 13, 16},
    {"SetAiSuggestionBonus", 13, 17},
    {"ClearAiSuggestionBonuses", 13, 18},
    {"AiIgnorePair", 13, 30},
    {"AiIgnore", 13, 31},
    {"21.NoOp", 21, 1},
    {"StartQuestTimer", 21, 11},
    {"HoldQuestTimer", 21, 12},
    {"ResumeQuestTimer", 21, 13},
    {"StopQuestTimer", 21, 14},
    {"22.NoOp", 22, 1},
    {"SetCatActionMode", 22, 11},
    {"RemoveCat", 22, 21},
    {"StopCatDelayedSpawn", 22, 31},
    {"StartCatDelayedSpawn", 22, 32},
    {"SetCatCueStartBlocked", 22, 41},
    {"SetCatCueEndSilent", 22, 42},
    {"SetCatChoiceOverride", 22, 43},
    {"PlayObjectMotion", 23, 1},
    {"SelectArrangedObject", 23, 2},
    {"ShowTutorial", 51, 1},
    {"121.NoOp", 121, 1},
};

// Conditions for both kinds of script, again in groups 2 to 4 and searched ahead of the kind's own
// table.
constexpr Name kSharedConditions[] = {
    {"TestFlag", 2, 1},         {"CompareVariable", 3, 1}, {"CompareVariables", 3, 2},    {"IsTimerActive", 4, 1},
    {"IsTimerInactive", 4, 2},  {"IsTimerPaused", 4, 3},   {"CompareTimer", 4, 6},        {"ComparePromptTime", 4, 7},
    {"IsPromptAccepted", 4, 8}, {"IsPromptStarted", 4, 9}, {"ComparePromptCount", 4, 10},
};

// Conditions for quest kinds. Some names recur in the village table with other numbers:
// IsFadeRunning is 1.1 here and 1.5 there.
constexpr Name kQuestConditions[] = {
    {"HasTrigger", 11, 1},
    {"IsTriggeredByEvent", 11, 11},
    {"IsTriggeredByMember", 11, 21},
    {"IsTriggeredByNonMember", 11, 31},
    {"QuestReserved", 12, 1},
    {"IsFadeRunning", 1, 1},
    {"IsStageScrollFrozen", 1, 11},
    {"IsStageScrollFree", 1, 12},
    {"IsStageLost", 1, 16},
    {"IsStageCleared", 1, 17},
    {"IsScrollInRegion", 1, 21},
    {"IsPartyGaugeEmpty", 1, 31},
    {"IsPartyInView", 1, 32},
    {"IsRoutePointPassed", 1, 33},
    {"IsRoutePointCurrent", 1, 34},
    {"IsHostOrAlone", 1, 41},
    {"HasPartyItem", 1, 42},
    {"HasPartyItemKind", 1, 43},
    {"HasEnemyCount", 1, 44},
    {"HasEnemyFamilyCount", 1, 45},
    {"IsAnyMemberInRegion", 21, 10},
    {"AreAllMembersInRegion", 21, 11},
    {"IsAnyMemberNearCat", 21, 20},
    {"AreAllMembersNearCat", 21, 22},
    {"IsAnyMemberWithinSpan", 21, 23},
    {"AreAllMembersWithinSpan", 21, 24},
    {"IsRosterCatDown", 22, 1},
    {"IsRosterGroupDown", 22, 2},
    {"CompareRosterCatActionMode", 22, 11},
    {"IsRosterCatInRegion", 22, 21},
    {"IsCurrentQuestListed", 22, 31},
    {"TestRosterCatStatusBit", 22, 41},
    {"IsTutorialClosed", 51, 1},
    {"IsReminderDue", 121, 1},
    {"IsReminderNear", 121, 3},
};

// Conditions for the remaining kinds. A number in front of a name tells groups apart, as in
// "25.IsTalkIdle" and "26.IsTalkIdle"; the prefix is part of the name and has to be typed in the
// script.
constexpr Name kVillageConditions[] = {
    {"IsCatResident", 11, 1},
    {"CompareEventCatExperience", 11, 2},
    {"CompareCatExperience", 11, 3},
    {"CompareAssignedNativeCount", 11, 5},
    {"CompareKindCount", 11, 7},
    {"CompareResidentCount", 11, 8},
    {"IsCatMotionFinished", 11, 10},
    {"IsEventCatMotionFinished", 11, 13},
    {"IsCatOnThisEvent", 11, 20},
    {"IsCatJob", 11, 25},
    {"IsCatExpert", 11, 30},
    {"CompareVisitorsInRegions", 11, 50},
    {"IsCatInGroup", 11, 70},
    {"HasGroupLead", 11, 90},
    {"CountExpertsInGroupAtLeast", 11, 91},
    {"CompareRankedCatExperience", 11, 92},
    {"IsRankedCatMotionFinished", 11, 93},
    {"IsRankedCatOnThisEvent", 11, 94},
    {"IsRankedCatJob", 11, 95},
    {"CountExpertsAtLeast", 11, 97},
    {"CompareResidentExperienceSum", 11, 98},
    {"HasRankedCat", 11, 99},
    {"IsRankedCatResident", 11, 104},
    {"IsRankedCat", 11, 110},
    {"IsCatActionFinished", 11, 80},
    {"IsRankedCatActionFinished", 11, 96},
    {"IsCatMarkedInList", 11, 100},
    {"IsEventCatActionFinished", 11, 101},
    {"IsTimerInactiveIndirect", 74, 2},
    {"HasTrigger", 7, 1},
    {"IsVillagePhaseStarting", 7, 2},
    {"IsVillagePhaseEleven", 7, 3},
    {"IsDayOver", 7, 4},
    {"CompareDaysSinceStamp", 7, 10},
    {"HasSecondQueueEntries", 7, 20},
    {"IsFadeRunning", 1, 5},
    {"IsExecutorFinished", 1, 10},
    {"IsChoiceCatMotionFinished", 1, 100},
    {"VillageReserved", 5, 1},
    {"IsPlayerHoldingCat", 13, 1},
    {"IsVillageEntryActive", 13, 2},
    {"IsVillageEntryStateTwo", 13, 3},
    {"IsVillageEntryStateSix", 13, 4},
    {"IsPlayerCarryingCat", 13, 5},
    {"IsTrackedIdThree", 13, 6},
    {"IsTrackedIdFour", 13, 7},
    {"IsTrackedIdOne", 13, 8},
    {"IsTrackedIdTwo", 13, 9},
    {"IsPlayerMotionFinished", 13, 10},
    {"CompareFreeCatCount", 13, 20},
    {"IsPlayerCostume", 13, 21},
    {"IsPlayerActionFinished", 13, 30},
    {"IsPlayerHoldingObject", 13, 31},
    {"HasPlayerSecondaryFlag", 13, 32},
    {"IsPlayerPartReady", 13, 33},
    {"IsPlayerNotHolding", 13, 34},
    {"IsPlayerNotCarrying", 13, 35},
    {"IsCameraMotionPlaying", 15, 2},
    {"IsObjectMotionFinished", 17, 1},
    {"IsObjectMotionFinishedIndirect", 87, 1},
    {"IsSceneIdle", 41, 1},
    {"IsNoticeQueueIdle", 30, 50},
    {"26.IsTalkIdle", 26, 1},
    {"IsTalkAndNoticeIdle", 26, 2},
    {"IsNoRequestLive", 26, 3},
    {"25.IsTalkIdle", 25, 1},
    {"IsTalkChoice", 25, 10},
    {"139.IsTalkIdle", 139, 1},
    {"IsSceneStepPending", 138, 1},
    {"IsReminderDue", 100, 1},
    {"35.ComparePendingLevel", 35, 1},
    {"35.CompareCurrentLevel", 35, 3},
    {"36.ComparePendingLevel", 36, 1},
    {"36.CompareCurrentLevel", 36, 2},
    {"37.ComparePendingLevel", 37, 1},
    {"37.CompareCurrentLevel", 37, 3},
    {"38.ComparePendingLevel", 38, 1},
    {"38.CompareCurrentLevel", 38, 5},
    {"39.ComparePendingLevel", 39, 1},
    {"39.CompareCurrentLevel", 39, 3},
    {"130.ComparePendingLevel", 130, 1},
    {"130.CompareCurrentLevel", 130, 3},
    {"130.IsModeSet", 130, 4},
    {"130.CompareHighestLevel", 130, 5},
    {"131.ComparePendingLevel", 131, 1},
    {"131.CompareCurrentLevel", 131, 3},
    {"131.IsModeSet", 131, 4},
    {"131.CompareHighestLevel", 131, 5},
    {"132.ComparePendingLevel", 132, 1},
    {"132.CompareCurrentLevel", 132, 3},
    {"132.IsModeSet", 132, 4},
    {"132.CompareHighestLevel", 132, 5},
    {"133.ComparePendingLevel", 133, 1},
    {"133.CompareCurrentLevel", 133, 3},
    {"133.IsModeSet", 133, 4},
    {"133.CompareHighestLevel", 133, 5},
    {"134.ComparePendingLevel", 134, 1},
    {"134.CompareCurrentLevel", 134, 3},
    {"134.IsModeSet", 134, 4},
    {"134.CompareHighestLevel", 134, 5},
    {"32.CompareCounterA", 32, 1},
    {"32.CompareCounterB", 32, 2},
    {"34.CompareCounterA", 34, 1},
    {"34.CompareCounterB", 34, 2},
    {"33.CompareCounterA", 33, 1},
    {"33.CompareCounterB", 33, 2},
    {"137.CompareCounterA", 137, 1},
    {"137.CompareCounterB", 137, 2},
    {"136.CompareCounterA", 136, 1},
    {"136.CompareCounterB", 136, 2},
    {"42.CompareCounterA", 42, 1},
    {"42.CompareCounterB", 42, 3},
    {"135.CompareCounterA", 135, 1},
    {"135.CompareCounterB", 135, 2},
    {"CompareStockCount", 38, 3},
    {"IsStockItem3010Listed", 38, 4},
    {"IsInRecordListC", 32, 11},
    {"IsNoticeMaskBSet", 32, 20},
    {"HasTradeOfKind", 32, 21},
    {"IsNoticeMaskASet", 32, 22},
    {"IsNoticeMaskBBitFive", 32, 23},
    {"CompareDevelopmentScore", 32, 41},
    {"IsCycleDay", 6, 1},
    {"IsMorning", 6, 4},
    {"CompareDaySeconds", 6, 5},
    {"IsStampOlderThan", 6, 6},
    {"GetQuestState", 6, 10},
    {"CompareActiveQuestCount", 6, 11},
    {"IsSinglePlayer", 6, 20},
    {"IsEvening", 6, 22},
    {"IsQuestOlderThan", 18, 2},
    {"IsCurrentMap", 8, 10},
    {"IsMapAreaRequested", 6, 23},
    {"IsEntryRequested", 8, 1},
    {"IsLeaveRequested", 8, 2},
    {"GetTradeOfferDone", 20, 30},
    {"CanPayTradeOffer", 20, 31},
    {"IsTradeOfferOpen", 20, 32},
    {"IsVillagePhaseFive", 10, 3},
    {"GetEveningPartyFlag", 10, 12},
    {"HasItemCount", 20, 1},
    {"HasItemsTotal", 20, 2},
    {"HasItemKindCount", 20, 3},
    {"CompareKnownItemCount", 20, 4},
    {"CompareItemTally", 20, 10},
    {"CompareMoney", 19, 1},
    {"IsTopDinner", 10, 4},
    {"IsDinnerSecondFlagSet", 10, 5},
    {"CompareEveningPartyTotal", 10, 10},
    {"CompareEveningPartyValue", 10, 11},
    {"GetBreakfastEnabled", 9, 1},
    {"HasBreakfastToday", 9, 2},
    {"GetBreakfastSecond", 9, 3},
    {"IsBreakfastStampedToday", 9, 4},
    {"CompareCulturePoints", 40, 1},
    {"IsCultureShockSet", 40, 2},
    {"IsReminderNear", 100, 3},
};

// Decides by the leading decimal digit: 1, 12 and 140 are quest kinds, 7 and 21 are not. Zero
// never enters the loop and is not one either.
bool IsQuestKind(uint32_t kind)
{
    while (kind >= 10)
        kind /= 10;
    return kind == 1;
}

// Linear search by exact, case-sensitive name. N is deduced from the array, so a table can grow
// without a count to update. The outputs are written on a match only, which lets callers try one
// table after another with the same variables.
template <size_t N>
bool Find(const Name (&names)[N], const std::string& name, uint32_t* group, uint32_t* id)
{
    for (const Name& entry : names) {
        if (name == entry.name) {
            *group = entry.group;
            *id = entry.id;
            return true;
        }
    }
    return false;
}

// "group.id" with both parts decimal.
bool ParseRaw(const std::string& text, uint32_t* group, uint32_t* id)
{
    // Both sides of the first dot must have text, so ".5" and "5." fail here.
    const size_t dot = text.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 >= text.size())
        return false;
    char* end = nullptr;
    const unsigned long g = std::strtoul(text.c_str(), &end, 10);
    // The first number has to end exactly at the dot; "7a.2" stops at the letter and is refused.
    if (end != text.c_str() + dot)
        return false;
    const unsigned long i = std::strtoul(text.c_str() + dot + 1, &end, 10);
    // The second number has to reach the end of the text. That turns away "7.2.1", and also a
    // prefixed name such as "1.NoOp" that the tables did not know. The range test matters where
    // unsigned long is wider than 32 bits, since the casts below would drop the upper bits.
    if (*end != '\0' || g > 0xFFFFFFFFul || i > 0xFFFFFFFFul)
        return false;
    *group = uint32_t(g);
    *id = uint32_t(i);
    return true;
}

// Reads a whole signed integer; base 0 accepts decimal, 0x hex and leading-zero octal, so "010" is
// 8. Text too large for long long is clamped by strtoll to its limits, and the callers' own range
// checks then refuse it. *value may have been written even when the result is false.
bool ParseInt(const std::string& text, long long* value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    *value = std::strtoll(text.c_str(), &end, 0);
    return *end == '\0';
}

// Stores the low width bytes of value, lowest byte first, whatever the host's byte order. The
// buffer grows with zeros when the target lies past its end: putting 0x1234 at offset 2 with width
// 2 into an empty buffer gives 00 00 34 12. It never shrinks the buffer.
void Put(std::vector<uint8_t>& bytes, size_t at, uint64_t value, size_t width)
{
    if (bytes.size() < at + width)
        bytes.resize(at + width, 0);
    for (size_t i = 0; i < width; ++i)
        bytes[at + i] = uint8_t(value >> (8 * i));
}

void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) { Put(bytes, at, value, 4); }

// Builds an argument block from a comma-separated list of offset:type:value. "0:u8:5,4:f32:1.5"
// gives the eight bytes 05 00 00 00 00 00 C0 3F, the gap being filled by Put. Fields may come in
// any order, and where two overlap the later one wins. Empty text adds nothing and succeeds. On
// failure args keeps the fields placed before the bad one.
bool ParseFields(const std::string& text, std::vector<uint8_t>* args, std::string* error)
{
    std::stringstream list(text);
    std::string field;
    while (std::getline(list, field, ',')) {
        const size_t a = field.find(':');
        // Without a first colon, b takes over npos from a, so the one test below covers both
        // missing colons.
        const size_t b = a == std::string::npos ? a : field.find(':', a + 1);
        if (b == std::string::npos) {
            *error = "field '" + field + "' is not offset:type:value";
            return false;
        }
        long long offset = 0;
        // The upper bound keeps a mistyped offset from making Put allocate a huge block; at most a
        // block is 4100 bytes, a four-byte field at 4096.
        if (!ParseInt(field.substr(0, a), &offset) || offset < 0 || offset > 4096) {
            *error = "bad field offset in '" + field + "'";
            return false;
        }
        const std::string type = field.substr(a + 1, b - a - 1);
        const std::string value = field.substr(b + 1);
        // Floats are handled apart because their text is no integer and their bit pattern, not
        // their numeric value, goes into the block.
        if (type == "f32") {
            char* end = nullptr;
            const float f = std::strtof(value.c_str(), &end);
            // strtof stops at the first character it can't use, so "1.5x" leaves end short of the
            // terminator. Empty text needs its own test, as there end already points at the
            // terminator.
            if (value.empty() || *end != '\0') {
                *error = "bad f32 value in '" + field + "'";
                return false;
            }
            uint32_t bits = 0;
            // Copying the bytes gets the bit pattern without breaking the aliasing rules; 1.5
            // becomes 0x3FC00000.
            std::memcpy(&bits, &f, 4);
            Put(*args, size_t(offset), bits, 4);
            continue;
        }
        long long number = 0;
        if (!ParseInt(value, &number)) {
            *error = "bad value in '" + field + "'";
            return false;
        }
        // Width in bytes and the inclusive range of values for an integer type. The bounds are
        // long long so that the whole u32 range fits beside negative ones.
        struct Type
        {
            const char* name;
            size_t width;
            long long lo;
            long long hi;
        };
        static constexpr Type kTypes[] = {
            {"u8", 1, 0, 255},         {"s8", 1, -128, 127},        {"u16", 2, 0, 65535},
            {"s16", 2, -32768, 32767}, {"u32", 4, 0, 4294967295LL}, {"s32", 4, -2147483648LL, 2147483647LL},
        };
        const Type* found = nullptr;
        // Goes through the whole table; the names differ, so at most one entry sets found, and
        // null is left for an unknown type.
        for (const Type& t : kTypes)
            found = type == t.name ? &t : found;
        if (found == nullptr) {
            *error = "unknown field type '" + type + "'";
            return false;
        }
        // Checked before storing because Put would silently cut the value down: 300 as u8 would
        // end up as 44.
        if (number < found->lo || number > found->hi) {
            *error = "value out of range in '" + field + "'";
            return false;
        }
        // The cast keeps the two's complement bits, so -2 as s16 is stored as FE FF.
        Put(*args, size_t(offset), uint64_t(number), found->width);
    }
    return true;
}

}  // namespace

// Resolves an action name for a script of this kind. A name belonging to the other kind is not
// found, which Parse reports as an unknown action unless the word is a raw group.id pair.
bool LookUpAction(uint32_t kind, const std::string& name, uint32_t* group, uint32_t* id)
{
    if (Find(kSharedActions, name, group, id))
        return true;
    return IsQuestKind(kind) ? Find(kQuestActions, name, group, id) : Find(kVillageActions, name, group, id);
}

// Same order as LookUpAction, over the condition tables. The kind changes the answer: HasTrigger
// gives 11.1 for kind 12 and 7.1 for kind 7.
bool LookUpCondition(uint32_t kind, const std::string& name, uint32_t* group, uint32_t* id)
{
    if (Find(kSharedConditions, name, group, id))
        return true;
    return IsQuestKind(kind) ? Find(kQuestConditions, name, group, id) : Find(kVillageConditions, name, group, id);
}

// Tells whether a step with count conditions could ever pass under this logic kind. Each present
// condition is taken as true and each absent one as false. The formulas use only "and" and "or",
// so if this best case fails, every other outcome fails too. Kind 3 with two conditions is
// refused, for instance, since its third term is always missing.
bool LogicKindCanPass(uint16_t kind, size_t count)
{
    // With no conditions the logic kind plays no part, and even an unlisted kind is accepted.
    if (count == 0)
        return true;
    // The formulas look at six slots at most, so conditions past the sixth do not change the
    // result.
    bool r[6] = {};
    for (size_t i = 0; i < 6 && i < count; ++i)
        r[i] = true;
    // Kinds 1 to 4 combine the first three slots, kinds 11 to 20 all six.
    switch (kind) {
    case 1:
        return r[0] || r[1] || r[2];
    case 2:
        // One condition is not enough here, as it fills only half of the pair; two or three are.
        return (r[0] && r[1]) || r[2];
    case 3:
        return (r[0] || r[1]) && r[2];
    case 4:
        return r[0] && r[1] && r[2];
    case 11:
        return r[0] || r[1] || r[2] || r[3] || r[4] || r[5];
    case 12:
        return (r[0] && r[1]) || (r[2] && r[3]) || (r[4] && r[5]);
    case 13:
        // Needs three conditions at least, to fill the first group of three.
        return (r[0] && r[1] && r[2]) || (r[3] && r[4] && r[5]);
    case 14:
        return (r[0] && r[1] && r[2] && r[3]) || (r[4] && r[5]);
    case 15:
        return (r[0] && r[1] && r[2] && r[3] && r[4]) || r[5];
    case 16:
        // Needs five: with four, the last pair is empty and the whole product is false.
        return (r[0] || r[1]) && (r[2] || r[3]) && (r[4] || r[5]);
    case 17:
        return (r[0] || r[1] || r[2]) && (r[3] || r[4] || r[5]);
    case 18:
        return (r[0] || r[1] || r[2] || r[3]) && (r[4] || r[5]);
    case 19:
        // Only a full set of six can pass, because the sixth slot is required.
        return (r[0] || r[1] || r[2] || r[3] || r[4]) && r[5];
    case 20:
        return r[0] && r[1] && r[2] && r[3] && r[4] && r[5];
    default:
        // An unlisted kind, 0 included, can't pass once the step has a condition.
        return false;
    }
}

// Checks what can be judged only on the finished Source. Messages name the event by its number and
// the step by its position from zero, not by source line, and the first problem ends the check.
// Write repeats none of this, so a Source built by hand should come through here first.
bool Validate(const Source& source, std::string* error)
{
    std::set<int32_t> numbers;
    for (const Event& event : source.events) {
        // insert reports false in second when the number was there already.
        if (!numbers.insert(event.number).second) {
            *error = "event " + std::to_string(event.number) + " repeated";
            return false;
        }
        for (size_t s = 0; s < event.steps.size(); ++s) {
            const Step& step = event.steps[s];
            const std::string where = "event " + std::to_string(event.number) + " step " + std::to_string(s);
            // Tested before the logic kind, so a step with too many conditions is reported for
            // their number.
            if (step.conditions.size() > kMaxConditions) {
                *error = where + ": more than nine conditions";
                return false;
            }
            if (!LogicKindCanPass(step.logic, step.conditions.size())) {
                *error = where + ": logic kind " + std::to_string(step.logic) + " cannot pass with " +
                         std::to_string(step.conditions.size()) + " conditions";
                return false;
            }
        }
    }
    return true;
}

// Lays out the image as header, events, steps, conditions and arguments, in that order. Each
// section grows in a buffer of its own and links use offsets within the target section, so nothing
// needs patching when another section grows. The places of the sections go into the header last,
// when the sizes are known. No checks are made and no failure is reported.
std::vector<uint8_t> Write(const Source& source)
{
    // Starts out as zeros; the word at offset 8 is never set and stays zero.
    std::vector<uint8_t> header(32, 0);
    std::vector<uint8_t> events;
    std::vector<uint8_t> steps;
    std::vector<uint8_t> conditions;
    std::vector<uint8_t> args;
    // Appends one argument block and returns its offset within the argument section. The record
    // stores only this offset, not the block's length.
    auto placeArgs = [&](const std::vector<uint8_t>& block) -> uint32_t {
        // Distinguishes a command without arguments from one whose block starts at offset 0.
        if (block.empty())
            return kNone;
        const uint32_t at = uint32_t(args.size());
        args.insert(args.end(), block.begin(), block.end());
        // Pads to a multiple of four so that the next block starts aligned: a 5-byte block takes
        // up 8 bytes and the following one begins 8 further on. The records ahead of this section
        // are 16 or 32 bytes long, so the alignment holds within the whole image too.
        while (args.size() % 4 != 0)
            args.push_back(0);
        return at;
    };
    for (const Event& event : source.events) {
        const size_t e = events.size();
        // An event record is 16 bytes: number, step count, offset of the first step, and a last
        // word left at zero.
        events.resize(e + 16, 0);
        Put32(events, e, uint32_t(event.number));
        Put32(events, e + 4, uint32_t(event.steps.size()));
        // Taken before this event's steps are appended, so the current size is the offset of its
        // first one. If the first event has two steps, the second event's steps begin at 64. Count
        // and first offset are enough because an event's steps lie next to each other.
        Put32(events, e + 8, event.steps.empty() ? kNone : uint32_t(steps.size()));
        for (const Step& step : event.steps) {
            const size_t s = steps.size();
            // A step record is 32 bytes, of which the last eight stay zero.
            steps.resize(s + 32, 0);
            Put32(steps, s, step.group);
            Put32(steps, s + 4, step.id);
            // The step's own arguments are placed before those of its conditions, which fixes the
            // order of blocks in the argument section.
            Put32(steps, s + 8, placeArgs(step.args));
            Put32(steps, s + 12, uint32_t(step.conditions.size()));
            // As with steps, the size of the section before appending is the offset of the first
            // condition.
            Put32(steps, s + 16, step.conditions.empty() ? kNone : uint32_t(conditions.size()));
            // Logic kind, wait flag and mode share one word: two bytes for the first, one each for
            // the others.
            Put(steps, s + 20, step.logic, 2);
            steps[s + 22] = step.wait ? 1 : 0;
            steps[s + 23] = step.mode;
            for (const Condition& condition : step.conditions) {
                const size_t c = conditions.size();
                // A condition record is 16 bytes: group, id, argument offset, then the negate byte
                // and three bytes of zero.
                conditions.resize(c + 16, 0);
                Put32(conditions, c, condition.group);
                Put32(conditions, c + 4, condition.id);
                Put32(conditions, c + 8, placeArgs(condition.args));
                conditions[c + 12] = condition.negate ? 1 : 0;
            }
        }
    }
    // The events always follow the 32-byte header directly. With one event, two steps and one
    // condition, the steps start at 48, the conditions at 112 and the arguments at 128.
    const uint32_t eventTable = 32;
    const uint32_t stepBase = eventTable + uint32_t(events.size());
    const uint32_t conditionBase = stepBase + uint32_t(steps.size());
    const uint32_t argumentBase = conditionBase + uint32_t(conditions.size());
    // The fourth byte copied is the zero written in the literal.
    std::memcpy(header.data(), "EVD\0", 4);
    Put32(header, 4, source.kind);
    Put32(header, 12, uint32_t(source.events.size()));
    // A script without events gets kNone here, while the three bases below are still filled in and
    // all equal 32.
    Put32(header, 16, source.events.empty() ? kNone : eventTable);
    Put32(header, 20, stepBase);
    Put32(header, 24, conditionBase);
    Put32(header, 28, argumentBase);
    std::vector<uint8_t> image = header;
    // The order of these inserts has to match the sums that gave the bases above.
    image.insert(image.end(), events.begin(), events.end());
    image.insert(image.end(), steps.begin(), steps.end());
    image.insert(image.end(), conditions.begin(), conditions.end());
    image.insert(image.end(), args.begin(), args.end());
    return image;
}

// Reads the script line by line: "kind", "event", "step" and "cond", where a step belongs to the
// latest event and a condition to the latest step. Indentation has no meaning. Whatever *source
// held is dropped first, and after a failure it holds the part read so far, so it should be used
// only when the result is true.
bool Parse(const std::string& text, Source* source, std::string* error)
{
    *source = Source{};
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    bool kindSeen = false;
    while (std::getline(in, line)) {
        // Counted before blank lines are skipped, so messages agree with the line numbers of an
        // editor.
        ++lineNumber;
        // A comment runs from the first hash to the end of the line and may follow directly after
        // a word.
        const size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.resize(hash);
        // Splitting on whitespace also drops a carriage return at the end of the line, so files
        // with CRLF line ends read the same. It also means that an args= list can't contain
        // spaces.
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword))
            continue;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        std::vector<std::string> rest;
        for (std::string word; words >> word;)
            rest.push_back(word);
        long long number = 0;
        if (keyword == "kind") {
            // The kind has to precede the events because names are turned into numbers as soon as
            // their line is read; a later change would leave earlier steps resolved against the
            // wrong tables.
            if (kindSeen || !source->events.empty() || rest.size() != 1 || !ParseInt(rest[0], &number) || number < 0 ||
                number > 0xFFFFFFFFLL) {
                *error = where + "kind takes one number, before the first event";
                return false;
            }
            source->kind = uint32_t(number);
            kindSeen = true;
        } else if (keyword == "event") {
            // Negative numbers are allowed down to the int32 limit; repeated ones are left to
            // Validate.
            if (rest.size() != 1 || !ParseInt(rest[0], &number) || number < INT32_MIN || number > INT32_MAX) {
                *error = where + "event takes one number";
                return false;
            }
            source->events.push_back(Event{int32_t(number), {}});
        } else if (keyword == "step" || keyword == "cond") {
            const bool isStep = keyword == "step";
            // Looks at the latest event only, so a "cond" right after a new "event" line is
            // refused even if earlier events have steps.
            if (source->events.empty() || (!isStep && source->events.back().steps.empty())) {
                *error = where + keyword + " outside " + (isStep ? "an event" : "a step");
                return false;
            }
            if (rest.empty()) {
                *error = where + keyword + " needs a command";
                return false;
            }
            uint32_t group = 0;
            uint32_t id = 0;
            // Names go first, since some of them contain a dot themselves, such as "41.NoOp".
            const bool known = isStep ? LookUpAction(source->kind, rest[0], &group, &id)
                                      : LookUpCondition(source->kind, rest[0], &group, &id);
            // A raw pair such as "7.2" is taken as it stands, without being looked up in the
            // tables, so commands without a name can still be written.
            if (!known && !ParseRaw(rest[0], &group, &id)) {
                *error = where + "unknown " + (isStep ? "action '" : "condition '") + rest[0] + "'";
                return false;
            }
            // Only one of the two is filled and stored, depending on the keyword; args points into
            // that one so that the option loop can serve both.
            Step step;
            Condition condition;
            std::vector<uint8_t>* args = isStep ? &step.args : &condition.args;
            for (size_t i = 1; i < rest.size(); ++i) {
                const std::string& word = rest[i];
                // rfind with position 0 matches only at the start of the word. Several args= words
                // on one line add to the same block.
                if (word.rfind("args=", 0) == 0) {
                    // Collected apart so that the line number can be put in front.
                    std::string fieldError;
                    if (!ParseFields(word.substr(5), args, &fieldError)) {
                        *error = where + fieldError;
                        return false;
                    }
                } else if (isStep && word == "wait") {
                    step.wait = true;
                } else if (isStep && word.rfind("mode=", 0) == 0) {
                    const std::string mode = word.substr(5);
                    // The number chosen here is the byte that Write stores at offset 23 of the
                    // step record.
                    if (mode == "run")
                        step.mode = 0;
                    else if (mode == "test")
                        step.mode = 1;
                    else if (mode == "skip")
                        step.mode = 2;
                    else {
                        *error = where + "unknown mode '" + mode + "'";
                        return false;
                    }
                } else if (isStep && word.rfind("logic=", 0) == 0) {
                    // Limited to what the 16-bit field holds. Whether the kind fits the number of
                    // conditions is not known yet, as their lines are still to come.
                    if (!ParseInt(word.substr(6), &number) || number < 0 || number > 65535) {
                        *error = where + "bad logic kind '" + word + "'";
                        return false;
                    }
                    step.logic = uint16_t(number);
                } else if (!isStep && word == "not") {
                    condition.negate = true;
                } else {
                    *error = where + "unknown word '" + word + "'";
                    return false;
                }
            }
            if (isStep) {
                step.group = group;
                step.id = id;
                // Stored only after every word on the line was accepted, so a bad line adds no
                // half-filled step. Later "cond" lines reach the step through back().
                source->events.back().steps.push_back(step);
            } else {
                condition.group = group;
                condition.id = id;
                source->events.back().steps.back().conditions.push_back(condition);
            }
        } else {
            *error = where + "unknown keyword '" + keyword + "'";
            return false;
        }
    }
    // Runs after the last line, because a step's conditions are complete only when the next step
    // or event, or the end of the text, has been reached.
    return Validate(*source, error);
}

// On failure the image is left as it was, since Write runs only after Parse, with its closing
// Validate, has succeeded.
bool WriteFromText(const std::string& text, std::vector<uint8_t>* image, std::string* error)
{
    Source source;
    if (!Parse(text, &source, error))
        return false;
    *image = Write(source);
    return true;
}

bool WriteFromFile(const std::string& path, std::vector<uint8_t>* image, std::string* error)
{
    // Opened in binary so that the text arrives unchanged on every platform; Parse copes with
    // either line ending.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read '" + path + "'";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (!WriteFromText(text.str(), image, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return true;
}

}  // namespace evdtool
