#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// The game executable run headless on the virtual clock from dir (made if
// missing) with the arguments, its output in dir/log.txt; the exit status.
// As in the host checks (GameRun.cmake), the engine draws on one thread and
// only the frames pictures are taken of.
inline int RunGameProcess(const std::string& arguments, const std::filesystem::path& dir)
{
    const std::string command = std::string(LUMITARA_EXE) +
                                " --headless --virtual-clock --skip-unseen --ge-threads 1 " + arguments + " > " +
                                (dir / "log.txt").string() + " 2>&1";
    std::filesystem::create_directories(dir);
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    const int result = std::system(command.c_str());
    std::filesystem::current_path(here);
    return result;
}
