// facedata LIST.txt OUT.fac   writes face data from a readable list
// facedata --seeds DIR        writes the fuzz seeds
#include "facedata/FaceDataWriter.h"

#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

bool Write(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // Binary mode keeps a byte of value 10 from being expanded to two on Windows, which would
    // shift the offsets.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

}  // namespace

int main(int argc, char** argv)
{
    // Tested before the plain form, which also has three arguments; otherwise --seeds would be
    // opened as a list.
    if (argc == 3 && std::strcmp(argv[1], "--seeds") == 0) {
        bool ok = Write(std::string(argv[2]) + "/empty.fac", WriteFaceData({}, {}));
        // Covers a repeated key, a record without words and a pair to the last record, at 56 + 12
        // + 4 = 72. Skipped when the first seed fails.
        ok = ok && Write(std::string(argv[2]) + "/three.fac",
                         WriteFaceData({{100, {1, 2}}, {200, {}}, {100, {3}}}, {{7, 0}, {8, 2}}));
        return ok ? 0 : 1;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: facedata LIST.txt OUT.fac | facedata --seeds DIR\n");
        return 2;
    }
    std::vector<uint8_t> image;
    std::string error;
    if (!BuildFaceDataFromList(argv[1], &image, &error)) {
        std::fprintf(stderr, "facedata: %s\n", error.c_str());
        return 1;
    }
    if (!Write(argv[2], image)) {
        std::fprintf(stderr, "facedata: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
