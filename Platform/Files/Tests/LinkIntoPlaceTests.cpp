/*
 * Tests that LinkIntoPlace makes a path a second name of an existing file, whatever stood at the
 * path before, and that a failure changes nothing. Success is judged by file identity and not by
 * content, and the folder's whole listing is compared each time so that a leftover temporary name
 * shows up.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>

#include "Platform/Files/LinkIntoPlace.h"
#include "TestSupport/TempDirectory.h"

namespace
{
std::set<std::string> NamesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Device and inode together identify a file, so a copy with equal bytes does not pass. If either
// path is missing the answer is false.
bool SameFile(const std::string& a, const std::string& b)
{
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// Over a missing name, over another file, and over a name that is already the same file: the
// path ends as a name of the file, and no temporary name is left beside it. A file another writer
// keeps beside it, under a temporary-looking name, stays as it was.
TEST(LinkIntoPlaceTest, ThePathBecomesANameOfTheFileAndNoTemporaryNameIsLeft)
{
    testsupport::TempDirectory folder;
    const std::string frame = folder.File("frame-1.png");
    const std::string next = folder.File("frame-2.png");
    // This name looks like a temporary name for `next` but belongs to someone else; linking must
    // neither reuse nor remove it.
    const std::string others = folder.File("frame-2.png.tmp.link");
    ASSERT_TRUE(testsupport::WriteFileText(frame, "pixels"));
    ASSERT_TRUE(testsupport::WriteFileText(others, "another writer's"));
    enum class Before
    {
        Missing,
        AnotherFile,
        SameFile,
    };
    const struct
    {
        const char* name;
        Before before;
    } cases[] = {{"missing", Before::Missing}, {"another file", Before::AnotherFile}, {"the same file", Before::SameFile}};
    for (const auto& c : cases)
    {
        // Each case starts without `next`. After a successful pass it is a hard link to `frame`,
        // so writing "old pixels" through it could change the frame as well; on the first pass
        // there is nothing to remove, which is no error.
        std::filesystem::remove(next);
        if (c.before == Before::AnotherFile)
        {
            ASSERT_TRUE(testsupport::WriteFileText(next, "old pixels"));
        }
        if (c.before == Before::SameFile)
            std::filesystem::create_hard_link(frame, next);
        files::FileError error;
        ASSERT_TRUE(files::LinkIntoPlace(frame, next, error)) << c.name << ": " << error.Describe(next);
        EXPECT_TRUE(SameFile(frame, next)) << c.name;
        EXPECT_EQ(NamesIn(folder.Path()), (std::set<std::string>{"frame-1.png", "frame-2.png", "frame-2.png.tmp.link"}))
            << c.name;
        std::string text;
        ASSERT_TRUE(testsupport::ReadFileBytes(others, text));
        EXPECT_EQ(text, "another writer's") << c.name;
    }
}

TEST(LinkIntoPlaceTest, AFailedLinkLeavesThePathAsItWas)
{
    testsupport::TempDirectory folder;
    const std::string path = folder.File("frame-2.png");
    ASSERT_TRUE(testsupport::WriteFileText(path, "old pixels"));
    files::FileError error;
    // The source does not exist, so the link itself fails with ENOENT and the file at the path is
    // never replaced.
    EXPECT_FALSE(files::LinkIntoPlace(folder.File("missing.png"), path, error));
    EXPECT_EQ(error.step, files::FileStep::Publish);
    EXPECT_EQ(error.error, ENOENT);
    std::string text;
    ASSERT_TRUE(testsupport::ReadFileBytes(path, text));
    EXPECT_EQ(text, "old pixels");
    EXPECT_EQ(NamesIn(folder.Path()), std::set<std::string>{"frame-2.png"});

    // A folder in the way: the rename fails and the temporary name goes with it.
    const std::string frame = folder.File("frame-1.png");
    ASSERT_TRUE(testsupport::WriteFileText(frame, "pixels"));
    const std::string blocked = folder.File("frame-3.png");
    // A file cannot be renamed over a folder, so here the link can be made and only the last step
    // fails. The listing below then has the three expected names and no temporary one.
    std::filesystem::create_directories(std::filesystem::path(blocked) / "occupied");
    EXPECT_FALSE(files::LinkIntoPlace(frame, blocked, error));
    EXPECT_EQ(error.step, files::FileStep::Publish);
    EXPECT_EQ(NamesIn(folder.Path()), (std::set<std::string>{"frame-1.png", "frame-2.png", "frame-3.png"}));
}
}  // namespace
