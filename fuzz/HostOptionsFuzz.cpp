// The host's command line: the input split at NUL bytes into the arguments
// after the program name, parsed, then the values the host checks before it
// starts (the install key's hex digits) read as it reads them.
#include "host/HostOptions.h"
#include "platform/umd/InstallKey.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    std::vector<std::string> words(1, "lumitara");
    words.emplace_back();
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            words.emplace_back();
        else
            words.back().push_back(static_cast<char>(data[i]));
    }
    std::vector<const char*> argv;
    for (const std::string& word : words)
        argv.push_back(word.c_str());
    argv.push_back(nullptr);

    HostOptions options;
    std::string error;
    if (ParseHostOptions(static_cast<int>(words.size()), argv.data(), options, error)) {
        uint8_t key[plat::kInstallKeyBytes];
        if (!options.installKey.empty())
            plat::ParseInstallKey(options.installKey, key);
    }
    return 0;
}
