#include <gtest/gtest.h>

#include <string>

#include "Quillon/source/io/DataFolders.h"
#include "Quillon/source/io/IOException.h"
#include "Quillon/source/io/Path.h"

using io::Path;

TEST(IoPath, JoinsAndNormalises)
{
    struct Case
    {
        const char* first;
        const char* second;  // null: the one-text form
        const char* full;
    };
    const Case cases[] = {
        {"a/b", "/c", "a/b/c"},
        {"a/b/", "c", "a/b/c"},
        {"", "/c", "/c"},
        {"a\\b", "\\c", "a/b/c"},
        {"x/a/../b", nullptr, "x/b"},
        {"a/./b", nullptr, "a/b"},
        {"./a", nullptr, "a"},
        {"../a/./b", nullptr, "../a/./b"},
        {"a/b/../../../c", nullptr, "../c"},
        {"/../a", nullptr, "/a"},
        {"a/.", nullptr, "a/."},
        {"a/..", nullptr, "a/.."},
        {"a/.hidden/..b", nullptr, "a/.hidden/..b"},
        {"folder", "x/../y", "folder/y"},
    };
    for (const Case& c : cases)
    {
        const Path path = c.second ? Path(c.first, c.second) : Path(c.first);
        EXPECT_EQ(path.getFullPath(), c.full) << c.first << " + " << (c.second ? c.second : "");
    }
}

TEST(IoPath, SplitsIntoParts)
{
    const Path path("a\\b\\c.txt");
    EXPECT_EQ(path.getFullPath(), "a/b/c.txt");
    EXPECT_EQ(path.getDrive(), "");
    EXPECT_EQ(path.getDirectory(), "a/b/");
    EXPECT_EQ(path.getName(), "c");
    EXPECT_EQ(path.getExtension(), ".txt");
    EXPECT_EQ(path.getFileName(), "c.txt");

    const Path archive("archive.tar.gz");
    EXPECT_EQ(archive.getName(), "archive.tar");
    EXPECT_EQ(archive.getExtension(), ".gz");
    EXPECT_EQ(archive.getDirectory(), "");

}

TEST(IoPath, AColonIsPartOfANameNotADrive)
{
    const struct
    {
        std::string first;
        std::string second;
        const char* full;
        const char* directory;
        const char* name;
    } cases[] = {
        {"profiles", "avatar:42.png", "profiles/avatar:42.png", "profiles/", "avatar:42"},
        {"c:\\data\\f", "", "c:/data/f", "c:/data/", "f"},
        {"a:b/c:d/e", "", "a:b/c:d/e", "a:b/c:d/", "e"},
        {"x", "y:", "x/y:", "x/", "y:"},
    };
    for (const auto& c : cases)
    {
        const Path path = c.second.empty() ? Path(c.first) : Path(c.first, c.second);
        EXPECT_EQ(path.getFullPath(), c.full) << c.first;
        EXPECT_EQ(path.getDrive(), "") << c.first;
        EXPECT_EQ(path.getDirectory(), c.directory) << c.first;
        EXPECT_EQ(path.getName(), c.name) << c.first;
    }
    EXPECT_EQ(io::pathBelow("profiles", "avatar:42.png").getFullPath(), "profiles/avatar:42.png");
}

TEST(IoPath, Parent)
{
    EXPECT_EQ(Path("a/b/c").getParent().getFullPath(), "a/b");
    EXPECT_EQ(Path("a/b/").getParent().getFullPath(), "a");
    EXPECT_EQ(Path("name").getParent().getFullPath(), "");
}

TEST(IoPath, PartsBeyondTheWorkingAreaOverflow)
{
    const std::string longPath(1100, 'p');
    try
    {
        Path path(longPath);
        FAIL() << "no overflow";
    }
    catch (const io::IOException& e)
    {
        EXPECT_EQ(std::string(e.what()),
                  "Path name buffer overflow, 1101 bytes. Initial path name was \"" + std::string(1023, 'p') + "\".");
    }
    // Every part counts: 400 + 400 bytes of text need more than 1024 with the copies.
    const std::string folder(400, 'd');
    EXPECT_THROW(Path(folder, std::string(400, 'n')), io::IOException);
    EXPECT_NO_THROW(Path(std::string(200, 'd'), std::string(200, 'n')));
}
