/*
 * Reads and edits a village card directly in its saved bytes, through small little-endian
 * accessors at fixed offsets. Getters check their indexes and return a neutral value outside the
 * range, while names and icons are looked up in the parameter tables or built from the card's own
 * companion entries. Clear and ConvertFromOldForm set up the special values, such as -1 for no
 * cat, that the getters rely on. IsValid applies the limits that the counting methods work within.
 */
#include "gamedata/records/VillageCard.h"

#include "foundation/util/LittleEndian.h"
#include "gamedata/cats/CatRoster.h"
#include "platform/kernel/ConsoleId.h"
#include "platform/kernel/Rtc.h"
#include "resource/CharacterRow.h"
#include "resource/CultureRow.h"
#include "resource/ParamManager.h"
#include "resource/ParamRowText.h"
#include "save/DayNumber.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t kCharacterKey = 2;
constexpr int32_t kItemKey = 7;
constexpr uint32_t kItemCategoryOffset = 121;
constexpr int32_t kExhibitionCategory = 25;
constexpr int32_t kCommentSlot = 109;
constexpr int32_t kCompanionMessageSlot = 100;

// Card places of the facility types 0..9: the first block holds types 0, 3,
// 4, 1, 2, the second 5, 8, 9, 6, 7.
constexpr uint32_t kFacilityLevelOffset[10] = {78, 81, 82, 79, 80, 643, 646, 647, 644, 645};
// Same type order as the levels, four bytes apart: type 1 is fourth in its block, so its sum is at
// 84 + 4 * 3 = 96.
constexpr uint32_t kFacilitySumOffset[10] = {84, 96, 100, 88, 92, 648, 660, 664, 652, 656};

// Found once and then kept; 0 means not found yet, so a call made before the tables are loaded
// does not spoil later ones.
int16_t g_exhibitionBase = 0;

int32_t ExhibitionBase()
{
    if (g_exhibitionBase > 0)
        return g_exhibitionBase;
    CParamManager* params = GetParamManager();
    if (params == nullptr)
        return 0;
    const int32_t count = params->GetRowCount(kItemKey);
    for (int32_t i = 0; i < count; ++i) {
        // The first item row of the category, by index, gives the base; GetExhibitionItemId adds
        // its argument to that id.
        if (params->GetRowViewByIndex(kItemKey, i).U8(kItemCategoryOffset) == kExhibitionCategory) {
            g_exhibitionBase = static_cast<int16_t>(params->GetRowId(kItemKey, i));
            break;
        }
    }
    return g_exhibitionBase;
}

bool HasZero(const uint8_t* field, uint32_t size) { return std::memchr(field, 0, size) != nullptr; }

}  // namespace

void CVillageCard::Clear()
{
    // Zero suits the counters and names; the writes below set the fields where 0 would be a real
    // value, such as a cat id.
    std::memset(m_bytes, 0, kSize);
    m_bytes[kTrendOffset] = 0xff;
    m_bytes[kVersionOffset] = kVersion;
    for (int32_t i = 0; i < kPlaceCount; ++i)
        PutS16(kBestCatOffset + 2 * static_cast<uint32_t>(i), -1);
    PutS32(kCommentOffset, -1);
    for (int32_t i = 0; i < kCompanionCount; ++i)
        PutS16(kCompanionOffset + 8 * static_cast<uint32_t>(i), -1);
    PutS16(kRowIdOffset, -1);
    // Two 0xff bytes read back as -1 through S16, so GetTopCatId reports no cat.
    std::memset(m_bytes + kTopCatOffset, 0xff, kTopSkilledOffset - kTopCatOffset);
}

void CVillageCard::CopyFrom(const CVillageCard* source)
{
    // The self test matters because memcpy must not be given overlapping ranges.
    if (source != nullptr && source != this)
        std::memcpy(m_bytes, source->m_bytes, kSize);
}

void CVillageCard::CopyTo(CVillageCard* destination) const
{
    if (destination != nullptr)
        destination->CopyFrom(this);
}

// Moves the fields of the old layout to their new places one by one. Fields that have no old
// counterpart and are not set here keep what the card held before. The input must have at least
// 439 readable bytes, as the last one read is at 438.
void CVillageCard::ConvertFromOldForm(const uint8_t* in)
{
    if (in == nullptr)
        return;
    m_bytes[kVersionOffset] = kVersion;
    PutS16(kRowIdOffset, -1);
    PutS16(kModelVariantOffset, -1);
    m_bytes[kBodyTypeOffset] = 255;
    std::memcpy(m_bytes + kConsoleIdOffset, in + 0, 16);
    std::memcpy(m_bytes + kTickOffset, in + 16, 8);
    PutS32(kDownloadOffset, 0);
    std::memcpy(m_bytes + kPlayerNameOffset, in + 24, kNameSize);
    std::memcpy(m_bytes + kVillageNameOffset, in + 41, kNameSize);
    m_bytes[kTrendOffset] = in[58];
    m_bytes[kCountedOffset] = in[59];
    std::memcpy(m_bytes + kExperienceSumOffset, in + 60, 4);
    m_bytes[kLevel9Offset] = in[64];
    // One byte in the old form, 16 bits here, so it is widened instead of copied.
    PutS16(kCostumesOffset, in[65]);
    m_bytes[kExpeditionsOffset] = in[66];
    std::memcpy(m_bytes + kProfileStageOffset, in + 67, 8);
    std::memcpy(m_bytes + kFacilitySumsAOffset, in + 76, 20);
    std::memcpy(m_bytes + kBestCatOffset, in + 96, 10);
    std::memcpy(m_bytes + kBestExperienceOffset, in + 106, 10);
    std::memcpy(m_bytes + kExhibitionOffset, in + 116, 2);
    for (int32_t a = 0; a < 4; ++a)
        for (int32_t b = 0; b < 3; ++b)
            for (int32_t c = 0; c < 3; ++c)
                for (int32_t d = 0; d < 4; ++d) {
                    // The old form has three values of c, stored as 1..3 here; the counters for c
                    // = 0 are not written. For a = 1, b = 2, c = 0, d = 3 the source is 118 + 2 *
                    // (36 + 24 + 0 + 3) = 244.
                    const uint8_t* old = in + 118 + 2 * (36 * a + 12 * b + 4 * c + d);
                    std::memcpy(m_bytes + RaceOffset(a, b, c + 1, d), old, 2);
                }
    std::memcpy(m_bytes + kCommentOffset, in + 408, 4);
    std::memcpy(m_bytes + kExchangeOffset, in + 412, 4);
    std::memcpy(m_bytes + kExchangeDayOffset, in + 416, 4);
    // The old form carries two companion entries of 8 bytes; the loop below makes up the others.
    std::memcpy(m_bytes + kCompanionOffset, in + 420, 16);
    for (int32_t i = 2; i < kCompanionCount; ++i) {
        const uint32_t entry = kCompanionOffset + 8 * static_cast<uint32_t>(i);
        // Entry 2 gets id 60 and entry 3 gets 65, the same ids IsValid demands; -1 marks the other
        // three fields as unset.
        PutS16(entry, 50 + 5 * i);
        PutS16(entry + 2, -1);
        PutS16(entry + 4, -1);
        PutS16(entry + 6, -1);
    }
    m_bytes[kCollectionTargetOffset] = in[436];
    m_bytes[kExpeditionTargetOffset] = in[437];
    PutS16(kCostumeTargetOffset, in[438]);
}

// A card counts as used once its console id has a byte other than 0.
bool CVillageCard::IsUsed() const
{
    for (uint32_t i = 0; i < 16; ++i)
        if (m_bytes[kConsoleIdOffset + i] != 0)
            return true;
    return false;
}

bool CVillageCard::IsSameOwner(const CVillageCard& a, const CVillageCard& b)
{
    // Only the leading identity bytes are compared, so two copies of a card still match after
    // their names or results have changed.
    return std::memcmp(a.m_bytes, b.m_bytes, 24) == 0;
}

// Rewrites the head only; names, results and the rest of the card stay.
void CVillageCard::MakeOwnIdentity(int32_t value)
{
    std::memset(m_bytes, 0, kHeadSize);
    uint8_t id[16] = {};
    // If the call fails the id stays zero, and IsUsed then reports the card as unused.
    if (plat::GetConsoleId(id) == 0)
        std::memcpy(m_bytes + kConsoleIdOffset, id, sizeof(id));
    const uint64_t tick = plat::GetRtcCurrentTick();
    StoreLe32(m_bytes + kTickOffset, static_cast<uint32_t>(tick));
    StoreLe32(m_bytes + kTickOffset + 4, static_cast<uint32_t>(tick >> 32));
    PutS32(kDownloadOffset, value);
}

uint64_t CVillageCard::GetCreationTick() const
{
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    return LoadLe32(m_bytes + kTickOffset) | (static_cast<uint64_t>(LoadLe32(m_bytes + kTickOffset + 4)) << 32);
}

void CVillageCard::CountExchange()
{
    const int32_t count = GetExchangeCount();
    // The count stops at its maximum instead of wrapping, and a negative count restarts at 1.
    if (count < kMaxExchanges)
        PutS32(kExchangeOffset, count < 0 ? 1 : count + 1);
}

void CVillageCard::StampExchangeDay() { PutS32(kExchangeDayOffset, GetTodayDayNumber().Get()); }

void CVillageCard::AddRaceResult(int32_t a, int32_t b, int32_t c, int32_t d)
{
    if (!IsRaceIndex(a, b, c, d))
        return;
    const uint32_t at = RaceOffset(a, b, c, d);
    const int32_t count = U16(at);
    // Stops at the maximum, so the 16-bit counter cannot wrap to 0.
    if (count < kMaxRaceCount)
        PutS16(at, count + 1);
}

void CVillageCard::CopyName(uint32_t offset, char out[kNameSize]) const
{
    uint32_t n = 0;
    // Stops one byte short of the field, so a name without a terminator is cut and there is still
    // room for the zero.
    while (n < kNameSize - 1 && m_bytes[offset + n] != 0)
        ++n;
    std::memcpy(out, m_bytes + offset, n);
    out[n] = 0;
}

void CVillageCard::CopyPlayerName(char out[kNameSize]) const { CopyName(kPlayerNameOffset, out); }

void CVillageCard::CopyVillageName(char out[kNameSize]) const { CopyName(kVillageNameOffset, out); }

const char* CVillageCard::GetTrendName() const
{
    const int32_t trend = GetTrend();
    if (trend < 0)
        return nullptr;
    const CCultureRow row(trend);
    return row.IsValid() ? row.GetName() : nullptr;
}

int32_t CVillageCard::GetCatId(int32_t i) const
{
    return i >= 0 && i < kPlaceCount ? S16(kBestCatOffset + 2 * static_cast<uint32_t>(i)) : -1;
}

int32_t CVillageCard::GetCatExperience(int32_t i) const
{
    return i >= 0 && i < kPlaceCount ? S16(kBestExperienceOffset + 2 * static_cast<uint32_t>(i)) : 0;
}

int32_t CVillageCard::GetCompanionField(int32_t i, int32_t field) const
{
    if (i < 0 || i >= kCompanionCount || field < 0 || field > 3)
        return -1;
    // An entry is four s16 fields: 0 is the cat id, 1 the message row of its name, 2 and 3 the
    // icon numbers. Entry 2, field 1 lies 8 * 2 + 2 = 18 bytes in.
    return S16(kCompanionOffset + 8 * static_cast<uint32_t>(i) + 2 * static_cast<uint32_t>(field));
}

// A name set by the card wins over the Character row, but only when the current roster knows the
// cat as imported. Without a roster, or for other cats, the Character name is used.
const char* CVillageCard::GetCompanionName(int32_t catId) const
{
    const CCatRoster* roster = CurrentCatRoster();
    const CCatRecord* cat = roster != nullptr ? roster->FindByIdConst(catId) : nullptr;
    if (cat != nullptr) {
        for (int32_t i = 0; i < kCompanionCount; ++i) {
            if (GetCompanionField(i, 0) != catId)
                continue;
            if (cat->IsImportedKindA())
                return GetParamRowText(kCompanionMessageSlot, GetCompanionField(i, 1));
            // Name texts are read only for entries from 2 on; a kind B cat in entry 0 or 1 falls
            // through to the Character row.
            if (cat->IsImportedKindB() && i >= 2) {
                std::memcpy(m_nameText, m_bytes + kCompanionNameBase + kCompanionNameSize * static_cast<uint32_t>(i),
                            kCompanionNameSize);
                // The stored text may fill its whole field, so the zero goes after it. The buffer
                // belongs to the card: the next such call on it overwrites the text returned
                // earlier.
                m_nameText[kCompanionNameSize] = 0;
                return m_nameText;
            }
        }
    }
    if (catId < 0)
        return nullptr;
    const CCharacterRow row(static_cast<uint32_t>(catId));
    return row.IsValid() ? row.GetName() : nullptr;
}

void CVillageCard::FormatCompanionIcon(char out[kIconNameSize], int32_t catId) const
{
    for (int32_t i = 0; i < kCompanionCount; ++i) {
        if (GetCompanionField(i, 0) != catId)
            continue;
        // Fields 12 and 3 give "c0012_003.gim".
        const int n = std::snprintf(out, kIconNameSize, "c%04d_%03d.gim", static_cast<int>(GetCompanionField(i, 2)),
                                    static_cast<int>(GetCompanionField(i, 3)));
        if (n >= 0 && static_cast<uint32_t>(n) < kIconNameSize)
            return;
        // A name that does not fit is dropped for the short form below, which for cat 60 is
        // "c0060.gim"; if that does not fit either, the result is an empty string.
        break;
    }
    const int n = std::snprintf(out, kIconNameSize, "c%04d.gim", static_cast<int>(catId));
    if (n < 0 || static_cast<uint32_t>(n) >= kIconNameSize)
        out[0] = 0;
}

// The two texts are neighbouring rows, id and id + 1. A negative id gives null for both, and a
// caller may pass null for a text it does not want.
void CVillageCard::GetCommentTexts(const char** first, const char** second) const
{
    const int32_t id = GetComment();
    const char* a = id < 0 ? nullptr : GetParamRowText(kCommentSlot, id);
    const char* b = id < 0 ? nullptr : GetParamRowText(kCommentSlot, id + 1);
    if (first != nullptr)
        *first = a;
    if (second != nullptr)
        *second = b;
}

int32_t CVillageCard::GetExhibitionBase() { return ExhibitionBase(); }

int32_t CVillageCard::GetExhibitionItemId(int32_t i)
{
    const int32_t id = ExhibitionBase() + i;
    CParamManager* params = GetParamManager();
    if (params == nullptr || id < 0)
        return -1;
    const CParamRowView row = params->GetRowView(kItemKey, static_cast<uint32_t>(id));
    // The category is tested again because base + i can run past the last exhibition item into
    // other items.
    return row.IsValid() && row.U8(kItemCategoryOffset) == kExhibitionCategory ? id : -1;
}

bool CVillageCard::HasExhibitionItem(int32_t i) const
{
    return i >= 0 && i < kExhibitionCount && (GetExhibitionBits() & (1 << i)) != 0;
}

int32_t CVillageCard::GetRaceResult(int32_t a, int32_t b, int32_t c, int32_t d) const
{
    return IsRaceIndex(a, b, c, d) ? U16(RaceOffset(a, b, c, d)) : 0;
}

int32_t CVillageCard::GetSlotResidents(int32_t g) const
{
    return g >= 0 && g < kJobSlotCount ? m_bytes[kSlotResidentsOffset + g] : 0;
}

int32_t CVillageCard::GetSlotMasters(int32_t g) const
{
    return g >= 0 && g < kJobSlotCount ? m_bytes[kSlotMastersOffset + g] : 0;
}

int32_t CVillageCard::GetTopCatId(int32_t g, int32_t r) const
{
    if (g < 0 || g >= kRankedSlotCount || r < 0 || r >= kRankCount)
        return -1;
    // Ids are grouped by rank, ten places to a rank: g = 3, r = 2 is place 23, 46 bytes in.
    // GetTopCatPoints uses the same layout, so the same pair of indexes names the same cat.
    return S16(kTopCatOffset + 2 * static_cast<uint32_t>(r * 10 + g));
}

int32_t CVillageCard::GetTopCatPoints(int32_t g, int32_t r) const
{
    if (g < 0 || g >= kRankedSlotCount || r < 0 || r >= kRankCount)
        return 0;
    return S16(kTopPointsOffset + 2 * static_cast<uint32_t>(r * 10 + g));
}

int32_t CVillageCard::GetFacilityLevel(int32_t type) const
{
    return type >= 0 && type < 10 ? m_bytes[kFacilityLevelOffset[type]] : 0;
}

int32_t CVillageCard::GetFacilitySum(int32_t type) const
{
    return type >= 0 && type < 10 ? S32(kFacilitySumOffset[type]) : 0;
}

int32_t CVillageCard::S16(uint32_t offset) const { return static_cast<int16_t>(LoadLe16(m_bytes + offset)); }

int32_t CVillageCard::U16(uint32_t offset) const { return LoadLe16(m_bytes + offset); }

int32_t CVillageCard::S32(uint32_t offset) const { return static_cast<int32_t>(LoadLe32(m_bytes + offset)); }

// Keeps the low 16 bits, so -1 is stored as 0xffff and S16 turns it back into -1.
void CVillageCard::PutS16(uint32_t offset, int32_t value) { StoreLe16(m_bytes + offset, static_cast<uint16_t>(value)); }

void CVillageCard::PutS32(uint32_t offset, int32_t value) { StoreLe32(m_bytes + offset, static_cast<uint32_t>(value)); }

bool CVillageCard::IsValid(const CVillageCard* card)
{
    if (card == nullptr)
        return false;
    // An unused card is accepted without looking at its other fields, so a cleared card passes.
    if (!card->IsUsed())
        return true;
    const uint8_t* b = card->m_bytes;
    if (b[kVersionOffset] != kVersion)
        return false;
    // Both names must have at least one character and a zero inside their field.
    for (const uint32_t name : {uint32_t{kPlayerNameOffset}, uint32_t{kVillageNameOffset}})
        if (b[name] == 0 || !HasZero(b + name, kNameSize))
            return false;
    if (b[75] >= 4 || b[76] >= 4 || b[77] >= 13)
        return false;
    for (uint32_t i = 78; i <= 82; ++i)
        if (b[i] >= 6)
            return false;
    CParamManager* params = GetParamManager();
    for (int32_t i = 0; i < kPlaceCount; ++i) {
        const int32_t id = card->GetCatId(i);
        // A negative id means no cat and passes. Without the parameter tables no id can be
        // confirmed, so a card that names a cat is refused.
        if (id >= 0 && (params == nullptr || !params->GetRowView(kCharacterKey, static_cast<uint32_t>(id)).IsValid()))
            return false;
        const int32_t experience = card->GetCatExperience(i);
        if (experience < 0 || experience > kMaxExperience)
            return false;
    }
    for (int32_t i = 0; i < kCompanionCount; ++i)
        if (card->GetCompanionField(i, 0) != 50 + 5 * i)
            return false;
    for (uint32_t i = 0; i < kRaceCounterCount; ++i)
        if (card->U16(kRaceOffset + 2 * i) >= 10000)
            return false;
    // Compared as unsigned, so a negative count becomes a huge one and is refused too.
    if (LoadLe32(b + kExchangeOffset) > static_cast<uint32_t>(kMaxExchanges))
        return false;
    return b[kMastersOffset] < kMasterLimit;
}
