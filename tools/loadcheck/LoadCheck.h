#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Writers of the loader's protected data: the keyed CRC-32 and HMAC-SHA1 that
// a request expects, enciphered and compressed payloads. Built on the host's
// zlib and hash library, independently of the loader's own code.
namespace loadcheck {

// The 4-byte value the loader's keyed CRC-32 check compares (bytes least
// significant first, as a word).
uint32_t KeyedCrc(const std::vector<uint8_t>& key, int32_t seed, const std::vector<uint8_t>& data);
// The 20 bytes the loader's HMAC check compares.
std::vector<uint8_t> KeyedDigest(const std::vector<uint8_t>& key, int32_t seed, const std::vector<uint8_t>& data);
// The vector, then data enciphered with AES-128-CBC (zero-padded to 16).
std::vector<uint8_t> Encipher(const uint8_t key[16], const uint8_t iv[16], const std::vector<uint8_t>& data);
// A zlib stream (RFC 1950) of data.
std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data, int level = 6);

}  // namespace loadcheck
