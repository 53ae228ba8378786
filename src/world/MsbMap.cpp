/*
 * Checks a map image once, in full, and then serves entries from it by plain offset arithmetic.
 * Attach walks the chain of sections, tests every entry of the known ones and notes where the run
 * of each type starts; it stores its findings only when the whole image passes. The getters turn a
 * type and number, or a slot, into an address through those findings, and hide entries of other
 * layers behind null views. The image is not copied, so its bytes must stay in place and unchanged
 * while the map or a view of it is in use.
 */
#include "world/MsbMap.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "foundation/util/LittleEndian.h"

namespace {

// In the order of EMsbSection.
const char* const kSectionNames[kMsbSectionCount] = {"MODEL_PARAM_ST", "EVENT_PARAM_ST", "POINT_PARAM_ST",
                                                     "PARTS_PARAM_ST", "ROUTE_PARAM_ST", "MAPSTUDIO_TREE_ST",
                                                     "LAYER_PARAM_ST"};
// Indexed by section like the names above, so the tables must keep the same order. Attach requires
// this many bytes before it reads a field of an entry.
const uint32_t kEntrySizes[kMsbSectionCount] = {kMsbModelEntrySize, kMsbEventEntrySize, kMsbPointEntrySize,
                                                kMsbPartEntrySize,  kMsbRouteEntrySize, kMsbTreeEntrySize,
                                                kMsbLayerEntrySize};
// A count of 0 marks a section without type lists; its entries are checked but can be reached by
// slot alone.
const int32_t kTypeCounts[kMsbSectionCount] = {kMsbModelTypes, kMsbEventTypes, kMsbPointTypes, kMsbPartTypes, 0, 0,
                                               kMsbLayerTypes};
// Where each kind of entry keeps its type (0: none).
const uint32_t kTypeFields[kMsbSectionCount] = {4, 8, 4, 4, 0, 0, 8};

// The type data bytes that readers of each type take.
const uint32_t kEventTypeDataSizes[kMsbEventTypes] = {24, 5, 4, 3, 12, 8, 4};
// A 0 asks for no bytes, so a non-zero offset then merely has to land inside the image or at its
// end. A reader that takes more bytes of a type needs the number here raised with it.
const uint32_t kPartTypeDataSizes[kMsbPartTypes] = {16, 16, 0, 0, 0, 0, 4, 4, 16, 4, 16, 12, 16};

// The 4 bytes are the id that MsbPointEntry::GetId reads.
uint32_t PointTypeDataSize(int32_t type) { return (type == 2 || type == 7 || type == 14 || type == 20) ? 4 : 0; }

float LoadF32(const uint8_t* p)
{
    const uint32_t bits = LoadLe32(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The run of neighbouring slots that hold one type. firstSlot means something only once count is
// above 0.
struct TypeListState
{
    int32_t count = 0;
    int32_t firstSlot = 0;
};

// Checks an image against everything the accessors will read.
class CImageCheck
{
public:
    CImageCheck(const uint8_t* image, uint32_t size) : m_image(image), m_size(size) {}

    // Returns false so that a failed test can record its reason and give its result in one
    // expression. A reason too long for the buffer is cut short.
    bool Fail(const char* format, ...)
    {
        va_list args;
        va_start(args, format);
        std::vsnprintf(m_reason, sizeof m_reason, format, args);
        va_end(args);
        return false;
    }
    const char* GetReason() const { return m_reason; }

    // The subtraction comes after the first test and so cannot wrap. In an image of 100 bytes,
    // offset 98 with 4 bytes fails because 4 > 2, while offset 100 with 0 bytes fits.
    bool Fits(uint64_t offset, uint64_t bytes) const { return offset <= m_size && bytes <= m_size - offset; }
    // Reads without a check, so the caller must have shown with Fits that the four bytes are
    // there.
    uint32_t Word(uint64_t offset) const { return LoadLe32(m_image + offset); }

    bool IsString(uint64_t offset) const
    {
        // The search stops at the end of the image, so a name whose terminator is missing is
        // refused instead of being read past the end later.
        return offset < m_size && std::memchr(m_image + offset, 0, m_size - offset) != nullptr;
    }

    // The offset stored at entry + field, from the entry: 0, or `bytes` that
    // fit in the image.
    bool CheckRelative(uint32_t entry, uint32_t field, uint64_t bytes, const char* what)
    {
        const uint32_t offset = Word(uint64_t{entry} + field);
        if (offset == 0)
            return true;
        // Added in 64 bits, so a huge stored offset cannot wrap round to a small one that seems to
        // fit.
        if (!Fits(uint64_t{entry} + offset, bytes))
            return Fail("%s of the entry at 0x%x lies past the image", what, entry);
        return true;
    }

    bool CheckRelativeString(uint32_t entry, uint32_t field, const char* what)
    {
        const uint32_t offset = Word(uint64_t{entry} + field);
        if (offset == 0)
            return true;
        if (!IsString(uint64_t{entry} + offset))
            return Fail("%s of the entry at 0x%x is not a string inside the image", what, entry);
        return true;
    }

    // An infinite or NaN angle would come out of std::remainder as NaN and spread into the
    // placement matrices and region tests.
    bool CheckRotation(uint32_t entry, uint32_t field)
    {
        for (uint32_t i = 0; i < 3; ++i) {
            if (!std::isfinite(LoadF32(m_image + entry + field + 4 * i)))
                return Fail("the rotation of the entry at 0x%x is not finite", entry);
        }
        return true;
    }

    // The fixed record must already be known to fit, because the type and shape are read here
    // unchecked. What is tested matches what the views in MsbEntry read later, so a new field read
    // through an offset needs its check here too.
    bool CheckEntry(EMsbSection section, uint32_t entry)
    {
        switch (section) {
        case kMsbSectionModel:
            return CheckRelativeString(entry, 0, "the name") && CheckRelative(entry, 12, 0, "the second string");
        case kMsbSectionEvent: {
            const int32_t type = static_cast<int32_t>(Word(entry + 8));
            // A type outside the table is not an error: it needs no bytes, and no type list will
            // lead to it.
            const uint32_t need = (type >= 0 && type < kMsbEventTypes) ? kEventTypeDataSizes[type] : 0;
            return CheckRelativeString(entry, 0, "the name") && CheckRelative(entry, 24, need, "the type data");
        }
        case kMsbSectionPoint: {
            const int32_t type = static_cast<int32_t>(Word(entry + 4));
            // The shape decides how many floats must be present: shape 5 stores three values and
            // needs 12 bytes, and an unknown shape needs 4.
            const int32_t shape = static_cast<int32_t>(Word(entry + 12));
            return CheckRelativeString(entry, 0, "the name") && CheckRelative(entry, 40, 0, "an offset") &&
                   CheckRelative(entry, 44, 0, "an offset") &&
                   CheckRelative(entry, 56, 4ull * MsbShapeValueCount(shape), "the shape data") &&
                   CheckRelative(entry, 60, PointTypeDataSize(type), "the type data") && CheckRotation(entry, 28);
        }
        case kMsbSectionParts: {
            const int32_t type = static_cast<int32_t>(Word(entry + 4));
            const uint32_t need = (type >= 0 && type < kMsbPartTypes) ? kPartTypeDataSizes[type] : 0;
            return CheckRelativeString(entry, 0, "the name") && CheckRelative(entry, 16, 0, "an offset") &&
                   CheckRelative(entry, 72, kMsbPartCommonSize, "the common data") &&
                   CheckRelative(entry, 76, 0, "an offset") && CheckRelative(entry, 80, need, "the type data") &&
                   CheckRotation(entry, 32);
        }
        case kMsbSectionTree:
            return CheckRelative(entry, 12, 0, "an offset") && CheckRelative(entry, 28, 0, "an offset") &&
                   CheckRelative(entry, 44, 0, "an offset");
        case kMsbSectionRoute:
        case kMsbSectionLayer:
        default:
            return CheckRelativeString(entry, 0, "the name");
        }
    }

private:
    const uint8_t* m_image;
    uint32_t m_size;
    char m_reason[160] = "";
};

}  // namespace

// A refusal leaves the members untouched, so whatever was attached before stays in force. The work
// is therefore done in locals and copied at the end.
bool CMsbMap::Attach(const uint8_t* data, uint32_t size)
{
    if (data == nullptr || size == 0)
        return false;

    CImageCheck check(data, size);
    Section sections[kMsbSectionCount];
    // Every section uses rows as long as the number of point types, so that number must not be
    // smaller than any other entry of kTypeCounts.
    TypeListState lists[kMsbSectionCount][kMsbPointTypes];
    uint32_t visited[kMsbMaxSections];
    int32_t visitedCount = 0;
    bool ok = true;

    uint32_t header = 0;
    // One turn per section, starting at offset 0. The three tests come before the header is used:
    // a repeated offset would send the walk round in a circle, a full list would make the write to
    // visited overrun, and a header cut short could not be read.
    for (;;) {
        for (int32_t i = 0; i < visitedCount && ok; ++i)
            ok = visited[i] != header || check.Fail("the section chain loops at 0x%x", header);
        if (ok && visitedCount == kMsbMaxSections)
            ok = check.Fail("more than %d sections", kMsbMaxSections);
        if (ok && !check.Fits(header, 12))
            ok = check.Fail("the section header at 0x%x lies past the image", header);
        if (!ok)
            break;
        visited[visitedCount++] = header;

        // The stored count includes one extra word after the entry offsets, which leads to the
        // next section. A count of 5 means four entries, and a count of 1 means none but still a
        // link.
        const int32_t count = static_cast<int32_t>(check.Word(header + 8));
        const int32_t entries = count > 0 ? count - 1 : 0;
        if (count > 0 && !check.Fits(uint64_t{header} + 12, 4ull * static_cast<uint32_t>(count))) {
            ok = check.Fail("the offset table of the section at 0x%x lies past the image", header);
            break;
        }
        // This offset counts from the start of the image, as the entry offsets in the table do,
        // unlike the offsets inside an entry.
        const uint32_t nameOffset = check.Word(header + 4);
        if (nameOffset != 0 && !check.IsString(nameOffset)) {
            ok = check.Fail("the name of the section at 0x%x is not a string inside the image", header);
            break;
        }
        // A section with an unknown or absent name keeps -1: its entries are not looked at, but
        // the chain goes on through it.
        int32_t kind = -1;
        for (int32_t s = 0; s < kMsbSectionCount && nameOffset != 0; ++s) {
            if (std::strcmp(reinterpret_cast<const char*>(data + nameOffset), kSectionNames[s]) == 0)
                kind = s;
        }
        if (kind >= 0) {
            const auto section = static_cast<EMsbSection>(kind);
            // A second section of the same name would replace the header while adding to the type
            // counts of the first, so the two would no longer agree.
            if (sections[kind].present) {
                ok = check.Fail("section %s appears twice", kSectionNames[kind]);
                break;
            }
            sections[kind] = {header, entries, true};
            int32_t previousType = -1;
            for (int32_t slot = 0; slot < entries && ok; ++slot) {
                const uint32_t entry = check.Word(uint64_t{header} + 12 + 4ull * slot);
                // Must come before CheckEntry and the read of the type, which both trust the
                // record to lie inside the image.
                if (entry == 0 || !check.Fits(entry, kEntrySizes[kind])) {
                    ok = check.Fail("entry %d of %s lies past the image", slot, kSectionNames[kind]);
                    break;
                }
                ok = check.CheckEntry(section, entry);
                // After a failure this goes back to the loop condition, which ends the loop.
                if (!ok || kTypeCounts[kind] == 0)
                    continue;
                const int32_t type = static_cast<int32_t>(check.Word(entry + kTypeFields[kind]));
                if (type >= 0 && type < kTypeCounts[kind]) {
                    TypeListState& list = lists[kind][type];
                    // A type list is just a first slot and a count, so its entries must be
                    // adjacent. Types 0, 0, 1, 1 give type 0 slots 0 and 1, and type 1 slots 2 and
                    // 3; types 0, 1, 0 are refused.
                    if (list.count > 0 && previousType != type) {
                        ok = check.Fail("entries of type %d of %s do not stand together", type, kSectionNames[kind]);
                        break;
                    }
                    if (list.count == 0)
                        list.firstSlot = slot;
                    ++list.count;
                }
                // Set for types out of range as well, so such an entry between two of the same
                // type also breaks their run.
                previousType = type;
            }
            if (!ok)
                break;
        }
        // Without a table there is no link word to read, so the chain ends here.
        if (count <= 0)
            break;
        // The last word of the table. For a header at 0 with a count of 5, the entry offsets stand
        // at 12, 16, 20 and 24 and the link at 28.
        const uint32_t next = check.Word(uint64_t{header} + 12 + 4ull * static_cast<uint32_t>(count - 1));
        if (next == 0)
            break;
        header = next;
    }

    if (!ok) {
        std::fprintf(stderr, "msb: map refused: %s\n", check.GetReason());
        return false;
    }

    // Nothing can fail from here on, so the members change together.
    m_image = data;
    m_size = size;
    // Sections that this image lacks are written too, which drops what an earlier image left in
    // them.
    for (int32_t s = 0; s < kMsbSectionCount; ++s)
        m_sections[s] = sections[s];
    const auto copyLists = [&](TypeList* out, int32_t n, EMsbSection section) {
        for (int32_t t = 0; t < n; ++t)
            out[t] = {lists[section][t].count, lists[section][t].firstSlot};
    };
    copyLists(m_models, kMsbModelTypes, kMsbSectionModel);
    copyLists(m_events, kMsbEventTypes, kMsbSectionEvent);
    copyLists(m_points, kMsbPointTypes, kMsbSectionPoint);
    copyLists(m_parts, kMsbPartTypes, kMsbSectionParts);
    copyLists(m_layers, kMsbLayerTypes, kMsbSectionLayer);
    return true;
}

int32_t CMsbMap::GetSectionEntryCount(EMsbSection section) const
{
    // The presence test makes every lookup in an absent section end in a null entry.
    if (section < 0 || section >= kMsbSectionCount || !m_sections[section].present)
        return 0;
    return m_sections[section].entryCount;
}

const uint8_t* CMsbMap::EntryAt(EMsbSection section, int32_t slot) const
{
    if (slot < 0 || slot >= GetSectionEntryCount(section))
        return nullptr;
    // Both the table word and the entry it leads to were checked by Attach for every slot below
    // the count, so the slot test above is enough.
    return m_image + LoadLe32(m_image + m_sections[section].headerOffset + 12 + 4 * static_cast<uint32_t>(slot));
}

const uint8_t* CMsbMap::TypedEntry(EMsbSection section, const TypeList* lists, int32_t typeCount, int32_t type,
                                   int32_t i) const
{
    if (type < 0 || type >= typeCount || i < 0 || i >= lists[type].count)
        return nullptr;
    // Type lists hold slots of the section: if a type starts at slot 3, its entry 2 is slot 5.
    return EntryAt(section, lists[type].firstSlot + i);
}

bool CMsbMap::PassesLayers(int32_t layerA, int32_t layerB) const
{
    // A negative layer on the entry matches whatever is current. With m_layerA at 2, an entry with
    // layers 2 and -1 passes and one with 1 and -1 does not.
    return (layerA < 0 || layerA == m_layerA) && (layerB < 0 || layerB == m_layerB);
}

namespace {

int32_t CountOf(const auto& lists, int32_t n, int32_t type) { return (type < 0 || type >= n) ? 0 : lists[type].count; }

// An entry of another layer turns into a null view rather than being skipped, so the numbering of
// the rest does not shift with the current layers.
template <typename Entry>
Entry Filtered(const CMsbMap& map, Entry entry)
{
    if (entry && !map.PassesLayers(entry.GetLayerA(), entry.GetLayerB()))
        return {};
    return entry;
}

}  // namespace

// These counts take no notice of layers. A loop up to one of them must test each view it gets,
// since events, points and parts may come back null.
int32_t CMsbMap::GetModelCount(int32_t type) const { return CountOf(m_models, kMsbModelTypes, type); }
int32_t CMsbMap::GetEventCount(int32_t type) const { return CountOf(m_events, kMsbEventTypes, type); }
int32_t CMsbMap::GetPointCount(int32_t type) const { return CountOf(m_points, kMsbPointTypes, type); }
int32_t CMsbMap::GetPartCount(int32_t type) const { return CountOf(m_parts, kMsbPartTypes, type); }
int32_t CMsbMap::GetLayerCount(int32_t type) const { return CountOf(m_layers, kMsbLayerTypes, type); }

MsbModelEntry CMsbMap::GetModel(int32_t type, int32_t i) const
{
    const uint8_t* entry = TypedEntry(kMsbSectionModel, m_models, kMsbModelTypes, type, i);
    return entry == nullptr ? MsbModelEntry{} : MsbModelEntry{entry, m_image + m_size};
}

MsbEventEntry CMsbMap::GetEvent(int32_t type, int32_t i) const
{
    const uint8_t* entry = TypedEntry(kMsbSectionEvent, m_events, kMsbEventTypes, type, i);
    return entry == nullptr ? MsbEventEntry{} : Filtered(*this, MsbEventEntry{entry, m_image + m_size});
}

MsbPointEntry CMsbMap::GetPointOfType(int32_t type, int32_t i) const
{
    const uint8_t* entry = TypedEntry(kMsbSectionPoint, m_points, kMsbPointTypes, type, i);
    return entry == nullptr ? MsbPointEntry{} : Filtered(*this, MsbPointEntry{entry, m_image + m_size});
}

MsbPartEntry CMsbMap::GetPartOfType(int32_t type, int32_t i) const
{
    const uint8_t* entry = TypedEntry(kMsbSectionParts, m_parts, kMsbPartTypes, type, i);
    return entry == nullptr ? MsbPartEntry{} : Filtered(*this, MsbPartEntry{entry, m_image + m_size});
}

MsbLayerEntry CMsbMap::GetLayerOfType(int32_t type, int32_t i) const
{
    const uint8_t* entry = TypedEntry(kMsbSectionLayer, m_layers, kMsbLayerTypes, type, i);
    return entry == nullptr ? MsbLayerEntry{} : MsbLayerEntry{entry, m_image + m_size};
}

// The index is the slot within the whole section, across all types, not a number within one type.
MsbModelEntry CMsbMap::GetModelByIndex(int32_t index) const
{
    const uint8_t* entry = EntryAt(kMsbSectionModel, index);
    return entry == nullptr ? MsbModelEntry{} : MsbModelEntry{entry, m_image + m_size};
}

// Takes a slot of the whole section, yet still applies the layer test, so a valid index can give a
// null view.
MsbPointEntry CMsbMap::GetPoint(int32_t index) const
{
    const uint8_t* entry = EntryAt(kMsbSectionPoint, index);
    return entry == nullptr ? MsbPointEntry{} : Filtered(*this, MsbPointEntry{entry, m_image + m_size});
}

MsbRouteEntry CMsbMap::GetRoute(int32_t index) const
{
    const uint8_t* entry = EntryAt(kMsbSectionRoute, index);
    return entry == nullptr ? MsbRouteEntry{} : Filtered(*this, MsbRouteEntry{entry, m_image + m_size});
}

MsbLayerEntry CMsbMap::GetLayerByIndex(int32_t index) const
{
    const uint8_t* entry = EntryAt(kMsbSectionLayer, index);
    return entry == nullptr ? MsbLayerEntry{} : MsbLayerEntry{entry, m_image + m_size};
}

// The type indexes m_parts directly, so callers must pass one in range, as the two below do.
// Layers are not tested, so a part hidden from GetPartOfType can be found here. When ids repeat,
// the lowest slot wins.
MsbPartEntry CMsbMap::FindPartById(int32_t type, int32_t id) const
{
    for (int32_t i = 0; i < m_parts[type].count; ++i) {
        const MsbPartEntry part{EntryAt(kMsbSectionParts, m_parts[type].firstSlot + i), m_image + m_size};
        // Type data is tested first because GetTypeDataS32 gives 0 without it, and such a part
        // would otherwise match id 0.
        if (part.GetTypeData() != nullptr && part.GetTypeDataS32(0) == id)
            return part;
    }
    return {};
}

MsbPartEntry CMsbMap::FindType6PartById(int32_t id) const { return FindPartById(6, id); }
MsbPartEntry CMsbMap::FindType8PartById(int32_t id) const { return FindPartById(8, id); }
