/*
 * Saves and reloads content through LocalStorage in a temporary folder and inspects the files
 * themselves: their size, their bytes, and which of them appear or vanish. Content is loaded when
 * a storage is opened and written by save or, once it was set, when the storage closes, so tests
 * end a storage's scope before they look at its file. The encryption key is a file in the same
 * folder unless a test installs its own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "Client/core/CompressedString.h"
#include "Client/core/Exception.h"
#include "Client/core/LocalStorage.h"
#include "Client/core/LocalStorageKey.h"
#include "Quillon/source/io/DataFolders.h"
#include "TestSupport/QuillonLog/LogCollector.h"
#include "TestSupport/TempDirectory.h"

using svc::LocalStorage;

class LocalStorageFiles : public ::testing::Test
{
protected:
    LocalStorageFiles() { io::setAppDataPath(folder.Path()); }
    ~LocalStorageFiles() override
    {
        // An empty key drops the one a test installed, so that the next test works with the key
        // file of its own folder.
        svc::setLocalStorageKey({});
        io::setAppDataPath(".");
    }

    std::string fileBytes(const std::string& name) const
    {
        std::string bytes;
        EXPECT_TRUE(testsupport::ReadFileBytes(folder.File(name), bytes)) << name;
        return bytes;
    }

    bool fileExists(const std::string& name) const
    {
        struct stat status;
        return ::stat(folder.File(name).c_str(), &status) == 0;
    }

    static void write(const std::string& name, const std::string& content)
    {
        // No call to save is needed: closing the storage at the end of this function writes the
        // file. A failure there is not thrown, so a test that must see one calls save itself.
        LocalStorage storage(name);
        storage.setContent(content);
    }

    static std::string read(const std::string& name) { return LocalStorage(name).getContent(); }

    // The names of the files set aside from the name.
    std::vector<std::string> keptFiles(const std::string& name) const
    {
        std::vector<std::string> kept;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        {
            const std::string file = entry.path().filename().string();
            // With start position 0, rfind can match only at the beginning, which makes this a
            // prefix test.
            if (file.rfind(name + ".unreadable.", 0) == 0)
                kept.push_back(file);
        }
        return kept;
    }

    testsupport::TempDirectory folder;
};

namespace {

std::string noiseBytes(size_t count, uint32_t seed)
{
    std::mt19937 generator(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator() & 0xFF);
    return bytes;
}

}

TEST_F(LocalStorageFiles, FileSizesFollowTheContentAndReadBack)
{
    // At least one byte of padding is added up to the next multiple of 16, so 15 bytes give 16 but
    // 16 give 32. Empty content is the exception and leaves an empty file.
    const std::vector<std::pair<size_t, size_t>> cases = {{15, 16}, {16, 32}, {0, 0}, {17, 32}, {1, 16}};
    for (const auto& c : cases)
    {
        const std::string name = "sized_" + std::to_string(c.first);
        const std::string content = noiseBytes(c.first, static_cast<uint32_t>(c.first));
        write(name, content);
        EXPECT_EQ(fileBytes(name).size(), c.second) << c.first;
        EXPECT_EQ(read(name), content) << c.first;
    }
}

TEST_F(LocalStorageFiles, TwoSavesOfOneContentDifferAndBothReadBack)
{
    write("first", "{\"same\":1}");
    write("second", "{\"same\":1}");
    EXPECT_EQ(fileBytes("first").size(), fileBytes("second").size());
    EXPECT_NE(fileBytes("first"), fileBytes("second"));
    EXPECT_EQ(read("first"), "{\"same\":1}");
    EXPECT_EQ(read("second"), "{\"same\":1}");
    // The content is not in the clear.
    EXPECT_EQ(fileBytes("first").find("same"), std::string::npos);
}

TEST_F(LocalStorageFiles, AMissingFileReadsEmptyAndAnUnchangedCloseCreatesNothing)
{
    {
        LocalStorage storage("/absent");
        EXPECT_EQ(storage.getContent(), "");
        // Nothing was set, so neither this save nor the close may write; otherwise merely reading
        // a name would create its file.
        storage.save();
    }
    EXPECT_FALSE(fileExists("absent"));
}

TEST_F(LocalStorageFiles, SettingTheSameTextStillRewritesTheFile)
{
    write("again", "text");
    const std::string before = fileBytes("again");
    {
        LocalStorage storage("again");
        // Setting counts as a change even when the text is equal. Two saves of one content differ
        // in their bytes, so different bytes prove a new write.
        storage.setContent(storage.getContent());
    }
    EXPECT_NE(fileBytes("again"), before);
    EXPECT_EQ(read("again"), "text");
}

TEST_F(LocalStorageFiles, FilesThatDoNotDecryptAreSetAsideAndReported)
{
    write("good", "some content here");
    const std::string good = fileBytes("good");
    // The 17 bytes of content are stored as 32. The cut and the extended file have 15 and 33
    // bytes, no multiple of 16, so neither can decrypt.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"odd_length", good.substr(0, 15)},
        {"one_byte_more", good + "x"},
    };
    for (const auto& file : files)
    {
        ASSERT_TRUE(testsupport::WriteFileText(folder.File(file.first), file.second));
        testsupport::LogCollector log;
        EXPECT_THROW(read(file.first), svc::Exception) << file.first;
        EXPECT_FALSE(fileExists(file.first)) << file.first;
        const std::vector<std::string> kept = keptFiles(file.first);
        ASSERT_EQ(kept.size(), 1u) << file.first;
        EXPECT_EQ(fileBytes(kept[0]), file.second);
        EXPECT_TRUE(log.contains(file.first + " does not decrypt; it was set aside as " + kept[0])) << file.first;
        // The name is free again: the next write starts a new file.
        write(file.first, "new");
        EXPECT_EQ(read(file.first), "new");
    }

    // Under another key the file is not read as empty, so nothing replaces it.
    // (With no integrity check, one wrong key in about fifteen unpads to garbage.)
    bool setAside = false;
    for (int i = 0; i < 64 && !setAside; ++i)
    {
        // Back to the key of the stored file, since write loads that file first and could set it
        // aside under the other key. Each pass stores different bytes, so one that unpads to
        // garbage does not decide the next.
        svc::setLocalStorageKey(std::vector<unsigned char>(32, 9));
        write("foreign", "some content here");
        svc::setLocalStorageKey(std::vector<unsigned char>(32, 10));
        try
        {
            EXPECT_NE(read("foreign"), "some content here");
        }
        catch (const svc::Exception&)
        {
            // The exception alone is not enough; the file must also have left its name.
            setAside = !fileExists("foreign");
        }
    }
    EXPECT_TRUE(setAside);
    EXPECT_FALSE(keptFiles("foreign").empty());
}

TEST_F(LocalStorageFiles, ProcessesStartingTogetherShareOneKey)
{
    // Children made at once each obtain the installation's key and store a file
    // with it; every file must read back under the key that stands.
    const int rounds = 8;
    const int children = 4;
    // Each round starts without a key file, so the children compete to make it.
    for (int round = 0; round < rounds; ++round)
    {
        ::unlink(folder.File(svc::LocalStorageKey::FileName).c_str());
        // Made before the fork so that each child inherits it. A read returns 0 only when every
        // copy of the write end is closed, so a child closes its own first, and none passes before
        // all have been started.
        int gate[2];
        ASSERT_EQ(::pipe(gate), 0);
        std::vector<pid_t> pids;
        for (int child = 0; child < children; ++child)
        {
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0)
            {
                ::close(gate[1]);
                char go = 0;
                // Every child waits here until the parent closes the gate's write end.
                while (::read(gate[0], &go, 1) > 0)
                {
                }
                // No exception may leave the child, or it would go on as a second copy of the test
                // program. It ends with _exit, which runs no destructors, so the fixture's folder
                // stays for the parent.
                bool stored = true;
                try
                {
                    write("child-" + std::to_string(child), "content of " + std::to_string(child));
                }
                catch (...)
                {
                    stored = false;
                }
                ::_exit(stored ? 0 : 1);
            }
            pids.push_back(pid);
        }
        ::close(gate[0]);
        ::close(gate[1]);
        for (const pid_t pid : pids)
        {
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
        // Exit code 0 does not prove a stored file, because a failed save on close is not thrown.
        // Reading back does, and it also finds a child that used a key other than the one that
        // stands.
        for (int child = 0; child < children; ++child)
        {
            const std::string name = "child-" + std::to_string(child);
            std::string content;
            EXPECT_NO_THROW(content = read(name)) << "round " << round << ", " << name;
            EXPECT_EQ(content, "content of " + std::to_string(child)) << "round " << round;
            ::unlink(folder.File(name).c_str());
        }
    }
}

TEST_F(LocalStorageFiles, TheKeyIsMadeOncePerInstallationForTheUserAlone)
{
    write("keyed", "a");
    struct stat status;
    ASSERT_EQ(::stat(folder.File(svc::LocalStorageKey::FileName).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    const std::string key = fileBytes(svc::LocalStorageKey::FileName);
    EXPECT_EQ(key.size(), 32u);
    write("keyed2", "b");
    EXPECT_EQ(fileBytes(svc::LocalStorageKey::FileName), key);
    EXPECT_EQ(read("keyed"), "a");

    // The accepted keys above have 32 bytes; one of 16 is refused.
    EXPECT_THROW(svc::setLocalStorageKey(std::vector<unsigned char>(16, 1)), svc::Exception);
}

TEST_F(LocalStorageFiles, ASaveThatCannotPublishThrowsFromSaveButNotFromTheClose)
{
    // No temporary file can be made in a folder that does not exist.
    {
        // Opening works as for a missing file, and the failure comes with save. The content is
        // still unsaved when the block ends, and the close must not throw, as an exception leaving
        // a destructor normally ends the process.
        LocalStorage storage("no/such/folder/file");
        storage.setContent("x");
        try
        {
            storage.save();
            ADD_FAILURE() << "save succeeded";
        }
        catch (const svc::Exception& e)
        {
            EXPECT_STREQ(e.what(), "LocalStorageImpl: file could not be saved.");
        }
    }

    // The temporary file is written, but it cannot replace a folder of the name.
    write("published", "old");
    {
        // Opened before the folder of that name exists, since opening a folder already throws and
        // save would not be reached.
        LocalStorage storage("blocked");
        ASSERT_EQ(::mkdir(folder.File("blocked").c_str(), 0700), 0);
        ASSERT_TRUE(testsupport::WriteFileText(folder.File("blocked/inside"), "keep"));
        storage.setContent("new");
        EXPECT_THROW(storage.save(), svc::Exception);
    }
    EXPECT_EQ(read("published"), "old");
}

TEST_F(LocalStorageFiles, AnUnreadableFileIsALoadFailure)
{
    ASSERT_EQ(::mkdir(folder.File("folder").c_str(), 0700), 0);
    try
    {
        // The constructor itself must throw. If the folder were taken for empty content, the
        // failure would surface only at a later save.
        LocalStorage storage("folder");
        ADD_FAILURE() << "opened a folder";
    }
    catch (const svc::Exception& e)
    {
        EXPECT_STREQ(e.what(), "LocalStorageImpl: file could not be loaded.");
    }
}
