/*
 * Runs the directory helpers against a real file system, with each test working in its own
 * TempDirectory. Entries are set up with WriteFileText, symlink or the helpers themselves, and
 * results are checked through return values and the existence tests of FileUtilities. Setup steps
 * use ASSERT so that a failed one ends the test before later checks mislead.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "Runtime/Files/DirectoryUtilities.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Files/WorkingDirectory.h"
#include "TestSupport/TempDirectory.h"

using testsupport::TempDirectory;
using testsupport::WriteFileText;

TEST(DirectoryUtilities, ListingLeavesOutSkippedEntries)
{
    TempDirectory temp;
    std::string dir = temp.File("dir");
    ASSERT_TRUE(MakeDirectory(dir));
    // The first four names must be skipped: a leading dot, "CVS", an upper-case ".TMP" and a
    // trailing '~'. The last two must be listed, with the folder's path in front.
    for (const char* name : {".hidden", "CVS", "notes.TMP", "backup~", "a", "b.txt"})
        ASSERT_TRUE(WriteFileText(dir + "/" + name, "x"));

    std::set<std::string> contents;
    ASSERT_TRUE(GetFolderContentsAtPath(dir, contents));
    EXPECT_EQ(contents, std::set<std::string>({dir + "/a", dir + "/b.txt"}));
    EXPECT_FALSE(GetFolderContentsAtPath(temp.File("missing"), contents));
}

TEST(DirectoryUtilities, MakeDirectoryRespectsWhatIsThere)
{
    TempDirectory temp;
    ASSERT_TRUE(WriteFileText(temp.File("file"), "x"));
    EXPECT_FALSE(MakeDirectory(temp.File("file")));
    EXPECT_TRUE(MakeDirectory(temp.Path()));
    EXPECT_TRUE(MakeDirectory(temp.File("new")));
    EXPECT_TRUE(IsDirectoryCreated(temp.File("new")));
    EXPECT_FALSE(IsFileCreated(temp.File("new")));
}

TEST(DirectoryUtilities, CreateDirectoryRecursiveMakesEveryLevel)
{
    TempDirectory temp;
    // Makes the relative "a/b/c" land inside the temporary folder.
    SetWorkingDirectory(temp.Path());
    EXPECT_TRUE(CreateDirectoryRecursive("a/b/c"));
    EXPECT_TRUE(IsDirectoryCreated(temp.File("a")));
    EXPECT_TRUE(IsDirectoryCreated(temp.File("a/b/c")));
    ASSERT_TRUE(WriteFileText(temp.File("a/file"), "x"));
    // A regular file stands where a folder is needed, so no level can be made below it.
    EXPECT_FALSE(CreateDirectoryRecursive("a/file/d"));
    EXPECT_TRUE(CreateDirectoryRecursive(temp.File("x/y")));
    ResetWorkingDirectory();
}

TEST(DirectoryUtilities, DeleteRemovesLinksButNotWhatTheyPointAt)
{
    TempDirectory temp;
    ASSERT_TRUE(CreateDirectoryRecursive(temp.File("target")));
    ASSERT_TRUE(WriteFileText(temp.File("target/keep.txt"), "x"));
    ASSERT_TRUE(CreateDirectoryRecursive(temp.File("doomed/sub")));
    ASSERT_TRUE(WriteFileText(temp.File("doomed/sub/f"), "x"));
    // If deletion followed this link, target/keep.txt would be lost with it.
    ASSERT_EQ(symlink(temp.File("target").c_str(), temp.File("doomed/link").c_str()), 0);

    EXPECT_TRUE(DeleteFileOrDirectory(temp.File("doomed")));
    EXPECT_FALSE(IsDirectoryCreated(temp.File("doomed")));
    EXPECT_TRUE(IsFileCreated(temp.File("target/keep.txt")));
    // Nothing is left to delete, and that counts as failure.
    EXPECT_FALSE(DeleteFileOrDirectory(temp.File("doomed")));
}

TEST(DirectoryUtilities, RenameAndInUse)
{
    TempDirectory temp;
    ASSERT_TRUE(CreateDirectoryRecursive(temp.File("d")));
    ASSERT_TRUE(WriteFileText(temp.File("d/f"), "x"));
    EXPECT_TRUE(RenamePath(temp.File("d/f"), temp.File("d/g")));
    // The source was moved away by the rename above.
    EXPECT_FALSE(RenamePath(temp.File("d/f"), temp.File("d/h")));

    EXPECT_FALSE(IsPathInUse(temp.File("d")));
    EXPECT_FALSE(IsPathInUse(temp.File("missing")));

    // An flock lock belongs to the open file description, not the process, so a lock taken here
    // can conflict with another open in the same process.
    int holder = open(temp.File("d/g").c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
    EXPECT_TRUE(IsPathInUse(temp.File("d/g")));
    // A folder counts as in use when a file inside it is locked.
    EXPECT_TRUE(IsPathInUse(temp.File("d")));
    flock(holder, LOCK_UN);
    close(holder);
    EXPECT_FALSE(IsPathInUse(temp.File("d")));
}
