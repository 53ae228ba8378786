#pragma once

#include "foundation/text/String.h"

// Path pieces. Backslash and slash both separate. The bytes are compared
// one by one, so a Shift-JIS trail byte 0x5C counts as a backslash; stored
// paths are written with that rule in mind.

// Index of the last separator, -1 when there is none.
int32_t FindLastPathSeparator(const CString& path);

// The path up to and including its last separator; empty without one.
CPathString GetDirectory(const CString& path);

// The directory above the path's own: "a/b/c.txt" gives "a/".
CPathString GetParentDirectory(const CString& path);

// The name of the innermost directory: "a/b/c.txt" gives "b"; empty when
// the path has no directory part.
CPathString GetDirectoryName(const CString& path);

// The part after the last separator (the whole path without one; empty when
// the path ends with a separator).
CPathString GetFileName(const CString& path);
CString& GetFileNameInto(const CString& path, CString& out);

// GetFileName cut at its last '.'.
CPathString GetFileNameNoExt(const CString& path);
CString& GetFileNameNoExtInto(const CString& path, CString& out);
