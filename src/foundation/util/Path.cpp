/*
 * Cuts paths up as plain text, each piece resting on the index of the last separator. The
 * file-name functions that return a value wrap the Into variants, which write to the caller's
 * string.
 */
#include "foundation/util/Path.h"

namespace {

constexpr const char* kSeparators = "\\/";

}  // namespace

int32_t FindLastPathSeparator(const CString& path)
{
    const int32_t backslash = path.FindLastChar('\\');
    const int32_t slash = path.FindLastChar('/');
    return backslash > slash ? backslash : slash;
}

CPathString GetDirectory(const CString& path)
{
    CPathString directory(path);
    // Without a separator the index is -1, so the length becomes 0.
    directory.Truncate(FindLastPathSeparator(path) + 1);
    return directory;
}

CPathString GetParentDirectory(const CString& path)
{
    CPathString directory = GetDirectory(path);
    // Without the trim the second cut would stop at the same separator: "a/b/" becomes "a/b",
    // which then gives "a/".
    directory.TrimRight(kSeparators);
    return GetDirectory(directory);
}

CPathString GetDirectoryName(const CString& path)
{
    CPathString directory = GetDirectory(path);
    const int32_t last = FindLastPathSeparator(directory);
    if (last < 0)
        return CPathString();
    directory.Truncate(last);
    return GetFileName(directory);
}

CString& GetFileNameInto(const CString& path, CString& out)
{
    out.Assign(path.Data() + FindLastPathSeparator(path) + 1);
    return out;
}

CPathString GetFileName(const CString& path)
{
    CPathString name;
    GetFileNameInto(path, name);
    return name;
}

CString& GetFileNameNoExtInto(const CString& path, CString& out)
{
    GetFileNameInto(path, out);
    // Searched in the bare name, so a dot in a directory does not count: "a.b/c" gives "c".
    const int32_t dot = out.FindLastChar('.');
    if (dot >= 0)
        out.Truncate(dot);
    return out;
}

CPathString GetFileNameNoExt(const CString& path)
{
    CPathString name;
    GetFileNameNoExtInto(path, name);
    return name;
}
