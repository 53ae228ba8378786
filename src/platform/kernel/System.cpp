#include "platform/kernel/System.h"

#include "platform/kernel/KernelErrors.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace plat {
namespace {

std::atomic<int32_t> g_language{0};
std::atomic<int32_t> g_buttonMode{0};

}  // namespace

int32_t SetLanguageMode(int32_t language, int32_t buttonMode)
{
    if (language < 0 || language >= kLanguageCount || (buttonMode != 0 && buttonMode != 1)) {
        return kErrorIllegalArgument;
    }
    g_language.store(language);
    g_buttonMode.store(buttonMode);
    return 0;
}

int32_t GetLanguage() { return g_language.load(); }

int32_t GetButtonMode() { return g_buttonMode.load(); }

void ExitGame(int32_t code)
{
    // Other game threads are still running: leave without static destructors.
    std::fflush(nullptr);
    std::_Exit(code);
}

}  // namespace plat
