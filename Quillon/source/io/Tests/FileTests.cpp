#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <vector>
#include <string>
#include <sys/stat.h>
#include <utime.h>

#include "Platform/Files/FileLock.h"
#include "Quillon/source/io/AppData.h"
#include "Quillon/source/io/AppDataFileLock.h"
#include "Quillon/source/io/Cache.h"
#include "Quillon/source/io/DataFolders.h"
#include "Quillon/source/io/File.h"
#include "Quillon/source/io/IOException.h"
#include "TestSupport/ShortStoreLockWait.h"
#include "TestSupport/TempDirectory.h"

namespace file = io::file;

namespace {

std::string messageOf(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const io::IOException& e)
    {
        return e.what();
    }
    return "no exception";
}

}

TEST(IoFile, CreateDirectoryWithParentsAndOnExistingFolders)
{
    testsupport::TempDirectory temp;
    const std::string deep = temp.File("a/b/c");
    file::createDirectory(deep, true);
    EXPECT_TRUE(file::isDirectory(temp.File("a")));
    EXPECT_TRUE(file::isDirectory(temp.File("a/b")));
    EXPECT_TRUE(file::isDirectory(deep));
    EXPECT_NO_THROW(file::createDirectory(deep, false));

    EXPECT_EQ(messageOf([&] { file::createDirectory(temp.File("x/y"), false); }),
              "Failed to create directory " + temp.File("x/y") + " with errno 2 (No such file or directory)");

    // A file where a folder should be fails on the first folder below it.
    ASSERT_TRUE(testsupport::WriteFileText(temp.File("plain"), "x"));
    EXPECT_EQ(messageOf([&] { file::createDirectory(temp.File("plain/sub/deeper"), true); }),
              "Failed to create directory " + temp.File("plain/sub") + " with errno 20 (Not a directory)");

    file::createParentDirectories(temp.File("p/q/file.txt"));
    EXPECT_TRUE(file::isDirectory(temp.File("p/q")));
    EXPECT_FALSE(file::exists(temp.File("p/q/file.txt")));
}

TEST(IoFile, RemoveTakesWholeTreesAndFailsOnMissingPaths)
{
    testsupport::TempDirectory temp;
    file::createDirectory(temp.File("tree/sub/deeper"), true);
    ASSERT_TRUE(testsupport::WriteFileText(temp.File("tree/one"), "1"));
    ASSERT_TRUE(testsupport::WriteFileText(temp.File("tree/sub/deeper/two"), "2"));
    ASSERT_TRUE(testsupport::WriteFileText(temp.File("outside"), "kept"));
    ASSERT_EQ(::symlink(temp.File("outside").c_str(), temp.File("tree/sub/link").c_str()), 0);

    file::remove(temp.File("tree"));
    EXPECT_FALSE(file::exists(temp.File("tree")));
    EXPECT_TRUE(file::isFile(temp.File("outside")));  // links are not followed

    file::remove(temp.File("outside"));
    EXPECT_FALSE(file::exists(temp.File("outside")));
    EXPECT_EQ(messageOf([&] { file::remove(temp.File("missing")); }),
              "Failed to remove " + temp.File("missing") + " with errno 2 (No such file or directory)");
}

TEST(IoFile, TouchCreatesOrOnlyChangesTimes)
{
    testsupport::TempDirectory temp;
    const std::string created = temp.File("new");
    file::touch(created);
    EXPECT_TRUE(file::isFile(created));
    EXPECT_EQ(file::getSize(created), 0);

    const std::string existing = temp.File("old");
    ASSERT_TRUE(testsupport::WriteFileText(existing, "contents"));
    utimbuf past{1000, 1000};
    ASSERT_EQ(::utime(existing.c_str(), &past), 0);
    file::touch(existing);
    EXPECT_GT(file::getModificationTime(existing), 1000);
    EXPECT_EQ(file::getSize(existing), 8);

    EXPECT_EQ(messageOf([&] { file::touch(temp.File("none/inside")); }),
              "open() failed for file '" + temp.File("none/inside") + "' with errno 2 (No such file or directory)");
}

TEST(IoFile, QueriesAndRename)
{
    testsupport::TempDirectory temp;
    EXPECT_FALSE(file::isDirectory(temp.File("missing")));
    EXPECT_FALSE(file::isFile(temp.File("missing")));
    EXPECT_TRUE(file::isDirectory(temp.Path()));
    EXPECT_FALSE(file::isFile(temp.Path()));
    ASSERT_TRUE(testsupport::WriteFileText(temp.File("f"), "abc"));
    EXPECT_EQ(messageOf([&] { file::isDirectory(temp.File("f/below")); }),
              "Failed to check if " + temp.File("f/below") + " is a directory with errno 20 (Not a directory)");
    EXPECT_EQ(messageOf([&] { file::getSize(temp.File("missing")); }),
              "Failed to stat file '" + temp.File("missing") + "' with errno 2 (No such file or directory)");

    ASSERT_TRUE(testsupport::WriteFileText(temp.File("g"), "replaced"));
    file::rename(temp.File("f"), temp.File("g"));
    std::string contents;
    ASSERT_TRUE(testsupport::ReadFileBytes(temp.File("g"), contents));
    EXPECT_EQ(contents, "abc");
    EXPECT_EQ(messageOf([&] { file::rename(temp.File("f"), temp.File("h")); }),
              "Failed to rename '" + temp.File("f") + "' to '" + temp.File("h") + "' with errno 2 (No such file or directory)");
}

TEST(IoAppData, FilesSetAsideKeepUniqueNames)
{
    testsupport::TempDirectory temp;
    io::setAppDataPath(temp.Path());
    std::vector<std::string> kept;
    for (const char* text : {"first", "second"})
    {
        ASSERT_TRUE(testsupport::WriteFileText(temp.File("scores"), text));
        kept.push_back(io::appdata::setAside("scores", ".unreadable"));
        EXPECT_FALSE(io::appdata::exists("scores"));
        EXPECT_EQ(kept.back().rfind("scores.unreadable.", 0), 0u) << kept.back();
    }
    ASSERT_NE(kept[0], kept[1]);
    std::string contents;
    ASSERT_TRUE(testsupport::ReadFileBytes(temp.File(kept[0]), contents));
    EXPECT_EQ(contents, "first");
    ASSERT_TRUE(testsupport::ReadFileBytes(temp.File(kept[1]), contents));
    EXPECT_EQ(contents, "second");

    // Nothing to move: an error, and no placeholder left behind.
    EXPECT_EQ(messageOf([&] { io::appdata::setAside("scores", ".unreadable"); }),
              "Cannot set " + temp.File("scores") + " aside: No such file or directory");
    size_t left = 0;
    for (const auto& entry : std::filesystem::directory_iterator(temp.Path()))
        left += entry.path().filename().string().rfind("scores", 0) == 0 ? 1 : 0;
    EXPECT_EQ(left, 2u);
    io::setAppDataPath(".");
}

// A process that hangs holding the lock fails the wait, with a reason, instead of blocking it.
TEST(IoAppData, ALockHeldElsewhereFailsWithinTheStoreWait)
{
    testsupport::TempDirectory temp;
    io::setAppDataPath(temp.Path());
    files::FileLock hung;
    ASSERT_TRUE(hung.Acquire(temp.File("key.lock"), 0));
    {
        testsupport::ShortStoreLockWait shortWait;
        EXPECT_EQ(messageOf([] { io::AppDataFileLock lock("key.lock"); }),
                  "Cannot lock " + temp.File("key.lock") + ": another process holds it");
    }
    hung.Release();
    EXPECT_EQ(messageOf([] { io::AppDataFileLock lock("key.lock"); }), "no exception");
    io::setAppDataPath(".");
}

TEST(IoFolders, CacheDefaultsBelowAppData)
{
    testsupport::TempDirectory temp;
    io::setAppDataPath(temp.Path());
    io::setCachePath("");
    EXPECT_EQ(io::getCachePath(), temp.Path() + "/Quillon-Cache");

    io::cache::createDirectory("sub", false);
    EXPECT_TRUE(file::isDirectory(temp.File("Quillon-Cache/sub")));
    lang::Ptr<io::FileOutputStream> out = io::cache::openOutputStream("deep/er/file.bin", true);
    EXPECT_EQ(out->write("xyz", 3), 3);
    out = nullptr;
    EXPECT_TRUE(io::cache::isFile("deep/er/file.bin"));
    EXPECT_EQ(io::cache::getFileSize("deep/er/file.bin"), 3);
    io::cache::rename("deep/er/file.bin", "moved.bin");
    lang::Ptr<io::FileInputStream> in = io::cache::openInputStream("moved.bin");
    EXPECT_EQ(in->available(), 3);
    in = nullptr;
    io::cache::remove("deep");
    EXPECT_FALSE(io::cache::isDirectory("deep"));

    io::setCachePath(temp.File("set"));
    EXPECT_EQ(io::getCachePath(), temp.File("set"));
    io::setCachePath("");
    io::setAppDataPath(".");
}
