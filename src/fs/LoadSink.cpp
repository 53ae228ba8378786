/*
 * Passes the loader's chunks to a derived Write and keeps count of what reaches the destination.
 * Feed makes a chunk pending, Pump consumes it in budgeted steps, and Flush writes the rest at
 * once. The chunk is not copied, so its memory must stay valid until consumed. Both checks run
 * over delivered bytes, not stored ones, and must be enabled before the first output or they miss
 * bytes.
 */
#include "fs/LoadSink.h"

#include "fs/Cipher.h"
#include "foundation/util/XorShift128.h"

#include <algorithm>
#include <cstring>

namespace {

void StoreLittleEndian(uint8_t out[4], uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

CLoadSink::CLoadSink(uint8_t* destination, int32_t capacity)
    : m_destination(destination), m_capacity(destination != nullptr && capacity > 0 ? capacity : 0)
{
}

void CLoadSink::Finish()
{
    if (m_active == 0)
        return;
    // Flush does nothing once the sink is inactive, so it has to run before the flag is cleared.
    Flush();
    m_active = 0;
}

int32_t CLoadSink::Feed(uint8_t* data, int32_t length)
{
    if (m_active == 0)
        return 0;
    if (m_error < 0)
        return m_error;
    // The old chunk is written before its pointer is replaced; otherwise its unread bytes would be
    // lost.
    int32_t result = Flush();
    if (result < 0)
        return result;
    m_pendingData = data;
    m_pendingLength = data != nullptr && length > 0 ? length : 0;
    return result;
}

int32_t CLoadSink::Pump()
{
    if (m_error < 0)
        return m_error;
    if (m_active == 0 || m_pendingLength <= 0)
        return 0;
    // With 100000 bytes pending, successive calls consume 40960, 40960 and 18080. m_writeLimit
    // must stay positive or the loop makes no progress.
    int32_t budget = std::min(m_pendingLength, kLoadSinkBudget);
    int32_t sum = 0;
    while (budget > 0) {
        int32_t n = std::min(budget, m_writeLimit);
        int32_t result = Write(m_pendingData, n);
        m_pendingData += n;
        m_pendingLength -= n;
        budget -= n;
        if (result < 0)
            return result;
        sum += result;
    }
    return sum;
}

int32_t CLoadSink::Flush()
{
    if (m_error < 0)
        return m_error;
    if (m_active == 0 || m_pendingLength <= 0)
        return 0;
    uint8_t* data = m_pendingData;
    int32_t length = m_pendingLength;
    m_pendingData = nullptr;
    m_pendingLength = 0;
    return Write(data, length);
}

void CLoadSink::EnableCrc(bool on, const KeyRecord* key, int32_t seed)
{
    m_crcOn = on ? 1 : 0;
    if (!on)
        return;
    CXorShift128 random;
    random.Seed(static_cast<uint32_t>(seed));
    uint8_t start[4];
    StoreLittleEndian(start, random.Next());
    m_crc.Init(key);
    m_crc.Update(start, sizeof(start));
}

void CLoadSink::EnableHmac(bool on, const KeyRecord* key, int32_t seed)
{
    m_hmacOn = on ? 1 : 0;
    if (!on)
        return;
    CXorShift128 random;
    // The first number drawn is added to the seed, wrapping at 32 bits, to seed the generator
    // again; the next draw gives the four bytes hashed ahead of the data.
    random.Seed(static_cast<uint32_t>(seed) ^ kHmacSeedMask);
    uint32_t first = random.Next();
    random.Seed(static_cast<uint32_t>(seed) + first);
    uint8_t start[4];
    StoreLittleEndian(start, random.Next());
    m_hmac.Init(key);
    m_hmac.Update(start, sizeof(start));
}

int32_t CLoadSink::Deliver(const uint8_t* data, int32_t length)
{
    if (m_active == 0)
        return -1;
    if (m_error < 0)
        return m_error;
    // With capacity 100 and 90 produced, a 20-byte chunk has 10 bytes copied and returns 10.
    int32_t n = std::min(length, m_capacity - m_produced);
    if (n <= 0)
        return n;
    std::memcpy(m_destination + m_produced, data, static_cast<size_t>(n));
    CommitOutput(n);
    return n;
}

void CLoadSink::CommitOutput(int32_t n)
{
    if (n <= 0)
        return;
    // The checks read at the old cursor, so m_produced may advance only after them.
    const uint8_t* delivered = m_destination + m_produced;
    if (m_crcOn != 0)
        m_crc.Update(delivered, static_cast<size_t>(n));
    if (m_hmacOn != 0)
        m_hmac.Update(delivered, static_cast<size_t>(n));
    m_produced += n;
}

int32_t CipherSinkBlockSize(const CCipher* cipher) { return cipher != nullptr ? std::max(cipher->BlockSize(), 1) : 1; }

void DecipherChunk(CCipher* cipher, uint8_t** data, int32_t* length)
{
    if (cipher == nullptr)
        return;
    const int32_t skip = cipher->Decrypt(*data, *length);
    if (skip > 0) {
        // The clamp keeps the length from going negative when a chunk is shorter than the skip.
        const int32_t step = std::min(skip, *length);
        *data += step;
        *length -= step;
    }
}
