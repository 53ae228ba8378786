/*
 * Translates host script verbs into power notices sent through InjectPowerEvent; a known verb
 * counts as handled even if no callback was notified.
 */
#include "platform/kernel/ScriptEvents.h"

#include "platform/kernel/Power.h"

namespace plat {

bool KernelHandleScriptEvent(std::string_view verb, std::span<const std::string_view> /*args*/)
{
    if (verb == "suspend") {
        InjectPowerEvent(kPowerSuspending);
        return true;
    }
    if (verb == "standby") {
        InjectPowerEvent(kPowerStandby);
        return true;
    }
    if (verb == "resume") {
        // Resuming must be queued before resume-complete.
        InjectPowerEvent(kPowerResuming);
        InjectPowerEvent(kPowerResumeComplete);
        return true;
    }
    return false;
}

}  // namespace plat
