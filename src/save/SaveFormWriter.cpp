/*
 * Writes fields into a borrowed byte span, with Fits checking the range first; nothing here clears
 * the failed flag, Zero included.
 */
#include "save/SaveFormWriter.h"

#include "foundation/util/LittleEndian.h"

#include <cstring>

bool CSaveFormWriter::Fits(size_t offset, size_t count)
{
    // With 10 bytes, offset 8 and count 4, the test compares 4 with the 2 bytes left and fails.
    if (offset <= m_bytes.size() && count <= m_bytes.size() - offset)
        return true;
    m_failed = true;
    return false;
}

void CSaveFormWriter::Zero()
{
    if (!m_bytes.empty())
        std::memset(m_bytes.data(), 0, m_bytes.size());
}

void CSaveFormWriter::PutU8(size_t offset, uint8_t value)
{
    if (Fits(offset, 1))
        m_bytes[offset] = value;
}

void CSaveFormWriter::PutU16(size_t offset, uint16_t value)
{
    if (Fits(offset, 2))
        StoreLe16(m_bytes.data() + offset, value);
}

void CSaveFormWriter::PutU32(size_t offset, uint32_t value)
{
    if (Fits(offset, 4))
        StoreLe32(m_bytes.data() + offset, value);
}

void CSaveFormWriter::PutBytes(size_t offset, const void* source, size_t count)
{
    // A zero count returns before the range check, so it does not mark the writer failed.
    if (count == 0 || !Fits(offset, count))
        return;
    // A null source clears the field.
    if (source == nullptr)
        std::memset(m_bytes.data() + offset, 0, count);
    else
        std::memcpy(m_bytes.data() + offset, source, count);
}
