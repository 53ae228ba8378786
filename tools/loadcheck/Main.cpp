// loadcheck <key-hex> <seed> <file>: prints the keyed CRC-32 and the HMAC-SHA1
// digest the loader expects for the file's bytes.
#include "loadcheck/LoadCheck.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: loadcheck <key-hex> <seed> <file>\n");
        return 2;
    }
    std::string hex = argv[1];
    std::vector<uint8_t> key;
    // Each pair of digits makes one byte, so 0a1b gives 0x0a and 0x1b; a last unpaired digit adds
    // none.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        key.push_back(static_cast<uint8_t>(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16)));
    // Base 0 lets the prefix choose the notation: 0x10 is 16 and 010 is 8.
    int32_t seed = static_cast<int32_t>(std::strtol(argv[2], nullptr, 0));
    std::ifstream in(argv[3], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "loadcheck: cannot read %s\n", argv[3]);
        return 1;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::printf("crc %08x\ndigest ", loadcheck::KeyedCrc(key, seed, data));
    for (uint8_t byte : loadcheck::KeyedDigest(key, seed, data))
        std::printf("%02x", byte);
    std::printf("\n");
    return 0;
}
