/*
 * Checks File and the whole-file helpers on real files in a temporary folder. The fixture swaps
 * the wait between open retries for a recorder, so retries are counted without any delay. Failures
 * are judged by the return value and by the messages LogMessageCapture gathers. Several tests
 * write through File, close it, and read the result back with ReadWholeFileToString to see what
 * reached the disk.
 */
#include <gtest/gtest.h>

#include "Runtime/Files/File.h"
#include "Runtime/Files/FileUtilities.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "Runtime/Files/WorkingDirectory.h"
#include "TestSupport/TempDirectory.h"

namespace
{
// Global because the retry hook is a plain function pointer and can carry no fixture with it.
std::vector<double> gSleeps;
void RecordSleep(double seconds)
{
    gSleeps.push_back(seconds);
}

class FileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Waits recorded by an earlier test would otherwise be counted in this one.
        gSleeps.clear();
        SetFileRetrySleepFunction(RecordSleep);
    }
    void TearDown() override
    {
        // The hook and the working directory outlive a test, so both are undone here.
        SetFileRetrySleepFunction(nullptr);
        ResetWorkingDirectory();
    }
    testsupport::TempDirectory m_Temp;
};

TEST_F(FileTest, OpenMissingFileRetriesSilentlyOnlyWhenAsked)
{
    std::string missing = m_Temp.File("missing.bin");
    {
        // A capture per block keeps the messages of the two opens apart.
        LogMessageCapture log;
        File file;
        EXPECT_FALSE(file.Open(missing, kReadPermission, kSilentReturnOnOpenFail | kRetryOnOpenFail));
        // Four waits mean five tries: the first open and four more.
        EXPECT_EQ(gSleeps, std::vector<double>({0.2, 0.2, 0.2, 0.2}));
        EXPECT_TRUE(log.Messages().empty());
    }
    gSleeps.clear();
    {
        LogMessageCapture log;
        File file;
        EXPECT_FALSE(file.Open(missing, kReadPermission, kNormalBehavior));
        EXPECT_TRUE(gSleeps.empty());
        // Stops the test before Messages()[0] could index an empty list.
        ASSERT_EQ(log.Messages().size(), 1u);
        EXPECT_EQ(log.Messages()[0], "Failed to open file at path: " + missing);
    }
}

TEST_F(FileTest, ReadSeeksOnlyWhenNeededAndStopsAtTheEnd)
{
    // Each byte holds its own offset, so a value read shows where it came from. With 120 bytes the
    // values stay below 128 and are positive even where char is signed.
    std::string data(120, '\0');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i);
    ASSERT_TRUE(testsupport::WriteFileText(m_Temp.File("data.bin"), data));

    File file;
    ASSERT_TRUE(file.Open(m_Temp.File("data.bin"), kReadPermission));
    char buffer[100];
    EXPECT_EQ(file.Read(10, buffer, 5), 5u);
    EXPECT_EQ(buffer[0], 10);
    EXPECT_EQ(file.GetPosition(), 15);
    // From 90 only 120 - 90 = 30 bytes remain, so the last one read is 119. The end of the file is
    // no error here: the position is known to be 120.
    EXPECT_EQ(file.Read(90, buffer, 100), 30u);
    EXPECT_EQ(buffer[0], 90);
    EXPECT_EQ(buffer[29], 119);
    EXPECT_EQ(file.GetPosition(), 120);
    file.Close();
}

TEST_F(FileTest, ReadAndWriteWithoutAnOpenStreamFailWithTheirMessages)
{
    LogMessageCapture log;
    File file;
    char byte = 0;
    EXPECT_EQ(file.Read(0, &byte, 1), 0u);
    EXPECT_FALSE(file.Write(&byte, 1));
    EXPECT_FALSE(file.WriteAt(0, &byte, 1));
    EXPECT_EQ(log.Messages(), std::vector<std::string>({"Reading failed because the file was not opened",
                                                           "Writing failed because the file was not opened",
                                                           "Writing failed because the file was not opened"}));
}

TEST_F(FileTest, ShortWriteForgetsThePositionSoTheNextPositionedWriteSeeks)
{
    File file;
    // On Linux this device refuses written data as if the disk were full.
    ASSERT_TRUE(file.Open("/dev/full", kWritePermission));
    // One mebibyte is far more than a usual stdio buffer, so the failure shows up in Write instead
    // of waiting for the close.
    std::string big(1 << 20, 'x');
    EXPECT_FALSE(file.Write(big.data(), big.size()));
    EXPECT_EQ(file.GetPosition(), -1);
    file.Close();

    // On a regular file, positioned writes after plain writes land where asked.
    std::string path = m_Temp.File("mixed.bin");
    ASSERT_TRUE(file.Open(path, kWritePermission));
    EXPECT_TRUE(file.Write("abcdef", 6));
    EXPECT_TRUE(file.WriteAt(2, "XY", 2));
    // A plain write continues after the last one: "XY" covered offsets 2 and 3, so 'Z' replaces
    // the 'e' at 4 and the 'f' stays.
    EXPECT_TRUE(file.Write("Z", 1));
    file.Close();
    std::string contents;
    ASSERT_TRUE(ReadWholeFileToString(contents, path));
    EXPECT_EQ(contents, "abXYZf");
}

TEST_F(FileTest, ReadThenWriteOnOneStreamKeepsBothInPlace)
{
    std::string path = m_Temp.File("rw.bin");
    ASSERT_TRUE(testsupport::WriteFileText(path, "0123456789"));
    File file;
    ASSERT_TRUE(file.Open(path, kReadWritePermission));
    char buffer[4] = {};
    EXPECT_EQ(file.Read(0, buffer, 4), 4u);
    // The read ended at 4, just where this write begins. The offsets agree, yet stdio still needs
    // a seek because the access changes from read to write; the read at 6 makes the same change
    // the other way.
    EXPECT_TRUE(file.WriteAt(4, "ab", 2));
    EXPECT_EQ(file.Read(6, buffer, 2), 2u);
    EXPECT_EQ(std::string(buffer, 2), "67");
    file.Close();
    std::string contents;
    ASSERT_TRUE(ReadWholeFileToString(contents, path));
    EXPECT_EQ(contents, "0123ab6789");
}

TEST_F(FileTest, AppendStartsAtTheEndAndBadModesFail)
{
    std::string path = m_Temp.File("log.txt");
    ASSERT_TRUE(testsupport::WriteFileText(path, "hello"));
    File file;
    ASSERT_TRUE(file.Open(path, kAppendPermission));
    // The position starts at the 5 bytes already there, and the 4 written next bring it to 9.
    EXPECT_EQ(file.GetPosition(), 5);
    EXPECT_TRUE(file.Write(" you", 4));
    EXPECT_EQ(file.GetPosition(), 9);
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(file.GetPath(), "");
    std::string contents;
    ASSERT_TRUE(ReadWholeFileToString(contents, path));
    EXPECT_EQ(contents, "hello you");

    LogMessageCapture log;
    // Valid modes end at 3. The file exists, so only the mode can make this open fail.
    EXPECT_FALSE(file.Open(path, 4));
    EXPECT_FALSE(file.IsOpen());
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0], "Failed to open file at path: " + path);
}

TEST_F(FileTest, RelativePathsResolveAgainstTheWorkingDirectory)
{
    ASSERT_TRUE(testsupport::WriteFileText(m_Temp.File("a.txt"), "hello"));
    SetWorkingDirectory(m_Temp.Path());
    // The result is only a name: no Data folder was made here.
    EXPECT_EQ(MakeAbsolutePath("Data/a.txt"), m_Temp.Path() + "/Data/a.txt");
    EXPECT_EQ(MakeAbsolutePath("/var/x"), "/var/x");
    std::string contents;
    EXPECT_TRUE(ReadWholeFileToString(contents, "a.txt"));
    EXPECT_EQ(contents, "hello");
    EXPECT_TRUE(IsFileCreated("a.txt"));
    EXPECT_EQ(GetFileLength("a.txt"), 5);
}

TEST_F(FileTest, WholeFileHelpersFailCleanlyOnMissingOrShortFiles)
{
    std::string path = m_Temp.File("short.bin");
    ASSERT_TRUE(WriteWholeFile("abc", 3, path));
    char prefix[4] = {};
    EXPECT_TRUE(ReadFilePrefix(path, prefix, 3));
    EXPECT_EQ(std::string(prefix, 3), "abc");
    // The file has 3 bytes, and one byte too few is a failure, not a partial read.
    EXPECT_FALSE(ReadFilePrefix(path, prefix, 4));
    EXPECT_FALSE(ReadFilePrefix(m_Temp.File("none"), prefix, 1));

    // Old text shows that a failed read empties the string instead of leaving it alone.
    std::string contents = "stale";
    EXPECT_FALSE(ReadWholeFileToString(contents, m_Temp.File("none")));
    EXPECT_TRUE(contents.empty());
    EXPECT_EQ(GetFileLength(m_Temp.File("none")), 0);
    // A directory opens with stdio on Linux but cannot be read.
    EXPECT_FALSE(ReadWholeFileToString(contents, m_Temp.Path()));

    LogMessageCapture log;
    // The parent folders do not exist, so the open fails and logs exactly one message.
    EXPECT_FALSE(WriteWholeFile("abc", 3, m_Temp.File("no/such/folder/f")));
    EXPECT_EQ(log.Messages().size(), 1u);
}

TEST_F(FileTest, EmptyWholeFileIsWrittenWithoutData)
{
    std::string path = m_Temp.File("empty.bin");
    // A null pointer is accepted when the size is 0, and the file is still created.
    ASSERT_TRUE(WriteWholeFile(nullptr, 0, path));
    EXPECT_TRUE(IsFileCreated(path));
    EXPECT_EQ(GetFileLength(path), 0);
}

}  // namespace
