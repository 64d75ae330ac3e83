#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "Platform/Files/FileLock.h"
#include "Quillon/source/io/DataFolders.h"
#include "Quillon/source/io/File.h"
#include "Quillon/source/io/IOException.h"
#include "Quillon/source/lang/Signal.h"
#include "Quillon/source/util/AES.h"
#include "Quillon/source/util/RegistryAccessor.h"
#include "Quillon/source/util/RegistryFile.h"
#include "Quillon/source/util/RegistryFileLock.h"
#include "Quillon/source/util/RegistryKey.h"
#include "TestSupport/FileSizeLimit.h"
#include "TestSupport/QuillonLog/LogCollector.h"
#include "TestSupport/ShortStoreLockWait.h"
#include "TestSupport/TempDirectory.h"

using util::JSON;
using util::RegistryAccessor;
using Bytes = std::vector<unsigned char>;

namespace {

const uint32_t kLongWait = 10000;

Bytes testKey(unsigned char seed)
{
    Bytes key(32);
    for (size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<unsigned char>(seed + i * 13);
    return key;
}

}

class UtilRegistry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        io::setAppDataPath(temp.Path());
        util::setRegistryKey(testKey(1));
    }
    void TearDown() override
    {
        util::setRegistryKey({});
        io::setAppDataPath(".");
    }

    std::string registryPath() const { return temp.File("quillon.registry"); }

    // Whether a temporary file of a registry write was left in the folder.
    bool temporaryLeft() const
    {
        DIR* folder = ::opendir(temp.Path().c_str());
        bool found = false;
        while (dirent* entry = folder != nullptr ? ::readdir(folder) : nullptr)
            found = found || std::string(entry->d_name).rfind("quillon.registry.tmp", 0) == 0;
        if (folder != nullptr)
            ::closedir(folder);
        return found;
    }

    // What the files kept aside hold, each under its own unique ending.
    std::vector<Bytes> keptAside() const
    {
        std::vector<Bytes> kept;
        DIR* folder = ::opendir(temp.Path().c_str());
        while (dirent* entry = folder != nullptr ? ::readdir(folder) : nullptr)
            if (std::string(entry->d_name).rfind("quillon.registry.bad.", 0) == 0)
                kept.push_back(fileBytes(temp.File(entry->d_name)));
        if (folder != nullptr)
            ::closedir(folder);
        return kept;
    }

    Bytes fileBytes(const std::string& path) const
    {
        std::string contents;
        EXPECT_TRUE(testsupport::ReadFileBytes(path, contents)) << path;
        return Bytes(contents.begin(), contents.end());
    }

    // The registry text of the file, decrypted with the test key.
    std::string fileText() const
    {
        util::AES aes(testKey(1), util::AES::KEY_LENGTH_BITS_FROM_KEY, util::AES::PAD_MODE_ISO10126);
        Bytes plain;
        EXPECT_TRUE(aes.decrypt(fileBytes(registryPath()), plain));
        return std::string(plain.begin(), plain.end());
    }

    void writeFile(const Bytes& bytes) const
    {
        ASSERT_TRUE(testsupport::WriteFileBytes(registryPath(), bytes.data(), bytes.size()));
    }

    void writeEncrypted(const std::string& text, const Bytes& key) const
    {
        util::AES aes(key, util::AES::KEY_LENGTH_BITS_FROM_KEY, util::AES::PAD_MODE_ISO10126);
        Bytes cipher;
        aes.encrypt(Bytes(text.begin(), text.end()), cipher);
        writeFile(cipher);
    }

    testsupport::TempDirectory temp;
};

TEST_F(UtilRegistry, FirstAccessorWritesTheEncryptionOfAnEmptyObject)
{
    testsupport::LogCollector log;
    {
        RegistryAccessor accessor;
        EXPECT_TRUE(RegistryAccessor::getRegistry().isObject());
    }
    EXPECT_EQ(fileBytes(registryPath()).size(), 16u);
    EXPECT_EQ(fileText(), "{}");
    struct stat status;
    ASSERT_EQ(::stat(registryPath().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_FALSE(temporaryLeft());
    EXPECT_TRUE(log.records().empty());
}

TEST_F(UtilRegistry, OutermostAccessorReloadsTheFile)
{
    {
        RegistryAccessor accessor;
        RegistryAccessor::getRegistry()["session"] = "abc";
    }
    EXPECT_EQ(fileText(), "{\"session\":\"abc\"}");
    {
        RegistryAccessor accessor;
        EXPECT_EQ(RegistryAccessor::getRegistry().getString("session"), "abc");
    }
    // What is in memory is discarded: the file holds the truth.
    writeEncrypted("{\"other\":1}", testKey(1));
    {
        RegistryAccessor accessor;
        EXPECT_FALSE(RegistryAccessor::getRegistry().hasKey("session"));
        EXPECT_EQ(RegistryAccessor::getRegistry().getInt("other"), 1);
    }
}

TEST_F(UtilRegistry, NestedAccessorsShareUnsavedChangesAndEachCloseWrites)
{
    {
        RegistryAccessor outer;
        RegistryAccessor::getRegistry()["a"] = 1;
        {
            RegistryAccessor inner;
            EXPECT_EQ(RegistryAccessor::getRegistry().getInt("a"), 1);
            RegistryAccessor::getRegistry()["b"] = 2;
        }
        EXPECT_EQ(fileText(), "{\"a\":1,\"b\":2}");
        RegistryAccessor::getRegistry()["c"] = 3;
        EXPECT_EQ(fileText(), "{\"a\":1,\"b\":2}");
    }
    EXPECT_EQ(fileText(), "{\"a\":1,\"b\":2,\"c\":3}");
}

TEST_F(UtilRegistry, SecondThreadWaitsForTheOutermostAccessor)
{
    lang::Signal started;
    lang::Signal opened;
    std::atomic<bool> passedConstructor{false};
    std::string seen;
    std::thread second;
    {
        RegistryAccessor outer;
        RegistryAccessor::getRegistry()["first"] = "done";
        second = std::thread([&] {
            started.set();
            RegistryAccessor accessor;
            passedConstructor = true;
            seen = RegistryAccessor::getRegistry().getString("first");
            opened.set();
        });
        ASSERT_TRUE(started.wait(kLongWait));
        {
            RegistryAccessor inner;  // the holder may still nest
        }
        EXPECT_FALSE(passedConstructor);  // cannot be past it: the lock is held
    }
    EXPECT_TRUE(opened.wait(kLongWait));
    second.join();
    EXPECT_EQ(seen, "done");
}

TEST_F(UtilRegistry, SameValueWrittenTwiceDiffersInTheLastBlockAndBothLoad)
{
    {
        RegistryAccessor accessor;
        RegistryAccessor::getRegistry()["key"] = "same value, longer than a block";
    }
    const Bytes first = fileBytes(registryPath());
    {
        RegistryAccessor accessor;
    }
    const Bytes second = fileBytes(registryPath());
    ASSERT_EQ(first.size(), second.size());
    EXPECT_TRUE(std::equal(first.begin(), first.end() - 16, second.begin()));
    EXPECT_FALSE(std::equal(first.end() - 16, first.end(), second.end() - 16));

    for (const Bytes& bytes : {first, second})
    {
        writeFile(bytes);
        RegistryAccessor accessor;
        EXPECT_EQ(RegistryAccessor::getRegistry().getString("key"), "same value, longer than a block");
    }
}

TEST_F(UtilRegistry, RoundTripFollowsTheWriterAndParser)
{
    {
        RegistryAccessor accessor;
        RegistryAccessor::getRegistry()["emoji"] = "\xF0\x9F\x98\x80";
        RegistryAccessor::getRegistry()["big"] = 9007199254740993LL;
    }
    RegistryAccessor accessor;
    EXPECT_EQ(RegistryAccessor::getRegistry().getString("emoji"), "\xED\xA0\xBD\xED\xB8\x80");
    EXPECT_EQ(RegistryAccessor::getRegistry().getLong("big"), 9007199254740992LL);
}

TEST_F(UtilRegistry, EmptyAndMissingFilesAreSilent)
{
    testsupport::LogCollector log;
    writeFile(Bytes());
    for (int run = 0; run < 2; ++run)
    {
        RegistryAccessor accessor;
        EXPECT_TRUE(RegistryAccessor::getRegistry().isNull());
    }
    EXPECT_TRUE(fileBytes(registryPath()).empty());  // written back as it was, and read again without complaint
    ::unlink(registryPath().c_str());
    {
        RegistryAccessor accessor;
        EXPECT_TRUE(RegistryAccessor::getRegistry().isObject());
    }
    EXPECT_EQ(fileText(), "{}");
    EXPECT_TRUE(log.records().empty());
}

TEST_F(UtilRegistry, UndecodableFilesAreKeptAsideAndReplaced)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
        const char* logged;
    };
    Bytes otherKeyFile;
    {
        // The encryption of a secret with another key whose last decrypted byte exceeds 16.
        const std::string secret = "{\"token\":\"secret-token-value\"}";
        util::AES other(testKey(77), util::AES::KEY_LENGTH_BITS_FROM_KEY, util::AES::PAD_MODE_NOPAD);
        util::AES ours(testKey(1), util::AES::KEY_LENGTH_BITS_FROM_KEY, util::AES::PAD_MODE_NOPAD);
        for (unsigned char salt = 0;; ++salt)
        {
            Bytes plain(secret.begin(), secret.end());
            plain.resize(48, salt);
            other.encrypt(plain, otherKeyFile);
            Bytes decrypted;
            ours.decrypt(otherKeyFile, decrypted);
            if (decrypted.back() > 16)
                break;
        }
    }
    Bytes notJson;
    {
        const std::string text = "secret-token-value is not JSON";
        util::AES aes(testKey(1), util::AES::KEY_LENGTH_BITS_FROM_KEY, util::AES::PAD_MODE_ISO10126);
        aes.encrypt(Bytes(text.begin(), text.end()), notJson);
    }
    const Case cases[] = {
        {"17 bytes", Bytes(17, 0x5A), "Registry load failed because the file seems to be corrupted"},
        {"another key", otherKeyFile, "Registry load failed because the file seems to be corrupted"},
        {"not JSON",
         notJson,
         "Registry load failed because the file seems to be corrupted: Parsing JSON failed!\nReason: Unexpected character\nLine: 1"},
    };
    for (const Case& c : cases)
    {
        writeFile(c.bytes);
        testsupport::LogCollector log;
        {
            RegistryAccessor accessor;
            EXPECT_TRUE(RegistryAccessor::getRegistry().isObject()) << c.name;
            EXPECT_TRUE(RegistryAccessor::getRegistry().getObject().empty()) << c.name;
            RegistryAccessor::getRegistry()["fresh"] = true;
        }
        ASSERT_EQ(log.records().size(), 1u) << c.name;
        EXPECT_EQ(log.records()[0].message, c.logged) << c.name;
        EXPECT_EQ(log.records()[0].function, "load");
        EXPECT_EQ(log.records()[0].tag, "util::Registry");
        EXPECT_FALSE(log.contains("secret")) << c.name;
        const std::vector<Bytes> kept = keptAside();
        EXPECT_NE(std::find(kept.begin(), kept.end(), c.bytes), kept.end()) << c.name;
        EXPECT_EQ(fileText(), "{\"fresh\":true}") << c.name;
    }
}

TEST_F(UtilRegistry, UnreadableFileIsLoggedAndNotOverwritten)
{
    io::file::createDirectory(registryPath() + "/inside", true);
    testsupport::LogCollector log;
    {
        RegistryAccessor accessor;
        RegistryAccessor::getRegistry()["lost"] = 1;
        RegistryAccessor inner;
    }
    ASSERT_EQ(log.records().size(), 1u);
    EXPECT_EQ(log.records()[0].message.rfind("Registry load failed: ", 0), 0u);
    EXPECT_TRUE(io::file::isDirectory(registryPath() + "/inside"));
    EXPECT_TRUE(keptAside().empty());
    {
        RegistryAccessor accessor;
        EXPECT_THROW(accessor.save(), lang::Exception);  // a change cannot look saved
    }
    EXPECT_TRUE(io::file::isDirectory(registryPath() + "/inside"));

    if (::geteuid() != 0)  // permissions do not stop the superuser
    {
        io::file::remove(registryPath());
        writeEncrypted("{\"kept\":1}", testKey(1));
        ::chmod(registryPath().c_str(), 0);
        {
            RegistryAccessor accessor;
        }
        ::chmod(registryPath().c_str(), 0600);
        EXPECT_EQ(fileText(), "{\"kept\":1}");
    }
}

TEST_F(UtilRegistry, AFailedWriteIsLoggedAtTheEndOrThrownBySaveAndTheOldFileStays)
{
    {
        RegistryAccessor accessor;
        RegistryAccessor::getRegistry()["v"] = 1;
    }
    testsupport::LogCollector log;
    {
        testsupport::FileSizeLimit limit(0);
        {
            RegistryAccessor accessor;
            RegistryAccessor::getRegistry()["v"] = 2;
        }
        RegistryAccessor accessor;
        RegistryAccessor::getRegistry()["v"] = 3;
        try
        {
            accessor.save();
            ADD_FAILURE() << "save passed a failed write for done";
        }
        catch (const io::IOException& e)
        {
            EXPECT_EQ(std::string(e.what()), "Failed flushing, not saving " + registryPath() + ": File too large");
        }
    }
    ASSERT_EQ(log.records().size(), 1u);  // the end of a saved accessor writes nothing more
    EXPECT_EQ(log.records()[0].function, "flush");
    EXPECT_EQ(log.records()[0].message,
              "Registry flush failed: Failed flushing, not saving " + registryPath() + ": File too large");
    EXPECT_EQ(fileText(), "{\"v\":1}");
    EXPECT_FALSE(temporaryLeft());
}

TEST_F(UtilRegistry, TwoProcessesWritingAtOnceLoseNothing)
{
    {
        RegistryAccessor accessor;
        RegistryAccessor::getRegistry()["installationID"] = "kept";
    }
    const int writes = 20;
    std::vector<pid_t> children;
    for (const char* name : {"first", "second"})
    {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            bool saved = true;
            for (int i = 1; i <= writes; ++i)
            {
                RegistryAccessor accessor;
                RegistryAccessor::getRegistry()[name] = i;
                RegistryAccessor::getRegistry()["last"] = name;
                try
                {
                    accessor.save();
                }
                catch (...)
                {
                    saved = false;
                }
            }
            ::_exit(saved ? 0 : 1);
        }
        children.push_back(child);
    }
    for (const pid_t child : children)
    {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }

    testsupport::LogCollector log;
    RegistryAccessor accessor;
    const JSON& registry = RegistryAccessor::getRegistry();
    EXPECT_EQ(registry.getString("installationID"), "kept");
    EXPECT_EQ(registry.getInt("first"), writes);
    EXPECT_EQ(registry.getInt("second"), writes);
    const std::string last = registry.getString("last");
    EXPECT_TRUE(last == "first" || last == "second") << last;
    EXPECT_TRUE(log.records().empty());
    EXPECT_TRUE(keptAside().empty());
}

// A process that hangs holding the lock: this one reads, writes nothing and says so, and its change
// is written over what the file holds by the next accessor that takes the lock.
TEST_F(UtilRegistry, WithoutTheLockNothingIsWrittenAndTheChangeWaitsForTheNext)
{
    {
        RegistryAccessor accessor;
        RegistryAccessor::getRegistry()["before"] = 1;
        RegistryAccessor::getRegistry()["dropped"] = 1;
    }
    {
        testsupport::ShortStoreLockWait shortWait;
        files::FileLock hung;
        ASSERT_TRUE(hung.Acquire(temp.File(util::RegistryFileLock::FileName), 0));
        testsupport::LogCollector log;
        {
            RegistryAccessor accessor;
            EXPECT_EQ(RegistryAccessor::getRegistry().getInt("before"), 1) << "read without the lock";
            RegistryAccessor::getRegistry()["mine"] = 2;
            RegistryAccessor::getRegistry().getObject().erase("dropped");
            EXPECT_THROW(accessor.save(), lang::Exception);
        }
        {
            RegistryAccessor accessor;
            EXPECT_EQ(RegistryAccessor::getRegistry().getInt("mine"), 2) << "the change is kept meanwhile";
        }
        EXPECT_TRUE(log.contains("Registry lock failed"));
        EXPECT_TRUE(log.contains("Registry flush failed: Registry not saved: another process holds its lock"));
        EXPECT_EQ(fileText(), "{\"before\":1,\"dropped\":1}");
    }
    // Another process wrote in between; a killed write left its temporary file.
    writeEncrypted("{\"before\":1,\"dropped\":1,\"theirs\":3}", testKey(1));
    ASSERT_TRUE(testsupport::WriteFileText(registryPath() + ".tmp.AbC123", "killed"));
    {
        RegistryAccessor accessor;
    }
    EXPECT_EQ(fileText(), "{\"before\":1,\"mine\":2,\"theirs\":3}");
    EXPECT_FALSE(temporaryLeft());
}

TEST_F(UtilRegistry, WithoutAConfiguredKeyTheInstallationKeepsItsOwn)
{
    util::setRegistryKey({});
    {
        RegistryAccessor accessor;
        RegistryAccessor::getRegistry()["id"] = "x";
    }
    const std::string keyPath = temp.File("quillon.registry.key");
    const Bytes key = fileBytes(keyPath);
    ASSERT_EQ(key.size(), 32u);
    struct stat status;
    ASSERT_EQ(::stat(keyPath.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    {
        RegistryAccessor accessor;
        EXPECT_EQ(RegistryAccessor::getRegistry().getString("id"), "x");
    }
    EXPECT_EQ(fileBytes(keyPath), key);

    // A damaged key file makes the registry unreadable, not replaceable.
    const Bytes registryBefore = fileBytes(registryPath());
    ASSERT_TRUE(testsupport::WriteFileText(keyPath, "short"));
    testsupport::LogCollector log;
    {
        RegistryAccessor accessor;
    }
    EXPECT_TRUE(log.contains("Registry load failed: Registry key file"));
    EXPECT_EQ(fileBytes(registryPath()), registryBefore);
}

TEST(UtilRegistryKey, MustBeThirtyTwoBytes)
{
    EXPECT_THROW(util::setRegistryKey(Bytes(16, 1)), lang::Exception);
    EXPECT_NO_THROW(util::setRegistryKey(Bytes(32, 1)));
    EXPECT_NO_THROW(util::setRegistryKey({}));
}
