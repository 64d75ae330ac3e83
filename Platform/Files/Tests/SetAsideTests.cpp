/*
 * Sets the same file aside twice and then a third time when it is gone, through the real file
 * system in a temporary folder. Each success must move the file to a fresh name with its bytes
 * intact, and the failure must name its step, its errno and the path.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "Platform/Files/FileNames.h"
#include "Platform/Files/SetAside.h"
#include "TestSupport/TempDirectory.h"

namespace
{
TEST(SetAsideTest, EachFileSetAsideKeepsANameOfItsOwn)
{
    testsupport::TempDirectory folder;
    const std::string path = folder.File("items.json");
    std::string first;
    std::string second;
    files::FileError error;
    ASSERT_TRUE(testsupport::WriteFileText(path, "first damaged"));
    ASSERT_TRUE(files::SetAside(path, ".bad", first, error)) << error.Describe(path);
    ASSERT_TRUE(testsupport::WriteFileText(path, "second damaged"));
    ASSERT_TRUE(files::SetAside(path, ".bad", second, error));

    EXPECT_NE(first, second);
    for (const std::string& kept : {first, second})
    {
        // Searching backwards from position 0 can match at the start alone, which makes this a
        // prefix test.
        EXPECT_EQ(kept.rfind(path + ".bad.", 0), 0u) << kept;
        // The 5 is the length of ".bad.", so nothing may follow the unique characters.
        EXPECT_EQ(kept.size(), path.size() + 5 + files::kUniqueCharacters) << kept;
    }
    std::string text;
    ASSERT_TRUE(testsupport::ReadFileBytes(first, text));
    EXPECT_EQ(text, "first damaged") << "a later set-aside does not replace an earlier one";
    ASSERT_TRUE(testsupport::ReadFileBytes(second, text));
    EXPECT_EQ(text, "second damaged");
    EXPECT_FALSE(testsupport::ReadFileBytes(path, text));

    std::string none;
    EXPECT_FALSE(files::SetAside(path, ".bad", none, error));
    EXPECT_EQ(error.step, files::FileStep::SetAside);
    EXPECT_EQ(error.error, ENOENT);
    EXPECT_EQ(error.Describe(path), "cannot set aside " + path + ": No such file or directory");
    EXPECT_TRUE(none.empty());
}
}  // namespace
