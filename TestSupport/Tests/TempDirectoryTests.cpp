/*
 * Checks that a temporary directory stores bytes exactly and disappears with its object.
 */
#include "TestSupport/TempDirectory.h"

#include <gtest/gtest.h>
#include <filesystem>

TEST(TempDirectory, FilesRoundTripAndFolderIsRemoved)
{
    std::string path;
    {
        testsupport::TempDirectory dir;
        path = dir.Path();
        ASSERT_TRUE(std::filesystem::is_directory(path));
        // The explicit length of 3 keeps the zero byte, so text cut at the first zero would fail
        // the comparison.
        ASSERT_TRUE(testsupport::WriteFileText(dir.File("a.txt"), std::string("x\0y", 3)));
        std::string back;
        ASSERT_TRUE(testsupport::ReadFileBytes(dir.File("a.txt"), back));
        EXPECT_EQ(back, std::string("x\0y", 3));
        EXPECT_FALSE(testsupport::ReadFileBytes(dir.File("missing"), back));
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}
