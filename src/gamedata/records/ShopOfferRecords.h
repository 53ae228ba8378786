#pragma once

#include "foundation/util/LittleEndian.h"
#include "resource/CookingRecipeRow.h"
#include "resource/ItemShopRow.h"

#include <cstdint>
#include <cstring>
#include <span>

// The day's five shop offers (ItemShop rows: s32 offer id at 0, s32 price
// at 4, u8 weight at 8). Save form (20 bytes): the five row ids (s32, -1
// empty).
class CShopOfferList
{
public:
    static constexpr int32_t kOfferCount = 5;
    static constexpr uint32_t kSaveSize = 4 * kOfferCount;
    using SaveDest = std::span<uint8_t, kSaveSize>;
    using SaveSource = std::span<const uint8_t, kSaveSize>;

    CShopOfferList() { NewGame(); }
    virtual ~CShopOfferList() = default;

    void NewGame()
    {
        for (CItemShopRow& offer : m_offers)
            offer = CItemShopRow(-1);
    }
    static constexpr int32_t OfferCount() { return kOfferCount; }
    CItemShopRow GetOffer(int32_t index) const
    {
        return index >= 0 && index < kOfferCount ? m_offers[index] : CItemShopRow(-1);
    }
    void SetOffer(int32_t index, const CItemShopRow& offer)
    {
        if (index >= 0 && index < kOfferCount)
            m_offers[index] = offer;
    }

    static constexpr uint32_t GetSaveSize() { return kSaveSize; }
    void WriteSave(SaveDest destination) const
    {
        for (int32_t i = 0; i < kOfferCount; ++i)
            StoreLe32(destination.data() + 4 * i, static_cast<uint32_t>(m_offers[i].GetId()));
    }
    void ReadSave(SaveSource source)
    {
        for (int32_t i = 0; i < kOfferCount; ++i)
            m_offers[i] = CItemShopRow(static_cast<int32_t>(LoadLe32(source.data() + 4 * i)));
    }
    // Every stored id above 0 names an ItemShop row.
    static bool IsValidSaved(SaveSource source)
    {
        for (int32_t i = 0; i < kOfferCount; ++i) {
            const int32_t id = static_cast<int32_t>(LoadLe32(source.data() + 4 * i));
            if (id > 0 && (id > 0x7FFF || !CItemShopRow(id).IsValid()))
                return false;
        }
        return true;
    }

private:
    CItemShopRow m_offers[kOfferCount] = {CItemShopRow(-1), CItemShopRow(-1), CItemShopRow(-1), CItemShopRow(-1),
                                          CItemShopRow(-1)};
};

// The kitchen's grades. Save form (64 bytes): s8 kitchen grade (0..2) at 0,
// s8 second grade (0..2) at 1, s8 highest kitchen grade at 2, 61 reserved.
class CKitchenRecord
{
public:
    static constexpr uint32_t kSaveSize = 64;
    static constexpr int32_t kGradeMax = 2;
    using SaveDest = std::span<uint8_t, kSaveSize>;
    using SaveSource = std::span<const uint8_t, kSaveSize>;

    CKitchenRecord() { Clear(); }
    virtual ~CKitchenRecord() = default;

    void Clear() { std::memset(m_bytes, 0, sizeof(m_bytes)); }
    int32_t GetGrade() const { return static_cast<int8_t>(m_bytes[0]); }
    int32_t GetSecondGrade() const { return static_cast<int8_t>(m_bytes[1]); }
    int32_t GetHighestGrade() const { return static_cast<int8_t>(m_bytes[2]); }
    void SetGrade(int32_t v) { m_bytes[0] = static_cast<uint8_t>(v); }
    void SetSecondGrade(int32_t v) { m_bytes[1] = static_cast<uint8_t>(v); }
    // A village's start values (the day's commit of pending levels): the
    // highest grade catches up with the kitchen grade, and so does the
    // second grade.
    void StartVillage()
    {
        if (GetHighestGrade() < GetGrade())
            m_bytes[2] = m_bytes[0];
        m_bytes[1] = m_bytes[0];
    }

    // The cooking the kitchen screens run (rules of the village, which keep
    // nothing in these bytes). Recipes are CookingRecipe rows: five s16
    // ingredients at 0, their u8 counts at 10, u8 kind at 15, s16 cat at 28,
    // u8 amount at 30.
    static int32_t RecipeCount();
    static CCookingRecipeRow RecipeAt(int32_t index);
    // -100 without a row or while the recipe's cat is in the roster but not
    // a resident, -99 while an ingredient is short (pool flag 2), else 0.
    static int32_t RecipeState(const CCookingRecipeRow& recipe);
    // Only in state 0: the ingredients go, the recipe's kind gives its
    // reward and the cooking notice is queued; 1, else 0.
    static int32_t CookRecipe(const CCookingRecipeRow& recipe, int32_t argument);

    // The cat the skill kitchen last cooked for; run time only, past the
    // saved bytes.
    int32_t GetLastCat() const { return m_lastCat; }
    void SetLastCat(int32_t catId) { m_lastCat = catId; }

    static constexpr uint32_t GetSaveSize() { return kSaveSize; }
    void WriteSave(SaveDest destination) const { std::memcpy(destination.data(), m_bytes, kSaveSize); }
    void ReadSave(SaveSource source) { std::memcpy(m_bytes, source.data(), kSaveSize); }
    static bool IsValidSaved(SaveSource source)
    {
        const int32_t grade = static_cast<int8_t>(source[0]);
        const int32_t second = static_cast<int8_t>(source[1]);
        return grade >= 0 && grade <= kGradeMax && second >= 0 && second <= kGradeMax;
    }

private:
    uint8_t m_bytes[kSaveSize];
    int32_t m_lastCat = 0;
};
