/*
 * Keeps one player's state and converts it to and from a fixed-size save form. WriteSave zeroes
 * the form, puts the record fields at their offsets and hands each imported cat to WriteCat;
 * ReadSave walks the same offsets and rebuilds the cats through ReadCat. Both directions share the
 * offset constants below, so a layout change has to suit the two of them and IsValidSaved, which
 * tests the raw bytes. The reward record and the saved placement take no part in saving.
 */
#include "save/PlayerProfile.h"

#include "platform/kernel/Rtc.h"
#include "save/ImportedCatTable.h"
#include "save/SaveFormReader.h"
#include "save/SaveFormWriter.h"

#include <cstring>

namespace {

constexpr size_t kNameOffset = 0;
constexpr size_t kLastItemOffset = 20;
constexpr size_t kLastCountOffset = 24;
constexpr size_t kModelVariantOffset = 28;
constexpr size_t kRowIdOffset = 32;
constexpr size_t kVoiceTypeOffset = 36;
constexpr size_t kQuestIdOffset = 40;
// This four-byte word covers 44 to 47 and so shares byte 47 with the sort kind; the form byte
// tells which of the two a record holds.
constexpr size_t kFormZeroModeOffset = 44;
constexpr size_t kMemberSortOffset = 47;
constexpr size_t kTimeStampOffset = 48;
constexpr size_t kQuestCountOffset = 52;
constexpr size_t kLastQuestDayOffset = 56;
constexpr size_t kDailyOffset = 58;
constexpr size_t kOwnCatOffset = 60;
constexpr size_t kCoatIdOffset = 64;
constexpr size_t kBirthdayOffset = 68;
constexpr size_t kLastWorkDayOffset = 76;
constexpr size_t kModeOffset = 120;
constexpr size_t kFormOffset = 124;
constexpr uint8_t kRecordForm = 1;
static_assert(kFormOffset < CPlayerProfile::kRecordSize);

constexpr size_t kCatValidOffset = 0;
constexpr size_t kCatValuesOffset = 4;
constexpr size_t kCatStatsOffset = 40;
constexpr size_t kCatNameOffset = 104;
constexpr size_t kCatTextOffset = 168;
constexpr size_t kCatTextSize = 64;
// The text fields end at 168 + 64 * 20 = 1448, and the six inputs of 4 bytes each then put the
// coat id at 1472.
constexpr size_t kCatInputsOffset = kCatTextOffset + kCatTextSize * CImportedCat::kTextFieldCount;
constexpr size_t kCatCoatOffset = kCatInputsOffset + 4 * CImportedCat::kFormulaInputCount;
// Bit 0: immune to gauge 0; bit 1: to gauge 18.
constexpr size_t kCatImmunityOffset = kCatCoatOffset + 2;
constexpr size_t kCatEnd = kCatImmunityOffset + 1;
// Pins the computed offset: one more text field or formula input would move the coat id away from
// where existing saves have it, so the build stops here instead.
static_assert(kCatCoatOffset == 1472);
// The nine values end at 4 + 36 = 40 and the 16 stats at 40 + 64 = 104. Both blocks are full, so
// one more of either would run into the next block.
static_assert(kCatValuesOffset + 4 * CImportedCat::kValueCount <= kCatStatsOffset);
static_assert(kCatStatsOffset + 4 * CImportedCat::kStatCount <= kCatNameOffset);
static_assert(kCatEnd <= CPlayerProfile::kImportedCatSaveSize);

size_t CatOffset(int32_t k)
{
    // Cat 4 starts at 128 + 4 * 1888 = 7680 and its slot ends at 9568, inside the 9600 bytes. The
    // range of k is left to the caller.
    return CPlayerProfile::kRecordSize + static_cast<size_t>(k) * CPlayerProfile::kImportedCatSaveSize;
}

// Turns a Value number into its getter call, which lets WriteCat loop over the values in enum
// order. A value added to the enum needs a case here, or it is saved as -1.
int32_t CatValue(const CImportedCat& cat, int32_t value)
{
    switch (value) {
    case CImportedCat::kValueNameId:
        return cat.GetNameId();
    case CImportedCat::kValueTalkId:
        return cat.GetTalkId();
    case CImportedCat::kValue26:
        return cat.GetValue26();
    case CImportedCat::kValueSubModelId:
        return cat.GetSubModelId();
    case CImportedCat::kValueModelId:
        return cat.GetModelId();
    case CImportedCat::kValue32:
        return cat.GetValue32();
    case CImportedCat::kValue38:
        return cat.GetValue38();
    case CImportedCat::kValueByte66:
        return cat.GetByte66();
    case CImportedCat::kValueModelNumber:
        return cat.GetModelNumber();
    default:
        return -1;
    }
}

// Writes text as a terminated field of size bytes (the writer's zeroed bytes
// pad it).
void PutText(CSaveFormWriter& writer, size_t offset, const char* text, size_t size)
{
    // The field's last byte is kept out of the copy: a 17-byte name field takes at most 16 bytes
    // of text, and its final zero is the one left by the writer's Zero.
    const size_t length = strnlen(text, size - 1);
    writer.PutBytes(offset, text, length);
}

// Reads a field of size bytes (at most 64) as a text, cut at the field's end.
void GetText(CSaveFormReader& reader, size_t offset, size_t size, CString& out)
{
    // One byte longer than the largest field and zero-filled, so a 64-byte field with no zero
    // inside still ends at text[64].
    char text[65] = {};
    reader.GetBytes(offset, text, size < sizeof(text) - 1 ? size : sizeof(text) - 1);
    out.Assign(text);
}

bool IsTerminated(std::span<const uint8_t> bytes, size_t offset, size_t size)
{
    // Looks inside the field alone; the caller has to keep offset + size within bytes.
    return std::memchr(bytes.data() + offset, 0, size) != nullptr;
}

void WriteCat(CSaveFormWriter& writer, size_t base, const CImportedCat& cat)
{
    // The slot stays as Zero left it, so its holds-data byte reads 0 and ReadCat gives back an
    // empty cat.
    if (!cat.IsValid())
        return;
    writer.PutU8(base + kCatValidOffset, 1);
    for (int32_t v = 0; v < CImportedCat::kValueCount; ++v)
        writer.PutS32(base + kCatValuesOffset + 4 * static_cast<size_t>(v), CatValue(cat, v));
    for (int32_t s = 0; s < CImportedCat::kStatCount; ++s)
        writer.PutS32(base + kCatStatsOffset + 4 * static_cast<size_t>(s), cat.GetStat(s));
    PutText(writer, base + kCatNameOffset, cat.GetName(), kCatTextSize);
    CString64 field;
    for (int32_t n = 0; n < CImportedCat::kTextFieldCount; ++n) {
        cat.GetTextField(n, field);
        PutText(writer, base + kCatTextOffset + kCatTextSize * static_cast<size_t>(n), field.Data(), kCatTextSize);
    }
    for (int32_t i = 0; i < CImportedCat::kFormulaInputCount; ++i)
        writer.PutS32(base + kCatInputsOffset + 4 * static_cast<size_t>(i), cat.GetFormulaInput(i));
    // The cast loses nothing, because SetCoatId lets in 16-bit ids only.
    writer.PutS16(base + kCatCoatOffset, static_cast<int16_t>(cat.GetCoatId()));
    writer.PutU8(base + kCatImmunityOffset,
                 static_cast<uint8_t>((cat.IsImmuneToGauge(0) ? 1 : 0) | (cat.IsImmuneToGauge(18) ? 2 : 0)));
}

void ReadCat(CSaveFormReader& reader, size_t base, CImportedCat& cat)
{
    // Clearing first drops what the cat held before, its new mark included; the setters below then
    // make it valid again.
    cat.Clear();
    if (reader.GetU8(base + kCatValidOffset) == 0)
        return;
    for (int32_t v = 0; v < CImportedCat::kValueCount; ++v)
        cat.SetValue(static_cast<CImportedCat::Value>(v),
                     reader.GetS32(base + kCatValuesOffset + 4 * static_cast<size_t>(v)));
    for (int32_t s = 0; s < CImportedCat::kStatCount; ++s)
        cat.SetStat(s, reader.GetS32(base + kCatStatsOffset + 4 * static_cast<size_t>(s)));
    CString64 text;
    GetText(reader, base + kCatNameOffset, kCatTextSize, text);
    cat.SetName(text.Data());
    for (int32_t n = 0; n < CImportedCat::kTextFieldCount; ++n) {
        GetText(reader, base + kCatTextOffset + kCatTextSize * static_cast<size_t>(n), kCatTextSize, text);
        cat.SetTextField(n, text.Data());
    }
    for (int32_t i = 0; i < CImportedCat::kFormulaInputCount; ++i)
        cat.SetFormulaInput(i, reader.GetS32(base + kCatInputsOffset + 4 * static_cast<size_t>(i)));
    cat.SetCoatId(reader.GetS16(base + kCatCoatOffset));
    const uint8_t immunities = reader.GetU8(base + kCatImmunityOffset);
    cat.SetGaugeImmunity(0, (immunities & 1) != 0);
    cat.SetGaugeImmunity(18, (immunities & 2) != 0);
}

}  // namespace

CPlayerProfile::CPlayerProfile() = default;

// Has to run while both the table and this profile still exist, since the table holds the
// addresses of these array elements.
void CPlayerProfile::Shutdown(CImportedCatTable* table)
{
    if (table == nullptr)
        return;
    for (const CImportedCat& cat : m_importedCats)
        table->Remove(&cat);
}

// Also empties the reward record, but leaves the saved placement as it is.
void CPlayerProfile::Reset(const char* defaultName)
{
    m_name.Assign(defaultName);
    m_lastObtainedItem = -1;
    m_lastObtainedCount = 0;
    m_modelVariant = 0;
    m_characterRowId = 0;
    m_voiceType = 0;
    m_currentQuestId = -1;
    m_mode = 0;
    m_memberSortKind = 0;
    m_timeStamp = CurrentTimeSeconds();
    m_questCount = 0;
    m_lastQuestDay = 0;
    m_lastWorkDay = 0;
    m_daily = 0;
    m_ownCat = 0;
    m_coatId = -1;
    m_birthdays[0] = m_birthdays[1] = 0;
    ClearRewardRecord();
}

void CPlayerProfile::ClearRewardRecord()
{
    for (RewardEntry& entry : m_rewards)
        entry = RewardEntry{};
}

void CPlayerProfile::SetRewardEntry(int32_t k, int32_t item, int32_t count)
{
    // Item keeps its low 16 bits and count its low 8.
    if (k >= 0 && k < kRewardEntryCount)
        m_rewards[k] = {static_cast<int16_t>(item), static_cast<uint8_t>(count)};
}

void CPlayerProfile::ResetImportedCats()
{
    for (CImportedCat& cat : m_importedCats)
        cat.Clear();
}

void CPlayerProfile::WriteSave(SaveDest destination) const
{
    CSaveFormWriter writer(destination);
    // Has to come first: PutText counts on zeros for its terminators, WriteCat on a zero
    // holds-data byte for empty cats, and the gaps of the record on staying zero.
    writer.Zero();
    PutText(writer, kNameOffset, m_name.Data(), kNameSize);
    writer.PutS32(kLastItemOffset, m_lastObtainedItem);
    writer.PutS32(kLastCountOffset, m_lastObtainedCount);
    writer.PutS32(kModelVariantOffset, m_modelVariant);
    writer.PutS32(kRowIdOffset, m_characterRowId);
    writer.PutS32(kVoiceTypeOffset, m_voiceType);
    writer.PutS32(kQuestIdOffset, m_currentQuestId);
    writer.PutU8(kMemberSortOffset, m_memberSortKind);
    writer.PutS32(kModeOffset, m_mode);
    // Tells ReadSave to take the mode from 120 and byte 47 as the sort kind.
    writer.PutU8(kFormOffset, kRecordForm);
    writer.PutU32(kTimeStampOffset, m_timeStamp);
    writer.PutS32(kQuestCountOffset, m_questCount);
    writer.PutS16(kLastQuestDayOffset, m_lastQuestDay);
    writer.PutS16(kDailyOffset, m_daily);
    writer.PutU8(kOwnCatOffset, m_ownCat);
    writer.PutS32(kCoatIdOffset, m_coatId);
    for (int32_t i = 0; i < kBirthdayCount; ++i)
        writer.PutS32(kBirthdayOffset + 4 * size_t(i), m_birthdays[i]);
    writer.PutS16(kLastWorkDayOffset, m_lastWorkDay);
    for (int32_t k = 0; k < kImportedCatCount; ++k)
        WriteCat(writer, CatOffset(k), m_importedCats[k]);
}

// Overwrites the profile without judging the form and reports no failure; IsValidSaved is the
// separate test for that.
void CPlayerProfile::ReadSave(SaveSource source)
{
    CSaveFormReader reader(source);
    char text[kNameSize + 1] = {};
    reader.GetBytes(kNameOffset, text, kNameSize);
    m_name.Assign(text);
    m_lastObtainedItem = reader.GetS32(kLastItemOffset);
    m_lastObtainedCount = reader.GetS32(kLastCountOffset);
    m_modelVariant = reader.GetS32(kModelVariantOffset);
    m_characterRowId = reader.GetS32(kRowIdOffset);
    m_voiceType = reader.GetS32(kVoiceTypeOffset);
    m_currentQuestId = reader.GetS32(kQuestIdOffset);
    // In form 0, byte 47 is the top byte of the mode word and not a sort kind: bytes 5, 0, 0, 0
    // from 44 on give mode 5, and the sort kind starts at 0.
    if (reader.GetU8(kFormOffset) == 0) {
        m_mode = reader.GetS32(kFormZeroModeOffset);
        m_memberSortKind = 0;
    } else {
        m_mode = reader.GetS32(kModeOffset);
        m_memberSortKind = reader.GetU8(kMemberSortOffset);
    }
    m_timeStamp = reader.GetU32(kTimeStampOffset);
    m_questCount = reader.GetS32(kQuestCountOffset);
    m_lastQuestDay = reader.GetS16(kLastQuestDayOffset);
    m_daily = reader.GetS16(kDailyOffset);
    m_ownCat = reader.GetU8(kOwnCatOffset) != 0 ? 1 : 0;
    m_coatId = reader.GetS32(kCoatIdOffset);
    for (int32_t i = 0; i < kBirthdayCount; ++i)
        m_birthdays[i] = reader.GetS32(kBirthdayOffset + 4 * size_t(i));
    m_lastWorkDay = reader.GetS16(kLastWorkDayOffset);
    for (int32_t k = 0; k < kImportedCatCount; ++k)
        ReadCat(reader, CatOffset(k), m_importedCats[k]);
}

// Needs no profile, so a form can be tested before ReadSave replaces anything. Numbers such as the
// item, quest or stat values are not looked at.
bool CPlayerProfile::IsValidSaved(SaveSource source)
{
    if (!IsTerminated(source, kNameOffset, kNameSize))
        return false;
    for (int32_t k = 0; k < kImportedCatCount; ++k) {
        const size_t base = CatOffset(k);
        const uint8_t valid = source[base + kCatValidOffset];
        if (valid > 1)
            return false;
        // ReadCat reads nothing more from an empty slot, so leftover bytes there are no reason to
        // reject the form.
        if (valid == 0)
            continue;
        if (!IsTerminated(source, base + kCatNameOffset, kCatTextSize))
            return false;
        for (int32_t n = 0; n < CImportedCat::kTextFieldCount; ++n) {
            if (!IsTerminated(source, base + kCatTextOffset + kCatTextSize * static_cast<size_t>(n), kCatTextSize))
                return false;
        }
    }
    return true;
}

CImportedCat* CPlayerProfile::GetImportedCat(int32_t k)
{
    // The pointer leads into this profile's own array and lasts only as long as the profile does.
    return k >= 0 && k < kImportedCatCount ? &m_importedCats[k] : nullptr;
}

const CImportedCat* CPlayerProfile::GetImportedCat(int32_t k) const
{
    return k >= 0 && k < kImportedCatCount ? &m_importedCats[k] : nullptr;
}

void CPlayerProfile::AddQuestCount()
{
    // The cap lies below the int32_t limit, so the increment cannot overflow; a larger count read
    // from a save stays as it is.
    if (m_questCount < kQuestCountMax)
        ++m_questCount;
}

void CPlayerProfile::SetLastObtained(int32_t item, int32_t count)
{
    m_lastObtainedItem = item;
    m_lastObtainedCount = count;
}

uint32_t CPlayerProfile::CurrentTimeSeconds()
{
    const uint64_t tick = plat::GetRtcCurrentTick();
    // The subtraction below is unsigned, so a clock set before 1970 would wrap to a huge time
    // without this test.
    if (tick < plat::kRtcTickAtUnixEpoch)
        return 0;
    // Ticks are microseconds: 2,500,000 of them past the epoch give 2 seconds, the fraction being
    // cut.
    return static_cast<uint32_t>((tick - plat::kRtcTickAtUnixEpoch) / 1000000u);
}
