#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <utime.h>
#include <vector>

#include "Quillon/source/io/CacheFiles.h"
#include "Quillon/source/io/DataFolders.h"
#include "Quillon/source/io/FileSearch.h"
#include "Quillon/source/io/FindFile.h"
#include "Quillon/source/io/IOException.h"
#include "TestSupport/TempDirectory.h"

namespace {

using Entries = std::vector<io::DirEntry>;

void makeSearchFile(const testsupport::TempDirectory& temp, const std::string& name, const std::string& text = "x")
{
    std::filesystem::create_directories(std::filesystem::path(temp.File(name)).parent_path());
    ASSERT_TRUE(testsupport::WriteFileText(temp.File(name), text));
}

std::string searchFailure(const std::function<void()>& action)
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

class IoFileSearch : public ::testing::Test
{
protected:
    IoFileSearch()
    {
        for (const char* name : {"a.tmp", "b.txt", "pic.png", ".hidden.tmp", "x.tmp/c.tmp", "sub/data.bin",
                                 "other/data.bin", "other/deep/pic.png", "other/deep/deeper/pic.png"})
            makeSearchFile(temp, name);
    }

    Entries find(const std::string& pattern, unsigned kinds, bool recursive = false)
    {
        return io::file::findFiles(temp.Path(), pattern, kinds, recursive);
    }

    testsupport::TempDirectory temp;
};

TEST_F(IoFileSearch, PatternsOfOneAndSeveralComponents)
{
    const unsigned files = io::file::FindFiles;
    const unsigned both = io::file::FindFiles | io::file::FindDirectories;
    struct Case
    {
        const char* pattern;
        unsigned kinds;
        bool recursive;
        Entries expected;
    };
    const Case cases[] = {
        {"*.tmp", files, false, {{"a.tmp", 1}}},
        {"*.tmp", both, false, {{"a.tmp", 1}, {"x.tmp", 2}}},
        {"*.tmp", io::file::FindDirectories, false, {{"x.tmp", 2}}},
        {"*/data.bin", files, false, {{"other/data.bin", 1}, {"sub/data.bin", 1}}},
        {"//*//data.bin", files, false, {{"other/data.bin", 1}, {"sub/data.bin", 1}}},
        {"other/*", both, false, {{"other/data.bin", 1}, {"other/deep", 2}}},
        // A folder name without "*" lists the folder; the names are the folder's own.
        {"sub", files, false, {{"data.bin", 1}}},
        {"", files, false, {{"a.tmp", 1}, {"b.txt", 1}, {"pic.png", 1}}},
        {"", both, false, {{"a.tmp", 1}, {"b.txt", 1}, {"other", 2}, {"pic.png", 1}, {"sub", 2}, {"x.tmp", 2}}},
        {"b.txt", files, false, {{"b.txt", 1}}},
        {"*.png", files, true, {{"pic.png", 1}, {"other/deep/pic.png", 1}, {"other/deep/deeper/pic.png", 1}}},
        {"deep/*.png", files, true, {{"other/deep/pic.png", 1}}},
        {"*.none", both, true, {}},
        {"missing/*", both, false, {}},
        {"missing", both, false, {}},
        {"./*.tmp", files, false, {{"a.tmp", 1}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(find(c.pattern, c.kinds, c.recursive), c.expected) << c.pattern << " recursive " << c.recursive;
}

TEST_F(IoFileSearch, BaseWithAsteriskThrowsBeforeTheDiskIsTouched)
{
    EXPECT_EQ(searchFailure([] { io::file::findFiles("/no-such-folder*/x", "*", 3, true); }),
              "base directory must not contain asterisks");
}

TEST_F(IoFileSearch, NeverLeavesTheBaseFolder)
{
    makeSearchFile(temp, "inner/base/kept.txt");
    const std::string base = temp.File("inner/base");
    for (const char* pattern : {"..", "../*", "x/../../*", "*/../*.tmp", "..\\*", "*\\..\\*"})
        EXPECT_EQ(searchFailure([&] { io::file::findFiles(base, pattern, 3, false); }),
                  std::string("Pattern '") + pattern + "' leads outside its base directory")
            << pattern;
    EXPECT_EQ(searchFailure([&] { io::file::findFiles(base, std::string("..\0x/*", 6), 3, false); }),
              "Directory search with a NUL byte in its base or pattern");
    // ".*" names the dot entries to glob; they are never results.
    EXPECT_EQ(io::file::findFiles(base, ".*", 3, false), Entries());
    EXPECT_EQ(io::file::findFiles(base, ".*/*", 3, false), Entries());
    EXPECT_EQ(io::file::findFiles(temp.Path(), ".*", 3, false), (Entries{{".hidden.tmp", 1}}));
}

TEST_F(IoFileSearch, RecursionDoesNotFollowLinksToFolders)
{
    ASSERT_EQ(::symlink(temp.Path().c_str(), temp.File("other/loop").c_str()), 0);
    EXPECT_EQ(find("*.png", io::file::FindFiles, true),
              (Entries{{"pic.png", 1}, {"other/deep/pic.png", 1}, {"other/deep/deeper/pic.png", 1}}));
}

TEST_F(IoFileSearch, NamesWithGlobCharactersAreTakenLiterally)
{
    makeSearchFile(temp, "set[1]/a[1].txt");
    makeSearchFile(temp, "set1/a1.txt");
    EXPECT_EQ(find("set[1]/a[1].txt", io::file::FindFiles), (Entries{{"set[1]/a[1].txt", 1}}));
    EXPECT_EQ(find("set[1]/*.txt", io::file::FindFiles), (Entries{{"set[1]/a[1].txt", 1}}));
    EXPECT_EQ(find("*/a1.txt", io::file::FindFiles), (Entries{{"set1/a1.txt", 1}}));
}

TEST_F(IoFileSearch, FindFileReportsEachMatchWithItsStatus)
{
    makeSearchFile(temp, "sized.bin", "12345");
    const struct utimbuf times{1000, 1234567};
    ASSERT_EQ(::utime(temp.File("sized.bin").c_str(), &times), 0);
    ASSERT_EQ(::chmod(temp.File("sized.bin").c_str(), 0646), 0);

    std::vector<std::string> paths;
    for (io::FindFile find(temp.File("s*"), 0); find.isValid(); find.next())
    {
        const io::FindFile::Data& data = find.getData();
        paths.push_back(data.path.getFullPath().substr(temp.Path().size()));
        if (data.path.getFileName() == "sized.bin")
        {
            EXPECT_EQ(data.attributes, io::FindFile::RegularFile | io::FindFile::WritableByOthers);
            EXPECT_EQ(data.size, 5);
            EXPECT_EQ(data.modificationTime, 1234567);
        }
        else
        {
            EXPECT_EQ(data.attributes & io::FindFile::Folder, io::FindFile::Folder);
        }
    }
    EXPECT_EQ(paths, (std::vector<std::string>{"/sized.bin", "/sub/"}));
}

TEST_F(IoFileSearch, RecursiveFindFileSearchesTheLastListedFolderFirst)
{
    std::vector<std::string> paths;
    for (io::FindFile find(temp.File("*.bin"), io::FindFile::Recursive); find.isValid(); find.next())
        paths.push_back(find.getData().path.getFullPath().substr(temp.Path().size()));
    EXPECT_EQ(paths, (std::vector<std::string>{"/sub/data.bin", "/other/data.bin"}));

    io::FindFile none(temp.File("*.none"), io::FindFile::Recursive);
    EXPECT_FALSE(none.isValid());
}

TEST_F(IoFileSearch, CacheSearchIsRelativeToItsFolder)
{
    const std::string saved = io::getCachePath();
    io::setCachePath(temp.Path());
    EXPECT_EQ(io::cache::findFiles("other", "*", io::file::FindFiles, true),
              (Entries{{"data.bin", 1}, {"deep/pic.png", 1}, {"deep/deeper/pic.png", 1}}));
    EXPECT_EQ(io::cache::findFiles("missing", "*", 3, false), Entries());
    EXPECT_NE(searchFailure([] { io::cache::findFiles("../x", "*", 3, false); }), "no exception");
    io::setCachePath(saved);
}
