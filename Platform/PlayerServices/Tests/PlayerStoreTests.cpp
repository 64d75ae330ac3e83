// The store file: what it keeps reads back, and a file it cannot read is set aside once, with one
// log line, before a change replaces it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Platform/Files/FileLock.h"
#include "Platform/PlayerServices/PlayerStore.h"
#include "Platform/PlayerServices/ServiceLog.h"
#include "TestSupport/ShortStoreLockWait.h"
#include "TestSupport/TempDirectory.h"

namespace playerstoretests
{
using namespace playerservices;

std::vector<std::string>& Lines()
{
    static std::vector<std::string> s_Lines;
    return s_Lines;
}

void Collect(const char* line) { Lines().push_back(line); }

class PlayerStoreTest : public ::testing::Test
{
protected:
    PlayerStoreTest()
    {
        Lines().clear();
        SetLogFunction(&Collect);
    }
    ~PlayerStoreTest() override { SetLogFunction(nullptr); }

    // The files set aside, each under its own unique ending.
    std::vector<std::string> SetAside() const
    {
        std::vector<std::string> kept;
        for (const auto& entry : std::filesystem::directory_iterator(m_Folder.File("store")))
            if (entry.path().string().rfind(m_Path + ".bad.", 0) == 0)
                kept.push_back(entry.path().string());
        return kept;
    }

    testsupport::TempDirectory m_Folder;
    std::string m_Path = m_Folder.File("store/store.json");
};

StoreContents Sample()
{
    StoreContents contents;
    contents.players["p1"].achievements["first"] = StoredAchievement{150.0, 1.5};
    contents.players["p1"].scores["board"] = StoredScore{4294967301LL, -2.25};
    contents.players["p\xc3\xa9"].scores["b"] = StoredScore{-9223372036854775807LL - 1, 0.0};
    return contents;
}

TEST_F(PlayerStoreTest, KeepsWhatItIsGivenAcrossStores)
{
    ASSERT_TRUE(PlayerStore(m_Path).Modify([](StoreContents& contents) { contents = Sample(); }));
    EXPECT_EQ(PlayerStore(m_Path).Read(), Sample());
    StoreContents parsed;
    std::string reason;
    ASSERT_TRUE(ParseStoreText(FormatStoreText(Sample()), parsed, reason)) << reason;
    EXPECT_EQ(parsed, Sample());
    EXPECT_TRUE(Lines().empty());
}

TEST_F(PlayerStoreTest, AnUnreadableFileIsSetAsideOnceAndReadsEmpty)
{
    const std::string good = FormatStoreText(Sample());
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not JSON", "this is no store"},
        {"truncated", good.substr(0, good.size() / 2)},
        {"no format", R"({"players": []})"},
        {"players of wrong type", R"({"format": "player-services 1", "players": {"a": 1}})"},
        {"score of wrong type",
         R"({"format": "player-services 1", "players": [{"player": "a", "scores": [{"category": "b", "value": 1.5, "date": 0}]}]})"},
        {"value too large",
         R"({"format": "player-services 1", "players": [{"player": "a", "scores": [{"category": "b", "value": 9223372036854775808, "date": 0}]}]})"},
        {"infinite date",
         R"({"format": "player-services 1", "players": [{"player": "a", "achievements": [{"identifier": "x", "percentComplete": 1, "lastReportedDate": 1e999}]}]})"},
        {"many megabytes", "{\"format\": \"player-services 1\", \"players\": [], \"pad\": \"" +
                               std::string(kMaxStoreFileSize, 'x') + "\"}"},
    };
    for (const auto& [name, text] : cases)
    {
        SCOPED_TRACE(name);
        Lines().clear();
        ASSERT_TRUE(PlayerStore(m_Path).Modify([](StoreContents&) {}));
        for (const std::string& earlier : SetAside())
            std::filesystem::remove(earlier);
        ASSERT_TRUE(testsupport::WriteFileText(m_Path, text));

        PlayerStore store(m_Path);
        EXPECT_TRUE(store.Read().players.empty());
        ASSERT_EQ(Lines().size(), 1u);
        EXPECT_NE(Lines()[0].find("set aside"), std::string::npos);
        ASSERT_EQ(SetAside().size(), 1u);
        EXPECT_NE(Lines()[0].find(SetAside()[0]), std::string::npos) << "the line names the file's new name";
        std::string setAside;
        ASSERT_TRUE(testsupport::ReadFileBytes(SetAside()[0], setAside));
        EXPECT_EQ(setAside, text);

        // Read again and changed: no second line, and the damaged text stays where it was put.
        EXPECT_TRUE(store.Read().players.empty());
        ASSERT_TRUE(store.Modify([](StoreContents& contents) { contents.players["a"].scores["b"] = StoredScore{7, 1}; }));
        EXPECT_EQ(Lines().size(), 1u);
        EXPECT_EQ(store.Read().players["a"].scores["b"].value, 7);
        ASSERT_EQ(SetAside().size(), 1u);
        ASSERT_TRUE(testsupport::ReadFileBytes(SetAside()[0], setAside));
        EXPECT_EQ(setAside, text);
    }
}

// A process that hangs holding the lock: a change is not kept, with one line, and a damaged file is
// read but not set aside; a killed write's temporary file goes once the lock is taken.
TEST_F(PlayerStoreTest, WithoutTheLockNothingIsWrittenOrSetAside)
{
    ASSERT_TRUE(PlayerStore(m_Path).Modify([](StoreContents& contents) { contents = Sample(); }));
    PlayerStore store(m_Path);
    {
        testsupport::ShortStoreLockWait shortWait;
        files::FileLock hung;
        ASSERT_TRUE(hung.Acquire(m_Path + ".lock", 0));
        EXPECT_FALSE(store.Modify([](StoreContents& contents) { contents.players.clear(); }));
        ASSERT_EQ(Lines().size(), 1u);
        EXPECT_NE(Lines()[0].find("cannot be locked"), std::string::npos) << Lines()[0];
        EXPECT_EQ(store.Read(), Sample()) << "a read needs no lock";
        ASSERT_TRUE(testsupport::WriteFileText(m_Path, "damaged"));
        EXPECT_TRUE(store.Read().players.empty());
        EXPECT_TRUE(SetAside().empty());
    }
    ASSERT_TRUE(testsupport::WriteFileText(m_Path + ".tmp.AbC123", "a killed write"));
    EXPECT_TRUE(store.Read().players.empty());
    EXPECT_EQ(SetAside().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(m_Path + ".tmp.AbC123"));
}

TEST_F(PlayerStoreTest, TextsThatAreNotUtf8AreRefused)
{
    StoreContents parsed;
    std::string reason;
    EXPECT_FALSE(ParseStoreText(
        "{\"format\": \"player-services 1\", \"players\": [{\"player\": \"\xed\xa0\x80\", \"scores\": []}]}", parsed,
        reason));
    EXPECT_TRUE(parsed.players.empty());
}

TEST_F(PlayerStoreTest, AFileThatWouldPassItsLimitIsNotWritten)
{
    ASSERT_TRUE(PlayerStore(m_Path).Modify([](StoreContents& contents) { contents = Sample(); }));
    PlayerStore store(m_Path);
    EXPECT_FALSE(store.Modify([](StoreContents& contents) {
        contents.players["big"].achievements[std::string(kMaxStoreFileSize, 'a')] = StoredAchievement{};
    }));
    EXPECT_EQ(store.Read(), Sample());
    EXPECT_EQ(Lines().size(), 1u);
}
}  // namespace playerstoretests
