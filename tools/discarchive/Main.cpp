// discarchive: writes the disc archive of a folder of readable files.
//
//   discarchive [--compress] [--piece-size BYTES] [--checks] [--parent-keys FILE]
//               [--install FOLDER] [--install-key HEX32] INPUT OUTPUT
//
// OUTPUT receives LUMITARA.BHD, LUMITARA.BND and LUMITARA.FAT; --install
// also writes the installed copy (LUMITARA.DBN and PARAM.SFO) into FOLDER.
// --checks signs each piece with the loader's check value and digest key,
// made from the parent-module pieces (the sample disc's unless a file of 88
// bytes is given). The install key defaults to the sample disc's.
#include "discarchive/DiscArchive.h"

#include "fs/DeviceKeys.h"
#include "platform/host/ParentModule.h"
#include "platform/umd/InstallKey.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: discarchive [--compress] [--piece-size BYTES] [--checks] [--parent-keys FILE]\n"
                         "                   [--install FOLDER] [--install-key HEX32] INPUT OUTPUT\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    discarchive::Options options;
    std::string input, output, install, parentKeys;
    uint8_t installKey[16];
    std::memcpy(installKey, plat::kSampleInstallKey, 16);
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--compress") {
            options.compress = true;
        } else if (arg == "--checks") {
            options.checks = true;
        } else if (arg == "--piece-size" && hasValue) {
            char* end = nullptr;
            unsigned long value = std::strtoul(argv[++i], &end, 10);
            if (end == nullptr || *end != '\0' || value > 0x7FFFFFFFul)
                return Usage();
            options.pieceBytes = static_cast<uint32_t>(value);
        } else if (arg == "--parent-keys" && hasValue) {
            parentKeys = argv[++i];
        } else if (arg == "--install" && hasValue) {
            install = argv[++i];
        } else if (arg == "--install-key" && hasValue) {
            if (!plat::ParseInstallKey(argv[++i], installKey)) {
                std::fprintf(stderr, "discarchive: the install key needs 32 hex digits\n");
                return 2;
            }
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage();
        } else if (input.empty()) {
            input = arg;
        } else if (output.empty()) {
            output = arg;
        } else {
            return Usage();
        }
    }
    if (input.empty() || output.empty())
        return Usage();

    if (options.checks) {
        if (!parentKeys.empty()) {
            std::string error;
            if (!plat::LoadParentModuleKeys(parentKeys, error)) {
                std::fprintf(stderr, "discarchive: %s\n", error.c_str());
                return 1;
            }
        } else {
            plat::SetParentModuleKeys(plat::kSampleDiscParentKeys);
        }
        const plat::ParentModuleShared& shared = plat::GetParentModuleShared();
        options.checkValue.resize(devicekeys::kCheckValueBytes);
        options.digestKey.resize(devicekeys::kDigestKeyBytes);
        devicekeys::BuildCheckValue(shared.checkValuePiece, options.checkValue.data());
        devicekeys::BuildDigestKey(shared.digestKeyPiece, options.digestKey.data());
    }

    std::string error;
    std::vector<discarchive::ArchiveFile> files;
    discarchive::Archive archive;
    if (!discarchive::CollectFolder(input, options, &files, &error) ||
        !discarchive::Build(std::move(files), options, &archive, &error) ||
        !discarchive::WriteArchive(archive, output, &error) ||
        (!install.empty() && !discarchive::WriteInstalledCopy(archive, installKey, install, &error))) {
        std::fprintf(stderr, "discarchive: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
