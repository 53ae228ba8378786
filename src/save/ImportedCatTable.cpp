/*
 * Keeps non-owning pointers to imported cats in one flat array, so a cat has to be removed before
 * it is destroyed.
 */
#include "save/ImportedCatTable.h"

void CImportedCatTable::Clear()
{
    for (CImportedCat*& entry : m_entries)
        entry = nullptr;
}

bool CImportedCatTable::Register(int32_t player, int32_t index, CImportedCat* cat)
{
    if (player < 0 || player >= kPlayerCount || index < 0 || index >= kCatsPerPlayer)
        return false;
    // Player 2, index 3 lands in entry 13. A cat already there is replaced, and a null cat empties
    // the entry.
    m_entries[player * kCatsPerPlayer + index] = cat;
    return true;
}

void CImportedCatTable::Remove(const CImportedCat* cat)
{
    if (cat == nullptr)
        return;
    // Goes through the whole array, since Register lets one cat sit in several entries.
    for (CImportedCat*& entry : m_entries) {
        if (entry == cat)
            entry = nullptr;
    }
}

CImportedCat* CImportedCatTable::GetEntry(int32_t entry) const
{
    if (entry < 0 || entry >= kEntryCount)
        return nullptr;
    return m_entries[entry];
}

CImportedCat* CImportedCatTable::Get(int32_t player, int32_t index) const
{
    if (player < 0 || player >= kPlayerCount || index < 0 || index >= kCatsPerPlayer)
        return nullptr;
    return m_entries[player * kCatsPerPlayer + index];
}
