/*
 * Checks how build settings map levels to data files and scene names, derive a version number, and
 * survive storage. The fixture gives each test fresh settings; Load sets the level list and runs
 * AwakeFromLoad, which prepares the levels and the version number for use. The storage tests write
 * an object to bytes and read them into a second one, or edit the bytes first to imitate damaged
 * data.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/VersionString.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/Tests/SettingsTestSupport.h"

using namespace settingstest;

namespace buildsettingstests_detail
{
class BuildSettingsTest : public SettingsTest
{
protected:
    void Load(const std::vector<std::string>& levels)
    {
        m_Settings->levels = levels;
        m_Settings->AwakeFromLoad(kPersistentManagerAwakeFromLoad);
    }

    ManagerGuard<BuildSettings> m_Settings;
};
}  // namespace buildsettingstests_detail

using namespace buildsettingstests_detail;

TEST_F(BuildSettingsTest, LevelsMapToTheirDataFiles)
{
    Load({"Assets/Menu.unityscene", "Assets/One.scn", "Assets/Two.scn"});
    EXPECT_EQ(m_Settings->GetLevelFileName(0), "mainData");
    EXPECT_EQ(m_Settings->GetLevelFileName(1), "level0");
    EXPECT_EQ(m_Settings->GetLevelFileName(2), "level1");
    EXPECT_EQ(m_Settings->GetLevelFileName(-1), "");
    EXPECT_EQ(m_Settings->GetLevelFileName(3), "");
    EXPECT_EQ(m_Settings->GetLevelSceneName(3), "");

    // An empty list still leaves one level after loading, backed by mainData and without a scene
    // name.
    Load({});
    ASSERT_EQ(m_Settings->GetLevelCount(), 1);
    EXPECT_EQ(m_Settings->GetLevelFileName(0), "mainData");
    EXPECT_EQ(m_Settings->GetLevelSceneName(0), "");
}

TEST_F(BuildSettingsTest, SceneNamesAndLookUpByName)
{
    // Only the last extension is cut, so Level1.x keeps its dot, and the dot in my.folder is not
    // taken for one. The last two scenes differ only in case and folder, to show that the first
    // match wins.
    Load({"Assets/Levels/Level1.x.scene", "Assets/my.folder/Arena", "Assets/Intro.scene", "Other/INTRO.scene"});
    EXPECT_EQ(m_Settings->GetLevelSceneName(0), "Level1.x");
    EXPECT_EQ(m_Settings->GetLevelSceneName(1), "Arena");

    // Case is ignored, but the whole name must match: Level1 does not find Level1.x.
    const std::pair<const char*, int> lookups[] = {
        {"Level1.x", 0}, {"Level1", -1}, {"arena", 1}, {"intro", 2}, {"INTRO", 2},
        // Only scene names are compared, never paths.
        {"Assets/Intro.scene", -1}, {"", -1},
    };
    for (const auto& lookup : lookups)
        EXPECT_EQ(m_Settings->FindLevelIndexByName(lookup.first), lookup.second) << lookup.first;
}

TEST_F(BuildSettingsTest, VersionNumbersCompareAsVersions)
{
    EXPECT_EQ(m_Settings->versionNumber, static_cast<int32_t>(PackVersionString("1.6.0")));
    const int32_t oldest = m_Settings->versionNumber;
    m_Settings->m_Version = "4.6.9f1";
    // Waking the object is what brings versionNumber in line with the new text.
    m_Settings->AwakeFromLoad(kPersistentManagerAwakeFromLoad);
    EXPECT_EQ(m_Settings->versionNumber, 0x4698001);
    EXPECT_GT(m_Settings->versionNumber, static_cast<int32_t>(PackVersionString("2.6.1f3")));
    EXPECT_LT(oldest, static_cast<int32_t>(PackVersionString("2.6.1f3")));
}

TEST_F(BuildSettingsTest, RoundTripKeepsEveryStoredField)
{
    m_Settings->levels = {"Assets/A.scene", "Assets/B.scene"};
    m_Settings->hasRenderTexture = false;
    m_Settings->isEmbedded = true;
    m_Settings->hasSoftShadows = false;
    m_Settings->usesOnMouseEvents = false;
    m_Settings->hasOculusPlugin = true;
    m_Settings->m_Version = "4.6.9f1";
    m_Settings->m_AuthToken = "token";
    m_Settings->runtimeClassHashes = {{1, 0xAAu}, {4, 0xBBu}, {141, 0xCCu}};
    const std::vector<uint8_t> bytes = WriteObject(*m_Settings);

    ManagerGuard<BuildSettings> copy;
    // Equal sizes show that the reader consumes every byte the writer produced.
    EXPECT_EQ(ReadObject(*copy, bytes), bytes.size());
    copy->AwakeFromLoad(kPersistentManagerAwakeFromLoad);
    EXPECT_EQ(copy->levels, m_Settings->levels);
    EXPECT_FALSE(copy->hasRenderTexture);
    EXPECT_TRUE(copy->isEmbedded);
    EXPECT_FALSE(copy->hasSoftShadows);
    EXPECT_TRUE(copy->hasShadows);
    EXPECT_FALSE(copy->usesOnMouseEvents);
    EXPECT_TRUE(copy->hasOculusPlugin);
    EXPECT_EQ(copy->m_AuthToken, "token");
    EXPECT_EQ(copy->versionNumber, 0x4698001);
    EXPECT_EQ(copy->GetRuntimeClassHash(4), 0xBBu);
    EXPECT_EQ(copy->GetRuntimeClassHash(141), 0xCCu);
    EXPECT_EQ(copy->GetRuntimeClassHash(5), 0u);
    EXPECT_EQ(copy->GetLevelFileName(1), "level0");
    EXPECT_EQ(m_Log.Count(), 0u);
}

TEST_F(BuildSettingsTest, StoredLayoutAndTypeTree)
{
    // Fifteen one-byte switches after the level list, then alignment, the two strings and the hashes.
    m_Settings->levels.clear();
    const std::vector<uint8_t> bytes = WriteObject(*m_Settings);
    // In order: 4 for the level count, 15 switches plus 1 byte of padding, 4 + 5 + 3 for the
    // length, text and padding of 1.6.0, then 4 each for the token and the hash count. That makes
    // 40.
    ASSERT_EQ(bytes.size(), 4u + 16u + 12u + 4u + 4u);
    EXPECT_EQ(bytes[4], 1);   // hasRenderTexture
    EXPECT_EQ(bytes[9], 0);   // isEmbedded
    EXPECT_EQ(bytes[11], 1);  // hasShadows
    EXPECT_EQ(bytes[18], 0);  // hasOculusPlugin
    // Offset 20 follows the level count and padded switches (4 + 16) and is the low byte of the
    // version's length.
    EXPECT_EQ(bytes[20], 5);  // "1.6.0"

    const TypeTree tree = GenerateTree(*m_Settings);
    EXPECT_EQ(tree.m_Type, "BuildSettings");
    EXPECT_EQ(tree.m_Version, 2);
    // One level list, 15 switches, two strings and the hash table make 19, which puts m_Version at
    // 1 + 15 = 16.
    ASSERT_EQ(tree.m_Children.size(), 19u);
    EXPECT_EQ(tree.m_Children[0]->m_Name, "levels");
    EXPECT_EQ(tree.m_Children[1]->m_Name, "hasRenderTexture");
    EXPECT_EQ(tree.m_Children[1]->m_ByteSize, 1);
    EXPECT_EQ(tree.m_Children[16]->m_Name, "m_Version");
    const TypeTree* hashes = tree.m_Children[18];
    EXPECT_EQ(hashes->m_Type, "map");
    const TypeTree* pair = FindTypeTreeByPath(*hashes, "Array.data");
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->m_Type, "pair");
    EXPECT_EQ(pair->m_Children[1]->m_Type, "unsigned int");
}

TEST_F(BuildSettingsTest, StoredHashesOutOfOrderAreSortedWithAWarning)
{
    BuildSettings& settings = *m_Settings;
    // Emptied hashes make the last four bytes the table's count, so both halves of the test can
    // cut them off and add their own table.
    const std::vector<uint8_t> bytes = WriteStream([&](BinaryWriteTransfer& transfer) {
        settings.runtimeClassHashes.clear();
        settings.TransferWrite(transfer);
    });
    // Replace the empty table at the end by three entries, out of order and repeating class 9.
    std::vector<uint8_t> stored(bytes.begin(), bytes.end() - 4);
    const std::vector<uint8_t> table = WriteStream([](BinaryWriteTransfer& transfer) {
        transfer.WriteArraySize(3);
        // Class and hash alternate: 9 has 1, 2 has 7, then 9 again has 3. The first entry for a
        // class is kept, so two remain and class 9 reads 1.
        const int32_t pairs[] = {9, 1, 2, 7, 9, 3};
        for (int32_t value : pairs)
            transfer.Transfer(value);
    });
    stored.insert(stored.end(), table.begin(), table.end());

    ManagerGuard<BuildSettings> loaded;
    ReadObject(*loaded, stored);
    EXPECT_EQ(loaded->GetRuntimeClassHash(2), 7u);
    EXPECT_EQ(loaded->GetRuntimeClassHash(9), 1u);
    EXPECT_EQ(loaded->runtimeClassHashes.size(), 2u);
    EXPECT_TRUE(m_Log.Contains("class hashes are out of order"));

    // A count larger than the bytes that follow is refused, not allocated.
    std::vector<uint8_t> corrupt(bytes.begin(), bytes.end() - 4);
    // No entry follows this count, so a reader that believed it would reserve room for about two
    // billion pairs.
    const int32_t huge = 0x7FFFFFFF;
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(&huge);
    corrupt.insert(corrupt.end(), raw, raw + 4);
    ManagerGuard<BuildSettings> refused;
    ReadObject(*refused, corrupt);
    EXPECT_TRUE(refused->runtimeClassHashes.empty());
}
