// The save file store and its cipher: values, the file's two forms, the rotation of the backup,
// the fallbacks, and files that do not read.
#include <gtest/gtest.h>

#include <openssl/sha.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <clocale>
#include <locale>
#include <string>
#include <vector>

#include "Game/Utility/SaveFileStore.h"
#include "Platform/Files/FileLock.h"
#include "Platform/Files/FileNames.h"
#include "Platform/Managed/Crypto/Rfc2898DeriveBytes.h"
#include "Platform/Managed/IO/File.h"
#include "TestSupport/FolderWatch.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "TestSupport/ManagedExceptions.h"
#include "TestSupport/ShortStoreLockWait.h"
#include "TestSupport/TempDirectory.h"

namespace savefilestoretests
{
using managed::Ref;
using managed::String;
using Game::SaveFileStore;

// Literals are taken as UTF-8, so a two-byte sequence such as \xc3\xa9 becomes one character of
// the managed string.
Ref<String> S(const std::string& text) { return String::FromUtf8(text); }

std::string Hex(const Ref<managed::ByteArray>& bytes)
{
    static const char* const kDigits = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : managed::BytesOf(bytes))
        text += {kDigits[byte >> 4], kDigits[byte & 15]};
    return text;
}

// Takes two digits at a time, so 64 digits give 32 bytes. The cast to char keeps the bits of
// values above 7f, and an odd last digit would be left out by the loop's condition.
Ref<managed::ByteArray> FromHex(const std::string& hex)
{
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return managed::NewByteArray(bytes);
}

// The test framework builds a new fixture for each test, so a test starts with its own folder.
// Stores made with the same name share one file in it, which is how the tests stand in for several
// running instances or a restart of the game.
class SaveFileStoreTest : public ::testing::Test
{
protected:
    // Gives a new, empty store on the path with the same password; nothing is read until the test
    // calls Load. Checking values through a second store shows what reached the disk, not what the
    // first still holds in memory.
    Ref<SaveFileStore> Store(bool encrypted, const std::string& name = "progress.xml")
    {
        return managed::New<SaveFileStore>(S(m_Folder.File(name)), encrypted, S("secret"));
    }
    std::string Read(const std::string& name) const
    {
        std::string bytes;
        // A function that returns a value cannot use ASSERT, so an unreadable file is recorded as
        // a failure and the test goes on with whatever bytes came back.
        EXPECT_TRUE(testsupport::ReadFileBytes(m_Folder.File(name), bytes)) << name;
        return bytes;
    }
    bool Exists(const std::string& name) const { return managed::File::Exists(S(m_Folder.File(name))); }
    // What the files set aside from `name` hold, each under its own unique name.
    std::vector<std::string> SetAside(const std::string& name) const
    {
        std::vector<std::string> kept;
        // The question marks stand for the part of the name that differs from file to file, so
        // several files set aside from one name are all found.
        Ref<managed::Array<Ref<String>>> paths =
            managed::Directory::GetFiles(S(m_Folder.Path()), S(name + ".unreadable.??????"));
        for (const Ref<String>& path : *paths)
        {
            std::string bytes;
            EXPECT_TRUE(testsupport::ReadFileBytes(path->ToUtf8(), bytes));
            kept.push_back(bytes);
        }
        return kept;
    }
    // The ASSERT ends this helper, not the test that called it: after a failed write the test runs
    // on with the failure recorded.
    void Write(const std::string& name, const std::string& bytes) const
    {
        ASSERT_TRUE(testsupport::WriteFileBytes(m_Folder.File(name), bytes.data(), bytes.size()));
    }
    // A file of the store with one int under "level".
    std::string SavedWithLevel(bool encrypted, int32_t level)
    {
        // Works under a name of its own, so the progress files a test has laid out stay as they
        // are. Deleting the file at the end makes the next call a first save again, which leaves
        // no backup of scratch.xml behind.
        Ref<SaveFileStore> store = Store(encrypted, "scratch.xml");
        store->SetInt(S("level"), level);
        EXPECT_TRUE(store->Save());
        std::string bytes = Read("scratch.xml");
        managed::File::Delete(S(m_Folder.File("scratch.xml")));
        return bytes;
    }

    testsupport::TempDirectory m_Folder;
};
}  // namespace savefilestoretests

// The tests sit in the helpers' namespace: compiled in one unit with other test files, a
// using-directive would let their helpers of the same name meet these.
namespace savefilestoretests {

TEST_F(SaveFileStoreTest, TheFourValueTypesRoundTripPlainAndEncrypted)
{
    for (bool encrypted : {false, true})
    {
        SCOPED_TRACE(encrypted ? "encrypted" : "plain");
        Ref<SaveFileStore> store = Store(encrypted);
        // The smallest int is written as a subtraction because 2147483648 does not fit an int, so
        // the minus sign cannot simply be put before it.
        store->SetInt(S("count"), -2147483647 - 1);
        store->SetFloat(S("volume"), 0.1f);
        store->SetFloat(S("long"), 1.23456789f);
        store->SetBool(S("muted"), true);
        // The key holds the characters XML has to escape. The value's newline and tab test the
        // attribute form: an XML reader turns raw ones into spaces, so they survive only when
        // written as character references.
        store->SetString(S("name <\"&'>"), S("line one\nline two\ttab \xc3\xa9"));
        store->SetString(S("nothing"), nullptr);
        ASSERT_TRUE(store->Save());
        EXPECT_FALSE(store->IsDirty());

        Ref<SaveFileStore> loaded = Store(encrypted);
        loaded->Load();
        EXPECT_EQ(loaded->GetInt(S("count"), 0), -2147483647 - 1);
        EXPECT_EQ(loaded->GetFloat(S("volume"), 0), 0.1f) << "seven significant digits give the float back";
        EXPECT_EQ(loaded->GetFloat(S("long"), 0), 1.234568f) << "more digits come back rounded to seven";
        EXPECT_TRUE(loaded->GetBool(S("muted"), false));
        EXPECT_EQ(loaded->GetString(S("name <\"&'>"), nullptr)->ToUtf8(), "line one\nline two\ttab \xc3\xa9");
        EXPECT_EQ(loaded->GetString(S("nothing"), S("x"))->ToUtf8(), "") << "a null string is written empty";
        EXPECT_TRUE(loaded->IsDirty()) << "a load that read a file leaves the store dirty";
        // One entry for each key set above, the null string's included: writing null keeps the key
        // and loses only the difference from an empty string.
        EXPECT_EQ(loaded->entries->get_Count(), 6);
    }
}

TEST_F(SaveFileStoreTest, TypedReadsAddIntDeletionsAndDirty)
{
    Ref<SaveFileStore> store = Store(false);
    EXPECT_FALSE(store->IsDirty());
    store->Load();
    EXPECT_FALSE(store->IsDirty()) << "no file: nothing read";
    EXPECT_EQ(store->GetInt(S("missing"), 7), 7);
    EXPECT_EQ(store->GetFloat(S("missing"), 2.5f), 2.5f);

    store->SetInt(S("k"), 1);
    EXPECT_EQ(store->GetInt(S("k"), 0), 1);
    // An int is not converted when read as a float. The stored type has to match the getter, and
    // the message names both types.
    EXPECT_EQ(testsupport::ThrownMessage([&] { store->GetFloat(S("k"), 0); }),
              "Unable to cast object of type 'System.Int32' to type 'System.Single'.");
    EXPECT_MANAGED_THROW(store->GetBool(S("k"), false), managed::InvalidCastException);
    EXPECT_MANAGED_THROW(store->GetString(S("k"), nullptr), managed::InvalidCastException);
    // The first AddInt makes k2 an int of 1 and SetBool replaces it with a bool, so it is the
    // second AddInt that meets the wrong type and throws.
    EXPECT_MANAGED_THROW(store->AddInt(S("k2"), 1, 0, 9); store->SetBool(S("k2"), true); store->AddInt(S("k2"), 1, 0, 9),
                         managed::InvalidCastException);
    EXPECT_TRUE(store->GetBool(S("k2"), false)) << "a failed AddInt changes nothing";
    store->SetFloat(S("k"), 0.5f);
    EXPECT_EQ(store->GetFloat(S("k"), 0), 0.5f) << "a later set replaces the type";

    // A missing key counts from 0, so 0 + 5 = 5 is cut to the upper bound 3. The return value is
    // the bounded one, the same that is stored.
    EXPECT_EQ(store->AddInt(S("a"), 5, 0, 3), 3);
    EXPECT_EQ(store->GetInt(S("a"), 0), 3);
    // The bounds are crossed to show the order of the tests: 5 is below 10 and gives 10, whereas
    // testing the upper bound first would give 0.
    EXPECT_EQ(store->AddInt(S("b"), 5, 10, 0), 10) << "the lower bound is tested first";
    // The bounds span the whole int range, so they alter nothing and the result shows the addition
    // itself: 2147483647 + 1 becomes -2147483648.
    store->SetInt(S("c"), 2147483647);
    EXPECT_EQ(store->AddInt(S("c"), 1, -2147483647 - 1, 2147483647), -2147483647 - 1) << "the sum wraps";

    // The save clears the dirty flag, so the DeleteKey that follows is the sole reason for it to
    // be set again. The same is done before DeleteAll.
    ASSERT_TRUE(store->Save());
    store->DeleteKey(S("never there"));
    EXPECT_TRUE(store->IsDirty()) << "every mutation sets dirty, also one that changed nothing";
    ASSERT_TRUE(store->Save());
    store->DeleteAll();
    EXPECT_TRUE(store->IsDirty());
    EXPECT_FALSE(store->HasKey(S("a")));
}

TEST_F(SaveFileStoreTest, TheEncryptedFileIsTheDigestOfTheCipherTextThenTheCipherText)
{
    Ref<SaveFileStore> store = Store(true);
    // Nothing was set, so the store is not dirty, yet Save still writes a file and returns true.
    ASSERT_TRUE(store->Save());
    std::string file = Read("progress.xml");
    // 20 bytes of SHA-1 and at least one 16-byte block: padding gives even the shortest document a
    // full block.
    ASSERT_GE(file.size(), 36u);
    EXPECT_EQ((file.size() - 20) % 16, 0u) << "20 + 16n bytes";

    unsigned char digest[SHA_DIGEST_LENGTH];
    // Calls OpenSSL directly on the bytes after the digest, so the check does not lean on the
    // cipher's own ComputeDigest.
    SHA1(reinterpret_cast<const unsigned char*>(file.data() + 20), file.size() - 20, digest);
    EXPECT_EQ(file.substr(0, 20), std::string(reinterpret_cast<const char*>(digest), 20));

    // The offset 20 makes Decrypt start after the digest. The result must equal what WriteDocument
    // gives for the same unchanged store, so writing the document twice has to yield the same
    // bytes.
    std::string plain(managed::BytesOf(store->cipher->Decrypt(managed::NewByteArray(file), 20)));
    EXPECT_EQ(plain, std::string(managed::BytesOf(store->WriteDocument())));
    // rfind with position 0 can match only at the start, so this asks whether the text begins with
    // the declaration, with no byte order mark before it.
    EXPECT_EQ(plain.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u) << plain;
    EXPECT_NE(plain.find("<data />"), std::string::npos) << "an empty store is an empty root: " << plain;

    // The key and IV come from the password: another password cannot read the file.
    Ref<SaveFileStore> stranger = managed::New<SaveFileStore>(S(m_Folder.File("progress.xml")), true, S("other"));
    // The digest covers the cipher text and involves no password, so it matches here too. The file
    // is turned down later, when the decryption or the parse of its result fails, and Load ends
    // with an empty store instead of an exception.
    stranger->Load();
    EXPECT_EQ(stranger->entries->get_Count(), 0);
    EXPECT_MANAGED_THROW(managed::New<Game::SaveFileCipher>(Ref<String>()), managed::ArgumentNullException);
}

TEST(SaveFileCipherTest, MatchesThePublicKnownAnswerVectors)
{
    EXPECT_EQ(Hex(Game::SaveFileCipher::ComputeDigest(managed::NewByteArray("abc"))),
              "a9993e364706816aba3e25717850c26c9cd0d89d");
    // Offset 2 and length 3 pick "abc" out of "xxabcyy", so the answer has to be the one above.
    EXPECT_EQ(Hex(Game::SaveFileCipher::ComputeDigest(managed::NewByteArray("xxabcyy"), 2, 3)),
              "a9993e364706816aba3e25717850c26c9cd0d89d");

    // The key derivation's function: PBKDF2 with HMAC-SHA1, the long vector of RFC 6070.
    Ref<managed::Rfc2898DeriveBytes> derive = managed::New<managed::Rfc2898DeriveBytes>(
        S("passwordPASSWORDpassword"), managed::NewByteArray("saltSALTsaltSALTsaltSALTsaltSALTsalt"), 4096);
    // 25 bytes are more than the 20 one SHA-1 block gives, so this also covers the step to the
    // second block of the derivation.
    EXPECT_EQ(Hex(derive->GetBytes(25)), "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038");

    // AES-256-CBC of SP 800-38A (F.2.5), with the padding block after the message.
    Ref<Game::SaveFileCipher> cipher = managed::New<Game::SaveFileCipher>(S(""));
    // Setting the fields before the first use puts the vector's key and IV in place of the ones
    // that would be derived from the password.
    cipher->key = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    cipher->iv = FromHex("000102030405060708090a0b0c0d0e0f");
    const std::string plain = "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51";
    Ref<managed::ByteArray> encrypted = cipher->Encrypt(FromHex(plain));
    // The message is 32 bytes, exactly two blocks, so the padding takes a whole third block and
    // the result is 48. The next check compares the first 64 hex digits, 32 bytes, because the
    // published vector has no padding block.
    ASSERT_EQ(encrypted->GetLength(), 48);
    EXPECT_EQ(Hex(encrypted).substr(0, 64), "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d");
    EXPECT_EQ(Hex(cipher->Decrypt(encrypted, 0)), plain);
    // 40 hex digits are 20 bytes, which is not a multiple of the 16-byte block, so this is refused
    // with an exception.
    EXPECT_MANAGED_THROW(cipher->Decrypt(FromHex(plain.substr(0, 40)), 0), managed::CryptographicException);

    // A password's key and IV, derived when first used: the first 32 and the next 16 bytes of
    // PBKDF2-HMAC-SHA1 (1000 rounds, the cipher's salt), worked out apart from the game's code.
    Ref<Game::SaveFileCipher> derived = managed::New<Game::SaveFileCipher>(S("secret"));
    // The text is 15 bytes, so one byte of padding fills a single block and the answer is 16 bytes
    // long.
    EXPECT_EQ(Hex(derived->Encrypt(managed::NewByteArray("hello save file"))), "2f15822f0b28281150254e55964b7e16");
    // A second cipher starts with Decrypt, so the key has to be derived on this path as well and
    // not just on the first Encrypt.
    Ref<Game::SaveFileCipher> reader = managed::New<Game::SaveFileCipher>(S("secret"));
    EXPECT_EQ(Hex(reader->Decrypt(FromHex("2f15822f0b28281150254e55964b7e16"), 0)), Hex(managed::NewByteArray("hello save file")));
}

TEST_F(SaveFileStoreTest, TheFirstSaveMovesTheFileInPlaceAndLaterOnesKeepThePreviousAsTheBackup)
{
    Ref<SaveFileStore> store = Store(false);
    store->SetInt(S("level"), 1);
    ASSERT_TRUE(store->Save());
    EXPECT_TRUE(Exists("progress.xml"));
    EXPECT_FALSE(Exists("progress.xml.bak")) << "nothing to keep on the first save";
    const std::string first = Read("progress.xml");

    store->SetInt(S("level"), 2);
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(Read("progress.xml.bak"), first);
    const std::string second = Read("progress.xml");
    // The third save shows that the backup moves along: it now holds level 2, and the file with
    // level 1 is gone from it.
    store->SetInt(S("level"), 3);
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(Read("progress.xml.bak"), second);
    // The pattern covers whatever follows ".tmp", so a temporary file left by one of the three
    // saves would be counted.
    EXPECT_EQ(managed::Directory::GetFiles(S(m_Folder.Path()), S("progress.xml.tmp*"))->GetLength(), 0);

    store->MakeBackupCopy();
    EXPECT_EQ(Read("progress.xml.copy"), Read("progress.xml"));

    // A save that cannot be written (a file where its folder would be made) keeps the store dirty
    // and the file as it was.
    ASSERT_TRUE(testsupport::WriteFileText(m_Folder.File("in the way"), "x"));
    // The parent of the new path is a plain file, so no folder can be made there. Save has to
    // report this through its return value, not through an exception.
    store->set_Path(S(m_Folder.File("in the way/progress.xml")));
    store->SetInt(S("level"), 4);
    EXPECT_FALSE(store->Save());
    EXPECT_TRUE(store->IsDirty());
}

// A save's own names only, watched as they are made: one temporary file written, by the one rule
// of temporary names, and the folder synced after the last name is in place, the first save too.
TEST_F(SaveFileStoreTest, ASaveWritesOneTemporaryFileAndSyncsTheFolderAfterItsName)
{
    // Watching starts before the store's first save, so the events of that save are seen from the
    // beginning.
    testsupport::FolderWatch watch(m_Folder.Path());
    Ref<SaveFileStore> store = Store(true);
    for (int level = 1; level <= 2; ++level)
    {
        SCOPED_TRACE(level == 1 ? "the first save" : "a save that keeps a backup");
        store->SetInt(S("level"), level);
        ASSERT_TRUE(store->Save());
        int written = 0;
        size_t lastMove = 0;
        std::vector<std::string> events;
        // Events of the lock file are left out, as they are not part of writing the save. The size
        // test comes first because subtracting 5 from a shorter length would wrap. The count of
        // one written file in the second pass relies on Events giving just what came since the
        // previous call.
        for (const std::string& event : watch.Events())
            if (event.size() < 5 || event.compare(event.size() - 5, 5, ".lock") != 0)
                events.push_back(event);
        for (size_t i = 0; i < events.size(); ++i)
        {
            // An event is a verb, a space and a name, so the name starts after the first space.
            const std::string name = events[i].substr(events[i].find(' ') + 1);
            if (events[i].rfind("made ", 0) == 0)
            {
                EXPECT_TRUE(files::IsTemporaryNameOf(name, "progress.xml") ||
                            files::IsTemporaryNameOf(name, "progress.xml.bak"))
                    << name;
            }
            if (events[i].rfind("moved ", 0) == 0)
                lastMove = i;
            written += events[i].rfind("wrote ", 0) == 0 ? 1 : 0;
        }
        // One written file in both passes means the backup of the second save comes about without
        // its contents being written out again.
        EXPECT_EQ(written, 1) << testing::PrintToString(events);
        ASSERT_FALSE(events.empty());
        // The order is what counts: a folder synced before the last move would not make the new
        // name durable, and a power cut could then bring back the old state.
        EXPECT_EQ(events.back(), "opened the folder") << testing::PrintToString(events);
        EXPECT_LT(lastMove, events.size() - 1);
    }
    // Levels 1 and 2 are both one digit long, so the two documents have the same length and so do
    // their encrypted forms.
    EXPECT_EQ(Read("progress.xml.bak").size(), Read("progress.xml").size());
}

// The child is killed by the file size limit in the middle of its write (SIGXFSZ's own action).
TEST_F(SaveFileStoreTest, ASaveKilledInItsWriteKeepsTheOldFileAndTheNextLoadClearsWhatItLeft)
{
    Ref<SaveFileStore> seed = Store(false);
    seed->SetInt(S("level"), 1);
    ASSERT_TRUE(seed->Save());
    const std::string old = Read("progress.xml");
    // Two rounds are needed: the first child leaves a temporary file, and the second has to clear
    // it in its load before it dies and leaves its own.
    for (int kill = 0; kill < 2; ++kill)
    {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            ::signal(SIGXFSZ, SIG_DFL);
            // The limit is 64 KiB and the string below is 1 MiB, so the signal comes while the
            // file is partly written. It is set in the child, so the parent can go on writing
            // files of any size.
            const rlimit limit{64 * 1024, 64 * 1024};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            Ref<SaveFileStore> store = Store(false);
            store->Load();
            store->SetString(S("long"), S(std::string(1 << 20, 'x')));
            store->Save();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Being killed by this very signal is the precondition of the test. A child that exited
        // normally would have finished its save and left nothing to check.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    }
    // The second child's load cleared what the first left.
    EXPECT_EQ(managed::Directory::GetFiles(S(m_Folder.Path()), S("progress.xml.tmp.*"))->GetLength(), 1);
    // The bytes are unchanged because the interrupted write went to the temporary file; the real
    // name is touched only once that file is complete.
    EXPECT_EQ(Read("progress.xml"), old);

    Ref<SaveFileStore> store = Store(false);
    store->Load();
    EXPECT_EQ(store->GetInt(S("level"), 0), 1);
    EXPECT_EQ(managed::Directory::GetFiles(S(m_Folder.Path()), S("progress.xml.tmp.*"))->GetLength(), 0);
}

// Another instance that holds the lock and hangs: the save fails within the wait, is told once with
// its reason however often it fails, and keeps its changes for the next one, which is told too.
TEST_F(SaveFileStoreTest, ASaveThatCannotTakeTheLockFailsIsToldOnceAndKeepsItsChanges)
{
    Ref<SaveFileStore> store = Store(false);
    store->SetInt(S("level"), 1);
    ASSERT_TRUE(store->Save());
    // This change exists in memory alone until a save succeeds, so finding it at the end proves
    // that the failed saves did not drop it.
    store->AddInt(S("coins"), 5, 0, 100);
    // Capturing starts after the first successful save, so the messages counted come from the
    // failures and the recovery.
    LogMessageCapture log;
    {
        testsupport::ShortStoreLockWait shortWait;
        files::FileLock hung;
        // Takes the lock by the name the store uses, the save file's name with ".lock" added, and
        // so plays the hung instance from within this process. The end of the block releases it,
        // which lets the save below succeed.
        ASSERT_TRUE(hung.Acquire(m_Folder.File("progress.xml.lock"), 0));
        EXPECT_FALSE(store->Save());
        EXPECT_FALSE(store->Save());
        EXPECT_TRUE(store->IsDirty());
        EXPECT_EQ(log.CountContaining("Cannot save the save file progress.xml: "), 1u);
        EXPECT_TRUE(log.Contains("progress.xml.lock")) << "with the file it could not take";
        Ref<SaveFileStore> reader = Store(false);
        reader->Load();
        EXPECT_EQ(reader->GetInt(S("level"), 0), 1) << "a load reads without the lock";
    }
    // Nothing was set since the failures: the store still has its pending change and writes it
    // now. The message that saving works again is logged once.
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(log.CountContaining("Saved the save file progress.xml again."), 1u);
    Ref<SaveFileStore> read = Store(false);
    read->Load();
    EXPECT_EQ(read->GetInt(S("coins"), 0), 5);
}

TEST_F(SaveFileStoreTest, TwoStoresOfOneFileMergeTheirChangesKeyByKey)
{
    Ref<SaveFileStore> seed = Store(true);
    seed->SetInt(S("shared"), 1);
    seed->SetInt(S("kept"), 1);
    seed->SetInt(S("dropped"), 1);
    ASSERT_TRUE(seed->Save());

    // Both stores load the same state before either changes it. A save then applies a store's own
    // changes since that load to what the file holds at that moment.
    Ref<SaveFileStore> first = Store(true);
    Ref<SaveFileStore> second = Store(true);
    first->Load();
    second->Load();
    first->SetInt(S("first"), 10);
    first->SetInt(S("shared"), 10);
    first->DeleteKey(S("dropped"));
    ASSERT_TRUE(first->Save());
    // This store has not read the first one's save. Its memory still has shared = 1 and the
    // dropped key, so writing out its whole memory would undo both changes; only "second" may be
    // added.
    second->SetInt(S("second"), 20);
    ASSERT_TRUE(second->Save());

    Ref<SaveFileStore> read = Store(true);
    read->Load();
    EXPECT_EQ(read->GetInt(S("first"), 0), 10);
    EXPECT_EQ(read->GetInt(S("second"), 0), 20);
    EXPECT_EQ(read->GetInt(S("shared"), 0), 10) << "a value the second did not change is not put back";
    EXPECT_EQ(read->GetInt(S("kept"), 0), 1);
    EXPECT_FALSE(read->HasKey(S("dropped"))) << "nor is a key the first deleted";
    EXPECT_EQ(second->GetInt(S("first"), 0), 10) << "a save takes in what the other wrote";

    // A key both changed holds the last saver's value; DeleteAll drops only what was there before it.
    second->SetInt(S("shared"), 20);
    // The order of the saves decides, not the order of the sets: second writes 20, then first
    // writes 30 over it.
    first->SetInt(S("shared"), 30);
    ASSERT_TRUE(second->Save());
    ASSERT_TRUE(first->Save());
    read->Load();
    EXPECT_EQ(read->GetInt(S("shared"), 0), 30);
    // The second save leaves just "after" in the file. The first store still holds the old keys in
    // memory but has not changed them since its last save, so it adds "late" alone and two entries
    // remain.
    second->DeleteAll();
    second->SetInt(S("after"), 1);
    first->SetInt(S("late"), 2);
    ASSERT_TRUE(second->Save());
    ASSERT_TRUE(first->Save());
    read->Load();
    EXPECT_EQ(read->entries->get_Count(), 2);
    EXPECT_EQ(read->GetInt(S("after"), 0), 1);
    EXPECT_EQ(read->GetInt(S("late"), 0), 2);
}

TEST_F(SaveFileStoreTest, TwoStoresOfOneFileMergeCountersAsChangesSinceTheirLoad)
{
    Ref<SaveFileStore> seed = Store(true);
    seed->SetInt(S("coins"), 10);
    seed->SetFloat(S("metres"), 1.5f);
    seed->SetString(S("typed"), S("text"));
    seed->SetInt(S("reset"), 50);
    ASSERT_TRUE(seed->Save());

    Ref<SaveFileStore> first = Store(true);
    Ref<SaveFileStore> second = Store(true);
    first->Load();
    second->Load();
    // The counter setter is given the new total, and the merge works with the difference from the
    // loaded value: 15 - 10 = +5 here and 7 - 10 = -3 in the second store, so the file goes from
    // 10 to 15 to 12.
    first->SetIntCounter(S("coins"), 15);
    first->AddInt(S("fresh"), 3, INT32_MIN, INT32_MAX);
    first->SetFloatCounter(S("metres"), 2.0f);
    first->SetIntCounter(S("reset"), 55);
    ASSERT_TRUE(first->Save());
    second->SetIntCounter(S("coins"), 7);
    second->AddInt(S("fresh"), 4, INT32_MIN, INT32_MAX);
    // 3.5 - 1.5 = +2.0 is added to the 2.0 the first store saved, which gives 4.0.
    second->SetFloatCounter(S("metres"), 3.5f);
    // The file holds a string under this key, so there is no number to take a difference from and
    // the counter's value 2 is written as it is.
    second->SetIntCounter(S("typed"), 2);
    // SetInt is no counter write: the result is 0 whatever the file holds, not 55 - 50. The
    // default of -1 in the check below tells a stored 0 from a missing key.
    second->SetInt(S("reset"), 0);
    ASSERT_TRUE(second->Save());

    Ref<SaveFileStore> read = Store(true);
    read->Load();
    EXPECT_EQ(read->GetInt(S("coins"), 0), 12) << "10 + 5 - 3";
    EXPECT_EQ(read->GetInt(S("fresh"), 0), 7) << "a key neither had counts from 0";
    EXPECT_FLOAT_EQ(read->GetFloat(S("metres"), 0), 4.0f);
    EXPECT_EQ(read->GetInt(S("typed"), 0), 2) << "a value of another type is replaced whole";
    EXPECT_EQ(read->GetInt(S("reset"), -1), 0) << "a plain write is the last saver's value";
    EXPECT_EQ(second->GetInt(S("coins"), 0), 12) << "the saver holds what it wrote";

    // The next change counts from what the last save wrote, not from the first load.
    first->SetIntCounter(S("coins"), first->GetInt(S("coins"), 0) + 1);
    ASSERT_TRUE(first->Save());
    second->AddInt(S("coins"), -2, INT32_MIN, INT32_MAX);
    ASSERT_TRUE(second->Save());
    read->Load();
    EXPECT_EQ(read->GetInt(S("coins"), 0), 11);
}

// Each store kept its own value within the bounds; the merged sum is held to them too.
TEST_F(SaveFileStoreTest, AMergedCounterKeepsTheBoundsOfItsLastAdd)
{
    // The first row traced: both stores load 3 and go to 0 in memory. The first writes 0; the
    // second's change of -3 would make -3 of that and is held to the minimum 0. In the third row
    // the merged sum passes the largest int and has to stop there instead of wrapping, unlike a
    // plain AddInt.
    const struct
    {
        const char* name;
        int32_t start, firstDelta, secondDelta, min, max, merged;
    } cases[] = {
        {"both spend the last 3", 3, -3, -3, 0, INT32_MAX, 0},
        {"both fill up to the top", 3, 2, 2, 0, 5, 5},
        {"past the 32-bit top", INT32_MAX - 1, 1, 1, 0, INT32_MAX, INT32_MAX},
        {"within the bounds", 10, -3, -4, 0, 20, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Ref<SaveFileStore> seed = Store(false);
        seed->SetInt(S("stock"), c.start);
        ASSERT_TRUE(seed->Save());
        Ref<SaveFileStore> first = Store(false);
        Ref<SaveFileStore> second = Store(false);
        first->Load();
        second->Load();
        first->AddInt(S("stock"), c.firstDelta, c.min, c.max);
        second->AddInt(S("stock"), c.secondDelta, c.min, c.max);
        ASSERT_TRUE(first->Save());
        ASSERT_TRUE(second->Save());
        Ref<SaveFileStore> read = Store(false);
        read->Load();
        // The default lies outside the expected results, so a lost key cannot pass for a merged 0.
        EXPECT_EQ(read->GetInt(S("stock"), -1), c.merged);
    }

    // A later plain counter write drops the bounds of an earlier add.
    Ref<SaveFileStore> seed = Store(false);
    seed->SetInt(S("stock"), 3);
    ASSERT_TRUE(seed->Save());
    Ref<SaveFileStore> first = Store(false);
    Ref<SaveFileStore> second = Store(false);
    first->Load();
    second->Load();
    first->AddInt(S("stock"), -3, 0, INT32_MAX);
    second->AddInt(S("stock"), -1, 0, INT32_MAX);
    // The value set is 0 against a loaded 3, a change of -3 that takes the place of the add's -1.
    // The first store has already written 0, so the merge gives -3; the earlier bound of 0 would
    // have stopped it there.
    second->SetIntCounter(S("stock"), 0);
    ASSERT_TRUE(first->Save());
    ASSERT_TRUE(second->Save());
    Ref<SaveFileStore> read = Store(false);
    read->Load();
    EXPECT_EQ(read->GetInt(S("stock"), 0), -3);
}

TEST_F(SaveFileStoreTest, TwoProcessesSavingAtOnceLoseNothing)
{
    const int saves = 40;
    int gate[2];
    // The pipe is a starting gate. A read on it blocks while some process still holds the write
    // end, so the children close their copies and wait until the parent closes the last one.
    // Without it the first child could be done before the second starts.
    ASSERT_EQ(::pipe(gate), 0);
    std::vector<pid_t> children;
    for (const char* name : {"first", "second"})
    {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            ::close(gate[1]);
            char go = 0;
            // Both wait here until the parent closes the gate's write end.
            while (::read(gate[0], &go, 1) > 0)
            {
            }
            Ref<SaveFileStore> store = Store(true);
            store->Load();
            bool saved = true;
            for (int i = 1; i <= saves; ++i)
            {
                store->SetInt(S(name), i);
                // A new key for each save leaves a trace of it: a save overwritten by the other
                // process would show as a missing number, which the running total under the plain
                // name could hide.
                store->SetInt(S(std::string(name) + "-" + std::to_string(i)), i);
                store->SetString(S("last"), S(name));
                // Save stands on the left so that it still runs after an earlier failure; the
                // other way round, one failure would skip the remaining saves.
                saved = store->Save() && saved;
            }
            ::_exit(saved ? 0 : 1);
        }
        children.push_back(child);
    }
    ::close(gate[0]);
    ::close(gate[1]);
    for (const pid_t child : children)
    {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed: " << status;
    }

    Ref<SaveFileStore> read = Store(true);
    read->Load();
    for (const char* name : {"first", "second"})
    {
        EXPECT_EQ(read->GetInt(S(name), 0), saves) << name;
        for (int i = 1; i <= saves; ++i)
            EXPECT_EQ(read->GetInt(S(std::string(name) + "-" + std::to_string(i)), 0), i) << name << " " << i;
    }
    // Both processes write this key each time, so either name may win, but it has to be one of the
    // two in full.
    const std::string last = read->GetString(S("last"), S(""))->ToUtf8();
    EXPECT_TRUE(last == "first" || last == "second") << last;
    // 40 numbered keys from each process, their two totals and "last": 83 entries.
    EXPECT_EQ(read->entries->get_Count(), 2 * saves + 3);
}

TEST_F(SaveFileStoreTest, DamagedFilesFallBackToTheBackupThenTheCopyThenAnEmptyStore)
{
    for (bool encrypted : {false, true})
    {
        SCOPED_TRACE(encrypted ? "encrypted" : "plain");
        // The levels tell the files apart: 1 is the copy, 2 the backup and 3 the main file, so the
        // level read shows which one was used.
        Write("progress.xml.copy", SavedWithLevel(encrypted, 1));
        const std::string backup = SavedWithLevel(encrypted, 2);
        Write("progress.xml.bak", backup);
        std::string damaged = SavedWithLevel(encrypted, 3);
        // Byte 5 lies within the 20-byte digest. In the plain form byte 40 comes after the 38
        // characters of the XML declaration. The exclusive or with a nonzero value is sure to
        // change the byte.
        damaged[encrypted ? 5 : 40] ^= 0x55;  // the digest, or the markup
        Write("progress.xml", damaged);

        Ref<SaveFileStore> store = Store(encrypted);
        store->Load();
        EXPECT_EQ(store->GetInt(S("level"), 0), 2);
        EXPECT_FALSE(Exists("progress.xml")) << "the damaged file is set aside";
        const std::vector<std::string> kept = SetAside("progress.xml");
        // Searches the list instead of comparing it whole, because the second pass of the loop
        // still finds the files set aside in the first.
        EXPECT_NE(std::find(kept.begin(), kept.end(), damaged), kept.end()) << "the damaged file is kept";

        // The next save does not rotate the good backup away.
        ASSERT_TRUE(store->Save());
        EXPECT_EQ(Read("progress.xml.bak"), backup);

        Write("progress.xml", "");
        // 19 bytes are one short of a digest, so the encrypted form cannot even be split, and in
        // the plain form the text is no XML.
        Write("progress.xml.bak", std::string(19, 'x'));
        store = Store(encrypted);
        store->Load();
        EXPECT_EQ(store->GetInt(S("level"), 0), 1) << "the copy";

        Write("progress.xml", "");
        Write("progress.xml.bak", "");
        // The Int32 element is not closed, so the plain reader fails on it, and the encrypted one
        // finds no matching digest. With all three candidates unreadable, the new store stays
        // empty and the three names are cleared.
        Write("progress.xml.copy", "<data><Int32 key=\"level\" value=\"9\"></data>");
        store = Store(encrypted);
        store->Load();
        EXPECT_EQ(store->entries->get_Count(), 0);
        EXPECT_FALSE(store->IsDirty()) << "nothing was read";
        for (const char* name : {"progress.xml", "progress.xml.bak", "progress.xml.copy"})
            EXPECT_FALSE(Exists(name)) << name;
    }
}

TEST_F(SaveFileStoreTest, AFileAboveTheSizeLimitIsNotReadAndTheBackupIs)
{
    Write("progress.xml.bak", SavedWithLevel(false, 2));
    // A file that would read, but for its length: the limit and one byte more.
    std::string huge = SavedWithLevel(false, 3);
    // Spaces after the root element are allowed in XML, so the length is the one thing that can
    // make this file fail. Level 2 then shows that the backup was taken.
    huge.resize(static_cast<size_t>(SaveFileStore::kMaxFileSize) + 1, ' ');
    Write("progress.xml", huge);
    Ref<SaveFileStore> store = Store(false);
    store->Load();
    EXPECT_EQ(store->GetInt(S("level"), 0), 2);
}

TEST_F(SaveFileStoreTest, ACandidateIsTakenWholeOrNotAtAll)
{
    // Unknown tags and values that do not parse are skipped; a later key wins.
    Write("progress.xml", "<?xml version=\"1.0\"?>\n<data>\n"
                          "  <Int32 key=\"a\" value=\"1\" />\n"
                          "  <Double key=\"b\" value=\"2\" />\n"
                          "  <Int32 key=\"c\" value=\"three\" />\n"
                          "  <Boolean key=\"d\" value=\" tRuE \" />\n"
                          "  <Single key=\"e\" value=\"1e40\" />\n"
                          "  <Int32 key=\"a\" value=\"4\" />\n"
                          "</data>");
    Ref<SaveFileStore> store = Store(false);
    store->Load();
    // The key "a" appears twice, and the later 4 replaces the 1. The boolean further down is read
    // despite its spaces and mixed case.
    EXPECT_EQ(store->GetInt(S("a"), 0), 4);
    EXPECT_FALSE(store->HasKey(S("b")));
    EXPECT_FALSE(store->HasKey(S("c")));
    EXPECT_TRUE(store->GetBool(S("d"), false));

    // An element without its value attribute fails the whole file, even after good entries: the
    // backup is read instead, with nothing of the failed file mixed in.
    Write("progress.xml.bak", "<data><Int32 key=\"kept\" value=\"5\" /></data>");
    Write("progress.xml", "<data><Int32 key=\"partial\" value=\"1\" /><Int32 key=\"broken\" /></data>");
    store = Store(false);
    // An unsaved value set before the load shows what happens to memory: it is dropped once a
    // candidate reads in full.
    store->SetInt(S("before"), 1);
    store->Load();
    EXPECT_EQ(store->GetInt(S("kept"), 0), 5);
    EXPECT_FALSE(store->HasKey(S("partial")));
    EXPECT_FALSE(store->HasKey(S("before"))) << "a file that reads replaces what was in memory";

    // With nothing else to read, the store keeps what it had.
    Write("progress.xml", "<data><Int32 key=\"partial\" value=\"1\" /><String value=\"x\" /></data>");
    // The backup would otherwise be read again and give the same 5, so it has to go for the check
    // to show that the value came from memory.
    managed::File::Delete(S(m_Folder.File("progress.xml.bak")));
    store->Load();
    EXPECT_EQ(store->GetInt(S("kept"), 0), 5);
    EXPECT_FALSE(store->HasKey(S("partial")));
}

TEST_F(SaveFileStoreTest, NumbersAreWrittenAndReadTheSameUnderACommaDecimalLocale)
{
    // Two locales are in play: this facet, through the global C++ locale, reaches newly made
    // streams, while setlocale below reaches the C functions for numbers. Both are changed, so a
    // conversion by either route would be noticed.
    struct CommaDecimal : std::numpunct<char>
    {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
    };
    // The locale takes ownership of the facet and deletes it, so the new has no matching delete
    // here.
    const std::locale saved = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    // Copied into a string because a later setlocale call may overwrite the text its returned
    // pointer refers to.
    std::string savedNumeric = std::setlocale(LC_NUMERIC, nullptr);
    // Tries the names until one is installed. If none is, the C locale stays as it was and the
    // test still runs under the C++ one.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name) != nullptr)
            break;

    Ref<SaveFileStore> store = Store(false);
    store->SetFloat(S("volume"), 0.5f);
    store->SetInt(S("score"), 12000);
    // EXPECT and not ASSERT: leaving the test here would skip the restoring below and pass the
    // changed locale on to the tests that follow.
    EXPECT_TRUE(store->Save());
    Ref<SaveFileStore> loaded = Store(false);
    loaded->Load();
    // The results are copied out first and checked after the locales are restored.
    const float volume = loaded->GetFloat(S("volume"), 0);
    const int32_t score = loaded->GetInt(S("score"), 0);
    const std::string file = Read("progress.xml");

    std::setlocale(LC_NUMERIC, savedNumeric.c_str());
    std::locale::global(saved);
    // Looks at the text itself, since a comma both written and read back would pass the check of
    // the values.
    EXPECT_NE(file.find("value=\"0.5\""), std::string::npos) << file;
    EXPECT_NE(file.find("value=\"12000\""), std::string::npos) << file;
    EXPECT_EQ(volume, 0.5f);
    EXPECT_EQ(score, 12000);
}

}  // namespace savefilestoretests
