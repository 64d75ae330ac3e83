/*
 * Tests the ways a file takes the place of another while the replaced one is kept, and the plain
 * move that refuses to replace anything. The fixture's sorted folder listing shows both a missing
 * backup and a leftover file. The move between file systems runs in a child process, because it
 * needs a mount that only the child sees.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "Platform/Files/MoveFile.h"
#include "Platform/Files/ReplaceKeepingBackup.h"
#include "Platform/Files/Tests/ChildProcess.h"
#include "TestSupport/TempDirectory.h"

namespace
{
using files::FileError;
using files::FileStep;

class ReplaceKeepingBackupTest : public ::testing::Test
{
protected:
    std::string Read(const std::string& name) const
    {
        std::string text;
        return testsupport::ReadFileBytes(folder.File(name), text) ? text : "<missing>";
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    testsupport::TempDirectory folder;
};

TEST_F(ReplaceKeepingBackupTest, EachWriteKeepsTheFileItReplaces)
{
    const std::string path = folder.File("save.xml");
    const std::string backup = folder.File("save.xml.bak");
    FileError error;
    ASSERT_TRUE(files::ReplaceFileKeepingBackup(path, "one", backup, error)) << error.Describe(path);
    EXPECT_EQ(Names(), (std::vector<std::string>{"save.xml"})) << "nothing to keep on the first write";
    ASSERT_TRUE(files::ReplaceFileKeepingBackup(path, "two", backup, error));
    // The third write replaces the backup too: "one" is dropped and "two", the content just
    // replaced, is kept. There is one backup, not a history.
    ASSERT_TRUE(files::ReplaceFileKeepingBackup(path, "three", backup, error));
    EXPECT_EQ(Read("save.xml"), "three");
    EXPECT_EQ(Read("save.xml.bak"), "two");
    EXPECT_EQ(Names(), (std::vector<std::string>{"save.xml", "save.xml.bak"}));

    // A backup that cannot be kept fails the write before the file is touched.
    EXPECT_FALSE(files::ReplaceFileKeepingBackup(path, "four", folder.File("missing/save.xml.bak"), error));
    // The Backup step tells the caller that the new content was never put in place, and "three" is
    // still there to prove it.
    EXPECT_EQ(error.step, FileStep::Backup);
    EXPECT_EQ(error.error, ENOENT);
    EXPECT_EQ(Read("save.xml"), "three");
    EXPECT_EQ(Names(), (std::vector<std::string>{"save.xml", "save.xml.bak"}));
}

TEST_F(ReplaceKeepingBackupTest, AFileWrittenByOtherMeansIsPutInPlaceOrMovedWithoutReplacing)
{
    ASSERT_TRUE(testsupport::WriteFileText(folder.File("new"), "new"));
    ASSERT_TRUE(testsupport::WriteFileText(folder.File("target"), "old"));
    FileError error;
    // The prepared file is renamed and not copied, so "new" is gone from the listing below, while
    // the old target lives on under the backup name.
    ASSERT_TRUE(files::PutFileInPlace(folder.File("new"), folder.File("target"), folder.File("target.bak"), error));
    EXPECT_EQ(Read("target"), "new");
    EXPECT_EQ(Read("target.bak"), "old");
    EXPECT_EQ(Names(), (std::vector<std::string>{"target", "target.bak"}));

    ASSERT_TRUE(files::MoveFile(folder.File("target.bak"), folder.File("moved"), error));
    EXPECT_EQ(Read("moved"), "old");
    EXPECT_FALSE(files::MoveFile(folder.File("moved"), folder.File("target"), error));
    EXPECT_EQ(error.step, FileStep::Publish);
    // EEXIST comes from the taken name. Both files stay as they were, which the last listing
    // confirms with "moved" still present.
    EXPECT_EQ(error.error, EEXIST);
    EXPECT_EQ(Read("target"), "new") << "a move never replaces";
    EXPECT_FALSE(files::MoveFile(folder.File("absent"), folder.File("other"), error));
    EXPECT_EQ(Names(), (std::vector<std::string>{"moved", "target"}));
}

// The small folder is a file system of its own: the move copies, publishes and removes the source.
TEST_F(ReplaceKeepingBackupTest, AMoveAcrossFileSystemsCopiesTheFileAndItsMode)
{
    const std::string mount = folder.File("small");
    std::filesystem::create_directory(mount);
    // The destination lies outside the mount, so a plain rename cannot reach it. It is also on the
    // file system the parent shares, so the parent can read the file after the child and its mount
    // are gone.
    const std::string destination = folder.File("arrived");
    const std::string problems = filestest::RunInChild([&]() -> std::string {
        if (!filestest::MountSmallFolder(mount, 1 << 20))
            return "no mount";
        const std::string source = mount + "/leaving";
        // The mode is set explicitly to 0640, which differs from the usual 0644 of a new file, so
        // a copy that ignored the source's mode would be noticed.
        if (!testsupport::WriteFileText(source, "bytes") || ::chmod(source.c_str(), 0640) != 0)
            return "the source could not be made";
        FileError error;
        if (!files::MoveFile(source, destination, error))
            return "the move failed: " + error.Describe(source);
        struct stat status {};
        std::string problems;
        // Here a successful stat is the failure: it means the source is still there after the
        // move.
        if (::stat(source.c_str(), &status) == 0)
            problems += "the source stayed; ";
        if (::stat(destination.c_str(), &status) != 0 || (status.st_mode & 0777) != 0640)
            problems += "the mode was not kept; ";
        return problems;
    });
    // Only the lack of a mount skips the test; other text from the child fails it.
    if (problems == "no mount")
        GTEST_SKIP() << "the system lets no one mount here";
    EXPECT_EQ(problems, "");
    EXPECT_EQ(Read("arrived"), "bytes");
}
}  // namespace
