#pragma once

#include <span>
#include <string_view>

namespace plat {

// Host script verbs of the kernel: "suspend" (a suspending notice), "standby"
// (a standby notice) and "resume" (a resuming notice, then a resume-complete
// notice). Returns true when the verb is one of these.
bool KernelHandleScriptEvent(std::string_view verb, std::span<const std::string_view> args);

}  // namespace plat
