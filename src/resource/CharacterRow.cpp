/*
 * Reads fields of one Character row and replaces some of them when the row links to an imported
 * cat or to a visited village. The links are 1-based bytes in the row itself; accessors that need
 * them read them afresh and ask the row services for the linked record, so no linked record is
 * kept here. Imported data comes through GetImportedCat and the village's card through
 * GetGuestCard, which both give null for a link out of range. The model ids and two signed bytes
 * instead follow guest rows from row to row, up to a fixed depth.
 */
#include "resource/CharacterRow.h"

#include "resource/ParamManager.h"
#include "resource/ParamRowServices.h"
#include "resource/ParamRowText.h"
#include "save/ImportedCat.h"

namespace {

constexpr int32_t kImportedCatCount = 20;
constexpr int32_t kGuestSlotCount = 3;

// Keeps the low 16 bits as a signed value, so a stored 65535 reads as -1.
int32_t AsInt16(int32_t value) { return static_cast<int16_t>(value); }

}  // namespace

CCharacterRow::CCharacterRow(uint32_t id)
{
    if (CParamManager* params = GetParamManager())
        m_row = params->GetRowView(kTableKey, id);
    m_id = m_row.IsValid() ? static_cast<int32_t>(id) : -1;
}

const char* CCharacterRow::GetName() const
{
    // Only a row made by id 0 can match: one made from a view keeps id -1 and skips the player's
    // own name.
    if (m_id == 0) {
        const char* own = GetParamRowServices().GetOwnCatName();
        if (own != nullptr && own[0] != '\0')
            return own;
    }
    // An imported link wins over a guest link, and the result is null, with no fall to the name
    // text, when the linked cat is missing.
    if (GetImportedLink() > 0)
        return GetImportedName();
    if (GetGuestLink() > 0)
        return GetGuestName();
    return GetParamRowText(kMessageSlotCharacterName, m_row.S16(2));
}

bool CCharacterRow::IsImportedKindA() const
{
    // Link 7 gives 6 % 5 = 1, kind A. Link 0 gives -1, since C++ division truncates toward zero,
    // so a row without a link is of neither kind.
    const int32_t position = (GetImportedLink() - 1) % 5;
    return position == 0 || position == 1;
}

bool CCharacterRow::IsImportedKindB() const { return (GetImportedLink() - 1) % 5 > 1; }

const CImportedCat* CCharacterRow::GetImportedCat() const
{
    const int32_t link = GetImportedLink();
    if (link < 1 || link > kImportedCatCount)
        return nullptr;
    // Links count from 1, the index passed to the services from 0.
    const CImportedCat* cat = GetParamRowServices().GetImportedCat(link - 1);
    return (cat != nullptr && cat->IsValid()) ? cat : nullptr;
}

int32_t CCharacterRow::GetStat(int32_t kind) const
{
    // The link alone decides the source: with a link set but no cat the answer is -1, and the
    // row's own stats are not used.
    if (GetImportedLink() > 0) {
        const CImportedCat* cat = GetImportedCat();
        return cat == nullptr ? -1 : cat->GetStat(kind);
    }
    // Indexed by kind, and not in offset order: kind 3 reads the int16 at 86.
    static constexpr uint32_t kStatOffsets[7] = {92, 94, 96, 86, 98, 84, 90};
    if (kind >= 0 && kind <= 6)
        return m_row.S16(kStatOffsets[kind]);
    switch (kind) {
    case 10:
        return m_row.S16(100);
    case 12:
        return 0;
    case 13:
        return m_row.S16(88);
    case 14:
        return m_row.S16(74);
    default:
        return -1;
    }
}

int32_t CCharacterRow::GetPairValue(int32_t i) const
{
    if (i == 0)
        return m_row.S32(152);
    if (i == 1)
        return m_row.S32(156);
    return -1;
}

// A linked row whose own byte is 2 cannot be told from one without a cat.
int32_t CCharacterRow::GetKindIfImported() const { return GetImportedCat() != nullptr ? m_row.U8(0) : 2; }

int32_t CCharacterRow::GetImportedNameId() const
{
    const CImportedCat* cat = GetImportedCat();
    return cat == nullptr ? -1 : AsInt16(cat->GetNameId());
}

const char* CCharacterRow::GetImportedName() const
{
    const CImportedCat* cat = GetImportedCat();
    return cat == nullptr ? nullptr : cat->GetName();
}

int32_t CCharacterRow::GetImportedValue26() const
{
    const CImportedCat* cat = GetImportedCat();
    return cat == nullptr ? -1 : cat->GetValue26();
}

int32_t CCharacterRow::GetImportedSubModelId() const
{
    const CImportedCat* cat = GetImportedCat();
    return cat == nullptr ? -1 : AsInt16(cat->GetSubModelId());
}

int32_t CCharacterRow::GetImportedModelId() const
{
    const CImportedCat* cat = GetImportedCat();
    return cat == nullptr ? -1 : cat->GetModelId();
}

int32_t CCharacterRow::GetImportedValue32() const
{
    const CImportedCat* cat = GetImportedCat();
    return cat == nullptr ? -1 : cat->GetValue32();
}

int32_t CCharacterRow::GetImportedByte66() const
{
    const CImportedCat* cat = GetImportedCat();
    return cat == nullptr ? -1 : cat->GetByte66();
}

int32_t CCharacterRow::GetImportedValue38() const
{
    const CImportedCat* cat = GetImportedCat();
    return cat == nullptr ? -1 : cat->GetValue38();
}

int32_t CCharacterRow::GetImportedModelNumber() const
{
    const CImportedCat* cat = GetImportedCat();
    return cat == nullptr ? -1 : cat->GetModelNumber();
}

int32_t CCharacterRow::GetImportedTalkId() const
{
    const CImportedCat* cat = GetImportedCat();
    return cat == nullptr ? 0 : AsInt16(cat->GetTalkId());
}

const CGuestCardInfo* CCharacterRow::GetGuestCard() const
{
    const int32_t link = GetGuestLink();
    if (link < 1 || link > kGuestSlotCount)
        return nullptr;
    return GetParamRowServices().GetGuestCard(link - 1);
}

const CParamRowView* CCharacterRow::GetGuestRow() const
{
    const int32_t link = GetGuestLink();
    if (link < 1 || link > kGuestSlotCount)
        return nullptr;
    const CParamRowView* row = GetParamRowServices().GetGuestRow(link - 1);
    return (row != nullptr && row->IsValid()) ? row : nullptr;
}

int32_t CCharacterRow::GetKindIfGuestLinked() const { return GetGuestCard() != nullptr ? m_row.U8(0) : 2; }

// Depths 0 to 3 may step to a guest row; at depth 4 the row's own id is taken, which ends rows
// that link in a circle. Only an id reached through a guest row goes through
// AddPlayerModelVariant.
int32_t CCharacterRow::SubModelIdAt(int32_t depth) const
{
    const CParamRowView* guestRow = depth < kMaxGuestDepth ? GetGuestRow() : nullptr;
    if (guestRow == nullptr)
        return m_row.S16(28);
    const CCharacterRow guest(*guestRow);
    int32_t id = guest.GetImportedLink() > 0 ? guest.GetImportedSubModelId() : guest.m_row.S16(28);
    // A guest link on the guest row replaces the id just found, even an imported cat's; ModelIdAt
    // tests the imported link first instead.
    if (guest.GetGuestLink() > 0)
        id = guest.SubModelIdAt(depth + 1);
    return GetParamRowServices().AddPlayerModelVariant(static_cast<int16_t>(id));
}

int32_t CCharacterRow::GetSubModelId() const { return SubModelIdAt(0); }

int32_t CCharacterRow::ModelIdAt(int32_t depth) const
{
    const CParamRowView* guestRow = depth < kMaxGuestDepth ? GetGuestRow() : nullptr;
    if (guestRow == nullptr)
        return m_row.S16(30);
    const CCharacterRow guest(*guestRow);
    if (guest.GetImportedLink() > 0)
        return guest.GetImportedModelId();
    if (guest.GetGuestLink() > 0)
        return guest.ModelIdAt(depth + 1);
    return guest.m_row.S16(30);
}

int32_t CCharacterRow::GetModelId() const { return ModelIdAt(0); }

int32_t CCharacterRow::GetValue32() const
{
    const CGuestCardInfo* card = GetGuestCard();
    return card != nullptr ? card->GetValue638() : m_row.S16(32);
}

int32_t CCharacterRow::GetByte24() const
{
    const CGuestCardInfo* card = GetGuestCard();
    return card != nullptr ? card->GetVoiceType() : m_row.U8(24);
}

// Takes the byte from the last row reached along the guest links; imported links play no part.
int32_t CCharacterRow::SignedByteAt(uint32_t offset, int32_t depth) const
{
    const CParamRowView* guestRow = depth < kMaxGuestDepth ? GetGuestRow() : nullptr;
    if (guestRow == nullptr)
        return m_row.S8(offset);
    const CCharacterRow guest(*guestRow);
    if (guest.GetGuestLink() > 0)
        return guest.SignedByteAt(offset, depth + 1);
    return guest.m_row.S8(offset);
}

int32_t CCharacterRow::GetByte41() const { return SignedByteAt(41, 0); }

int32_t CCharacterRow::GetByte42() const { return SignedByteAt(42, 0); }

const char* CCharacterRow::GetGuestName() const
{
    const CGuestCardInfo* card = GetGuestCard();
    return card == nullptr ? nullptr : card->GetPlayerName();
}
