// Recorded engine lists (platform/display/GeCapture.h): the input restored
// as a capture; when it is one, its list is dumped as text (bounded: running
// it is the ge target's work).
#include "platform/display/GeCapture.h"
#include "platform/display/GeExecute.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint32_t list = 0;
    std::string error;
    if (plat::GeRestoreCapture(data, size, &list, &error)) {
        std::string text;
        plat::GeDumpList(list, &text);
    }
    return 0;
}
