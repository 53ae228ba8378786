/*
 * Edits a save image in memory: item stacks, money and music ids go in at fixed offsets, and the
 * text forms of those edits are parsed here too. ApplyItems changes a CItemStorage filled from the
 * image, so every refusal comes before its single write back. Adding items needs the item table,
 * which a local CItemTableHost builds and attaches for the length of the call; setting money alone
 * skips that. ApplyMusic needs no table and writes its 16-bit ids straight into the village block.
 */
#include "saveslot/SlotItems.h"

#include "foundation/memory/HeapConfig.h"
#include "foundation/memory/HeapManager.h"
#include "gamedata/VillageCore.h"
#include "gamedata/items/ItemStorage.h"
#include "saveslot/SaveSlotWriter.h"
#include "param/ParamWriter.h"
#include "resource/ParamManager.h"

#include "foundation/util/LittleEndian.h"

#include <charconv>
#include <memory>

namespace saveslot {

namespace {

// Open and the destructor must use the same key, or the table would stay attached after its bytes
// are freed.
constexpr int32_t kItemTableKey = 7;

// Takes the whole text or nothing: from_chars skips no blanks and accepts no plus sign, and ptr ==
// end refuses a tail such as "12x". A number outside lo..hi returns false too but is already
// stored in out, so callers copy it on only after success.
bool ParseInt(const std::string& text, int64_t lo, int64_t hi, int64_t& out)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty() && out >= lo && out <= hi;
}

// The heaps, the parameter database and the item table for as long as it
// lives, unless the program already has heaps of its own.
class CItemTableHost
{
public:
    // Each ownership flag is set as soon as its manager exists, so a failure at a later step can
    // simply return and leave the cleanup to the destructor.
    bool Open(const std::string& source, std::string& error)
    {
        if (GetHeapManager() == nullptr) {
            m_entries.Attach(m_storage, kEntries);
            m_config.AttachEntries(&m_entries);
            m_config.AddTypedHeap(255, kHeapTypeRoot, 8u << 20, 16, "root", 1);
            for (HeapId id = 0; id <= kHeapGameResource; ++id)
                m_config.AddHeap(static_cast<uint32_t>(id), id == kHeapGameResource ? (6u << 20) : 16384u, 16, "tool",
                                 1);
            if (CreateHeapManager() == nullptr) {
                error = "no heaps for the item table";
                return false;
            }
            // Set before Build, so that a manager whose Build fails is destroyed as well.
            m_ownsHeaps = true;
            if (!GetHeapManager()->Build(m_config)) {
                error = std::string("no heaps for the item table: ") + GetHeapManager()->GetBuildError();
                return false;
            }
        }
        if (GetParamManager() == nullptr) {
            if (!CParamManager::Create()) {
                error = "no parameter database";
                return false;
            }
            m_ownsParams = true;
        }
        CParamWriter writer;
        std::string why;
        if (!BuildParamFromSource(source, "ItemParam", &writer, &why)) {
            error = "item table: " + why;
            return false;
        }
        m_table = writer.Build();
        GetParamManager()->UnloadTable(kItemTableKey);
        if (!GetParamManager()->AttachTable(GetHeap(kHeapGameResource), kItemTableKey, m_table.data(),
                                            static_cast<uint32_t>(m_table.size()))) {
            error = "item table: not a table";
            return false;
        }
        return true;
    }
    ~CItemTableHost()
    {
        // The table goes first, then the database, then the heaps, because the table was attached
        // with one of those heaps. The bytes in m_table are freed after this body, once nothing is
        // attached to them.
        if (GetParamManager() != nullptr)
            GetParamManager()->UnloadTable(kItemTableKey);
        if (m_ownsParams)
            CParamManager::Destroy();
        if (m_ownsHeaps) {
            GetHeapManager()->DestroyAll();
            DestroyHeapManager();
        }
    }

private:
    // One entry for the root heap and one for each id from 0 to kHeapGameResource: a last id of 5
    // would take 7.
    static constexpr uint32_t kEntries = kHeapGameResource + 2;
    HeapConfigEntry m_storage[kEntries] = {};
    CFixedVector<HeapConfigEntry> m_entries;
    HeapConfig m_config{kHeapTypeStandard};
    std::vector<uint8_t> m_table;
    bool m_ownsHeaps = false;
    bool m_ownsParams = false;
};

}  // namespace

bool ParseItem(const std::string& text, ItemPatch& out)
{
    // For "12,3,4" a is 2 and b is 4, which cuts out "12", "3" and "4". A missing first comma
    // makes b npos as well, and a third comma stays in the last piece, where ParseInt refuses it.
    const size_t a = text.find(','), b = a == std::string::npos ? a : text.find(',', a + 1);
    if (b == std::string::npos)
        return false;
    int64_t id, count, pools;
    if (!ParseInt(text.substr(0, a), 0, 12799, id) || !ParseInt(text.substr(a + 1, b - a - 1), 1, 65535, count) ||
        !ParseInt(text.substr(b + 1), 1, 15, pools))
        return false;
    out = {static_cast<int32_t>(id), static_cast<uint32_t>(count), static_cast<uint32_t>(pools)};
    return true;
}

// No negative number gets through, which leaves ApplyItems free to read money below 0 as "keep the
// money".
bool ParseMoney(const std::string& text, int32_t& out)
{
    int64_t value;
    if (!ParseInt(text, 0, CItemStorage::kMoneyMax, value))
        return false;
    out = static_cast<int32_t>(value);
    return true;
}

bool ApplyItems(std::vector<uint8_t>& image, const std::vector<ItemPatch>& items, int32_t money,
                const std::string& itemTableSource, std::string& error)
{
    if (items.empty() && money < 0)
        return true;
    if (image.size() < kItemStorageOffset + CItemStorage::kSaveSize) {
        error = "the image holds no item storage";
        return false;
    }
    // Declared before the storage, so the item table is still attached while the storage is
    // destroyed.
    CItemTableHost host;
    if (!items.empty() && !host.Open(itemTableSource, error))
        return false;
    auto storage = std::make_unique<CItemStorage>();
    const auto form =
        std::span<uint8_t, CItemStorage::kSaveSize>(image.data() + kItemStorageOffset, CItemStorage::kSaveSize);
    storage->ReadSave(form);
    // Stacks go in one after another, so each room check already counts the earlier ones, also for
    // a repeated id.
    for (const ItemPatch& item : items) {
        const CItemId id(item.id);
        if (!ItemParamRow(item.id)) {
            error = "item " + std::to_string(item.id) + " has no ItemParam row";
            return false;
        }
        // Special items and decorations go elsewhere than the pools asked;
        // only stacks that land in them are taken: a special item only when
        // pool 4 alone is asked for, where special items always go.
        const CParamRowView row = ItemParamRow(item.id);
        const bool special = CItemStorage::IsSpecialItem(row) && !CItemStorage::IsDecoration(row);
        if ((special && item.pools != kItemPoolSpecial) || CItemStorage::IsDecoration(row) ||
            !storage->HasRoom(id, item.count, item.pools) ||
            !ItemStorageAdd(*storage, id, item.count, item.pools, false)) {
            error = std::to_string(item.count) + " of item " + std::to_string(item.id) + " do not fit pools " +
                    std::to_string(item.pools);
            return false;
        }
    }
    if (money >= 0)
        storage->SetMoney(money);
    // form views the image itself, so this is the step that changes it.
    storage->WriteSave(form);
    return true;
}

bool ParseMusic(const std::string& text, int32_t& out)
{
    int64_t id;
    if (!ParseInt(text, 0, 12799, id))
        return false;
    out = static_cast<int32_t>(id);
    return true;
}

bool ApplyMusic(std::vector<uint8_t>& image, const std::vector<int32_t>& ids, std::string& error)
{
    if (ids.empty())
        return true;
    if (ids.size() > static_cast<size_t>(CVillageMusicList::kCapacity)) {
        error = "more than 100 music records";
        return false;
    }
    if (image.size() < kVillageOffset + CVillageCore::kSaveSize) {
        error = "the image holds no village";
        return false;
    }
    // All places are written, not just the given ones, so no old id survives. With ids 5 and 9,
    // places 0 and 1 get them and each later place gets -1, stored as 0xFFFF.
    for (int32_t k = 0; k < CVillageMusicList::kCapacity; ++k) {
        const int32_t id = static_cast<size_t>(k) < ids.size() ? ids[static_cast<size_t>(k)] : -1;
        StoreLe16(image.data() + kVillageOffset + CVillageCore::MusicIdOffset(k), static_cast<uint16_t>(id));
    }
    return true;
}

}  // namespace saveslot
