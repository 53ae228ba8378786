// The load sinks as the loader drives them: stored bytes fed in read-sized
// chunks (rounded to the sink's block size), pumped a budget at a time while
// the next read is in flight, flushed and finished, then the checks read.
// An 8-byte header picks the case: byte 0 bit 0 inflating (else plain), bit 1
// deciphering, bit 2 the keyed CRC, bit 3 the HMAC; bytes 1-3 the
// destination's size; bytes 4-5 the read size; byte 6 pumps between reads;
// byte 7 the per-file seed. The stored bytes follow.
#include "FuzzEnvironment.h"
#include "foundation/memory/HeapAlloc.h"
#include "fs/AesCipher.h"
#include "fs/LoadSinkInflate.h"
#include "fs/LoadSinkPlain.h"
#include "fuzzseeds/FuzzSeeds.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

const uint8_t* const kKey = fuzzseeds::kLoadSinkKey;
const uint8_t kCheckValue[8] = {1, 2, 3, 4, 5, 6, 7, 8};
uint8_t g_digestKey[64] = {9, 8, 7, 6, 5, 4, 3, 2, 1};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8 || size > (1u << 20))
        return 0;
    fuzzenv::Init();
    const uint8_t flags = data[0];
    const int32_t capacity = static_cast<int32_t>((data[1] | (data[2] << 8) | (data[3] << 16)) & 0xFFFFF);
    const int32_t readSize = std::max<int32_t>(1, data[4] | (data[5] << 8));
    const int32_t pumps = data[6] & 7;
    const int32_t seed = data[7];
    // The staging buffer the loader reads into: the stored bytes, writable,
    // since the sinks decipher in place.
    std::vector<uint8_t> stored(data + 8, data + size);
    std::vector<uint8_t> destination(static_cast<size_t>(capacity));

    const uint64_t before = fuzzenv::HeapsUsed();
    {
        std::unique_ptr<CAesCipher> cipher = (flags & 2) ? std::make_unique<CAesCipher>(kKey) : nullptr;
        std::unique_ptr<CLoadSink> sink;
        if (flags & 1)
            sink = std::make_unique<CLoadSinkInflate>(destination.data(), capacity, cipher.get());
        else
            sink = std::make_unique<CLoadSinkPlain>(destination.data(), capacity, cipher.get());
        const KeyRecord check{kCheckValue, 8};
        const KeyRecord digest{g_digestKey, 64};
        sink->EnableCrc((flags & 4) != 0, &check, seed);
        sink->EnableHmac((flags & 8) != 0, &digest, seed);

        const int32_t blockSize = std::max(sink->BlockSize(), 1);
        const int32_t total = static_cast<int32_t>(stored.size());
        int32_t at = 0;
        while (at < total) {
            int32_t chunk = std::min(((readSize + blockSize - 1) / blockSize) * blockSize, total - at);
            for (int32_t i = 0; i < pumps; ++i)
                sink->Pump();
            if (sink->Feed(stored.data() + at, chunk) < 0)
                break;
            at += chunk;
        }
        sink->Flush();
        sink->Finish();
        uint8_t crc[4];
        uint8_t hmac[kSha1DigestSize];
        sink->GetCrc(crc);
        sink->GetDigest(hmac);
        fuzzenv::Touch(destination.data(), std::min<int64_t>(sink->Produced(), capacity));
    }
    fuzzenv::CheckHeapsBack(before, "a load sink");
    return 0;
}
