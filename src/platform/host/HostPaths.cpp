#include "platform/host/HostPaths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace plat {

std::string HostDefaultMemoryStickFolder()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/')
        return std::string(dataHome) + "/lumitara/ms0";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0')
        return std::string(home) + "/.local/share/lumitara/ms0";
    return "ms0";
}

bool HostEnsureFolder(const std::string& path, std::string& error)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        return true;
    std::filesystem::create_directories(path, ec);
    if (ec || !std::filesystem::is_directory(path)) {
        error = "cannot make the folder " + path + (ec ? ": " + ec.message() : "");
        return false;
    }
    return true;
}

bool HostWriteFile(const std::string& path, const void* data, size_t size, std::string& error)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file)
        file.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool HostIsFolder(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

}  // namespace plat
