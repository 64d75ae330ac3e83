/*
 * Tests that PublishFolder moves a finished staging folder to its target name, or exchanges the
 * two when the target exists, and syncs the parent folder afterwards. A FolderWatch on the parent
 * records the order of these steps.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "Platform/Files/PublishFolder.h"
#include "TestSupport/FolderWatch.h"
#include "TestSupport/TempDirectory.h"

namespace
{
std::string Read(const std::string& path)
{
    std::string text;
    return testsupport::ReadFileBytes(path, text) ? text : "<missing>";
}

TEST(PublishFolderTest, AFolderTakesTheTargetsPlaceAndThenItsNameIsSynced)
{
    testsupport::TempDirectory parent;
    const std::string staging = parent.File("out.new");
    const std::string target = parent.File("out");
    std::filesystem::create_directories(staging + "/inner");
    ASSERT_TRUE(testsupport::WriteFileText(staging + "/inner/data", "first"));

    // The watch starts after the staging folder is filled, so the first list holds only what
    // publishing did: the move, then the opening of the parent for its sync.
    testsupport::FolderWatch watch(parent.Path());
    files::FileError error;
    ASSERT_TRUE(files::PublishFolder(staging, target, error)) << error.Describe(target);
    EXPECT_EQ(watch.Events(), (std::vector<std::string>{"moved out", "opened the folder"}));
    EXPECT_EQ(Read(target + "/inner/data"), "first");
    EXPECT_FALSE(std::filesystem::exists(staging)) << "nothing was there before";

    // Over a folder already there: exchanged, the old one left for the caller.
    std::filesystem::create_directory(staging);
    ASSERT_TRUE(testsupport::WriteFileText(staging + "/data", "second"));
    ASSERT_TRUE(files::PublishFolder(staging, target, error)) << error.Describe(target);
    EXPECT_EQ(Read(target + "/data"), "second");
    // The old tree now sits under the staging name, so removing it is left to the caller.
    EXPECT_EQ(Read(staging + "/inner/data"), "first");
    const std::vector<std::string> events = watch.Events();
    ASSERT_FALSE(events.empty());
    // Only the last event matters here: the sync has to follow the exchange.
    EXPECT_EQ(events.back(), "opened the folder");

    // A staging folder that is not there fails before the target is touched.
    std::filesystem::remove_all(staging);
    EXPECT_FALSE(files::PublishFolder(staging, target, error));
    EXPECT_EQ(error.step, files::FileStep::Open);
    EXPECT_EQ(error.error, ENOENT);
    EXPECT_EQ(Read(target + "/data"), "second");
}
}  // namespace
