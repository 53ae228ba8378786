#pragma once

#include <cstdint>

class CImportedCat;
class CImportedCatTable;

// Holds a save of one of the two sibling products while the title's data
// conversion looks at it. The readers of those products' saves are installed
// per kind (SetReader, SetContents, both test seams): the game reads neither
// product's save on this host and installs none, so every loaded save is
// refused (IsValid false) and the session reports no hunters and no cats.
class CSaveImportSession
{
public:
    static constexpr int32_t kKindNone = -1;
    static constexpr int32_t kKindFirst = 0;
    static constexpr int32_t kKindSecond = 1;
    static constexpr uint32_t kBufferASize = 1483008;  // the first product's save (save kind 3)
    static constexpr uint32_t kBufferBSize = 1183744;  // the second product's save (save kind 4)

    CSaveImportSession(uint8_t* bufferA, uint8_t* bufferB) : m_bufferA(bufferA), m_bufferB(bufferB) {}
    ~CSaveImportSession();
    CSaveImportSession(const CSaveImportSession&) = delete;
    CSaveImportSession& operator=(const CSaveImportSession&) = delete;

    // Set by the caller before loading: 0 first product, 1 second, −1 none.
    int32_t m_kind = kKindNone;

    // True when the loaded data passes the reader of the session's kind;
    // false for any other kind and for a kind without a reader.
    bool IsValid() const;
    // Test seam: the check of one kind's loaded buffer (kind 0: buffer A, 1:
    // buffer B).
    using Reader = bool (*)(const uint8_t* buffer, uint32_t size);
    static void SetReader(int32_t kind, Reader reader);
    uint8_t* GetBufferA() const { return m_bufferA; }
    uint8_t* GetBufferB() const { return m_bufferB; }

    static constexpr int32_t kHunterSlots = 3;
    // Cat positions of a hunter slot in each product's save.
    static constexpr int32_t kPositionsFirst = 13;
    static constexpr int32_t kPositionsSecond = 25;

    struct HunterInfo
    {
        char name[33] = {};
        int32_t playSeconds = 0;
        uint8_t sex = 0;
    };
    struct CatInfo
    {
        char name[33] = {};
        int32_t coatId = 0;
        int32_t level = 0;
    };
    // Test seam: what a kind's reader answers about a save it accepted
    // (buffer and size of the kind's buffer). Each entry may be null: the
    // query then answers an empty slot.
    struct Contents
    {
        bool (*hunterInfo)(const uint8_t* buffer, uint32_t size, int32_t slot, HunterInfo& out) = nullptr;
        // The number of the slot's positions that hold a cat.
        int32_t (*catCount)(const uint8_t* buffer, uint32_t size, int32_t slot) = nullptr;
        // False for a position without a cat.
        bool (*catInfo)(const uint8_t* buffer, uint32_t size, int32_t slot, int32_t cat, CatInfo& out) = nullptr;
        // Fills record with the save's cat; false leaves it as it was.
        bool (*importCat)(const uint8_t* buffer, uint32_t size, int32_t slot, int32_t cat,
                          CImportedCat& record) = nullptr;
    };
    static void SetContents(int32_t kind, const Contents& contents);

    // Slots 0..2 of the session's kind, cats by their position in the slot
    // (0..GetPositionCount()-1); false / 0 for an empty slot or position, a
    // slot or position out of range and a kind without a reader.
    int32_t GetPositionCount() const;
    bool GetHunterInfo(HunterInfo& out, int32_t slot) const;
    int32_t GetCatCount(int32_t slot) const;
    bool GetCatInfo(CatInfo& out, int32_t slot, int32_t cat) const;
    bool ImportCat(CImportedCat& record, int32_t slot, int32_t cat) const;

private:
    const uint8_t* KindBuffer(uint32_t& size) const;

    uint8_t* m_bufferA;
    uint8_t* m_bufferB;
};

// The one session (game-resource heap, with both load buffers): Create makes
// it when there is none (null when the heap has no room) and returns it.
CSaveImportSession* CreateSaveImportSession();
void DestroySaveImportSession();
CSaveImportSession* GetSaveImportSession();

// The imports into the current player's imported cats (table row of the
// local player): the first product's cat goes to record 0, the second's to
// record 2 or 3. Each loads the product's name conversion file into its
// message slot for the call. False when there is no session of that kind, no
// such record or the reader refused.
bool ImportCatFromFirstSibling(CImportedCatTable* table, int32_t slot, int32_t cat);
bool ImportCatFromSecondSibling(CImportedCatTable* table, int32_t slot, int32_t cat, int32_t recordIndex);

// How the imports reach the message bank (installed at boot; none: the
// conversion files are not loaded) and which player row is the local one.
struct ImportHooks
{
    void (*loadMessageFile)(int32_t slot, const char* path) = nullptr;
    void (*unloadMessageFile)(int32_t slot) = nullptr;
    int32_t (*localPlayer)() = nullptr;
};
void SetImportHooks(const ImportHooks& hooks);
const ImportHooks& GetImportHooks();
