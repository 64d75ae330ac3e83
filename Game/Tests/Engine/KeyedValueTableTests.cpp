// The keyed value table's document: read from the shipped copy after a failed login or from the
// cloud fake's assets service, and refused whole when it is not an object of objects of texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/KeyedValueTable.h"
#include "Game/Levels/CloudContentFile.h"
#include "Game/Services/OnlineServices.h"
#include "Game/Tests/Engine/FakeAccount.h"
#include "Game/Tests/Engine/ProtectedFileBytes.h"
#include "Game/Tests/Engine/ResourcesFixture.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Platform/Application.h"
#include "Game/Tests/Engine/CloudGameTest.h"
#include "TestSupport/CloudFake/FakeAssetService.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "TestSupport/TempDirectory.h"

namespace keyedvaluetabletests
{
using Game::KeyedValueTable;
using managed::Ref;
using managed::String;

Ref<String> S(const std::string& text) { return String::FromUtf8(text); }

// A global, because contentFolder is given the address of a plain function, which cannot know the
// fixture's temporary folder.
std::string g_TableFolder;
Ref<String> TableContentFolder() { return S(g_TableFolder); }

// Two rows of texts. The cell "12" is also read as a number, to test the typed lookup.
const char* const kDocument = R"({"prices": {"coins": "250", "note": "cheap"}, "limits": {"parts": "12"}})";

// Prepares a table but does not wake it: a test first ships a document, hosts one or changes a
// setting, and then calls Awake itself. The base class provides the cloud fake and the pumping.
class KeyedValueTableTest : public gametest::CloudGameTest
{
protected:
    KeyedValueTableTest()
    {
        gametest::StartGameScripts();
        // Filled in before contentFolder points at the function that reads it.
        g_TableFolder = m_Folder.Path();
        Game::CloudContentFile::contentFolder = &TableContentFolder;
        // Ship writes into this subfolder, so it has to exist first.
        std::filesystem::create_directories(m_Folder.File("Content"));
        m_Host = ZelvoEngine::GameObject::Create(S("Values"));
        m_Host->SetActive(false);
        m_Table = m_Host->AddComponent<KeyedValueTable>();
        // Counts the loads that were announced, which is how the tests tell one load from two or
        // none.
        m_Table->onLoaded = KeyedValueTable::LoadedHandler::FromCallable(this, [this]() { ++m_Calls; });
    }
    ~KeyedValueTableTest() override
    {
        m_Table->OnDestroy();
        ZelvoEngine::Object::DestroyImmediate(m_Host.Get());
        KeyedValueTable::instance = nullptr;
        // The folder function is static and would otherwise keep naming a temporary folder that is
        // gone after this test.
        Game::CloudContentFile::contentFolder = &ZelvoEngine::Application::get_streamingAssetsPath;
        Game::OnlineServices::assets = nullptr;
    }
    // Stores the text in its protected form under the password from the current configuration. The
    // hosted documents are protected with the same password, so a test can swap one source for the
    // other.
    void Ship(const std::string& text)
    {
        gametest::WriteBytes(m_Folder.File(std::string("Content/") + KeyedValueTable::kDocumentName),
                             gametest::ProtectedBytes(text, Game::GameConfig::Current()->KeyedValuesPassword->ToUtf8()));
    }
    // Gives "(none)" for a missing row as well as for a missing column. The row is tested first,
    // so a null row is not asked for a cell.
    std::string Cell(const char* row, const char* column)
    {
        Ref<KeyedValueTable::Cells> cells = m_Table->GetRow(S(row));
        Ref<String> text;
        return cells && cells->TryGetValue(S(column), text) ? text->ToUtf8() : "(none)";
    }

    testsupport::TempDirectory m_Folder;
    LogMessageCapture m_Log;
    Ref<ZelvoEngine::GameObject> m_Host;
    Ref<KeyedValueTable> m_Table;
    int m_Calls = 0;
};

// Waking only prepares the loader; the failed login is what makes it read the shipped copy. The
// document is there as soon as the event returns, so no pumping is needed.
TEST_F(KeyedValueTableTest, AFailedLoginLoadsTheShippedDocumentOnce)
{
    Ship(kDocument);
    m_Table->Awake();
    EXPECT_TRUE(KeyedValueTable::instance == m_Table);
    EXPECT_FALSE(m_Table->IsLoaded());
    EXPECT_FALSE(m_Table->GetRow(S("prices"))) << "nothing before the document";

    Game::OnlineServices::RaiseLoginFailed(3, S("offline"));
    ASSERT_TRUE(m_Table->IsLoaded());
    EXPECT_EQ(m_Calls, 1);
    EXPECT_EQ(Cell("prices", "coins"), "250");
    EXPECT_EQ(Cell("limits", "parts"), "12");
    // The cell holds the text "12"; the typed lookup converts it.
    EXPECT_EQ(m_Table->GetValue<int32_t>(S("limits"), S("parts")), 12);
    EXPECT_FALSE(m_Table->GetRow(S("absent")));
    EXPECT_FALSE(m_Table->GetRow(nullptr));

    // Each row handed out is a copy.
    m_Table->GetRow(S("prices"))->set_Item(S("coins"), S("1"));
    EXPECT_EQ(Cell("prices", "coins"), "250");

    // Loaded once: a later listener is not called, and a second document changes nothing.
    int late = 0;
    // Added to the first handler instead of replacing it, so both counters would move if a second
    // load were announced.
    m_Table->onLoaded = KeyedValueTable::LoadedHandler::Combine(
        m_Table->onLoaded, KeyedValueTable::LoadedHandler::FromCallable(&late, [&late]() { ++late; }));
    // A different value for the same cell, so reading the file again would show as 9 in place of
    // 250.
    Ship(R"({"prices": {"coins": "9"}})");
    Game::OnlineServices::RaiseLoginFailed(3, S("offline"));
    EXPECT_EQ(late, 0);
    EXPECT_EQ(m_Calls, 1);
    EXPECT_EQ(Cell("prices", "coins"), "250");

    // Drops the loader and the rows. The fixture's destructor calls OnDestroy again, so a second
    // call has to be harmless.
    m_Table->OnDestroy();
    EXPECT_FALSE(m_Table->loader);
    EXPECT_FALSE(m_Table->GetRow(S("prices")));
    Game::OnlineServices::RaiseLoginFailed(3, S("offline")) /* no handler left */;
}

// A game without the cloud services reads its shipped copy in the wake, asking no service for it;
// without a shipped copy it stays empty.
TEST_F(KeyedValueTableTest, AGameWithoutCloudServicesReadsTheShippedDocumentInTheWake)
{
    // The hosted copy says 1 and the shipped one 250, so the value read tells which source was
    // used.
    testsupport::FakeAssetService hosted(fake);
    hosted.addAsset(KeyedValueTable::kDocumentName,
                    gametest::ProtectedBytes(R"({"prices": {"coins": "1"}})", Game::GameConfig::Current()->KeyedValuesPassword->ToUtf8()));
    Game::OnlineServices::assets = gametest::FakeAccountAssets(fake.serverUrl());
    // Set before the wake, because the wake is where the table decides whether to read at once or
    // wait for a login.
    m_Table->cloudServices = false;
    m_Table->Awake();
    EXPECT_FALSE(m_Table->IsLoaded()) << "no shipped copy yet";
    EXPECT_EQ(m_Calls, 0);
    // Ends the first, fruitless wake, so that the next Awake starts afresh with a shipped copy in
    // place.
    m_Table->OnDestroy();

    Ship(kDocument);
    m_Table->Awake();
    ASSERT_TRUE(m_Table->IsLoaded());
    EXPECT_EQ(m_Calls, 1);
    EXPECT_EQ(Cell("prices", "coins"), "250") << "the shipped copy, not the service's";
    EXPECT_FALSE(m_Table->loader->subscribed) << "no wait for a login";
}

TEST_F(KeyedValueTableTest, TheServicesCopyIsPreferredToTheShippedOne)
{
    // Here the shipped copy holds the 1 and the hosted one the 250, so 250 proves that the service
    // was asked.
    Ship(R"({"prices": {"coins": "1"}})");
    testsupport::FakeAssetService hosted(fake);
    hosted.addAsset(KeyedValueTable::kDocumentName,
                    gametest::ProtectedBytes(kDocument, Game::GameConfig::Current()->KeyedValuesPassword->ToUtf8()));
    Game::OnlineServices::assets =
        gametest::FakeAccountAssets(fake.serverUrl());
    m_Table->Awake();
    // Called directly in place of a login. The answer comes from the fake server, so the test has
    // to pump until the table is loaded.
    m_Table->loader->Load(false);
    ASSERT_TRUE(pumpUntil([&]() { return m_Table->IsLoaded(); }));
    EXPECT_EQ(Cell("prices", "coins"), "250");
    EXPECT_EQ(m_Calls, 1);
}

TEST_F(KeyedValueTableTest, ADocumentThatIsNotAnObjectOfTextRowsLeavesTheTableEmpty)
{
    // Builds {"r0":{},"r1":{}, ...} with a million empty rows. It is well-formed and has the right
    // shape, yet it is expected to be refused like the others.
    std::string huge = "{";
    for (int i = 0; i < 1000000; ++i)
        huge += (i ? ",\"r" : "\"r") + std::to_string(i) + "\":{}";
    huge += "}";
    // Besides broken JSON, the list covers a wrong root, rows that are not objects, cells that are
    // a number, null or an object, and a row name used twice. One bad cell is enough to refuse the
    // whole document.
    const std::string faulty[] = {
        "",
        "not json",
        "[]",
        "\"rows\"",
        "null",
        R"({"prices": 1})",
        R"({"prices": ["250"]})",
        R"({"prices": {"coins": 250}})",
        R"({"prices": {"coins": null}})",
        R"({"prices": {"coins": {"inner": "1"}}})",
        R"({"prices": {"coins": "1"}, "prices": {"coins": "2"}})",
        R"({"prices": {"coins": "1"})",
        huge,
    };
    for (const std::string& text : faulty)
    {
        m_Log.Clear();
        // Handed straight to the loaded handler, so neither a file nor its protection plays a
        // part.
        m_Table->OnDocumentLoaded(S(text));
        EXPECT_FALSE(m_Table->IsLoaded()) << text.substr(0, 60);
        // No rows object at all, not an empty one, which is what tells a refused document from the
        // valid "{}" further down.
        EXPECT_FALSE(m_Table->rows) << text.substr(0, 60);
        // One log line for each refusal. The failure message shows 60 characters at most, because
        // the last document is many megabytes long.
        EXPECT_EQ(m_Log.CountContaining("keyed value document"), 1u) << text.substr(0, 60);
    }
    EXPECT_EQ(m_Calls, 0);

    // A good document after faulty ones still loads; an empty object is a table without rows.
    m_Table->OnDocumentLoaded(S("{}"));
    EXPECT_TRUE(m_Table->IsLoaded());
    EXPECT_EQ(m_Table->rows->get_Count(), 0);
    EXPECT_EQ(m_Calls, 1);
}

// Rows share column names in any order, and a document may name more columns than are shared:
// every cell still reads as written.
TEST_F(KeyedValueTableTest, EveryCellReadsAsWrittenWhateverColumnsTheRowsShare)
{
    std::string document = "{";
    // Row 4 becomes {"c1": "a4", "c2": "b4", "only4": "u4"}. The three shared names rotate with
    // the row number, so their order differs between rows, and the "only" names bring the total to
    // 27 columns.
    for (int row = 0; row < 24; ++row)
        document += (row ? ", \"r" : "\"r") + std::to_string(row) + "\": {\"c" + std::to_string(row % 3) + "\": \"a" + std::to_string(row) +
                    "\", \"c" + std::to_string((row + 1) % 3) + "\": \"b" + std::to_string(row) + "\", \"only" + std::to_string(row) +
                    "\": \"u" + std::to_string(row) + "\"}";
    m_Table->OnDocumentLoaded(S(document + "}"));
    ASSERT_TRUE(m_Table->IsLoaded());
    for (int row = 0; row < 24; ++row)
    {
        const std::string key = "r" + std::to_string(row);
        EXPECT_EQ(Cell(key.c_str(), ("c" + std::to_string(row % 3)).c_str()), "a" + std::to_string(row)) << key;
        EXPECT_EQ(Cell(key.c_str(), ("c" + std::to_string((row + 1) % 3)).c_str()), "b" + std::to_string(row)) << key;
        // The third shared name is missing from this row though other rows have it, so a value
        // leaking over from another row would show here.
        EXPECT_EQ(Cell(key.c_str(), ("c" + std::to_string((row + 2) % 3)).c_str()), "(none)") << key;
        EXPECT_EQ(Cell(key.c_str(), ("only" + std::to_string(row)).c_str()), "u" + std::to_string(row)) << key;
    }
}

}  // namespace keyedvaluetabletests
