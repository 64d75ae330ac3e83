/*
 * Checks which leftover temporary files a sweep removes, using real leftovers made by child
 * processes that die between write and commit. One folder holds those leftovers, a writer still at
 * work and names that nearly match. The sweep's count, the later commit and the final folder
 * listing must then agree with each other.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "Platform/Files/AtomicFile.h"
#include "Platform/Files/FileNames.h"
#include "Platform/Files/StaleTemporaries.h"
#include "Platform/Files/Tests/ChildProcess.h"
#include "TestSupport/TempDirectory.h"

namespace
{
std::vector<std::string> SortedNamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A writer killed after its write, before its commit: its temporary file stays behind.
std::string KilledWriter(const std::string& path, const std::string& ending)
{
    return filestest::RunInChild([&]() -> std::string {
        files::AtomicFileOptions options;
        options.temporaryEnding = ending;
        files::AtomicFile file;
        // The child leaves through _exit, which runs no destructors, so the AtomicFile gets no
        // chance to clean up its temporary. A string comes back from the lambda just when opening
        // or writing failed, which is why the callers expect an empty one.
        if (!file.Open(path, options) || !file.Write(std::string(100000, 'k')))
            return "the write failed";
        ::_exit(0);
    });
}

TEST(StaleTemporariesTest, KilledWritersTemporariesGoAndLiveOnesAndOtherNamesStay)
{
    testsupport::TempDirectory folder;
    const std::string path = folder.File("data.bin");
    ASSERT_TRUE(testsupport::WriteFileText(path, "old"));
    ASSERT_EQ(KilledWriter(path, ""), "");
    ASSERT_EQ(KilledWriter(path, ""), "");
    ASSERT_EQ(KilledWriter(path, ".tmp"), "");
    // A second name of the file a killed backup left, and names of other patterns.
    ASSERT_EQ(::link(path.c_str(), folder.File("data.bin.tmp.AbC123").c_str()), 0);
    // Each name misses the pattern in one way: a unique part of five characters where AbC123 has
    // six, a tail after it, another base name, no temporary part, or a letter before the base
    // name.
    const std::vector<std::string> others = {"data.bin.tmp.short", "data.bin.tmp.ABCDEF.extra", "other.tmp.ABCDEF",
                                             "data.bin.bak", "xdata.bin.tmp.ABCDEF"};
    for (const std::string& name : others)
        ASSERT_TRUE(testsupport::WriteFileText(folder.File(name), name));
    // Its last part has six characters like a real temporary's, yet the directory must survive the
    // sweep.
    std::filesystem::create_directory(folder.File("data.bin.tmp.folder"));

    files::AtomicFile live;
    ASSERT_TRUE(live.Open(path));
    ASSERT_TRUE(live.Write("new"));

    // The third killed writer used the ending .tmp and is not counted here, nor is the live
    // writer's file.
    EXPECT_EQ(files::RemoveStaleTemporaries(path), 3u) << "two killed writers and the stray link";
    EXPECT_EQ(files::RemoveStaleTemporaries(path), 0u);
    // The commit needs the live temporary, so its success shows that both sweeps left that file
    // alone.
    ASSERT_TRUE(live.Commit()) << live.Error().Describe(path);
    std::string text;
    ASSERT_TRUE(testsupport::ReadFileBytes(path, text));
    EXPECT_EQ(text, "new");

    std::vector<std::string> expected = others;
    expected.push_back("data.bin");
    expected.push_back("data.bin.tmp.folder");
    std::vector<std::string> left = SortedNamesIn(folder.Path());
    // The unique part of this leftover is not known beforehand, so it is found by pattern and
    // taken out before the exact comparison.
    const auto withEnding = std::find_if(left.begin(), left.end(), [&](const std::string& name) {
        return files::IsTemporaryNameOf(name, "data.bin", ".tmp");
    });
    ASSERT_NE(withEnding, left.end()) << "a writer's own ending is its pattern";
    left.erase(withEnding);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);

    EXPECT_EQ(files::RemoveStaleTemporaries(path, ".tmp"), 1u);
    EXPECT_EQ(files::RemoveStaleTemporaries(folder.File("missing/data.bin")), 0u);
    // With an empty base name this file would fit the pattern, so the sweep must stop at the
    // missing file name.
    ASSERT_TRUE(testsupport::WriteFileText(folder.File(".tmp.AbC123"), "a file of its own"));
    EXPECT_EQ(files::RemoveStaleTemporaries(folder.Path() + "/"), 0u) << "a path without a file name has none";
}
}  // namespace
