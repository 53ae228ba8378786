/*
 * Holds what the kinds of disc share: paths are reduced to one key form, Index sorts the records
 * by that key, and Find searches them by halves. A derived class has to call Index before Find or
 * the sector count mean anything. ReadHostBytes keeps no state and either fills the whole buffer
 * or returns an error.
 */
#include "platform/umd/Disc.h"

#include "platform/io/FileIo.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace plat::umd {

// "\PSP_GAME//./USRDIR/" becomes "psp_game/usrdir"; bytes beyond ASCII pass unchanged. On false,
// out keeps the components before the "..".
bool NormaliseDiscPath(std::string_view path, std::string* out)
{
    out->clear();
    size_t i = 0;
    while (i < path.size()) {
        while (i < path.size() && (path[i] == '/' || path[i] == '\\'))
            ++i;
        size_t end = i;
        while (end < path.size() && path[end] != '/' && path[end] != '\\')
            ++end;
        std::string_view part = path.substr(i, end - i);
        i = end;
        if (part.empty() || part == ".")
            continue;
        if (part == "..")
            return false;
        if (!out->empty())
            out->push_back('/');
        for (char c : part)
            out->push_back((c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return true;
}

bool Disc::Find(std::string_view path, DiscEntry* out) const
{
    std::string key;
    if (!NormaliseDiscPath(path, &key))
        return false;
    // The root has no record of its own, so it is answered here.
    if (key.empty()) {
        *out = DiscEntry{0, 0, true};
        return true;
    }
    auto it = std::lower_bound(m_records.begin(), m_records.end(), key,
                               [](const Record& record, const std::string& k) { return record.key < k; });
    if (it == m_records.end() || it->key != key)
        return false;
    *out = it->entry;
    return true;
}

void Disc::Index(std::vector<Record> records, uint32_t minimumSectors)
{
    // Two names differing only in case: the first one listed stays reachable.
    std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) { return a.key < b.key; });
    records.erase(
        std::unique(records.begin(), records.end(), [](const Record& a, const Record& b) { return a.key == b.key; }),
        records.end());
    uint64_t sectors = minimumSectors;
    for (const Record& record : records) {
        if (record.entry.directory)
            continue;
        // Rounds up to whole sectors: 4097 bytes from sector 32 take 3 and end at 35.
        uint64_t end = record.entry.startSector + (record.entry.size + kSectorBytes - 1) / kSectorBytes;
        sectors = std::max(sectors, end);
    }
    m_sectorCount = static_cast<uint32_t>(std::min<uint64_t>(sectors, UINT32_MAX));
    m_records = std::move(records);
}

int64_t ReadHostBytes(int fd, uint64_t offset, void* data, uint32_t size)
{
    uint8_t* out = static_cast<uint8_t*>(data);
    uint32_t done = 0;
    while (done < size) {
        // pread leaves the descriptor's position alone, so callers can share fd without seeking.
        // It may return less than asked, hence the loop.
        ssize_t got = pread(fd, out + done, size - done, static_cast<off_t>(offset + done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return IoErrorFromErrno(errno);
        }
        if (got == 0) {
            std::memset(out + done, 0, size - done);
            break;
        }
        done += static_cast<uint32_t>(got);
    }
    return size;
}

}  // namespace plat::umd
