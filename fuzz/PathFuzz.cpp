// Path normalisation: the file manager's (relative paths under its root,
// backslashes, parent references), the disc's (lower case, "." and ".."
// components) and the path pieces the resource names are cut with. The first
// byte sets the output capacity the file manager is given.
#include "FuzzEnvironment.h"
#include "foundation/util/Path.h"
#include "fs/FileManager.h"
#include "platform/umd/Disc.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 1024)
        return 0;
    fuzzenv::Init();
    const int32_t capacity = data[0] == 0 ? 256 : data[0];
    const std::string path(reinterpret_cast<const char*>(data + 1), size - 1);

    std::vector<char> out(static_cast<size_t>(capacity));
    GetFileManager().NormalizePath(out.data(), path.c_str(), capacity);
    fuzzenv::TouchString(out.data());
    CString256 full;
    GetFileManager().MakeFullPath(full, path.c_str());
    fuzzenv::TouchString(full.Data());
    GetFileManager().FindDevice(path.c_str(), 0);

    std::string disc;
    if (plat::umd::NormaliseDiscPath(path, &disc))
        fuzzenv::Touch(disc.data(), static_cast<int64_t>(disc.size()));

    const CString256 stored(path.c_str());
    FindLastPathSeparator(stored);
    fuzzenv::TouchString(GetDirectory(stored).Data());
    fuzzenv::TouchString(GetParentDirectory(stored).Data());
    fuzzenv::TouchString(GetDirectoryName(stored).Data());
    fuzzenv::TouchString(GetFileName(stored).Data());
    fuzzenv::TouchString(GetFileNameNoExt(stored).Data());
    CString32 shortName;
    GetFileNameInto(stored, shortName);
    GetFileNameNoExtInto(stored, shortName);
    return 0;
}
