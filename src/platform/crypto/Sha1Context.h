#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

// SHA-1 streaming context of the host's hash library. Plain storage: copying
// the object copies the running state, so a copy can be finished while the
// original goes on being updated. Zeroed on construction; Init before use.
class Sha1Context
{
public:
    static constexpr size_t kDigestSize = 20;

    void Init();
    void Update(const void* data, size_t length);
    // Finishes this context; Init again before reuse.
    void Final(uint8_t out[kDigestSize]);

private:
    alignas(8) uint8_t m_state[128] = {};
};

}  // namespace plat
