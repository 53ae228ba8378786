#pragma once

#include <cstddef>
#include <string>

namespace plat {

// The default memory-stick folder: "lumitara/ms0" under $XDG_DATA_HOME, or
// under ~/.local/share when that is unset or not absolute; "./ms0" when
// neither variable helps.
std::string HostDefaultMemoryStickFolder();

// Creates the folder and its parents when missing. False, with error set,
// when it cannot be made or a file of that name is in the way.
bool HostEnsureFolder(const std::string& path, std::string& error);

// Writes size bytes to the host file at path, replacing it. False, with error
// set, when it cannot be written.
bool HostWriteFile(const std::string& path, const void* data, size_t size, std::string& error);

// True when path names an existing folder.
bool HostIsFolder(const std::string& path);

// True when a file can be written at path: its folder exists and takes new
// files, and path is no folder. False, with error naming what is wrong.
bool HostCanWriteFile(const std::string& path, std::string& error);

}  // namespace plat
