#pragma once

#include "resource/ParamRowView.h"

#include <cstdint>

class CGuestCardInfo;
class CImportedCat;

// A row of Character.param (table key 2). A row may link to one of the game
// data's 20 imported cats (u8 at 69: link 1..20, 0 none; in each group of five
// positions 0 and 1 are of kind A, 2..4 of kind B) or to one of the three
// visited villages (s8 at 43: link 1..3), whose card and Character row then
// stand in for some of the row's fields. Without a row, accessors read the
// fallbacks of empty fields (0).
class CCharacterRow
{
public:
    static constexpr int32_t kTableKey = 2;
    // Guest rows may link to guest rows in turn; looping data stops here.
    static constexpr int32_t kMaxGuestDepth = 4;

    CCharacterRow() = default;
    explicit CCharacterRow(const CParamRowView& row) : m_row(row) {}
    // The row of id in the parameter database (none when absent).
    explicit CCharacterRow(uint32_t id);

    bool IsValid() const { return m_row.IsValid(); }
    // The row's id when made by id, else -1.
    int32_t GetId() const { return m_id; }
    const CParamRowView& GetRow() const { return m_row; }

    int32_t GetImportedLink() const { return m_row.U8(69); }
    int32_t GetGuestLink() const { return m_row.S8(43); }

    // Row 0 (the player's own cat, made by id): the name the player gave it.
    // Else the imported name, else the guest name, else the name text of slot
    // 100 at the int16 at 2.
    const char* GetName() const;
    bool IsImportedKindA() const;
    bool IsImportedKindB() const;
    // The linked imported cat when it holds data, else null.
    const CImportedCat* GetImportedCat() const;
    // Imported link: the cat's stat (-1 without cat). Otherwise the row's
    // int16 of the kind: 0..6, 10, 13, 14 read the row; 12 is 0; others -1.
    int32_t GetStat(int32_t kind) const;
    // int32 at 152 (0) or 156 (1); -1 otherwise.
    int32_t GetPairValue(int32_t i) const;
    // u8 at 0 when the imported cat exists, else 2.
    int32_t GetKindIfImported() const;

    // The imported cat's values (-1 without cat; null name, talk id 0).
    int32_t GetImportedNameId() const;
    const char* GetImportedName() const;
    int32_t GetImportedValue26() const;
    int32_t GetImportedSubModelId() const;
    int32_t GetImportedModelId() const;
    int32_t GetImportedValue32() const;
    int32_t GetImportedByte66() const;
    int32_t GetImportedValue38() const;
    int32_t GetImportedModelNumber() const;
    int32_t GetImportedTalkId() const;
    // The row's own talk file (u16 at 8).
    int32_t GetTalkFile() const { return m_row.U16(8); }
    // Whether the player may lift (u8 at 64) or carry (u8 at 65) the cat.
    // The cat record has no bytes of its own for them: the field reads its
    // Character row's.
    int32_t GetLiftAllowed() const { return m_row.U8(64); }
    int32_t GetCarryAllowed() const { return m_row.U8(65); }

    // The visited village's card and Character row of the guest link; null
    // for no link, a link outside 1..3 or an empty slot.
    const CGuestCardInfo* GetGuestCard() const;
    const CParamRowView* GetGuestRow() const;
    // u8 at 0 when the guest card exists, else 2.
    int32_t GetKindIfGuestLinked() const;
    int32_t GetSubModelId() const;
    int32_t GetModelId() const;
    // The card's value when the card exists, else int16 at 32.
    int32_t GetValue32() const;
    // The card's voice type when the card exists, else u8 at 24.
    int32_t GetByte24() const;
    int32_t GetByte41() const;
    int32_t GetByte42() const;
    // The card's player name, null without card.
    const char* GetGuestName() const;

private:
    int32_t SubModelIdAt(int32_t depth) const;
    int32_t ModelIdAt(int32_t depth) const;
    int32_t SignedByteAt(uint32_t offset, int32_t depth) const;

    CParamRowView m_row;
    int32_t m_id = -1;
};
