/*
 * Parses the command line, starts the host and then runs the game's own main, whose result becomes
 * the exit code; a bad command line gives 2, a failed start 1.
 */
#include "app/GameMain.h"
#include "host/HostOptions.h"
#include "host/HostRunner.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    HostOptions options;
    std::string error;
    if (!ParseHostOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "lumitara: %s\n%s", error.c_str(), HostUsage("lumitara").c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(HostUsage("lumitara").c_str(), stdout);
        return 0;
    }
    if (!HostStart(options, error)) {
        std::fprintf(stderr, "lumitara: %s\n", error.c_str());
        return 1;
    }
    return game::main();
}
