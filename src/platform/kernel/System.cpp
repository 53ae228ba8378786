/*
 * Holds the process-wide language settings, the reporting of file faults and the process exit.
 * Settings and the handler are atomics that can be read without a lock; the mutex guards the set
 * of paths already reported.
 */
#include "platform/kernel/System.h"

#include "platform/kernel/KernelErrors.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>

namespace plat {
namespace {

std::atomic<int32_t> g_language{0};
std::atomic<int32_t> g_buttonMode{0};
std::atomic<FileFaultHandler> g_fileFaultHandler{nullptr};
std::mutex g_faultLock;
std::set<std::string> g_reportedFaults;

}  // namespace

void SetFileFaultHandler(FileFaultHandler handler)
{
    std::lock_guard<std::mutex> guard(g_faultLock);
    // Emptied together with the handler change, so a new handler hears of each path again.
    g_reportedFaults.clear();
    g_fileFaultHandler.store(handler);
}

void ReportFileFault(const char* path, const char* what, bool fatal)
{
    const char* file = path != nullptr ? path : "";
    const char* text = what != nullptr ? what : "";
    if (!fatal) {
        std::lock_guard<std::mutex> guard(g_faultLock);
        // The path alone is the key: a second non-fatal fault on it is dropped even if its text
        // differs. Fatal faults skip this check.
        if (!g_reportedFaults.insert(file).second)
            return;
    }
    // The lock is already released here, so a handler may itself report a fault.
    if (FileFaultHandler handler = g_fileFaultHandler.load()) {
        handler(file, text, fatal);
        return;
    }
    std::fprintf(stderr, "file: %s: %s%s\n", file, text, fatal ? " (the game cannot go on without it)" : "");
}

int32_t SetLanguageMode(int32_t language, int32_t buttonMode)
{
    // Both values are checked before either is stored, so a rejected call changes nothing.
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
