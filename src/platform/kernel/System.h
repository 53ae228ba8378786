#pragma once

#include <cstdint>

namespace plat {

inline constexpr int32_t kLanguageCount = 12;

// The language and confirm-button mode that system dialogs use. Returns 0, or
// kErrorIllegalArgument for a language outside 0..11 or a mode other than 0 and 1.
int32_t SetLanguageMode(int32_t language, int32_t buttonMode);
int32_t GetLanguage();
int32_t GetButtonMode();

// Ends the game process with this exit code, as the system's quit does: output
// is flushed, nothing of the game runs afterwards.
[[noreturn]] void ExitGame(int32_t code);

// A file the game met that could not be read, or was refused, once the
// loader's retries were spent: fatal when the game cannot go on without it.
// The handler (the host's) reports it and, for a fatal fault, ends the run;
// without one the fault is written to stderr and the call returns. A file
// the game can do without is reported once, however often it is met (until
// the handler is set again).
using FileFaultHandler = void (*)(const char* path, const char* what, bool fatal);
void SetFileFaultHandler(FileFaultHandler handler);
void ReportFileFault(const char* path, const char* what, bool fatal);

}  // namespace plat
