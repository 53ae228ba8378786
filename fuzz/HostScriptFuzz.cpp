// The host script: parsed, then every event of every frame handed to the
// platform module that owns its verb, as the host's frame hook does. A
// screenshot names a file in the private host folder instead of the script's.
#include "FuzzEnvironment.h"
#include "host/HostRunner.h"
#include "platform/host/HostScript.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 8192)
        return 0;
    fuzzenv::Init();
    plat::HostScript script;
    if (!script.Parse(std::string_view(reinterpret_cast<const char*>(data), size))) {
        fuzzenv::TouchString(script.Error().c_str());
        return 0;
    }
    // Frames are walked in order, as the frame hook feeds them (up to a
    // bound, then the last one).
    const uint64_t last = script.LastFrame();
    for (uint64_t frame = 0; frame <= last; frame = frame < 4096 ? frame + 1 : (frame == last ? last + 1 : last)) {
        for (const plat::HostScriptEvent& event : script.EventsAt(frame)) {
            plat::HostScriptEvent safe = event;
            if (safe.verb == "screenshot")
                for (std::string& arg : safe.args)
                    arg = fuzzenv::HostFolder() + "/shot.png";
            HostDispatchScriptEvent(safe);
        }
        if (frame == last)
            break;
    }
    return 0;
}
