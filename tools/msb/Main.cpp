#include "SourceToolMain.h"
#include "msb/MsbWriter.h"

// Writes a map file from its readable source; --seeds writes each source as a
// fuzz seed into the directory.
int main(int argc, char** argv)
{
    return RunSourceTool(argc, argv, "msb", "msb",
                         [](const char* path, std::vector<uint8_t>* image, std::string* error) {
                             return msbtool::WriteFromFile(path, image, error);
                         });
}
