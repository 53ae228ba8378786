/*
 * Checks the functions that cut a path at its last separator, slash or backslash, into directory,
 * parent and file name. One table drives both the functions that return a string and those that
 * fill one passed in.
 */
#include "foundation/util/Path.h"

#include <gtest/gtest.h>

#include <string>

// The separator is an index, or -1 when there is none. In "a/b/c.txt" it is 3, so the directory is
// "a/b/" with its separator, the parent "a/" and the file name "c.txt".
struct PathCase
{
    const char* path;
    int32_t separator;
    const char* directory;
    const char* parent;
    const char* directoryName;
    const char* fileName;
    const char* fileNameNoExt;
};

class PathTest : public testing::TestWithParam<PathCase>
{};

TEST_P(PathTest, Pieces)
{
    const PathCase& c = GetParam();
    const CString256 path(c.path);
    EXPECT_EQ(FindLastPathSeparator(path), c.separator);
    EXPECT_STREQ(GetDirectory(path).Data(), c.directory);
    EXPECT_STREQ(GetParentDirectory(path).Data(), c.parent);
    EXPECT_STREQ(GetDirectoryName(path).Data(), c.directoryName);
    EXPECT_STREQ(GetFileName(path).Data(), c.fileName);
    EXPECT_STREQ(GetFileNameNoExt(path).Data(), c.fileNameNoExt);

    CString16 into;
    // A CString16 holds 15 characters and the terminator. The same string is filled again below,
    // so old contents must not survive.
    EXPECT_STREQ(GetFileNameInto(path, into).Data(), std::string(c.fileName).substr(0, 15).c_str());
    EXPECT_STREQ(GetFileNameNoExtInto(path, into).Data(), c.fileNameNoExt);
}

// Only the last dot of the file name starts an extension, and a dot in a directory does not count.
// A doubled separator encloses an empty directory name.
INSTANTIATE_TEST_SUITE_P(Cases, PathTest,
                         testing::Values(PathCase{"a/b/c.txt", 3, "a/b/", "a/", "b", "c.txt", "c"},
                                         PathCase{"x\\y/z.bnd", 3, "x\\y/", "x\\", "y", "z.bnd", "z"},
                                         PathCase{"game:\\model\\chr\\c0000.bnd", 15, "game:\\model\\chr\\",
                                                  "game:\\model\\", "chr", "c0000.bnd", "c0000"},
                                         PathCase{"a/b/", 3, "a/b/", "a/", "b", "", ""},
                                         PathCase{"name", -1, "", "", "", "name", "name"},
                                         PathCase{"a.b/c", 3, "a.b/", "", "a.b", "c", "c"},
                                         PathCase{"c.tar.gz", -1, "", "", "", "c.tar.gz", "c.tar"},
                                         PathCase{"c.txt", -1, "", "", "", "c.txt", "c"},
                                         PathCase{"a//b.txt", 2, "a//", "", "", "b.txt", "b"},
                                         PathCase{"a/b.txt", 1, "a/", "", "a", "b.txt", "b"},
                                         PathCase{"", -1, "", "", "", "", ""}));

TEST(PathTest, TrailByte5CCountsAsSeparator)
{
    // 0x95 0x5C is one double-byte character; its trail byte splits the path.
    const CString32 path("dir/\x95\x5C.bin");
    // "dir/" takes indexes 0 to 3 and the lead byte 4, so the trail byte is at 5.
    EXPECT_EQ(FindLastPathSeparator(path), 5);
    EXPECT_STREQ(GetFileName(path).Data(), ".bin");
}

TEST(PathTest, LongPathIsCutToPathCapacity)
{
    CString1024 path;
    for (int i = 0; i < 70; ++i)
        path.Append("dir/");
    path.Append("file.bin");
    // The directory is 70 * 4 = 280 characters long and is cut to 255, while the file name is
    // still found behind the full path.
    EXPECT_EQ(GetDirectory(path).Length(), 255);
    EXPECT_STREQ(GetFileName(path).Data(), "file.bin");
}
