// Pack images read in place: every lookup the game makes of a pack (by id, by
// name, by index, the binder's file-name lookup) and of the packs nested in
// its entries, touching every byte each lookup answers.
#include "fs/BinderFile.h"
#include "fs/PackReader.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

volatile uint32_t g_sink;

void Touch(const uint8_t* data, int64_t size)
{
    if (data == nullptr || size <= 0)
        return;
    uint32_t sum = 0;
    for (int64_t i = 0; i < size; ++i)
        sum += data[i];
    g_sink = g_sink + sum;
}

void Touch(const char* name)
{
    if (name != nullptr)
        Touch(reinterpret_cast<const uint8_t*>(name), static_cast<int64_t>(std::strlen(name)));
}

void Walk(const CPackReader& reader, int depth)
{
    const int32_t count = reader.GetEntryCount();
    for (int32_t i = 0; i < count && i < 4096; ++i) {
        PackEntry entry;
        if (!reader.GetEntry(i, &entry))
            continue;
        Touch(reader.GetEntryData(i), reader.GetEntrySize(i));
        Touch(reader.EntryData(&entry), entry.dataSize);
        const char* name = reader.GetEntryName(i);
        Touch(name);
        Touch(reader.EntryName(&entry));

        PackEntry byId;
        const int32_t found = reader.FindById(entry.id, &byId);
        if (found >= 0)
            Touch(reader.EntryData(&byId), byId.dataSize);
        Touch(reader.GetNameById(entry.id));
        if (name != nullptr) {
            const std::string copy = name;
            Touch(reader.FindDataByName(copy.c_str()), reader.FindSizeByName(copy.c_str()));
            const int32_t binderIndex = FindPackIndexByFileName(reader, copy.c_str());
            Touch(reader.GetEntryData(binderIndex), reader.GetEntrySize(binderIndex));
        }

        // An entry may itself be a pack, as the resident binders nest them.
        const uint8_t* data = reader.GetEntryData(i);
        if (data != nullptr && depth < 2) {
            CPackReader nested;
            if (nested.Attach(data, static_cast<uint32_t>(reader.GetEntrySize(i))))
                Walk(nested, depth + 1);
        }
    }
    Touch(reader.FindDataByName("param\\a.param"), reader.FindSizeByName("param\\a.param"));
    reader.FindById(0, nullptr);
    reader.FindById(0x10000, nullptr);
    reader.GetEntryData(-1);
    reader.GetEntryData(count);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0xFFFFFFFFu)
        return 0;
    CPackReader reader;
    if (reader.Attach(data, static_cast<uint32_t>(size)))
        Walk(reader, 0);
    return 0;
}
