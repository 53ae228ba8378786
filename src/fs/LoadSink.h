#pragma once

#include "fs/HmacSha1.h"
#include "fs/KeyRecord.h"
#include "fs/KeyedCrc32.h"

#include <cstdint>

class CCipher;

// Bytes of input a sink consumes per loader poll, and the most one Write gets.
constexpr int32_t kLoadSinkBudget = 0xA000;
constexpr int32_t kLoadSinkWriteLimit = 0x20000;
// Mixed into the per-file seed of the HMAC check; the archive tools use the
// same value.
constexpr uint32_t kHmacSeedMask = 0x4C554D49u;

// Receives the chunks the loader reads and turns them into the request's
// destination bytes, optionally running a keyed CRC-32 and an HMAC-SHA1 over
// what it delivers. Holds one pending chunk that Pump consumes a budget at a
// time while the next read is in flight. Once an error is negative every
// operation returns it and does nothing else. Sinks live in the system heap.
class CLoadSink
{
public:
    CLoadSink(uint8_t* destination, int32_t capacity);
    CLoadSink(const CLoadSink&) = delete;
    CLoadSink& operator=(const CLoadSink&) = delete;
    // Derived sinks finish (flush) in their own destructors.
    virtual ~CLoadSink() = default;

    // When active: flush, then become inactive.
    virtual void Finish();
    // The loader rounds its reads to this.
    virtual int32_t BlockSize() const { return 1; }
    // Consumes length bytes (deciphered in place when the sink deciphers);
    // bytes produced or a negative error.
    virtual int32_t Write(uint8_t* data, int32_t length) = 0;

    // Flushes the pending chunk, then makes (data, length) pending; the flush
    // result. Inactive: 0. On error the old pending chunk stays.
    int32_t Feed(uint8_t* data, int32_t length);
    // Consumes up to kLoadSinkBudget bytes of the pending chunk; bytes produced
    // or the error.
    int32_t Pump();
    // Writes the whole pending chunk; bytes produced. Inactive or nothing
    // pending: 0.
    int32_t Flush();

    // seed is the request's per-file seed.
    void EnableCrc(bool on, const KeyRecord* key, int32_t seed);
    void EnableHmac(bool on, const KeyRecord* key, int32_t seed);
    void GetCrc(uint8_t out[4]) const { m_crc.Final(out); }
    void GetDigest(uint8_t out[kSha1DigestSize]) const { m_hmac.Final(out); }

    int32_t Produced() const { return m_produced; }
    int32_t Error() const { return m_error; }
    bool IsActive() const { return m_active != 0; }
    int32_t PendingLength() const { return m_pendingLength; }

protected:
    // Copies what fits at destination + produced and runs the checks over it;
    // bytes copied (input beyond the capacity is dropped), -1 when inactive,
    // or the error.
    int32_t Deliver(const uint8_t* data, int32_t length);
    // Accounts for n bytes already written at destination + produced.
    void CommitOutput(int32_t n);
    uint8_t* WriteCursor() const { return m_destination + m_produced; }

    uint8_t* m_destination;
    int32_t m_capacity;
    int32_t m_produced = 0;
    int32_t m_writeLimit = kLoadSinkWriteLimit;
    uint8_t m_active = 1;
    uint8_t m_crcOn = 0;
    uint8_t m_hmacOn = 0;
    int32_t m_error = 0;
    uint8_t* m_pendingData = nullptr;
    int32_t m_pendingLength = 0;
    CKeyedCrc32 m_crc;
    CHmacSha1 m_hmac;
};

// The block size of a sink that deciphers through cipher: the cipher's block
// (at least 1), or 1 without a cipher.
int32_t CipherSinkBlockSize(const CCipher* cipher);
// Deciphers a chunk in place through cipher (none: left as it is) and moves
// *data and *length past the bytes before the plaintext. A decipher failure is
// not reported: the bytes go on unchanged and the sink's checks catch the
// damage.
void DecipherChunk(CCipher* cipher, uint8_t** data, int32_t* length);
