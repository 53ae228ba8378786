/*
 * Finds, makes and tests folders and files on the host for the rest of the program. Failures come
 * back as false with a message in error, which is left alone on success.
 */
#include "platform/host/HostPaths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <unistd.h>

namespace plat {

std::string HostDefaultMemoryStickFolder()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/')
        return std::string(dataHome) + "/lumitara/ms0";
    // Reached also when XDG_DATA_HOME is a relative path. With HOME as /h the result is
    // /h/.local/share/lumitara/ms0. The folder is only named here, not made.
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
    // The second look catches a path that is still no folder though no error was reported; the
    // system's reason is added only when there is one.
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
    // One test covers both a failed open and a failed write, since the write is skipped on a
    // stream that did not open.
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

bool HostCanWriteFile(const std::string& path, std::string& error)
{
    if (path.empty()) {
        error = "no file name given";
        return false;
    }
    if (HostIsFolder(path)) {
        error = path + " is a folder";
        return false;
    }
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare name such as a.png has no parent, so the current folder is tested instead.
    const std::string folder = parent.empty() ? std::string(".") : parent.string();
    if (!HostIsFolder(folder)) {
        error = "cannot write " + path + ": no folder " + folder;
        return false;
    }
    // A new file needs only a writable folder; one that exists must be writable itself too.
    // Nothing is created by the test.
    if (::access(folder.c_str(), W_OK) != 0 ||
        (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0)) {
        error = "cannot write " + path + ": not writable";
        return false;
    }
    return true;
}

}  // namespace plat
