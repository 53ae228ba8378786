#pragma once

#include <cstdint>
#include <span>

// Which downloadable items the player received (a flag per slot, and the
// last downloaded companion cat of each imported kind), and while the
// download sequence runs its working list: the parsed item groups and 800
// image slots, one 220,808-byte block of the game-resource heap.
//
// Save form (256 bytes): s32 first-kind cat id, s32 second-kind cat id,
// u8 flags[248]. System form (128 bytes): s32 first-kind cat id, flags for
// slots 0..123.
class CDlcCatalog
{
public:
    static constexpr uint32_t kSaveSize = 256;
    static constexpr uint32_t kSystemSize = 128;
    static constexpr int32_t kFlagCount = 248;
    static constexpr int32_t kSystemFlagCount = 124;
    static constexpr int32_t kImageSlotCount = 800;
    static constexpr uint32_t kImageNameCapacity = 256;
    static constexpr int32_t kQuestSlotFirst = 20;
    static constexpr int32_t kQuestSlotCount = 10;
    static constexpr int32_t kQuestIdFirst = 9711;

    using SaveDest = std::span<uint8_t, kSaveSize>;
    using SaveSource = std::span<const uint8_t, kSaveSize>;
    using SystemSource = std::span<const uint8_t, kSystemSize>;

    // One loaded image of the download list.
    struct ImageSlot
    {
        int32_t size = 0;
        char name[kImageNameCapacity] = {};
        int32_t reserved = 0;
    };
    static_assert(sizeof(ImageSlot) == 264);
    // The list as the download sequence fills it. Its groups are owned by
    // that sequence; the catalogue frees their arrays when it lets go.
    // An item of a group (id 0: an empty place); texts are the list's own.
    struct Item
    {
        int32_t id = 0;
        const char* name = nullptr;
        const char* description = nullptr;
        int32_t image = 0;  // index into the image slots
    };
    struct Group
    {
        int32_t entryCount = 0;
        Item* entries = nullptr;
        const char* name = nullptr;
    };
    struct WorkingList
    {
        int32_t groupCount = 0;
        Group* groups = nullptr;
        ImageSlot images[kImageSlotCount];
    };
    // The block the list takes, whatever the host's pointer width.
    static constexpr uint32_t kWorkingListSize = 220808;
    static_assert(sizeof(WorkingList) <= kWorkingListSize);

    CDlcCatalog() { ClearAll(); }
    virtual ~CDlcCatalog();
    CDlcCatalog(const CDlcCatalog&) = delete;
    CDlcCatalog& operator=(const CDlcCatalog&) = delete;

    // The saved block cleared.
    void ClearAll();
    static constexpr uint32_t GetSaveSize() { return kSaveSize; }
    static constexpr uint32_t GetSystemSize() { return kSystemSize; }
    void WriteSave(SaveDest destination) const;
    void ReadSave(SaveSource source);
    // The saved block cleared, then the first word and flags 0..123.
    void ReadSystem(SystemSource source);

    // False, with no list, when the heap has no room.
    bool CreateList();
    // Textures, group arrays and the block given back; nothing without one.
    void ReleaseList();
    WorkingList* GetList() { return m_list; }

    // Slot 0..247; 0 / nothing outside.
    int32_t GetFlag(int32_t slot) const;
    void SetFlag(int32_t slot, bool on);
    int32_t GetFirstKindCat() const { return m_firstKindCat; }
    int32_t GetSecondKindCat() const { return m_secondKindCat; }
    void SetFirstKindCat(int32_t id) { m_firstKindCat = id; }
    void SetSecondKindCat(int32_t id) { m_secondKindCat = id; }

private:
    int32_t m_firstKindCat = 0;
    int32_t m_secondKindCat = 0;
    uint8_t m_flags[kFlagCount] = {};
    WorkingList* m_list = nullptr;
};

// The fixed tables of item numbers.
int32_t DlcQuestIdOfSlot(int32_t slot);
int32_t DlcQuestSlotById(int32_t questId);
bool DlcIsFirstKindCat(int32_t number);
bool DlcIsSecondKindCat(int32_t number);
int32_t DlcContentIndex3000(int32_t number);
int32_t DlcContentIndex5000(int32_t number);
int32_t DlcContentIndex6000(int32_t number);
// Whether the game data's record of category-3 items holds the id. The
// catalogue's flag slots cover quests, medals, progress flags and storage
// items and no record of category 3 exists, so none is.
bool DlcIsCategory3Received(int32_t number);
int32_t DlcProgressFlagOf(int32_t number);
int32_t DlcItemOf(int32_t number);

// Each downloadable quest's open byte in the current village's quest
// progress follows its catalogue flag. A quest a save holds open closes when
// its flag is 0, as the catalogue is the one word on downloads.
void ApplyDlcQuestFlags();
