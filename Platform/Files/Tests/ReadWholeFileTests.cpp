#include <gtest/gtest.h>

#include <string>

#include "Platform/Files/AtomicFile.h"
#include "Platform/Files/ReadWholeFile.h"
#include "TestSupport/TempDirectory.h"

namespace
{
using files::WholeRead;

// Reads past one 4096-byte chunk, so the limit is checked across chunks and not only on the first.
TEST(ReadWholeFileTest, ReadsUpToTheLimitAndRefusesMissingOversizedAndUnreadableFiles)
{
    testsupport::TempDirectory folder;
    const std::string path = folder.File("store.json");
    const std::string bytes(10000, 'x');
    files::FileError error;
    ASSERT_TRUE(files::ReplaceFile(path, bytes, error));

    std::string text = "kept:";
    EXPECT_EQ(files::ReadWholeFile(path, bytes.size(), text), WholeRead::Read);
    EXPECT_TRUE(text == "kept:" + bytes) << text.size();

    text.clear();
    EXPECT_EQ(files::ReadWholeFile(path, bytes.size() - 1, text), WholeRead::TooLarge);
    EXPECT_LT(text.size(), bytes.size());

    text.clear();
    EXPECT_EQ(files::ReadWholeFile(folder.File("absent.json"), 1 << 20, text), WholeRead::CannotOpen);
    // A folder opens for reading but gives no bytes.
    EXPECT_EQ(files::ReadWholeFile(folder.Path(), 1 << 20, text), WholeRead::CannotRead);
    EXPECT_TRUE(text.empty());
}
}  // namespace
