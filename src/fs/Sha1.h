#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t kSha1DigestSize = 20;

// One-shot SHA-1 (FIPS 180-1) of length bytes.
void Sha1Digest(const void* data, size_t length, uint8_t out[kSha1DigestSize]);
