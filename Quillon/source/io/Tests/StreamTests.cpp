/*
 * Runs the io streams against real files and checks them from the outside: contents on disk,
 * leftover temporaries, exception texts and return values. The AppDataFolder fixture points the
 * app data and cache paths into a temporary folder, so names given to the streams resolve inside
 * it. Several of its tests follow one pattern: put an old file in place, write through an output
 * stream, disturb the write, then look for old or new contents and for remaining ".tmp" files. The
 * last tests need no fixture and use file streams or an in-memory source directly.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <dirent.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "Quillon/source/io/AppData.h"
#include "Quillon/source/io/AppDataInputStream.h"
#include "Quillon/source/io/ByteArrayInputStream.h"
#include "Quillon/source/io/Cache.h"
#include "Quillon/source/io/DataFolders.h"
#include "Quillon/source/io/File.h"
#include "Quillon/source/io/FileInputStream.h"
#include "Quillon/source/io/FileOutputStream.h"
#include "Quillon/source/io/IOException.h"
#include "TestSupport/FileSizeLimit.h"
#include "TestSupport/QuillonLog/LogCollector.h"
#include "TestSupport/TempDirectory.h"

class AppDataFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        io::setAppDataPath(temp.Path());
        io::setCachePath(temp.File("cache"));
    }
    // The paths are set through free functions and outlive the fixture, so they are pointed away
    // from temp before that member is destroyed; a later test could otherwise resolve names in
    // this test's folder.
    void TearDown() override
    {
        io::setAppDataPath(".");
        io::setCachePath("");
    }

    std::string contentsOf(const std::string& name) const
    {
        std::string contents;
        EXPECT_TRUE(testsupport::ReadFileBytes(temp.File(name), contents)) << name;
        return contents;
    }

    // The names in the folder that begin with "<name>.tmp": temporary files.
    std::vector<std::string> temporariesOf(const std::string& name) const { return temporariesIn(temp.Path(), name); }

    // Also returns an empty list when the folder cannot be opened, so an empty result proves
    // something only for a folder that exists.
    static std::vector<std::string> temporariesIn(const std::string& path, const std::string& name)
    {
        std::vector<std::string> found;
        DIR* folder = ::opendir(path.c_str());
        if (folder == nullptr)
            return found;
        const std::string prefix = name + ".tmp";
        while (dirent* entry = ::readdir(folder))
            if (std::string(entry->d_name).rfind(prefix, 0) == 0)
                found.push_back(entry->d_name);
        ::closedir(folder);
        return found;
    }

    testsupport::TempDirectory temp;
};

namespace {

// Reports an unknown length and hands out `total` bytes.
class UnknownLengthStream : public io::InputStream
{
public:
    explicit UnknownLengthStream(int32_t total) : m_left(total) {}
    // Gives 0 once the total is used up, which is how a reader learns the end, as available never
    // tells it. The empty read is recorded too, so tests can see it.
    int32_t read(void* destination, int32_t count) override
    {
        const int32_t taken = std::min(count, m_left);
        std::memset(destination, 'u', static_cast<size_t>(taken));
        m_left -= taken;
        reads.push_back(taken);
        return taken;
    }
    int32_t available() override { return -1; }
    std::string getName() override { return "unknown"; }

    std::vector<int32_t> reads;

private:
    int32_t m_left;
};

}

TEST_F(AppDataFolder, OutputStreamPublishesOnlyOnClose)
{
    ASSERT_TRUE(testsupport::WriteFileText(temp.File("save.dat"), "old"));
    {
        lang::Ptr<io::AppDataOutputStream> stream = io::appdata::openOutputStream("/save.dat", false);
        EXPECT_EQ(stream->getName(), temp.File("save.dat"));
        EXPECT_EQ(stream->write("0123456789", 10), 10);
        // The ten bytes have not reached the target: until close they belong to the one temporary
        // beside it.
        EXPECT_EQ(contentsOf("save.dat"), "old");
        EXPECT_EQ(temporariesOf("save.dat").size(), 1u);
        stream->close();
        EXPECT_THROW(stream->write("n", 1), io::IOException);
    }
    EXPECT_EQ(contentsOf("save.dat"), "0123456789");
    EXPECT_TRUE(temporariesOf("save.dat").empty());

    lang::Ptr<io::AppDataOutputStream> nested = io::appdata::openOutputStream("a/b/c.dat", true);
    nested->write("n", 1);
    nested->close();
    EXPECT_EQ(contentsOf("a/b/c.dat"), "n");
}

TEST_F(AppDataFolder, AStreamEndedWithoutCloseLeavesTheOldFile)
{
    ASSERT_TRUE(testsupport::WriteFileText(temp.File("save.dat"), "old"));
    try
    {
        io::AppDataOutputStream stream("save.dat");
        const std::vector<char> part(30000, 'p');  // beyond the stdio buffer: part of it reaches the file
        stream.write(part.data(), static_cast<int32_t>(part.size()));
        // Unwinding destroys the stream without a close, so its destructor has to drop the
        // temporary.
        throw std::runtime_error("transfer closed with 70000 bytes remaining");
    }
    catch (const std::runtime_error&)
    {
    }
    EXPECT_EQ(contentsOf("save.dat"), "old");
    EXPECT_TRUE(temporariesOf("save.dat").empty());
}

TEST_F(AppDataFolder, WritersOfOneFileNeverShareATemporaryAndTheLastCloseWins)
{
    const std::string first(20000, 'a');
    const std::string second(20000, 'b');
    io::AppDataOutputStream one("shared.dat");
    one.write(first.data(), static_cast<int32_t>(first.size()));
    // Opened while the first is still unclosed, so both temporaries exist at once and need
    // different names.
    io::AppDataOutputStream two("shared.dat");
    two.write(second.data(), static_cast<int32_t>(second.size()));
    EXPECT_EQ(temporariesOf("shared.dat").size(), 2u);

    one.close();
    EXPECT_TRUE(contentsOf("shared.dat") == first);
    two.close();
    EXPECT_TRUE(contentsOf("shared.dat") == second);
    EXPECT_TRUE(temporariesOf("shared.dat").empty());
}

TEST_F(AppDataFolder, FailedWriteBreaksTheStreamAndKeepsTheOldFile)
{
    ASSERT_TRUE(testsupport::WriteFileText(temp.File("save.dat"), "old"));
    testsupport::LogCollector log;
    {
        io::AppDataOutputStream stream("save.dat");
        const std::vector<char> large(100000, 'x');  // beyond the stdio buffer: the write reaches the disk
        {
            // The limit ends with this block, before the one-byte writes below: those fail because
            // the stream remembers the first failure, not because the disk refuses them.
            testsupport::FileSizeLimit limit(1000);
            try
            {
                stream.write(large.data(), static_cast<int32_t>(large.size()));
                FAIL() << "the write succeeded";
            }
            catch (const io::IOException& e)
            {
                EXPECT_EQ(std::string(e.what()), "Failed to write 100000 bytes to " + temp.File("save.dat"));
            }
        }
        for (int i = 0; i < 2; ++i)
        {
            try
            {
                stream.write("y", 1);
                FAIL() << "a broken stream wrote";
            }
            catch (const io::IOException& e)
            {
                EXPECT_EQ(std::string(e.what()), "Writing to " + temp.File("save.dat") + " failed, stream state broken");
            }
        }
        EXPECT_THROW(stream.close(), io::IOException);
    }
    EXPECT_EQ(contentsOf("save.dat"), "old");
    EXPECT_TRUE(temporariesOf("save.dat").empty());
    // The collector has lived since before the stream, so this covers the destructor too: the
    // failures reach the caller as exceptions and leave no log record.
    EXPECT_TRUE(log.records().empty());
}

TEST_F(AppDataFolder, AFailedFlushIsThrownByCloseAndNothingIsSaved)
{
    ASSERT_TRUE(testsupport::WriteFileText(temp.File("save.dat"), "old"));
    io::AppDataOutputStream stream("save.dat");
    EXPECT_EQ(stream.write("small", 5), 5);  // buffered
    {
        // No byte may be written to a file now, so the flush inside close is the first step that
        // can fail.
        testsupport::FileSizeLimit limit(0);
        try
        {
            stream.close();
            FAIL() << "close passed a failed flush for done";
        }
        catch (const io::IOException& e)
        {
            EXPECT_EQ(std::string(e.what()), "Failed flushing, not saving " + temp.File("save.dat") + ": File too large");
        }
    }
    EXPECT_EQ(contentsOf("save.dat"), "old");
    // The stream is still alive here, so it is close itself, not the destructor, that removed the
    // temporary.
    EXPECT_TRUE(temporariesOf("save.dat").empty());
}

TEST_F(AppDataFolder, FailedRenameIsReportedNotPassedForDone)
{
    io::file::createDirectory(temp.File("taken/inside"), true);  // a non-empty folder cannot be replaced
    io::AppDataOutputStream stream("taken");
    stream.write("data", 4);
    try
    {
        stream.close();
        FAIL() << "close passed a failed rename for done";
    }
    catch (const io::IOException& e)
    {
        EXPECT_EQ(std::string(e.what()).rfind("Failed renaming, not saving " + temp.File("taken") + ": ", 0), 0u);
    }
    EXPECT_TRUE(io::file::isDirectory(temp.File("taken")));
    EXPECT_TRUE(temporariesOf("taken").empty());
}

TEST_F(AppDataFolder, OwnerOnlyFilesAreNotReadableByOthers)
{
    // The expected modes depend on the mask: a file asked for with 0666 becomes 0644 under 022,
    // while 0600 loses nothing.
    const mode_t savedMask = ::umask(022);
    // The second round replaces the 0600 file of the first, so 0644 also shows that the mode is
    // not inherited from the replaced file.
    for (const bool ownerOnly : {true, false})
    {
        io::AppDataOutputStream stream("file", ownerOnly);
        stream.write("k", 1);
        stream.close();
        struct stat status;
        ASSERT_EQ(::stat(temp.File("file").c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, ownerOnly ? 0600u : 0644u) << ownerOnly;
    }
    ::umask(savedMask);
}

TEST_F(AppDataFolder, NamesLeavingTheirFolderAreRefusedBeforeTouchingTheDisk)
{
    // Depth is what counts, with either separator: a/../../b goes to 1, 0, then -1 and is refused,
    // while a/../b further down never drops below 0. A leading slash or "./" changes nothing.
    const char* names[] = {"..", "../x", "a/../../b", "..\\x", "a\\..\\..\\b", "/../x", "x/../..", "./../x"};
    for (const char* name : names)
    {
        EXPECT_THROW(io::AppDataOutputStream stream(name), io::IOException) << name;
        EXPECT_THROW(io::appdata::openOutputStream(name, true), io::IOException) << name;
        EXPECT_THROW(io::AppDataInputStream stream(name), io::IOException) << name;
        EXPECT_THROW(io::appdata::exists(name), io::IOException) << name;
        EXPECT_THROW(io::appdata::createDirectory(name, true), io::IOException) << name;
        EXPECT_THROW(io::cache::openOutputStream(name, true), io::IOException) << name;
        EXPECT_THROW(io::cache::touch(name), io::IOException) << name;
        EXPECT_THROW(io::cache::rename("inside", name), io::IOException) << name;
        EXPECT_THROW(io::cache::remove(name), io::IOException) << name;
    }
    EXPECT_FALSE(io::file::exists(temp.File("cache")));  // not even the cache folder was made
    EXPECT_TRUE(temporariesIn(temp.Path() + "/..", "x").empty());

    // Names that stay inside are fine.
    io::AppDataOutputStream inside("a/../b");
    EXPECT_EQ(inside.getName(), temp.File("b"));
    inside.close();
}

TEST_F(AppDataFolder, AppDataInputStreamReadsByName)
{
    ASSERT_TRUE(testsupport::WriteFileText(temp.File("in.txt"), "hello world"));
    io::AppDataInputStream stream("/in.txt");
    EXPECT_EQ(stream.getName(), temp.File("in.txt"));
    EXPECT_EQ(stream.available(), 11);
    EXPECT_EQ(stream.skip(6), 6);
    // Zeroed, so the five bytes read are followed by a terminator for EXPECT_STREQ.
    char buffer[16] = {};
    EXPECT_EQ(stream.read(buffer, 16), 5);
    EXPECT_STREQ(buffer, "world");
    EXPECT_TRUE(stream.seek(0, io::InputStream::FromStart));
    EXPECT_EQ(stream.available(), 11);
}

TEST(IoFileStreams, OpeningFailures)
{
    try
    {
        // A path that ends in a slash gives errno 22 and a message without the system's text,
        // unlike the missing file below.
        io::FileInputStream stream("some/folder/");
        FAIL();
    }
    catch (const io::IOException& e)
    {
        EXPECT_STREQ(e.what(), "Failed to open some/folder/ with errno 22");
    }
    testsupport::TempDirectory temp;
    try
    {
        io::FileInputStream stream(temp.File("missing"));
        FAIL();
    }
    catch (const io::IOException& e)
    {
        EXPECT_EQ(std::string(e.what()), "Failed to open " + temp.File("missing") + " with errno 2 (No such file or directory)");
    }
    EXPECT_THROW(io::FileOutputStream(temp.File("no/such/folder/file")), io::IOException);
}

TEST(IoFileStreams, SkipPastTheEndThenReadGivesNothing)
{
    testsupport::TempDirectory temp;
    {
        // No close is called: destroying the stream at the end of the block must leave all six
        // bytes in the file.
        io::FileOutputStream out(temp.File("f"));
        EXPECT_EQ(out.write("abcdef", 6), 6);
    }
    io::FileInputStream in(temp.File("f"));
    // A file skip is not held to the file's length and reports the full 100, unlike the in-memory
    // stream below, which reports what was left.
    EXPECT_EQ(in.skip(100), 100);
    char buffer[4];
    EXPECT_EQ(in.read(buffer, 4), 0);
    // Two before the end of six is position 4, so a read of four gets the last two bytes.
    EXPECT_TRUE(in.seek(-2, io::InputStream::FromEnd));
    EXPECT_EQ(in.read(buffer, 4), 2);
    EXPECT_EQ(std::string(buffer, 2), "ef");
}

TEST(IoByteArrayInputStream, ReadsAStreamOfUnknownLengthInSteps)
{
    UnknownLengthStream source(2500);
    // The length is unknown, so the constructor reads 1024 bytes at a time until a read comes back
    // short: 2500 is 1024 + 1024 + 452.
    io::ByteArrayInputStream bytes(source);
    EXPECT_EQ(source.reads, (std::vector<int32_t>{1024, 1024, 452}));
    EXPECT_EQ(bytes.available(), 2500);
    EXPECT_EQ(bytes.getName(), "unknown");

    // Seeks are clamped to the data: -5 becomes 0, and 100 past the end becomes 2500, where
    // nothing is left.
    bytes.seek(-5, io::InputStream::FromStart);
    EXPECT_EQ(bytes.available(), 2500);
    bytes.seek(100, io::InputStream::FromEnd);
    EXPECT_EQ(bytes.available(), 0);
    bytes.seek(-10, io::InputStream::FromEnd);
    char tail[20];
    EXPECT_EQ(bytes.read(tail, 20), 10);
    bytes.seek(0, io::InputStream::FromStart);
    EXPECT_EQ(bytes.skip(3000), 2500);

    // A multiple of the step size has no short read, so only a third read returning 0 shows the
    // end.
    UnknownLengthStream exact(2048);
    EXPECT_EQ(io::readAll(exact).size(), 2048u);
    EXPECT_EQ(exact.reads, (std::vector<int32_t>{1024, 1024, 0}));

    UnknownLengthStream empty(0);
    io::ByteArrayInputStream none(empty);
    EXPECT_EQ(none.available(), 0);
}
