#include "SourceToolMain.h"
#include "evd/EvdWriter.h"

// Writes an event script file from its readable source; --seeds writes each
// source as a fuzz seed into the directory.
int main(int argc, char** argv)
{
    return RunSourceTool(argc, argv, "evd", "evd",
                         [](const char* path, std::vector<uint8_t>* image, std::string* error) {
                             return evdtool::WriteFromFile(path, image, error);
                         });
}
