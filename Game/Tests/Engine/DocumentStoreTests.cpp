// Contraption and ghost documents: their XML, the enciphered saved contraption and its file name,
// and files that are missing, damaged, foreign or too large.
#include <gtest/gtest.h>

#include "Game/Framework/GameConfig.h"
#include "Game/Levels/DocumentStore.h"
#include "Game/Tests/Engine/ResourcesFixture.h"
#include "Platform/Managed/IO/File.h"
#include "Platform/Managed/Xml/XmlNode.h"
#include "Runtime/Files/ApplicationFolders.h"
#include "ScriptApi/Rendering/Resources.h"
#include "TestSupport/FileSizeLimit.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "TestSupport/ManagedExceptions.h"
#include "TestSupport/TempDirectory.h"

namespace documentstoretests
{
using Game::ContraptionDataset;
using Game::DocumentStore;
using Game::GhostPlayer;
using managed::Ref;
using managed::String;

Ref<String> S(const std::string& text) { return String::FromUtf8(text); }

// Gives each test its own temporary folder and a capture of the log. The store keeps its cipher
// and the user folders root outside the fixture, so the destructor has to put both back, or one
// test's settings would reach the next.
class DocumentStoreTest : public gametest::ResourcesFixture
{
protected:
    ~DocumentStoreTest() override
    {
        // Dropping the cipher makes the next use build one from the password configured at that
        // time.
        DocumentStore::documentCipher = nullptr;
        SetUserFoldersRoot("");
    }
    // Only the path is made here, not the folder itself; one test relies on the folder being
    // absent until something is saved.
    Ref<String> Folder() const { return S(m_Folder.File("contraptions")); }
    // The file name is a digest of the document's name, so a test that reads or plants a file has
    // to go through FileNameFor to hit the one the store will open.
    std::string SavedFile(const std::string& name) const
    {
        return m_Folder.File("contraptions") + "/" + DocumentStore::FileNameFor(S(name))->ToUtf8();
    }
    // Two units that differ in every field: the second has a negative x, a rotation and the flip
    // set, so a field that is lost or swapped shows up in the description.
    static Ref<ContraptionDataset> Sample()
    {
        Ref<ContraptionDataset> dataset = managed::New<ContraptionDataset>();
        dataset->AddUnit(0, 0, 3, 0, false);
        dataset->AddUnit(-2, 5, 41, 3, true);
        return dataset;
    }
    // Writes x, y, part type, rotation and F or - for each unit, in list order. The second sample
    // unit gives "-2,5,41,3,F;". Comparing these texts compares two datasets field by field.
    static std::string Describe(const Ref<ContraptionDataset>& dataset)
    {
        std::string text;
        for (int32_t i = 0; i < dataset->GetUnits()->get_Count(); ++i)
        {
            auto unit = dataset->GetUnits()->get_Item(i);
            text += std::to_string(unit->x) + "," + std::to_string(unit->y) + "," + std::to_string(unit->partType) + "," +
                    std::to_string(unit->rot) + "," + (unit->flipped ? "F" : "-") + ";";
        }
        return text;
    }

    // Members are destroyed after the destructor's body, so the user folders root has already been
    // reset when this folder goes away.
    testsupport::TempDirectory m_Folder;
    LogMessageCapture m_Log;
};

TEST_F(DocumentStoreTest, AContraptionRoundTripsThroughTheEncipheredFile)
{
    DocumentStore::SaveContraptionAt(Folder(), S("1-1"), Sample());
    std::string bytes;
    ASSERT_TRUE(testsupport::ReadFileBytes(SavedFile("1-1"), bytes));
    EXPECT_EQ(bytes.find("ContraptionDataset"), std::string::npos) << "enciphered";
    EXPECT_EQ(bytes.size() % 16, 0u) << "the cipher text alone";
    EXPECT_EQ(Describe(DocumentStore::LoadContraptionAt(Folder(), S("1-1"))), "0,0,3,0,-;-2,5,41,3,F;");

    DocumentStore::SaveContraptionAt(Folder(), S("empty"), managed::New<ContraptionDataset>());
    EXPECT_EQ(DocumentStore::LoadContraptionAt(Folder(), S("empty"))->GetUnits()->get_Count(), 0);

    // The document's names.
    const std::string document = DocumentStore::WriteContraptionDocument(Sample());
    // rfind with position 0 can match only at the very start, so this checks that the byte order
    // mark and the XML declaration come first.
    EXPECT_EQ(document.rfind("\xEF\xBB\xBF<?xml", 0), 0u) << document;
    for (const char* text : {"<ContraptionDataset ", "<ContraptionDatasetList>",
                             "<ContraptionDatasetUnit x=\"-2\" y=\"5\" partType=\"41\" rot=\"3\" flipped=\"true\" />"})
        EXPECT_NE(document.find(text), std::string::npos) << text << "\n" << document;
    // A dataset without units still writes its list element, in the short closed form.
    EXPECT_NE(DocumentStore::WriteContraptionDocument(managed::New<ContraptionDataset>()).find("<ContraptionDatasetList />"),
              std::string::npos);
}

TEST_F(DocumentStoreTest, DocumentsReadWithOrWithoutNamespaceDeclarations)
{
    // The second unit tests the looser forms a reader has to accept: blanks around a number, so "
    // 4 " is 4, and "1" for true.
    const char* bare = "<?xml version=\"1.0\"?><ContraptionDataset><ContraptionDatasetList>"
                       "<ContraptionDatasetUnit x=\"1\" y=\"2\" partType=\"7\" rot=\"1\" flipped=\"false\"/>"
                       "<ContraptionDatasetUnit x=\" 4 \" y=\"0\" partType=\"2\" rot=\"0\" flipped=\"1\"/>"
                       "</ContraptionDatasetList></ContraptionDataset>";
    EXPECT_EQ(Describe(DocumentStore::ReadContraptionDocument(bare)), "1,2,7,1,-;4,0,2,0,F;");
    const std::string declared = DocumentStore::WriteContraptionDocument(Sample());
    // The written form carries namespace declarations that the bare text lacks; both must read
    // alike.
    EXPECT_NE(declared.find("xmlns:xsi="), std::string::npos);
    EXPECT_EQ(Describe(DocumentStore::ReadContraptionDocument(declared)), Describe(Sample()));

    ::TextAsset& asset = StoreText("Contraptions/level1", bare);
    Ref<ZelvoEngine::TextAsset> loaded = managed::Cast<ZelvoEngine::TextAsset>(ZelvoEngine::Resources::Load(S("Contraptions/level1")));
    ASSERT_TRUE(loaded);
    (void)asset;
    EXPECT_EQ(Describe(DocumentStore::LoadContraptionFromAsset(loaded)), "1,2,7,1,-;4,0,2,0,F;");
    // The text stops in the middle of a tag. Unlike a damaged saved file, which is logged and read
    // as empty, a broken asset throws.
    StoreText("Contraptions/broken", "<ContraptionDataset><Contrap");
    Ref<ZelvoEngine::TextAsset> broken = managed::Cast<ZelvoEngine::TextAsset>(ZelvoEngine::Resources::Load(S("Contraptions/broken")));
    EXPECT_MANAGED_THROW(DocumentStore::LoadContraptionFromAsset(broken), managed::XmlException)
        << "a broken built-in contraption is the build's fault and reaches the caller";
}

TEST_F(DocumentStoreTest, FileNamesTakeTenDigestBytesOfTheExactName)
{
    // SHA-1("abc") = A9993E364706816ABA3E25717850C26C9CD0D89D.
    EXPECT_EQ(DocumentStore::FileNameFor(S("abc"))->ToUtf8(), "A9993E364706816ABA3E.contraption");
    EXPECT_NE(DocumentStore::FileNameFor(S("Level"))->ToUtf8(), DocumentStore::FileNameFor(S("level"))->ToUtf8());
    // Ten bytes make 20 hexadecimal digits, and the extension adds 12 characters, so a name of
    // 5000 characters and an empty one both give 32.
    EXPECT_EQ(DocumentStore::FileNameFor(S(std::string(5000, 'x')))->get_Length(),
              DocumentStore::FileNameFor(S(""))->get_Length());
}

TEST_F(DocumentStoreTest, ANameNeverSavedGivesAnEmptyDatasetAndCreatesNoFolder)
{
    // A missing file is the normal state of a level not yet built: it reads as empty, without a
    // log message and without creating the folder.
    EXPECT_EQ(DocumentStore::LoadContraptionAt(Folder(), S("never"))->GetUnits()->get_Count(), 0);
    EXPECT_FALSE(managed::Directory::Exists(Folder()));
    EXPECT_EQ(m_Log.Count(), 0u);
}

TEST_F(DocumentStoreTest, ADamagedOrForeignFileIsLoggedAndReadsAsAnEmptyDataset)
{
    DocumentStore::SaveContraptionAt(Folder(), S("good"), Sample());
    std::string good;
    ASSERT_TRUE(testsupport::ReadFileBytes(SavedFile("good"), good));

    // Enciphered with another password.
    Game::GameConfig::Current()->DocumentPassword = S("another");
    // The cipher in use was made with the old password and would go on being used, so it is
    // dropped before the save and again after the password is restored. Without the second reset
    // the later cases would be enciphered with the wrong password.
    DocumentStore::documentCipher = nullptr;
    DocumentStore::SaveContraptionAt(Folder(), S("foreign"), Sample());
    Game::GameConfig::Current()->DocumentPassword = managed::New<Game::GameConfigData>()->DocumentPassword;
    DocumentStore::documentCipher = nullptr;

    // A document of too many units, properly enciphered.
    std::string many = "<ContraptionDataset><ContraptionDatasetList>";
    // The comparison includes the limit, so the document holds kMaxItems + 1 units, one too many.
    for (size_t i = 0; i <= DocumentStore::kMaxItems; ++i)
        many += "<ContraptionDatasetUnit/>";
    many += "</ContraptionDatasetList></ContraptionDataset>";
    // The store's own cipher is used, so the file deciphers properly and the number of units is
    // the one thing left to refuse.
    Ref<managed::ByteArray> manyCipher = DocumentStore::Cipher()->Encrypt(managed::NewByteArray(many));

    struct Case
    {
        const char* name;
        std::string bytes;
    };
    // Cutting 16 bytes keeps the length a multiple of 16, while cutting 3 does not, so the two
    // damaged files differ in kind. The wrong root case is well-formed XML that deciphers, but it
    // is a ghost document.
    std::vector<Case> cases = {{"truncated", good.substr(0, good.size() - 16)},
                               {"odd length", good.substr(0, good.size() - 3)},
                               {"plain text", DocumentStore::WriteContraptionDocument(Sample())},
                               {"empty", ""},
                               {"too many units", std::string(managed::BytesOf(manyCipher))},
                               {"wrong root", std::string(managed::BytesOf(DocumentStore::Cipher()->Encrypt(
                                                  managed::NewByteArray("<GhostPlayer><Coords/></GhostPlayer>"))))}};
    for (const Case& c : cases)
        ASSERT_TRUE(testsupport::WriteFileBytes(SavedFile(c.name), c.bytes.data(), c.bytes.size()));
    // Added after the loop that writes the files, because the foreign file already exists from the
    // save above. Listed earlier, it would be overwritten with its empty bytes and would repeat
    // the empty case.
    cases.push_back({"foreign", ""});
    for (const Case& c : cases)
    {
        // Cleared for each case, so a message left by an earlier file cannot satisfy the check.
        m_Log.Clear();
        EXPECT_EQ(DocumentStore::LoadContraptionAt(Folder(), S(c.name))->GetUnits()->get_Count(), 0) << c.name;
        EXPECT_TRUE(m_Log.Contains(DocumentStore::FileNameFor(S(c.name))->ToUtf8())) << c.name << ": the file is named";
    }
    // The intact file still reads, which shows that the restored password is in use and that the
    // failures above came from the files themselves.
    EXPECT_EQ(Describe(DocumentStore::LoadContraptionAt(Folder(), S("good"))), Describe(Sample()));
}

TEST_F(DocumentStoreTest, AFailedSaveKeepsThePreviousFile)
{
    DocumentStore::SaveContraptionAt(Folder(), S("slot"), Sample());
    Ref<ContraptionDataset> large = managed::New<ContraptionDataset>();
    // 200 units take far more than the 1024 bytes allowed below, so the save is bound to fail part
    // of the way through.
    for (int i = 0; i < 200; ++i)
        large->AddUnit(i, i, i, 0, false);
    {
        // The limit lasts until the end of this block. The save that has to succeed further down
        // must stay outside it.
        testsupport::FileSizeLimit limit(1024);
        EXPECT_MANAGED_THROW(DocumentStore::SaveContraptionAt(Folder(), S("slot"), large), managed::IOException);
    }
    EXPECT_EQ(Describe(DocumentStore::LoadContraptionAt(Folder(), S("slot"))), Describe(Sample()));
    EXPECT_EQ(managed::Directory::GetFiles(Folder())->GetLength(), 1) << "no temporary file is left";
    DocumentStore::SaveContraptionAt(Folder(), S("slot"), large);
    EXPECT_EQ(DocumentStore::LoadContraptionAt(Folder(), S("slot"))->GetUnits()->get_Count(), 200);
}

// The game's own saves where files may not grow past 1 KiB: each failure is told once and its
// document held, only the latest of a name; the next save that can be made writes them all first.
TEST_F(DocumentStoreTest, TheGamesFailedSavesAreToldOnceHeldAndWrittenWithTheNextSave)
{
    // The saves below take no folder and go under the user folders root, so the root is moved into
    // the temporary folder first.
    SetUserFoldersRoot(m_Folder.File("home"));
    const auto sized = [](int units) {
        Ref<ContraptionDataset> dataset = managed::New<ContraptionDataset>();
        for (int i = 0; i < units; ++i)
            dataset->AddUnit(i, i, i, 0, false);
        return dataset;
    };
    Ref<GhostPlayer> recording = managed::New<GhostPlayer>();
    for (int i = 0; i < 100; ++i)
        recording->AddCoord(float(i), 1.5f, 0.0f);
    {
        testsupport::FileSizeLimit limit(1024);
        DocumentStore::SaveContraption(S("1-1"), sized(200));
        // A second save of the same name while the first is still held: the 300 units replace the
        // 200, and no second message is logged.
        DocumentStore::SaveContraption(S("1-1"), sized(300));
        DocumentStore::SaveGhost(S("ghost-1"), recording);
    }
    EXPECT_EQ(m_Log.CountContaining("Cannot save the contraption: "), 1u);
    EXPECT_EQ(m_Log.CountContaining("Cannot save the recorded run: "), 1u);
    // One contraption and one recorded run; the two saves of 1-1 count as a single document.
    EXPECT_EQ(DocumentStore::HeldDocumentCount(), 2u);
    const std::string documents = m_Folder.File("home/Documents");
    EXPECT_EQ(managed::Directory::GetFiles(S(documents + "/contraptions"))->GetLength(), 0) << "nothing written, no temporary left";
    EXPECT_EQ(managed::Directory::GetFiles(S(documents))->GetLength(), 0) << "nothing written, no temporary left";
    EXPECT_EQ(DocumentStore::LoadContraption(S("1-1"))->GetUnits()->get_Count(), 300) << "a held save is what a load reads";
    EXPECT_EQ(DocumentStore::LoadGhost(S("ghost-1"))->GetCoords()->get_Count(), 100);

    // The limit is gone, so this save can be made, and it takes the held documents along with it.
    // That empties the count below, and the loads after it still find the 300 units and the 100
    // coordinates.
    DocumentStore::SaveContraption(S("1-2"), Sample());
    EXPECT_EQ(DocumentStore::HeldDocumentCount(), 0u);
    EXPECT_EQ(DocumentStore::LoadContraption(S("1-1"))->GetUnits()->get_Count(), 300) << "the latest save of the name";
    EXPECT_EQ(Describe(DocumentStore::LoadContraption(S("1-2"))), Describe(Sample()));
    EXPECT_EQ(DocumentStore::LoadGhost(S("ghost-1"))->GetCoords()->get_Count(), 100);
    EXPECT_EQ(m_Log.CountContaining("Saved the contraption again."), 1u);
    EXPECT_EQ(m_Log.CountContaining("Saved the recorded run again."), 1u);
}

TEST_F(DocumentStoreTest, GhostsRoundTripAsPlainDocumentsAndAnythingElseReadsEmpty)
{
    Ref<GhostPlayer> recording = managed::New<GhostPlayer>();
    // The values are picked for their text form: 0.1 must not grow extra digits, 1e-7 needs an
    // exponent, and the next coordinate has the largest finite float and a negative zero.
    recording->AddCoord(0.1f, -2.5f, 1e-7f);
    recording->AddCoord(3.4028235e38f, 0, -0.0f);
    const std::string path = m_Folder.File("ghost-1");
    DocumentStore::SaveGhostAt(S(path), recording);
    std::string bytes;
    ASSERT_TRUE(testsupport::ReadFileBytes(path, bytes));
    // The element names are found in the raw bytes, so recorded runs are stored as readable XML,
    // unlike contraptions.
    for (const char* text : {"<GhostPlayer", "<Coords>", "<Coord x=\"0.1\" y=\"-2.5\" z=\"1e-07\" />"})
        EXPECT_NE(bytes.find(text), std::string::npos) << text << "\n" << bytes;
    Ref<GhostPlayer> read = DocumentStore::LoadGhostAt(S(path));
    ASSERT_EQ(read->GetCoords()->get_Count(), 2);
    EXPECT_EQ(read->GetCoords()->get_Item(0)->x, 0.1f);
    EXPECT_EQ(read->GetCoords()->get_Item(0)->z, 1e-7f);
    EXPECT_EQ(read->GetCoords()->get_Item(1)->x, 3.4028235e38f);
    // Negative zero compares equal to zero, so an equality check would pass even if the sign were
    // lost; the sign bit has to be looked at.
    EXPECT_TRUE(std::signbit(read->GetCoords()->get_Item(1)->z));

    const std::string garbage = m_Folder.File("garbage");
    // One coordinate that is not a number makes the whole document read as empty, not just that
    // coordinate.
    ASSERT_TRUE(testsupport::WriteFileText(garbage, "<GhostPlayer><Coords><Coord x=\"one\"/></Coords></GhostPlayer>"));
    for (const std::string& file : {m_Folder.File("missing"), garbage})
        EXPECT_EQ(DocumentStore::LoadGhostAt(S(file))->GetCoords()->get_Count(), 0) << file;
}

}  // namespace documentstoretests
