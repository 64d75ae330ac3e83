/*
 * Checks the path functions as pure text and the application folders on a real disk. The path
 * tests compare literal inputs with literal results, using tables where there are many cases. The
 * folder test changes settings that outlive it, so it sets them again at its end. It also relies
 * on the order of its steps: the blocked folder is asked for before and after the obstacle is
 * removed.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "Runtime/Files/ApplicationFolders.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Files/PathNameUtility.h"
#include "TestSupport/TempDirectory.h"

TEST(PathNameUtility, JoinsAndTakesApart)
{
    // Both sides bring a slash here and neither does in the next case; each must end with exactly
    // one.
    EXPECT_EQ(AppendPathName("a/", "/b"), "a/b");
    EXPECT_EQ(AppendPathName("a", "b"), "a/b");
    EXPECT_EQ(AppendPathName("a/", "b"), "a/b");
    EXPECT_EQ(AppendPathName("", "b"), "b");
    EXPECT_EQ(AppendPathName("a", ""), "a");
    EXPECT_EQ(AppendPathNameExtension("a/b", "txt"), "a/b.txt");
    EXPECT_EQ(AppendPathNameExtension("a/b", ""), "a/b");

    EXPECT_EQ(GetPathNameExtension("dir.x/file"), "");
    // Only the text after the last dot counts, so "tar" stays part of the name.
    EXPECT_EQ(GetPathNameExtension("a/b.tar.gz"), "gz");
    EXPECT_EQ(DeletePathNameExtension("dir.x/file"), "dir.x/file");
    EXPECT_EQ(DeletePathNameExtension("a/b.txt"), "a/b");
    EXPECT_EQ(GetLastPathNameComponent("a/b/c"), "c");
    EXPECT_EQ(GetLastPathNameComponent("c"), "c");
    EXPECT_EQ(DeleteLastPathNameComponent("a/b/c"), "a/b");
    EXPECT_EQ(DeleteLastPathNameComponent("c"), "");

    // The leading, doubled and trailing slashes would each yield an empty piece if those were
    // kept.
    std::string text = "/a//b/";
    EXPECT_EQ(SplitPathComponents(text.data(), text.size(), '/'), std::vector<std::string>({"a", "b"}));
    EXPECT_EQ(SkipPathSeparators("a/b/c", 0, 2), 4u);
    // Only two slashes exist, so asking for five stops after the second, at 4.
    EXPECT_EQ(SkipPathSeparators("a/b/c", 0, 5), 4u);
    // No slash follows, so the start itself comes back.
    EXPECT_EQ(SkipPathSeparators("abc", 1, 1), 1u);
}

TEST(PathNameUtility, RemovePathRootLeavesPosixNamesAlone)
{
    struct Case
    {
        const char* input;
        const char* expected;
    };
    // Leading doubled slashes, '?', '.' and a letter before ':' are ordinary
    // names here; only backslashes change.
    const Case cases[] = {
        {"//data/x/y", "//data/x/y"},
        {"a:b/c", "a:b/c"},
        {"C:\\dir\\file", "C:/dir/file"},
        {"//?/C:/dir/file", "//?/C:/dir/file"},
        {"//./device/dir", "//./device/dir"},
        {"/data/12:30 notes.txt", "/data/12:30 notes.txt"},
        {"logs/a:b", "logs/a:b"},
    };
    // The input is streamed into the message so a failure names its table row.
    for (const Case& c : cases)
        EXPECT_EQ(RemovePathRoot(c.input), c.expected) << c.input;
}

TEST(PathNameUtility, SimplifyPath)
{
    struct Case
    {
        const char* input;
        bool relative;
        const char* expected;
    };
    // In "../x/.." with relative set, the first ".." is dropped, the second removes x, and nothing
    // remains. In "a:b/../c" the whole "a:b" is one component, so ".." removes all of it.
    const Case cases[] = {
        {"/a/./b/../c/", false, "/a/c/"},
        {"../x/..", true, ""},
        {"../x", false, "../x"},
        {"../../a", false, "../../a"},
        {"../../a", true, "a"},
        {"a/b/../../../c", false, "../c"},
        {"a//b///c", false, "a/b/c"},
        {"/a/b", true, "a/b"},
        {"", false, ""},
        {"/time/12:30/x", false, "/time/12:30/x"},
        {"//data/x/y", false, "/data/x/y"},
        {"//data/x/../y", true, "data/y"},
        {"a:b/c", false, "a:b/c"},
        {"a:b/../c", true, "c"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SimplifyPath(c.input, c.relative), c.expected) << c.input << " relative " << c.relative;
}

TEST(PathNameUtility, PathStartsWithFolderMatchesWholeComponents)
{
    EXPECT_TRUE(PathStartsWithFolder("Textures/Wall", "textures"));
    // The letters match without regard to case, but the next character is 'O', not a slash.
    EXPECT_FALSE(PathStartsWithFolder("TexturesOld/Wall", "textures"));
    EXPECT_TRUE(PathStartsWithFolder("Textures", "TEXTURES"));
    // The folder's own slash is compared too and meets the 'O' at index 8.
    EXPECT_TRUE(PathStartsWithFolder("TexturesOld", "Textures/") == false);
    EXPECT_TRUE(PathStartsWithFolder("anything", ""));
    // A folder longer than the path fails before any character is compared.
    EXPECT_FALSE(PathStartsWithFolder("Tex", "Textures"));
}

TEST(ApplicationFolders, UserFoldersAreCreatedBelowTheRootThatWasSet)
{
    testsupport::TempDirectory temp;
    // Neither "user" nor "data" exists yet, so asking for a folder must create the levels above it
    // as well.
    SetUserFoldersRoot(temp.File("user/data"));
    EXPECT_EQ(GetPersistentDataFolder(), temp.File("user/data/Documents"));
    EXPECT_TRUE(IsDirectoryCreated(temp.File("user/data/Documents")));
    EXPECT_EQ(GetTemporaryCacheFolder(), temp.File("user/data/Caches"));
    EXPECT_TRUE(IsDirectoryCreated(temp.File("user/data/Caches")));

    // A regular file in the way: the folder cannot be made now, but it stays the saves' place, and
    // the next call once the way is clear makes it.
    ASSERT_TRUE(testsupport::WriteFileText(temp.File("blocked"), "x"));
    SetUserFoldersRoot(temp.File("blocked"));
    EXPECT_EQ(GetPersistentDataFolder(), temp.File("blocked/Documents"));
    EXPECT_FALSE(IsDirectoryCreated(temp.File("blocked/Documents")));
    // Asserted because the folder could never appear while the file is still in the way.
    ASSERT_EQ(std::remove(temp.File("blocked").c_str()), 0);
    EXPECT_EQ(GetPersistentDataFolder(), temp.File("blocked/Documents"));
    EXPECT_TRUE(IsDirectoryCreated(temp.File("blocked/Documents")));

    // Only the names are checked for these two folders, so "/opt/app" need not exist.
    SetApplicationBundlePath("/opt/app");
    EXPECT_EQ(GetDataFolder(), "/opt/app/Data");
    EXPECT_EQ(GetStreamingAssetsFolder(), "/opt/app/Data/Raw");
    SetApplicationBundlePath("");
    SetUserFoldersRoot("");
}
