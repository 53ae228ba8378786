/*
 * Replaces a message tag by the text it stands for, appended to the caller's string.
 * ExpandMessageTag parses the tag, finds its kind and passes kind, number and context to the
 * switch in AppendExpansion. The cases fetch names through param rows and message slots, and
 * current game values through the shared g_sources pointer, which SetMessageTagSources exchanges.
 * Where a value or row is missing, a case usually appends nothing, and the tag still counts as
 * expanded.
 */
#include "resource/CharacterRow.h"
#include "resource/CookingRecipeRow.h"
#include "resource/CultureRow.h"
#include "resource/ExplosiveShopRow.h"
#include "resource/FacilityShopRow.h"
#include "resource/ItemShopRow.h"
#include "resource/JobRow.h"
#include "resource/MessageBank.h"
#include "resource/MessageTagSources.h"
#include "resource/MessageTags.h"
#include "resource/MewlinShopRow.h"
#include "resource/ParamRowHelpers.h"
#include "resource/ParamRowText.h"
#include "resource/QuestRow.h"
#include "resource/TradeRow.h"
#include "resource/VillageQuestRow.h"
#include "save/ImportedCat.h"

namespace {

const CMessageTagSources g_noSources;
// Never null: it starts at the empty sources and SetMessageTagSources returns it there, so Value
// and Text call through it without a test.
const CMessageTagSources* g_sources = &g_noSources;

// Keys by which LookUpParamRow picks the table a row number refers to.
constexpr int32_t kItemParamKey = 7;
constexpr int32_t kEveningPartyParamKey = 36;
constexpr int32_t kFarmEstablishmentKey = 66;

constexpr int32_t kSlotItem = 4;               // "Item.fmg"
constexpr int32_t kSlotKomioPersonality = 15;  // "Komio_Personality.fmg"
constexpr int32_t kSlotVillageProfile = 20;    // "Village_Profile.fmg"
constexpr int32_t kSlotQuestName = 103;        // "QuestName.fmg"
constexpr int32_t kSlotTrade = 107;            // "Trade.fmg"

constexpr int32_t kVisitedSlotBase = 8100;

// Map ids of the village's 17 places.
constexpr int32_t kPlaceMapIds[17] = {100, 301, 301, 302, 310, 320, 600, 610, 620,
                                      630, 640, 220, 650, 500, 400, 200, 210};

// False means the source has no such value. UiValue and PlayerVillageQuest ignore the result, so
// they depend on out keeping its preset in that case.
bool Value(MessageTagValue which, int32_t argument, int32_t& out) { return g_sources->GetValue(which, argument, out); }
bool Value(MessageTagValue which, int32_t& out) { return g_sources->GetValue(which, 0, out); }
const char* Text(MessageTagText which, int32_t argument = 0) { return g_sources->GetText(which, argument); }

const char* Message(int32_t slot, int32_t id) { return GetParamRowText(slot, id); }

// Appends text when it exists.
void AppendPresent(CString& out, const char* text)
{
    if (text != nullptr)
        out.Append(text);
}

void AppendAscii(CString& out, int32_t value)
{
    // Single-byte digits that keep a minus sign: -5 gives "-5", where AppendFullWidthNumber would
    // show a zero.
    CString256 digits;
    digits.Format("%d", value);
    out.Append(digits);
}

void AppendFullWidthValue(CString& out, MessageTagValue which, int32_t argument = 0)
{
    // A missing value appends nothing, while a value of 0 is shown as a digit.
    int32_t value = 0;
    if (Value(which, argument, value))
        AppendFullWidthNumber(out, value);
}

void AppendItemNameOfValue(CString& out, MessageTagValue which, int32_t argument = 0)
{
    int32_t id = 0;
    if (Value(which, argument, id))
        AppendItemName(out, id);
}

void AppendCharacterNameOfValue(CString& out, MessageTagValue which, int32_t argument = 0)
{
    int32_t id = 0;
    if (Value(which, argument, id))
        AppendCharacterName(out, id);
}

// The slot 0..2 of a visited-village context, -1 for any other.
int32_t VisitedSlot(int32_t context)
{
    // 8100..8102 map to 0..2, and 8103 gives -1.
    const int32_t slot = context - kVisitedSlotBase;
    return (context >= kVisitedSlotBase && slot <= 2) ? slot : -1;
}

void AppendVisitedAscii(CString& out, MessageTagValue which, int32_t context)
{
    int32_t value = 0;
    const int32_t slot = VisitedSlot(context);
    // The slot is tested first, so the source is not asked about slot -1.
    if (slot >= 0 && Value(which, slot, value))
        AppendAscii(out, value);
}

void AppendHostAscii(CString& out, MessageTagValue which)
{
    int32_t value = 0;
    if (Value(which, value))
        AppendAscii(out, value);
}

// The current player's village quest row; invalid without player or row.
CVillageQuestRow PlayerVillageQuest()
{
    // Without a player quest the preset -1 becomes row number 0xFFFFFFFF, and callers have to test
    // IsValid before reading.
    int32_t quest = -1;
    Value(MessageTagValue::PlayerQuestId, quest);
    return CVillageQuestRow(static_cast<uint32_t>(quest));
}

void AppendQuestName(CString& out, const CParamRowView& row)
{
    if (row.IsValid())
        out.Append(Message(kSlotQuestName, row.S32(0)));
}

void AppendRewardList(CString& out)
{
    const CVillageQuestRow quest = PlayerVillageQuest();
    if (!quest.IsValid())
        return;
    // Five item ids of 16 bits start at byte 44 and five one-byte counts follow at 54. For i = 2
    // the item is at 48 and its count at 56.
    for (uint32_t i = 0; i < 5; ++i) {
        const int32_t item = quest.GetRow().S16(44 + 2 * i);
        const int32_t count = quest.GetRow().U8(54 + i);
        // The first empty entry ends the list, so a filled entry behind a gap is not shown.
        if (item < 1 || count == 0)
            break;
        // The break goes in front of each entry but the first, which leaves no trailing newline.
        if (i > 0)
            out.Append("\n");
        AppendItemNameAndCount(out, item, count);
    }
}

void AppendTalkTarget(CString& out)
{
    int32_t raw = 0;
    if (!Value(MessageTagValue::TalkTargetId, raw))
        return;
    // Only the low 16 bits count, taken as signed: 65535 becomes -1, for which AppendCharacterName
    // adds nothing.
    const int32_t id = static_cast<int16_t>(raw);
    if (id < 10000) {
        AppendCharacterName(out, id);
        return;
    }
    // Ids from 10000 up name pamphlet cards instead of characters: 10003 is card 3, and ids above
    // 10004 append nothing.
    const int32_t card = id - 10000;
    if (card > 4)
        return;
    const char* name = Text(MessageTagText::PamphletCardPlayer, card);
    if (name != nullptr) {
        out.Append(name);
        out.Append(kVisitorSuffix);
    }
}

void AppendNewJob(CString& out)
{
    int32_t target = 0;
    int32_t job = 0;
    // The order matters: the first call fills target, which the second passes on to ask for that
    // cat's job.
    if (!Value(MessageTagValue::InteractionTargetId, target) || !Value(MessageTagValue::CatJob, target, job))
        return;
    const CJobRow row(static_cast<uint32_t>(job));
    // Job texts sit at an offset of 80000 in the village profile slot, so a row holding 3 shows
    // message 80003.
    if (row.IsValid())
        out.Append(Message(kSlotVillageProfile, row.GetRow().S32(0) + 80000));
}

// Ties a tag kind to the place it names and to the value that supplies the place's level.
struct PlaceLevelSource
{
    // Passed to AppendPlaceName, so it must be a place that has a record in PlaceNameMessages.
    int32_t place;
    MessageTagValue level;
    // The argument sent along with level. It equals place in all rows of the table, but the two
    // are read independently.
    int32_t levelPlace;
};

// Kinds 50..65 (59, field and fishing ground, has its own rule).
constexpr PlaceLevelSource kPlaceKinds[16] = {
    {0, MessageTagValue::StageByte, 0},       {15, MessageTagValue::StageByte, 15},
    {16, MessageTagValue::StageByte, 16},     {11, MessageTagValue::StageByte, 11},
    {3, MessageTagValue::FacilityLevel, 3},   {4, MessageTagValue::FacilityLevel, 4},
    {5, MessageTagValue::FacilityLevel, 5},   {14, MessageTagValue::StageByte, 14},
    {13, MessageTagValue::StageByte, 13},     {-1, MessageTagValue::FacilityLevel, -1},
    {6, MessageTagValue::FacilityLevel, 6},   {7, MessageTagValue::FacilityLevel, 7},
    {8, MessageTagValue::FacilityLevel, 8},   {9, MessageTagValue::FacilityLevel, 9},
    {10, MessageTagValue::FacilityLevel, 10}, {12, MessageTagValue::StageByte, 12},
};

// A value the source lacks counts as false, just like 0.
bool Holds(MessageTagValue which, int32_t argument)
{
    int32_t value = 0;
    return Value(which, argument, value) && value != 0;
}

void AppendFieldAndFishingGround(CString& out)
{
    int32_t fieldLevel = 0;
    int32_t fishingLevel = 0;
    // Both levels must be known; if either is missing, nothing is appended.
    if (!Value(MessageTagValue::FacilityLevel, 1, fieldLevel) ||
        !Value(MessageTagValue::FacilityLevel, 2, fishingLevel))
        return;
    const bool a = fieldLevel > 0;
    const bool b = fishingLevel > 0;
    const bool flagged = Holds(MessageTagValue::PlaceFlag, 1) || Holds(MessageTagValue::PlaceFlag, 2);
    // 301 is the map id that places 1 and 2 share in kPlaceMapIds, so one test serves both.
    const bool listed = Holds(MessageTagValue::MapReachable, 301);
    // 103010 remains when the map is not reachable or when neither a level nor a flag is set. On a
    // reachable map, field level 2 with fishing level 0 gives 103012, and a flag alone gives
    // 103011.
    int32_t id = 103010;
    if (listed && (a || b || flagged))
        id = a && b ? 103014 : a ? 103012 : b ? 103013 : 103011;
    out.Append(Message(kMessageSlotGeneral, id));
}

void AppendFarmResource(CString& out, int32_t row, int32_t number, bool count)
{
    const CParamRowView view = LookUpParamRow(kFarmEstablishmentKey, static_cast<uint32_t>(row));
    if (!view.IsValid())
        return;
    // Clamps to 0..4, where 4 stands for "no such entry": a count then shows zero and a name shows
    // nothing. A tag without a number (-1) reads entry 0. Entry 3 has its item at byte 22 and its
    // count at byte 35.
    const uint32_t i = static_cast<uint32_t>(number < 0 ? 0 : number > 4 ? 4 : number);
    if (count)
        AppendFullWidthNumber(out, i < 4 ? view.U8(32 + i) : 0);
    else if (i < 4)
        AppendItemName(out, view.S16(16 + 2 * i));
}

int32_t UiValue(int32_t n)
{
    // A missing value comes back as 0, so callers cannot tell the two apart.
    int32_t value = 0;
    Value(MessageTagValue::UiValue, n, value);
    return value;
}

void AppendPamphletFriendship(CString& out)
{
    if (!Holds(MessageTagValue::PamphletCardExists, 0))
        return;
    int32_t value = 0;
    int32_t target = 0;
    Value(MessageTagValue::PamphletFriendship, value);
    Value(MessageTagValue::PamphletTarget, target);
    float ratio = 0.0f;
    // The ratio stays 0 for an invalid card or a value or target that is not positive, which also
    // keeps a zero target out of the division.
    if (Holds(MessageTagValue::PamphletCardValid, 0) && value > 0 && target > 0) {
        ratio = static_cast<float>(value) / static_cast<float>(target);
        ratio = ratio > 1.0f ? 1.0f : ratio;
    }
    // The number is shown until the target is reached, then message 800 takes its place: 99 of 200
    // shows 99, while 250 of 200 shows the message.
    if (ratio < 1.0f)
        AppendFullWidthNumber(out, value);
    else
        out.Append(Message(kMessageSlotGeneral, 800));
}

// number comes from the tag itself and is -1 when the tag has none; context comes from the caller,
// and its meaning depends on the kind. Kinds 11 and 68..87 take it as a character id, kinds
// 41..44, 46, 48 and 49 as a visited-village context.
void AppendExpansion(CString& out, int32_t kind, int32_t number, int32_t context)
{
    int32_t value = 0;
    switch (kind) {
    case 0:
        // Held to 1..999, so day 0 shows 1 and day 1200 shows 999.
        if (Value(MessageTagValue::DayCount, value))
            AppendFullWidthNumber(out, value < 1 ? 1 : value > 999 ? 999 : value);
        break;
    case 1:
        AppendFullWidthValue(out, MessageTagValue::Money);
        break;
    case 2:
        AppendItemName(out, number);
        break;
    case 3: {
        // Uses the same row and slot as AppendItemName, but takes the message id from byte 12
        // instead of byte 0.
        const CParamRowView row = LookUpParamRow(kItemParamKey, static_cast<uint32_t>(number));
        if (row.IsValid())
            AppendPresent(out, Message(kSlotItem, row.S32(12)));
        break;
    }
    case 4:
        AppendCharacterName(out, number);
        break;
    case 5: {
        const CVillageQuestRow quest(static_cast<uint32_t>(number));
        AppendQuestName(out, quest.GetRow());
        break;
    }
    case 6:
        AppendFullWidthValue(out, MessageTagValue::ResidentCount);
        break;
    case 11:
        AppendCharacterName(out, context);
        break;
    case 16:
        AppendPresent(out, Text(MessageTagText::CurrentPlayerName));
        break;
    case 17:
    case 18:
    case 19:
    case 20:
        // Kinds 17..20 ask for players 0..3, so 19 is player 2.
        AppendPresent(out, Text(MessageTagText::PlayerName, kind - 17));
        break;
    case 21:
        AppendItemNameOfValue(out, MessageTagValue::ObtainedItemId);
        break;
    case 22:
        AppendFullWidthValue(out, MessageTagValue::ObtainedItemCount);
        break;
    case 23:
        AppendItemNameOfValue(out, MessageTagValue::PresentItemId, context);
        break;
    case 24:
        AppendFullWidthValue(out, MessageTagValue::PresentCount, context);
        break;
    case 25:
        if (Holds(MessageTagValue::RosterCatExists, context))
            AppendItemNameOfValue(out, MessageTagValue::LotteryItemId);
        break;
    case 26:
    case 27:
    case 28:
        AppendQuestName(out, PlayerVillageQuest().GetRow());
        break;
    case 29:
    case 30:
    case 31:
        // The same player quest id as in kinds 26..28, but looked up as a CQuestRow instead of a
        // village quest row.
        if (Value(MessageTagValue::PlayerQuestId, value))
            AppendQuestName(out, CQuestRow(static_cast<uint32_t>(value)).GetRow());
        break;
    case 32:
        AppendRewardList(out);
        break;
    case 33:
    case 34: {
        const CVillageQuestRow quest = PlayerVillageQuest();
        if (quest.IsValid() && kind == 33)
            AppendFullWidthNumber(out, quest.GetRow().S32(32));
        else if (quest.IsValid())
            AppendCharacterName(out, quest.GetRow().S16(36));
        break;
    }
    case 35:
    case 104:
        AppendCharacterNameOfValue(out, MessageTagValue::InteractionTargetId);
        break;
    case 36:
        AppendNewJob(out);
        break;
    case 37:
        AppendTalkTarget(out);
        break;
    case 38:
        // The unsigned cast turns -1 into 65535, so the id is looked up as a row and does not take
        // the -1 shortcut in AppendCharacterName. Kind 39 does the same.
        if (Value(MessageTagValue::SkillUpCatId, value))
            AppendCharacterName(out, static_cast<uint16_t>(value));
        break;
    case 39:
        if (Value(MessageTagValue::GMedalCatId, value))
            AppendCharacterName(out, static_cast<uint16_t>(value));
        break;
    case 40:
        AppendPresent(out, Text(MessageTagText::VillageName));
        break;
    case 41:
        if (VisitedSlot(context) >= 0)
            AppendPresent(out, Text(MessageTagText::VisitedVillageName, VisitedSlot(context)));
        break;
    case 42:
        if (VisitedSlot(context) >= 0 && Value(MessageTagValue::VisitedCultureId, VisitedSlot(context), value))
            out.Append(CCultureRow(value).GetName());
        break;
    case 43:
        // A source may answer with -1 for no cat, which must be caught before the cast turns it
        // into a row number.
        if (VisitedSlot(context) >= 0 && Value(MessageTagValue::VisitedFirstCatId, VisitedSlot(context), value) &&
            value != -1)
            out.Append(CCharacterRow(static_cast<uint32_t>(value)).GetName());
        break;
    case 44:
        AppendVisitedAscii(out, MessageTagValue::VisitedExplorationClears, context);
        break;
    case 45:
        AppendHostAscii(out, MessageTagValue::HostCostumeCount);
        break;
    case 46:
        AppendVisitedAscii(out, MessageTagValue::VisitedCostumeCount, context);
        break;
    case 47:
        AppendHostAscii(out, MessageTagValue::HostGCatTotal);
        break;
    case 48:
        AppendVisitedAscii(out, MessageTagValue::VisitedGCatTotal, context);
        break;
    case 49:
        if (VisitedSlot(context) >= 0 && Value(MessageTagValue::VisitedVoiceGroupA, VisitedSlot(context), value))
            out.Append(Message(kSlotKomioPersonality, value != 0 ? 25000 : 25001));
        break;
    case 59:
        AppendFieldAndFishingGround(out);
        break;
    case 66:
        AppendPresent(out, Text(MessageTagText::CatLevelTitle, context));
        break;
    case 67:
        // The album index is held to 0..99 before it is used to ask for a player name.
        if (Holds(MessageTagValue::RosterCatExists, context) && Value(MessageTagValue::AlbumIndex, value) &&
            value >= 0 && value < 100)
            AppendPresent(out, Text(MessageTagText::AlbumCardPlayer, value));
        break;
    case 88:
        out.Append("#CFF2800");
        break;
    case 89:
        out.Append("#c");
        break;
    case 90:
        // A tag without a number arrives as -1 and is turned away here, before the source is
        // asked.
        if (number >= 0 && number < 1024)
            AppendFullWidthValue(out, MessageTagValue::EventVariable, number);
        break;
    case 101:
    case 102:
    case 103:
        AppendFullWidthNumber(out, 1);
        break;
    case 105:
        AppendInformantAddress(out);
        break;
    case 106:
    case 116:
        // UI value 32 feeds kinds 106..116. Each kind reads it in its own way, mostly as a row
        // number of a different table, so whoever sets it must match it to the tag shown.
        AppendItemName(out, UiValue(32));
        break;
    case 107: {
        // Only the low 16 bits, taken as signed, choose the row: 65535 becomes -1.
        const CExplosiveShopRow row(static_cast<int16_t>(UiValue(32)));
        if (row.IsValid())
            AppendItemName(out, row.GetValue0());
        break;
    }
    case 108: {
        const CItemShopRow row(static_cast<int16_t>(UiValue(32)));
        if (row.IsValid())
            AppendItemName(out, row.GetValue0());
        break;
    }
    case 109: {
        const CCultureRow row(static_cast<int16_t>(UiValue(32)));
        if (row.IsValid())
            out.Append(row.GetName());
        break;
    }
    case 110: {
        const int32_t id = static_cast<int16_t>(UiValue(32));
        // Stopped here because the cast below would turn a negative id into a huge row number.
        if (id < 0)
            break;
        const CParamRowView row = LookUpParamRow(kEveningPartyParamKey, static_cast<uint32_t>(id));
        if (row.IsValid())
            out.Append(Message(kMessageSlotGeneral, row.S16(0)));
        break;
    }
    case 111: {
        const CFacilityShopRow row(static_cast<int16_t>(UiValue(32)));
        if (row.IsValid())
            out.Append(row.GetName());
        break;
    }
    case 112: {
        // Takes the whole 32-bit value, unlike the shop rows above that narrow it to 16 bits.
        const CCookingRecipeRow row(UiValue(32));
        if (row.IsValid())
            out.Append(row.GetName());
        break;
    }
    case 113: {
        const CTradeRow row(static_cast<int16_t>(UiValue(32)));
        if (row.IsValid())
            out.Append(Message(kSlotTrade, row.GetRow().S16(0)));
        break;
    }
    case 114:
        // Here the UI value is no row number but the argument with which the source is asked for
        // the trade's cat.
        AppendCharacterNameOfValue(out, MessageTagValue::TradeCatId, static_cast<int16_t>(UiValue(32)));
        break;
    case 115: {
        const CMewlinShopRow row(UiValue(32));
        if (row.IsValid())
            AppendCharacterName(out, row.GetValue0());
        break;
    }
    case 117:
        // Asks the source directly instead of through UiValue, so a missing value appends nothing
        // and not a zero.
        if (Value(MessageTagValue::UiValue, 33, value))
            AppendFullWidthNumber(out, value);
        break;
    case 118:
        AppendPresent(out, Text(MessageTagText::PamphletHolderName));
        break;
    case 119:
        AppendPamphletFriendship(out);
        break;
    case 120:
        // Eight hex digits of the raw bits: 5 gives 0x00000005 and -1 gives 0xFFFFFFFF.
        if (Value(MessageTagValue::SaveErrorCode, value)) {
            CString32 code;
            code.Format("0x%08X", static_cast<uint32_t>(value));
            out.Append(code);
        }
        break;
    case 9:
    case 14:
        // These once looked a Character row up and showed nothing; so do we.
        break;
    default:
        // Kind 59 has its own case above, so the table's row with place -1 is not reached from
        // here. Kind 53 reads row 3, which is place 11.
        if (kind >= 50 && kind <= 65) {
            const PlaceLevelSource& source = kPlaceKinds[kind - 50];
            int32_t level = 0;
            if (Value(source.level, source.levelPlace, level))
                AppendPlaceName(out, source.place, level);
        } else if (kind >= 68 && kind <= 87) {
            // Kinds 68..87 become text fields 0..19 of the imported cat behind the character in
            // context.
            AppendImportedCatText(out, context, kind - 68);
        } else if (kind >= 91 && kind <= 95) {
            // Kinds 91..95 name the resource and 96..100 count it over the same rows 0..4, so 93
            // and 98 both read row 2.
            AppendFarmResource(out, kind - 91, number, false);
        } else if (kind >= 96 && kind <= 100) {
            AppendFarmResource(out, kind - 96, number, true);
        }
        // 7, 8, 10, 12, 13, 15, 121, 122: nothing.
        break;
    }
}

}  // namespace

// Chosen for the counter word "個" and the suffix "さん".
const char kItemCounterWord[] = "\x8C\xC2";
// Spelled as bytes so that the text is Shift-JIS whatever the encoding of the source file.
const char kVisitorSuffix[] = "\x82\xB3\x82\xF1";

// Each place has three messages, and AppendPlaceName picks one by reachability, flag and level.
// Places 1 and 2 have no record because kind 59 names them together.
const PlaceNameMessageRecord PlaceNameMessages[15] = {
    {0, {101000, 101001, 101002}},  {15, {102000, 102001, 102002}}, {16, {102100, 102101, 102102}},
    {11, {102200, 102201, 102202}}, {3, {103020, 103021, 103022}},  {4, {103100, 103101, 103102}},
    {5, {103200, 103201, 103202}},  {14, {104000, 104001, 104002}}, {13, {105000, 105001, 105002}},
    {6, {106000, 106001, 106002}},  {7, {106100, 106101, 106102}},  {8, {106200, 106201, 106202}},
    {9, {106300, 106301, 106302}},  {10, {106400, 106401, 106402}}, {12, {106500, 106501, 106502}},
};

const CMessageTagSources& GetMessageTagSources() { return *g_sources; }

void SetMessageTagSources(const CMessageTagSources* sources)
{
    // Only the pointer is kept, so the object must stay alive until another is set. Null goes back
    // to the empty sources.
    g_sources = sources != nullptr ? sources : &g_noSources;
}

bool AppendFullWidthNumber(CString& out, int32_t value)
{
    CString16 digits;
    // Negative values show as zero, because the loop below can only convert digits, not a minus
    // sign.
    digits.Format("%d", value < 0 ? 0 : value);
    // Each digit becomes two bytes: 42 is written as 82 53 82 51.
    for (const char* p = digits.Data(); *p != 0; ++p) {
        // "０".."９" are 0x82 0x4F..0x58.
        out.AppendChar('\x82');
        out.AppendChar(static_cast<char>(0x4F + (*p - '0')));
    }
    return true;
}

bool AppendItemName(CString& out, int32_t itemId)
{
    const CParamRowView row = LookUpParamRow(kItemParamKey, static_cast<uint32_t>(itemId));
    // A missing row and a missing text both end in false with out unchanged.
    const char* name = row.IsValid() ? Message(kSlotItem, row.S32(0)) : nullptr;
    if (name == nullptr)
        return false;
    out.Append(name);
    return true;
}

bool AppendItemNameAndCount(CString& out, int32_t itemId, int32_t count)
{
    // The result of the name is ignored: for an unknown item the count and the counter word still
    // appear, and the return is true.
    AppendItemName(out, itemId);
    AppendFullWidthNumber(out, count);
    out.Append(kItemCounterWord);
    return true;
}

bool AppendCharacterName(CString& out, int32_t characterId)
{
    // -1 means no character and succeeds with nothing appended, while an unknown id returns false.
    if (characterId == -1)
        return true;
    const CCharacterRow row(static_cast<uint32_t>(characterId));
    const char* name = row.IsValid() ? row.GetName() : nullptr;
    if (name == nullptr)
        return false;
    out.Append(name);
    return true;
}

const CImportedCat* FindImportedCatOfCharacter(int32_t characterId)
{
    const CCharacterRow row(static_cast<uint32_t>(characterId));
    return row.IsValid() ? row.GetImportedCat() : nullptr;
}

bool AppendImportedCatText(CString& out, int32_t characterId, int32_t field)
{
    // False covers both an unknown character and one that is not an imported cat; out is unchanged
    // then.
    const CImportedCat* cat = FindImportedCatOfCharacter(characterId);
    if (cat == nullptr)
        return false;
    CString64 text;
    cat->GetTextField(field, text);
    out.Append(text);
    return true;
}

void AppendPlaceName(CString& out, int32_t place, int32_t level)
{
    for (const PlaceNameMessageRecord& record : PlaceNameMessages) {
        if (record.place != place)
            continue;
        // Indexed only after a record has matched, which keeps place within the 17 entries.
        const int32_t mapId = kPlaceMapIds[place];
        int32_t message = record.messages[0];
        // An unreachable map always gets the first message. On a reachable one, level 1 or more
        // picks the third; below that the flag decides between second and first. Place 3,
        // reachable and flagged at level 0, gives 103021.
        if (Holds(MessageTagValue::MapReachable, mapId)) {
            if (Holds(MessageTagValue::PlaceFlag, place))
                message = level < 1 ? record.messages[1] : record.messages[2];
            else
                message = level < 1 ? record.messages[0] : record.messages[2];
        }
        out.Append(Message(kMessageSlotGeneral, message));
        return;
    }
}

bool AppendInformantAddress(CString& out)
{
    // A missing voice group counts as not A and so leads to 1842.
    const bool groupA = Holds(MessageTagValue::PlayerVoiceGroupA, 0);
    out.Append(Message(TalkTextMessageSlot(900), groupA ? 1840 : 1842));
    return true;
}

bool ExpandMessageTag(CString& out, const char* tag, int32_t context, int32_t, int32_t)
{
    CString64 keyword;
    int32_t number = -1;
    // A tag that cannot be parsed, or whose keyword is unknown, returns false before out is
    // touched.
    if (!ParseMessageTag(tag, keyword, number))
        return false;
    const int32_t kind = FindMessageTagKind(keyword.Data());
    if (kind == kMessageTagKindNone)
        return false;
    // The result of the expansion is not reported: true says the tag was recognised, even when it
    // appended nothing.
    AppendExpansion(out, kind, number, context);
    return true;
}
