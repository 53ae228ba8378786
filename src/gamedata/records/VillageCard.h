#pragma once

#include <cstdint>
#include <span>

// One player's village summed up in 912 bytes: who runs it, its name, size,
// facilities, best cats, companions, pig-race results and a comment. Cards
// travel between consoles and lie in the save image byte for byte, so the
// fields live at fixed little-endian offsets of one byte block; the first 28
// bytes (console id, creation tick, download number) identify a card.
//
// Cards from a save are taken as they are (only received cards pass
// IsValid), so every reader bounds the 17- and 26-byte name fields.
class CVillageCard
{
public:
    static constexpr uint32_t kSize = 912;
    static constexpr uint32_t kOldFormSize = 440;
    static constexpr uint32_t kIdentitySize = 28;
    static constexpr uint32_t kHeadSize = 32;
    static constexpr uint32_t kNameSize = 17;
    static constexpr uint32_t kCompanionNameSize = 26;
    static constexpr int32_t kPlaceCount = 5;
    static constexpr int32_t kCompanionCount = 5;
    static constexpr int32_t kJobSlotCount = 11;
    static constexpr int32_t kRankedSlotCount = 10;
    static constexpr int32_t kRankCount = 3;
    static constexpr int32_t kExhibitionCount = 10;
    static constexpr int32_t kMaxExchanges = 99999;
    static constexpr int32_t kMaxRaceCount = 9999;
    static constexpr int32_t kMaxExperience = 9999;
    static constexpr int32_t kMasterLimit = 62;
    static constexpr uint8_t kVersion = 1;

    enum Offset : uint32_t {
        kConsoleIdOffset = 0,
        kTickOffset = 16,
        kDownloadOffset = 24,
        kPlayerNameOffset = 32,
        kVillageNameOffset = 49,
        kTrendOffset = 66,
        kCountedOffset = 67,
        kExperienceSumOffset = 68,
        kLevel9Offset = 72,
        kExpeditionsOffset = 74,
        kProfileStageOffset = 75,
        kLookStageOffset = 76,
        kGrowthLevelOffset = 77,
        kFacilityLevelsAOffset = 78,
        kVersionOffset = 83,
        kFacilitySumsAOffset = 84,
        kBestCatOffset = 104,
        kBestExperienceOffset = 114,
        kExhibitionOffset = 124,
        kRaceOffset = 126,
        kCommentOffset = 580,
        kExchangeOffset = 584,
        kExchangeDayOffset = 588,
        kCompanionOffset = 592,
        kCollectionTargetOffset = 632,
        kExpeditionTargetOffset = 633,
        kBodyTypeOffset = 635,
        kRowIdOffset = 636,
        kModelVariantOffset = 638,
        kMastersOffset = 640,
        kCertifiedOffset = 641,
        kCollectedOffset = 642,
        kFacilityLevelsBOffset = 643,
        kFacilitySumsBOffset = 648,
        kCostumeTargetOffset = 668,
        kCostumesOffset = 670,
        kCultureShocksOffset = 672,
        kSlotResidentsOffset = 674,
        kSlotMastersOffset = 685,
        kTopCatOffset = 696,
        kTopPointsOffset = 756,
        kTopSkilledOffset = 816,
        kSmallLevelOffset = 822,
        kStateFlagsOffset = 823,
        kHostReceiptOffset = 824,
        kCompanionNamesOffset = 828,
    };
    // The companion name of slot s (2..4) starts at 776 + 26 s.
    static constexpr uint32_t kCompanionNameBase = 776;
    static constexpr uint32_t kRaceCounterCount = 225;
    static_assert(kRaceOffset + 2 * kRaceCounterCount == 576);
    static_assert(kCompanionNameBase + kCompanionNameSize * 2 == kCompanionNamesOffset);
    static_assert(kCompanionNamesOffset + 3 * kCompanionNameSize + 6 == kSize);

    CVillageCard() { Clear(); }
    // Init: a card constructed and cleared (the constructor does both).
    void Init() { Clear(); }
    // The clear values: zero, trend -1, version 1, best cats -1, comment -1,
    // companion keys -1, row id -1, best cats per slot and their points -1.
    void Clear();
    static constexpr uint32_t GetSize() { return kSize; }

    // 912 raw bytes; a null source or destination is ignored.
    void CopyFrom(const CVillageCard* source);
    void CopyTo(CVillageCard* destination) const;
    // The card's bytes as stored (save forms, the writer of cards).
    std::span<const uint8_t, kSize> Bytes() const { return std::span<const uint8_t, kSize>(m_bytes, kSize); }
    std::span<uint8_t, kSize> Bytes() { return std::span<uint8_t, kSize>(m_bytes, kSize); }
    // The fields of the 440-byte older form go to their places; fields
    // without a source keep what they held. Null leaves the card unchanged.
    void ConvertFromOldForm(const uint8_t* source);

    // Identity.
    const uint8_t* IdBytes() const { return m_bytes; }
    bool IsUsed() const;
    // Console id and both tick words equal (the download number is not).
    static bool IsSameOwner(const CVillageCard& a, const CVillageCard& b);
    // Bytes 0..31 cleared, the console id and the clock's tick taken, value
    // stored as the download number.
    void MakeOwnIdentity(int32_t value);
    uint64_t GetCreationTick() const;
    int32_t GetDownloadNumber() const { return S32(kDownloadOffset); }

    // Exchange bookkeeping.
    void CountExchange();
    void StampExchangeDay();
    int32_t GetLastExchangeDay() const { return S32(kExchangeDayOffset); }
    int32_t GetExchangeCount() const { return S32(kExchangeOffset); }
    void SetReceivedAsHost(bool host) { m_bytes[kHostReceiptOffset] = host ? 1 : 0; }
    bool IsReceivedAsHost() const { return m_bytes[kHostReceiptOffset] != 0; }

    // Writers of the own card.
    void AddRaceResult(int32_t a, int32_t b, int32_t c, int32_t d);
    void SetComment(int32_t id) { PutS32(kCommentOffset, id); }
    int32_t GetComment() const { return S32(kCommentOffset); }

    // Readers. The name fields may hold 17 bytes without a terminator.
    const uint8_t* PlayerNameAt() const { return m_bytes + kPlayerNameOffset; }
    const uint8_t* GetVillageNameAt() const { return m_bytes + kVillageNameOffset; }
    // The name as a terminated text of at most 16 bytes in out (17 bytes).
    void CopyPlayerName(char out[kNameSize]) const;
    void CopyVillageName(char out[kNameSize]) const;
    // The culture's name text; null when the trend has no Culture row.
    const char* GetTrendName() const;
    int32_t GetTrend() const { return static_cast<int8_t>(m_bytes[kTrendOffset]); }
    // Place 0..4: -1 / 0 outside.
    int32_t GetCatId(int32_t i) const;
    int32_t GetCatExperience(int32_t i) const;
    // The companion of the five entries that answers for cat id: the message
    // text of a first-kind companion, the stored name of a second-kind one,
    // else the Character row's name (null for -1 or no row). The stored
    // name is copied bounded into an internal text of this card.
    const char* GetCompanionName(int32_t catId) const;
    // "c%04d_%03d.gim" with the model id and variant of the entry keyed id,
    // else "c%04d.gim" with the id, into 16 bytes; a text that would not fit
    // falls back to the short form, and to an empty text.
    static constexpr uint32_t kIconNameSize = 16;
    void FormatCompanionIcon(char out[kIconNameSize], int32_t catId) const;
    // Both null for a negative comment id; else ids id and id + 1 of the
    // comment messages.
    void GetCommentTexts(const char** first, const char** second) const;
    static int32_t GetExhibitionItemId(int32_t i);
    // The first ItemParam row of category 25, looked up once it is known
    // (0 while no such row was found, looked up again on each use).
    static int32_t GetExhibitionBase();
    bool HasExhibitionItem(int32_t i) const;
    int32_t GetRaceResult(int32_t a, int32_t b, int32_t c, int32_t d) const;
    int32_t GetSlotResidents(int32_t g) const;
    int32_t GetSlotMasters(int32_t g) const;
    int32_t GetTopCatId(int32_t g, int32_t r) const;
    int32_t GetTopCatPoints(int32_t g, int32_t r) const;
    // Companion entry i (0..4): key, name message id, model id, variant.
    int32_t GetCompanionField(int32_t i, int32_t field) const;

    int32_t GetCountedCats() const { return m_bytes[kCountedOffset]; }
    int32_t GetExperienceSum() const { return S32(kExperienceSumOffset); }
    int32_t GetLevel9Cats() const { return m_bytes[kLevel9Offset]; }
    int32_t GetExpeditionsCleared() const { return m_bytes[kExpeditionsOffset]; }
    int32_t GetProfileStage() const { return m_bytes[kProfileStageOffset]; }
    int32_t GetLookStage() const { return m_bytes[kLookStageOffset]; }
    int32_t GetGrowthLevel() const { return m_bytes[kGrowthLevelOffset]; }
    // Facility level / list sum of type 0..9; 0 for another type.
    int32_t GetFacilityLevel(int32_t type) const;
    int32_t GetFacilitySum(int32_t type) const;
    int32_t GetCollectionTarget() const { return m_bytes[kCollectionTargetOffset]; }
    int32_t GetExpeditionTarget() const { return m_bytes[kExpeditionTargetOffset]; }
    int32_t GetBodyType() const { return static_cast<int8_t>(m_bytes[kBodyTypeOffset]); }
    int32_t GetCharacterRowId() const { return S16(kRowIdOffset); }
    int32_t GetModelVariant() const { return S16(kModelVariantOffset); }
    // A byte: the masters and the certified cats share the old int16 word.
    int32_t GetMasters() const { return m_bytes[kMastersOffset]; }
    int32_t GetCertified() const { return m_bytes[kCertifiedOffset]; }
    int32_t GetCollectedKinds() const { return m_bytes[kCollectedOffset]; }
    int32_t GetCostumeTarget() const { return U16(kCostumeTargetOffset); }
    // The three targets as the screens show them: their formulas go below
    // zero on a small village and the fields keep the wrapped value, so a
    // value with its field's top bit set shows as 0.
    int32_t GetShownCollectionTarget() const { return ShownTarget(GetCollectionTarget(), 0x80); }
    int32_t GetShownExpeditionTarget() const { return ShownTarget(GetExpeditionTarget(), 0x80); }
    int32_t GetShownCostumeTarget() const { return ShownTarget(GetCostumeTarget(), 0x8000); }
    int32_t GetCostumes() const { return U16(kCostumesOffset); }
    int32_t GetCultureShocks() const { return U16(kCultureShocksOffset); }
    int32_t GetSmallLevel() const { return static_cast<int8_t>(m_bytes[kSmallLevelOffset]); }
    int32_t GetStateFlags() const { return m_bytes[kStateFlagsOffset]; }
    int32_t GetExhibitionBits() const { return U16(kExhibitionOffset); }

    // Raw little-endian fields (the summary fill and the card writer).
    int32_t S16(uint32_t offset) const;
    int32_t U16(uint32_t offset) const;
    int32_t S32(uint32_t offset) const;
    void PutS16(uint32_t offset, int32_t value);
    void PutS32(uint32_t offset, int32_t value);
    void PutU8(uint32_t offset, int32_t value) { m_bytes[offset] = static_cast<uint8_t>(value); }

    // The ten checks a received card passes before it is stored, in order.
    static bool IsValid(const CVillageCard* card);

    // Offset of pig-race counter [a][b][c][d] (bounds checked by callers).
    static uint32_t RaceOffset(int32_t a, int32_t b, int32_t c, int32_t d)
    {
        return kRaceOffset + 2 * static_cast<uint32_t>(45 * a + 15 * b + 5 * (c - 1) + d);
    }
    static bool IsRaceIndex(int32_t a, int32_t b, int32_t c, int32_t d)
    {
        return a >= 0 && a <= 4 && b >= 0 && b <= 2 && c >= 1 && c <= 3 && d >= 0 && d <= 4;
    }

private:
    static int32_t ShownTarget(int32_t stored, int32_t topBit) { return stored >= topBit ? 0 : stored; }
    void CopyName(uint32_t offset, char out[kNameSize]) const;

    uint8_t m_bytes[kSize];
    // The bounded copy of a stored companion name (26 bytes and a zero).
    mutable char m_nameText[kCompanionNameSize + 1] = {};
};
static_assert(sizeof(uint8_t[CVillageCard::kSize]) == 912);
