// The achievement progress store on its file: a fresh install, entries written and read back,
// damaged and foreign files set aside for zero entries, files of the older unkeyed form read once,
// and the definitions' thresholds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Game/Framework/GameConfig.h"
#include "Game/Services/MissingKeyException.h"
#include "Game/Services/SecondaryXmlStore.h"
#include "Game/Tests/Engine/ProtectedFileBytes.h"
#include "Game/Tests/Engine/ResourcesFixture.h"
#include "Platform/Files/AtomicFile.h"
#include "Platform/Files/FileLock.h"
#include "Platform/Managed/Crypto/HashAlgorithm.h"
#include "Platform/Managed/IO/File.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/GameObject.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "TestSupport/ManagedExceptions.h"
#include "TestSupport/ShortStoreLockWait.h"
#include "TestSupport/TempDirectory.h"

namespace secondaryxmlstoretests
{
using Game::AchievementProgress;
using Game::SecondaryXmlStore;
using managed::Ref;
using managed::String;

// Tests the store through its own calls and through the bytes it leaves on disk. A test opens one
// or more stores on the same file in a temporary folder, sets entries or plants file content made
// without the store, then opens a further store to see what the disk really holds. OpenStore gives
// a store its definitions and key before opening it, because opening already reads or writes the
// file. KeyedFile and Document build planted content that passes the digest check, so that a test
// can spoil one thing at a time. The fixture destroys the stores and clears the static instance,
// so nothing carries over to the next test.
Ref<String> S(const std::string& text) { return String::FromUtf8(text); }

// OpenStore and KeyedFile both default to this key, so a planted file passes the store's digest
// check unless a test hands in another key.
const char* const kStoreKey = "key of this installation";

class SecondaryXmlStoreTest : public ::testing::Test
{
protected:
    SecondaryXmlStoreTest() { gametest::StartGameScripts(); }
    // The hosts are destroyed here, while the temporary folder still exists: members are destroyed
    // after this body has run.
    ~SecondaryXmlStoreTest() override
    {
        for (const Ref<ZelvoEngine::GameObject>& host : m_Hosts)
            ZelvoEngine::Object::DestroyImmediate(host.Get());
        // The pointer is static and outlives the fixture, so a store left in it would be seen by
        // the next test.
        SecondaryXmlStore::instance = nullptr;
    }

    // A store asleep in an inactive object, with two definitions, opened on the test's file.
    Ref<SecondaryXmlStore> OpenStore(const char* key = kStoreKey)
    {
        Ref<ZelvoEngine::GameObject> host = ZelvoEngine::GameObject::Create(S("Store"));
        // Switched off before the component is added, so that waking does not run and the test
        // alone decides key, definitions and path.
        host->SetActive(false);
        m_Hosts.push_back(host);
        Ref<SecondaryXmlStore> store = host->AddComponent<SecondaryXmlStore>();
        for (const char* id : {"first_level", "breaker"})
        {
            Ref<Game::AchievementDefinition> definition = managed::New<Game::AchievementDefinition>();
            definition->Id = S(id);
            // Both thresholds have a fraction so that cutting off can be told from rounding: 7.5
            // must give 7 and 2.9 must give 2, where rounding would give 8 and 3.
            definition->Threshold = 7.5;
            definition->DebugThreshold = 2.9;
            store->Definitions->Add(definition);
        }
        // Key and definitions must be in place before Open: on a missing or unreadable file it
        // writes zero entries for these definitions at once, under this key.
        store->DigestKey = managed::NewByteArray(key);
        store->Open(S(Path()));
        return store;
    }
    // Stores opened in one test share this path, which is how a second one sees what the first
    // wrote.
    std::string Path() const { return m_Folder.File("achievements.dat"); }
    // The files set aside from the store's file, each under a name of its own.
    std::vector<std::string> SetAsidePaths() const
    {
        std::vector<std::string> paths;
        // The names continue after the last dot with a part that differs per file, so the search
        // goes by prefix; rfind with position 0 matches at the start of the name only.
        const std::string prefix = std::string("achievements.dat") + SecondaryXmlStore::kUnreadableSuffix + ".";
        for (const auto& entry : std::filesystem::directory_iterator(m_Folder.Path()))
            if (entry.path().filename().string().rfind(prefix, 0) == 0)
                paths.push_back(entry.path().string());
        return paths;
    }
    // The raw bytes, digest and cipher text together, for comparing whether the file was written
    // again.
    std::string FileText() const { return std::string(managed::BytesOf(managed::File::ReadAllBytes(S(Path())))); }
    // A document in the file's keyed form.
    std::string KeyedFile(const std::string& document, const char* key = kStoreKey)
    {
        Ref<Game::SaveFileCipher> cipher = managed::New<Game::SaveFileCipher>(Game::GameConfig::Current()->AchievementsPassword);
        Ref<managed::ByteArray> cipherText = cipher->Encrypt(managed::NewByteArray(document));
        // The digest is taken over the cipher text, not over the document, and its 20 bytes stand
        // in front of it. Changing the order or the input here would make each planted file fail
        // at the digest, before its XML is looked at.
        Ref<managed::ByteArray> digest = managed::New<managed::HMACSHA1>(managed::NewByteArray(key))->ComputeHash(cipherText);
        return std::string(managed::BytesOf(digest)) + std::string(managed::BytesOf(cipherText));
    }
    static std::string Document(const std::string& entries) { return "<?xml version=\"1.0\"?><achievements>" + entries + "</achievements>"; }

    testsupport::TempDirectory m_Folder;
    // Holds each host until the destructor, since a test may have several stores open at once.
    std::vector<Ref<ZelvoEngine::GameObject>> m_Hosts;
};

// Two copies of the game on one file: each save first takes in, under the lock beside the file,
// what the other wrote, so neither copy's progress is lost and no entry goes back.
TEST_F(SecondaryXmlStoreTest, TwoCopiesSavingOneFileKeepBothCopiesProgress)
{
    // The first opening finds no file and writes zero entries; the second reads those, so both
    // copies start from the same state.
    Ref<SecondaryXmlStore> first = OpenStore();
    Ref<SecondaryXmlStore> second = OpenStore();
    first->SetEntry(S("first_level"), AchievementProgress(100, true, true));
    // The second still holds first_level at 0 from its opening.
    second->SetEntry(S("breaker"), AchievementProgress(40, false, false));
    // No definition has this id, so the entry can reach the other copy through the file alone.
    second->SetEntry(S("other_copy_only"), AchievementProgress(5, false, false));
    // The file holds 40 for breaker by now, while this copy still has 0 in memory and sets 10. The
    // save takes in the 40 first and the higher progress wins, so the file must not drop to 10.
    first->SetEntry(S("breaker"), AchievementProgress(10, false, false));
    EXPECT_TRUE(std::filesystem::exists(Path() + ".lock"));

    // A third store has no memory of the earlier calls, so what it holds comes from the file.
    Ref<SecondaryXmlStore> reader = OpenStore();
    struct Case
    {
        const char* id;
        double percent;
        bool completed, announced;
    };
    for (const Case& c : {Case{"first_level", 100, true, true}, Case{"breaker", 40, false, false}, Case{"other_copy_only", 5, false, false}})
    {
        AchievementProgress entry;
        ASSERT_TRUE(reader->Progress->TryGetValue(S(c.id), entry)) << c.id;
        EXPECT_EQ(entry.Percent, c.percent) << c.id;
        EXPECT_EQ(entry.Completed, c.completed) << c.id;
        EXPECT_EQ(entry.Announced, c.announced) << c.id;
    }
    // The first copy never set this entry; it got it from the file during its own last save.
    AchievementProgress mine;
    ASSERT_TRUE(first->Progress->TryGetValue(S("other_copy_only"), mine)) << "the saving copy holds what it took in";
    EXPECT_EQ(mine.Percent, 5);
}

TEST_F(SecondaryXmlStoreTest, AFreshInstallWritesOneZeroEntryPerDefinition)
{
    OpenStore();
    ASSERT_TRUE(std::filesystem::exists(Path()));
    // The second store reads the file that the first opening wrote, which proves that the zero
    // entries reached the disk and read back.
    Ref<SecondaryXmlStore> second = OpenStore();
    EXPECT_EQ(second->Progress->get_Count(), 2);
    for (const char* id : {"first_level", "breaker"})
    {
        AchievementProgress entry;
        ASSERT_TRUE(second->Progress->TryGetValue(S(id), entry)) << id;
        EXPECT_EQ(entry.Percent, 0);
        EXPECT_FALSE(entry.Completed);
        EXPECT_FALSE(entry.Announced);
    }
    // A missing file is not treated as a damaged one.
    EXPECT_TRUE(SetAsidePaths().empty());
}

TEST_F(SecondaryXmlStoreTest, EntriesAreWrittenAtOnceAndReadBackWhole)
{
    Ref<SecondaryXmlStore> store = OpenStore();
    store->SetEntry(S("first_level"), AchievementProgress(100, true, true));
    // 37.25 has an exact binary form, so the trip through text can be checked for equality.
    store->SetEntry(S("breaker"), AchievementProgress(37.25, false, false));
    store->SetEntry(S("extra"), AchievementProgress(5, false, false));
    const std::string written = FileText();

    Ref<SecondaryXmlStore> reread = OpenStore();
    AchievementProgress first = reread->DictionaryLookupOrDefault(S("first_level"));
    EXPECT_EQ(first.Percent, 100);
    EXPECT_TRUE(first.Completed);
    EXPECT_TRUE(first.Announced);
    EXPECT_EQ(reread->DictionaryLookupOrDefault(S("breaker")).Percent, 37.25);
    Ref<SecondaryXmlStore::Snapshot> snapshot = reread->GetProgressSnapshot();
    // Two entries from the definitions and the one added as extra, which has no definition and is
    // kept all the same.
    EXPECT_EQ(snapshot->get_Count(), 3);
    EXPECT_EQ(FileText(), written) << "reading does not write the file";
    for (const auto& entry : std::filesystem::directory_iterator(m_Folder.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << "no temporary file stays";
}

TEST_F(SecondaryXmlStoreTest, UnknownIdsReadAsZeroWithoutBeingAdded)
{
    Ref<SecondaryXmlStore> store = OpenStore();
    AchievementProgress unknown = store->DictionaryLookupOrDefault(S("never"));
    EXPECT_EQ(unknown.Percent, 0);
    EXPECT_FALSE(unknown.Completed);
    EXPECT_FALSE(unknown.Announced);
    // The lookup must not add the id, or the next save would write an entry nobody set.
    EXPECT_FALSE(store->Progress->ContainsKey(S("never")));
    // A null id reads as zero too and does not raise.
    EXPECT_EQ(store->DictionaryLookupOrDefault(nullptr).Percent, 0);
}

TEST_F(SecondaryXmlStoreTest, ThresholdsFollowTheBuildTruncatedAndUnknownIdsRaiseMissingKey)
{
    Ref<SecondaryXmlStore> store = OpenStore();
    EXPECT_EQ(store->GetThreshold(S("breaker")), ZelvoEngine::Debug::get_isDebugBuild() ? 2 : 7);
    // Unlike the progress lookup, an unknown id has no default threshold here.
    EXPECT_MANAGED_THROW(store->GetThreshold(S("unknown")), Game::MissingKeyException);
    // Puts the index back to its unbuilt state, so the next call has to build it from Definitions.
    store->DefinitionsIndexed = false;
    store->DefinitionsById->Clear();
    EXPECT_EQ(store->GetThreshold(S("first_level")), ZelvoEngine::Debug::get_isDebugBuild() ? 2 : 7) << "indexed again on use";
}

// Files that do not read whole: each is reported, set aside, and the store starts from zero entries.
TEST_F(SecondaryXmlStoreTest, DamagedAndForeignFilesAreSetAsideForZeroEntries)
{
    // A valid entry at 50 percent. If any of a bad file were taken, breaker would read 50 and not
    // 0.
    const std::string good = "<achievement id=\"breaker\" percent=\"50\" completed=\"False\" announced=\"False\" />";
    // The first case is one byte short of the 20-byte digest. The next two have a digest that does
    // not match the cipher text under the store's key. The others carry a correct digest and fail
    // on their content, and "missing id" has a valid entry after the bad one, so a single bad
    // entry rejects the whole file.
    struct Case
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"nineteen bytes", std::string(19, 'x')},
        {"digest of other content", KeyedFile(Document(good)).replace(0, 20, std::string(20, '\x01'))},
        {"another installation's key", KeyedFile(Document(good), "another key")},
        {"bad xml", KeyedFile("<achievements><achievement id=")},
        {"missing id", KeyedFile(Document("<achievement percent=\"50\" />" + good))},
        {"odd boolean", KeyedFile(Document("<achievement id=\"breaker\" completed=\"yes\" />"))},
        {"percent not a number", KeyedFile(Document("<achievement id=\"breaker\" percent=\"half\" />"))},
        {"another root", KeyedFile("<progress />")},
    };
    for (const Case& bad : cases)
    {
        SCOPED_TRACE(bad.name);
        // Files set aside by earlier cases are removed, so that the count of one below belongs to
        // this case.
        for (const std::string& earlier : SetAsidePaths())
            std::filesystem::remove(earlier);
        gametest::WriteBytes(Path(), bad.bytes);
        LogMessageCapture log;
        Ref<SecondaryXmlStore> store = OpenStore();
        EXPECT_TRUE(log.Contains("The achievement file")) << "the reason is reported";
        // One zero entry for each of the two definitions, as on a fresh install.
        EXPECT_EQ(store->Progress->get_Count(), 2);
        EXPECT_EQ(store->DictionaryLookupOrDefault(S("breaker")).Percent, 0);
        const std::vector<std::string> kept = SetAsidePaths();
        ASSERT_EQ(kept.size(), 1u);
        // Opened as binary, so the comparison sees the bytes as they are, without line end
        // changes.
        std::ifstream aside(kept[0], std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), bad.bytes) << "the unreadable file is kept";
        EXPECT_EQ(OpenStore()->Progress->get_Count(), 2) << "the new file reads";
    }
}

// A file set aside earlier stays when the next one is; a killed write's temporary file goes when
// the store opens, one a live writer holds stays.
TEST_F(SecondaryXmlStoreTest, OpeningKeepsEverySetAsideFileAndClearsStaleTemporaries)
{
    LogMessageCapture log;
    gametest::WriteBytes(Path(), "first damaged file");
    OpenStore();
    // Overwrites the good file which the opening above wrote in place of the first damaged one.
    gametest::WriteBytes(Path(), "second damaged file");
    gametest::WriteBytes(Path() + ".tmp.AbC123", "a killed write");
    // A second temporary file for the same target, still held open by this object. Opening the
    // store has to tell it from the abandoned one, or it would pull the file from under a writer.
    files::AtomicFile live;
    ASSERT_TRUE(live.Open(Path()));
    OpenStore();
    EXPECT_EQ(SetAsidePaths().size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(Path() + ".tmp.AbC123"));
    EXPECT_TRUE(std::filesystem::exists(live.TemporaryPath()));
}

// A copy of the game that hangs holding the lock: the write fails as write failures do. A save of
// the game's own (a set entry) tells it once, however often it fails, and keeps the entries for the
// next save that goes through, which is told too; a save asked for directly throws.
TEST_F(SecondaryXmlStoreTest, ASaveThatCannotTakeTheLockIsToldOnceAndTheEntriesAreWrittenByTheNextSave)
{
    // Opened before the lock is taken, because opening writes the first file.
    Ref<SecondaryXmlStore> store = OpenStore();
    LogMessageCapture log;
    {
        testsupport::ShortStoreLockWait shortWait;
        files::FileLock hung;
        // A wait of 0 takes the lock at once or fails. It is held to the end of this block, so the
        // three saves inside cannot get it.
        ASSERT_TRUE(hung.Acquire(Path() + SecondaryXmlStore::kLockSuffix, 0));
        store->SetEntry(S("breaker"), AchievementProgress(60, false, false));
        store->SetEntry(S("breaker"), AchievementProgress(70, false, false));
        EXPECT_MANAGED_THROW(store->Save(), managed::IOException);
    }
    // Two set entries failed but one message is logged; the direct Save reports by its exception
    // instead.
    EXPECT_EQ(log.CountContaining("Cannot save the achievement progress: "), 1u);
    EXPECT_TRUE(log.Contains(SecondaryXmlStore::kLockSuffix)) << "with the file it could not take";
    // The disk still has the zero from the first opening, so neither 60 nor 70 was written.
    EXPECT_EQ(OpenStore()->DictionaryLookupOrDefault(S("breaker")).Percent, 0);
    // Setting another id triggers the save that also carries the waiting breaker entry, at its
    // latest value of 70.
    store->SetEntry(S("starter"), AchievementProgress(10, false, false));
    EXPECT_EQ(log.CountContaining("Saved the achievement progress again."), 1u);
    EXPECT_EQ(OpenStore()->DictionaryLookupOrDefault(S("breaker")).Percent, 70);
    EXPECT_EQ(OpenStore()->DictionaryLookupOrDefault(S("starter")).Percent, 10);
}

TEST_F(SecondaryXmlStoreTest, AFailedLoadKeepsTheEntriesInMemory)
{
    Ref<SecondaryXmlStore> store = OpenStore();
    store->SetEntry(S("breaker"), AchievementProgress(60, false, false));
    // The digest is right and the first entry is valid; the second has no id. The failure comes
    // after 10 has been read, so entries may replace the ones in memory only once the whole file
    // has been read.
    gametest::WriteBytes(Path(), KeyedFile(Document("<achievement id=\"breaker\" percent=\"10\" /><achievement />")));
    LogMessageCapture log;
    EXPECT_FALSE(store->Load());
    EXPECT_EQ(store->DictionaryLookupOrDefault(S("breaker")).Percent, 60) << "nothing of the bad file is taken";
}

TEST_F(SecondaryXmlStoreTest, BooleansIgnoreCaseAndSpaceAndAbsentValuesAreZero)
{
    // The second entry has nothing but an id, so its percent and both booleans fall back to zero
    // and false.
    gametest::WriteBytes(Path(), KeyedFile(Document("<achievement id=\"breaker\" percent=\"100\" completed=\" TRUE \" announced=\"false\" />"
                                                    "<achievement id=\"bare\" />")));
    Ref<SecondaryXmlStore> store = OpenStore();
    EXPECT_TRUE(store->DictionaryLookupOrDefault(S("breaker")).Completed);
    EXPECT_FALSE(store->DictionaryLookupOrDefault(S("breaker")).Announced);
    // The lookup gives 0 for unknown ids as well, so the key itself is checked to show that the
    // entry was read.
    EXPECT_TRUE(store->Progress->ContainsKey(S("bare")));
    EXPECT_EQ(store->DictionaryLookupOrDefault(S("bare")).Percent, 0);
}

TEST_F(SecondaryXmlStoreTest, AFileOfTheOlderUnkeyedFormIsReadOnceAndWrittenKeyed)
{
    // The same password as the keyed form, but without a digest made from the installation's key.
    const std::string older = gametest::ProtectedBytes(
        Document("<achievement id=\"breaker\" percent=\"80\" completed=\"False\" announced=\"False\" />"),
        Game::GameConfig::Current()->AchievementsPassword->ToUtf8());
    gametest::WriteBytes(Path(), older);
    Ref<SecondaryXmlStore> store = OpenStore();
    EXPECT_EQ(store->DictionaryLookupOrDefault(S("breaker")).Percent, 80);
    // Opening alone rewrites the file; no entry has been set.
    EXPECT_NE(FileText(), older) << "written again in the keyed form";
    // This opening reads the rewritten file, so the 80 percent survived the change of form.
    EXPECT_EQ(OpenStore()->DictionaryLookupOrDefault(S("breaker")).Percent, 80);
}
}  // namespace secondaryxmlstoretests
