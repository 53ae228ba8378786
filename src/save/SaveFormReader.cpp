/*
 * Reads fields from a borrowed byte span, with Fits checking the range first; the failed flag is
 * not cleared here, so a caller can read a whole form and test once at the end.
 */
#include "save/SaveFormReader.h"

#include "foundation/util/LittleEndian.h"

#include <cstring>

bool CSaveFormReader::Fits(size_t offset, size_t count)
{
    // Subtracting instead of adding keeps offset + count from wrapping.
    if (offset <= m_bytes.size() && count <= m_bytes.size() - offset)
        return true;
    m_failed = true;
    return false;
}

uint8_t CSaveFormReader::GetU8(size_t offset) { return Fits(offset, 1) ? m_bytes[offset] : 0; }

uint16_t CSaveFormReader::GetU16(size_t offset) { return Fits(offset, 2) ? LoadLe16(m_bytes.data() + offset) : 0; }

uint32_t CSaveFormReader::GetU32(size_t offset) { return Fits(offset, 4) ? LoadLe32(m_bytes.data() + offset) : 0; }

void CSaveFormReader::GetBytes(size_t offset, void* destination, size_t count)
{
    if (destination == nullptr || count == 0)
        return;
    if (Fits(offset, count))
        std::memcpy(destination, m_bytes.data() + offset, count);
    else
        std::memset(destination, 0, count);
}
