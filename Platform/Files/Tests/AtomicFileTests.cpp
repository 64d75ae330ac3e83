/*
 * Checks that a path written through AtomicFile, ReplaceFile or PublishFile keeps its old content
 * whole until the new content takes its place, and that failures name their step and errno. The
 * fixture gives each test a temporary folder whose listing shows leftover temporary files. Tests
 * that need a crash, a full disk or a read-only folder run in a child process, which returns its
 * failed checks as one string for the parent to assert on.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "Platform/Files/AtomicFile.h"
#include "Platform/Files/Tests/ChildProcess.h"
#include "TestSupport/FileSizeLimit.h"
#include "TestSupport/TempDirectory.h"

namespace
{
using files::AtomicFile;
using files::FileError;
using files::FileStep;
using files::Published;

class AtomicFileTest : public ::testing::Test
{
protected:
    // A file that cannot be read gives "<missing>", so it cannot pass for an empty one in a
    // comparison.
    std::string Read(const std::string& name) const
    {
        std::string text;
        return testsupport::ReadFileBytes(folder.File(name), text) ? text : "<missing>";
    }

    // Every name in the folder, so a test sees a temporary file left behind.
    std::vector<std::string> Names() const { return NamesIn(folder.Path()); }

    static std::vector<std::string> NamesIn(const std::string& path)
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path))
            names.push_back(entry.path().filename().string());
        // A directory iterator gives names in no set order; sorting lets tests compare with a
        // literal list.
        std::sort(names.begin(), names.end());
        return names;
    }

    testsupport::TempDirectory folder;
};

mode_t ModeOf(const std::string& path)
{
    struct stat status {};
    // Only the permission bits are kept, as in 0100644 & 0777 = 0644. A failed stat gives 0, which
    // matches neither mode expected below.
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 0777 : 0;
}

TEST_F(AtomicFileTest, ReplacesWholeAndPublishesOnlyWhenAbsent)
{
    const std::string path = folder.File("store.json");
    FileError error;
    ASSERT_TRUE(files::ReplaceFile(path, "first", error));
    EXPECT_FALSE(error.Failed());
    ASSERT_TRUE(files::ReplaceFile(path, std::string(200000, 'x'), error)) << error.Describe(path);
    EXPECT_EQ(Read("store.json"), std::string(200000, 'x'));

    EXPECT_EQ(files::PublishFile(folder.File("key"), "one", 3, error), Published::Yes);
    EXPECT_EQ(files::PublishFile(folder.File("key"), "two", 3, error), Published::AlreadyThere);
    EXPECT_FALSE(error.Failed()) << "a file already there is no failure";
    EXPECT_EQ(Read("key"), "one");
    EXPECT_EQ(Names(), (std::vector<std::string>{"key", "store.json"}));
}

TEST_F(AtomicFileTest, WritersOfOnePathNeverShareATemporaryFile)
{
    const std::string path = folder.File("shared");
    AtomicFile one;
    AtomicFile two;
    ASSERT_TRUE(one.Open(path));
    ASSERT_TRUE(two.Open(path));
    EXPECT_NE(one.TemporaryPath(), two.TemporaryPath());
    // A backward search from position 0 can match only at the start, so a result of 0 means the
    // temporary name begins with the path and ".tmp.", which puts it in the target's own folder.
    EXPECT_EQ(one.TemporaryPath().rfind(path + ".tmp.", 0), 0u);
    ASSERT_TRUE(one.Write("from one"));
    ASSERT_TRUE(two.Write("from two"));
    // Both files are written in full before either is committed, so each commit must bring its own
    // content whole and the later one wins.
    ASSERT_TRUE(one.Commit());
    EXPECT_EQ(Read("shared"), "from one");
    ASSERT_TRUE(two.Commit());
    EXPECT_EQ(Read("shared"), "from two");
    EXPECT_EQ(Names(), (std::vector<std::string>{"shared"}));
}

TEST_F(AtomicFileTest, ModeFollowsTheUmaskAndTheEndingIsKept)
{
    // The umask belongs to the whole process, so it is restored before the modes are checked. The
    // lines in between use EXPECT, since a failed ASSERT would return and skip the restore. Under
    // 022, 0666 becomes 0644, while 0600 has no bits to lose.
    const mode_t saved = ::umask(022);
    FileError error;
    files::AtomicFileOptions ownerOnly;
    ownerOnly.mode = 0600;
    EXPECT_TRUE(files::ReplaceFile(folder.File("usual"), "u", error));
    EXPECT_TRUE(files::ReplaceFile(folder.File("secret"), "s", error, ownerOnly));
    ::umask(saved);
    EXPECT_EQ(ModeOf(folder.File("usual")), 0644u);
    EXPECT_EQ(ModeOf(folder.File("secret")), 0600u);

    files::AtomicFileOptions skipped;
    skipped.temporaryEnding = ".tmp";
    AtomicFile file;
    ASSERT_TRUE(file.Open(folder.File("__info"), skipped));
    EXPECT_EQ(file.TemporaryPath().substr(file.TemporaryPath().size() - 4), ".tmp");
}

TEST_F(AtomicFileTest, AFileDestroyedOrFailingBeforeItsCommitLeavesTheOldOne)
{
    ASSERT_TRUE(testsupport::WriteFileText(folder.File("save"), "old"));
    {
        AtomicFile dropped;
        ASSERT_TRUE(dropped.Open(folder.File("save")));
        ASSERT_TRUE(dropped.Write("new"));
    }
    EXPECT_EQ(Read("save"), "old");

    // A non-empty folder cannot be renamed over: the publish fails and says so.
    std::filesystem::create_directories(folder.File("taken/inside"));
    AtomicFile blocked;
    ASSERT_TRUE(blocked.Open(folder.File("taken")));
    ASSERT_TRUE(blocked.Write("data"));
    EXPECT_FALSE(blocked.Commit());
    EXPECT_EQ(blocked.Error().step, FileStep::Publish);
    EXPECT_FALSE(blocked.Write("more")) << "a failed file stays failed";
    EXPECT_EQ(blocked.Error().step, FileStep::Publish) << "the first failure is kept";

    FileError error;
    EXPECT_FALSE(files::ReplaceFile(folder.File("missing/file"), "x", error));
    EXPECT_EQ(error.step, FileStep::Open);
    EXPECT_EQ(error.error, ENOENT);
    EXPECT_EQ(error.Describe("p"), "cannot open p: No such file or directory");
    // `blocked` is still alive here, so its temporary file must have gone when it failed, not in
    // its destructor.
    EXPECT_EQ(Names(), (std::vector<std::string>{"save", "taken"}));
}

TEST_F(AtomicFileTest, ACrashBetweenWriteAndRenameLeavesTheOldFileWhole)
{
    const std::string old(100000, 'o');
    ASSERT_TRUE(testsupport::WriteFileBytes(folder.File("progress"), old.data(), old.size()));
    const std::string path = folder.File("progress");
    const std::string problems = filestest::RunInChild([&]() -> std::string {
        AtomicFile file;
        if (!file.Open(path) || !file.Write(std::string(300000, 'n')))
            return "the write failed";
        ::_exit(0);  // no destructor runs: a crash after the write
    });
    // The body ends the process itself, so the child sends nothing and exits with 0. An empty
    // string therefore also shows that the open and the write succeeded.
    EXPECT_EQ(problems, "");
    EXPECT_EQ(Read("progress"), old);
}

// Writes that run out of room: a small file system when one can be mounted, else a cap on the
// size of files.
TEST_F(AtomicFileTest, AFullDiskFailsTheWriteAndKeepsTheOldFile)
{
    const std::string mount = folder.File("small");
    std::filesystem::create_directory(mount);
    // The mount and the size cap end with the child. Checks are gathered as text because a failed
    // expectation would be recorded only in the child's copy of the test framework.
    const std::string problems = filestest::RunInChild([&]() -> std::string {
        const bool mounted = filestest::MountSmallFolder(mount, 64 * 1024);
        const std::string path = mount + "/settings";
        FileError error;
        if (!files::ReplaceFile(path, "old", error))
            return "the first write failed: " + error.Describe(path);
        std::unique_ptr<testsupport::FileSizeLimit> limit;
        if (!mounted)
            limit = std::make_unique<testsupport::FileSizeLimit>(1024);
        // A full file system fails a write with ENOSPC, a file grown past the process's size limit
        // with EFBIG.
        const int full = mounted ? ENOSPC : EFBIG;

        std::string problems;
        auto check = [&problems](bool holds, const std::string& what) {
            if (!holds)
                problems += what + "; ";
        };
        check(!files::ReplaceFile(path, std::string(256 * 1024, 'x'), error), "a write past the room passed");
        check(error.step == FileStep::Write && error.error == full, "the large write: " + error.Describe(path));
        // A write the buffer holds fails when it is flushed at the end.
        AtomicFile buffered;
        // These 65536 bytes must stay in the buffer, so that the shortage shows only at Commit.
        // They fit neither the 1024-byte cap nor the mount: with 4096-byte pages it holds 16, and
        // "old" already takes one.
        check(buffered.Open(path) && buffered.Write(std::string(64 * 1024, 'y')), "a buffered write failed");
        check(!buffered.Commit(), "a failed flush was passed for done");
        check(buffered.Error().step == FileStep::Flush && buffered.Error().error == full,
              "the buffered write: " + buffered.Error().Describe(path));
        limit.reset();

        std::string text;
        check(testsupport::ReadFileBytes(path, text) && text == "old", "the old file was not kept");
        check(NamesIn(mount) == std::vector<std::string>{"settings"}, "a temporary file was left");
        return problems;
    });
    EXPECT_EQ(problems, "");
}

TEST_F(AtomicFileTest, AReadOnlyFolderIsReportedAtOpen)
{
    const std::string locked = folder.File("locked");
    std::filesystem::create_directory(locked);
    const std::string path = locked + "/defaults";
    const std::string problems = filestest::RunInChild([&]() -> std::string {
        int expected = EROFS;
        FileError error;
        if (filestest::MountSmallFolder(locked, 64 * 1024))
        {
            if (!files::ReplaceFile(path, "old", error) || !filestest::MakeMountReadOnly(locked))
                return "the read-only mount could not be made";
        }
        else
        {
            // The folder's mode binds users other than root.
            if (::geteuid() == 0)
                return "no way to make a read-only folder";
            if (!files::ReplaceFile(path, "old", error) || ::chmod(locked.c_str(), 0555) != 0)
                return "the read-only folder could not be made";
            expected = EACCES;
        }
        std::string problems;
        if (files::ReplaceFile(path, "new", error))
            problems += "a read-only folder was written; ";
        // New content goes to a temporary file beside the target first, so a folder that refuses
        // new files fails at Open, before the old file is touched.
        if (error.step != FileStep::Open || error.error != expected)
            problems += "the failure was: " + error.Describe(path) + "; ";
        std::string text;
        if (!testsupport::ReadFileBytes(path, text) || text != "old")
            problems += "the old file changed; ";
        ::chmod(locked.c_str(), 0755);
        return problems;
    });
    // Root without the right to mount is not bound by folder modes, so the case cannot be set up
    // and is skipped; other text is a failure.
    if (problems == "no way to make a read-only folder")
        GTEST_SKIP() << problems;
    EXPECT_EQ(problems, "");
}
}  // namespace
