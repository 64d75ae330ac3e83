#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/LayerAndTagNames.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/Tests/SceneServicesTestSupport.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

class TagManagerTest : public SceneServicesTest
{
protected:
    // A stored tag manager as the project's settings file would hold it.
    std::vector<uint8_t> StoredTagManager(const std::vector<std::string>& tags,
                                          const std::vector<std::pair<int, std::string>>& layers,
                                          const std::vector<SortingLayerEntry>& sortingLayers)
    {
        std::vector<uint8_t> bytes;
        MemoryCacheWriter sink(bytes);
        BinaryWriteTransfer writer;
        writer.GetCachedWriter().Init(sink);
        writer.TransferStringVector(tags);
        for (int i = 0; i < 32; ++i)
        {
            std::string name;
            for (const auto& layer : layers)
                if (layer.first == i)
                    name = layer.second;
            writer.TransferString(name);
            writer.Align();
        }
        writer.WriteArraySize(static_cast<int32_t>(sortingLayers.size()));
        for (const SortingLayerEntry& entry : sortingLayers)
        {
            writer.TransferString(entry.name);
            writer.Align();
            writer.Transfer(entry.userID);
            writer.Transfer(entry.uniqueID);
        }
        writer.GetCachedWriter().CompleteWriting();
        return bytes;
    }

    void Load(const std::vector<uint8_t>& bytes)
    {
        MemoryCacheReader source(bytes);
        BinaryReadTransfer reader;
        reader.GetCachedReader().Init(source, 0, bytes.size());
        GetTagManager()->TransferRead(reader);
        reader.GetCachedReader().End();
    }

    static SortingLayerEntry Layer(const char* name, uint32_t userID, uint32_t uniqueID)
    {
        SortingLayerEntry entry;
        entry.name = name;
        entry.userID = userID;
        entry.uniqueID = uniqueID;
        return entry;
    }
};

TEST_F(TagManagerTest, BuiltInTagsAndLayers)
{
    RegisterDefaultTagsAndLayers();
    const std::pair<int, const char*> tags[] = {{0, "Untagged"}, {1, "Respawn"}, {2, "Finish"}, {3, "EditorOnly"},
                                                {5, "MainCamera"}, {6, "Player"}, {7, "GameController"}};
    for (const auto& tag : tags)
    {
        EXPECT_EQ(StringToTagValue(tag.second), tag.first);
        EXPECT_EQ(TagValueToString(tag.first), tag.second);
    }
    EXPECT_EQ(TagValueToString(4), "");
    EXPECT_EQ(StringToTagValue("Enemy"), -1);
    EXPECT_EQ(LayerNameToIndex("Ignore Raycast"), 2);
    EXPECT_EQ(LayerNameToIndex("UI"), 5);
    EXPECT_EQ(LayerNameToIndex("Nothing"), -1);
    EXPECT_EQ(LayerIndexToName(4), "Water");

    LogMessageCapture log;
    EXPECT_EQ(LayerIndexToName(31), "");
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_EQ(LayerIndexToName(32), "");
    EXPECT_TRUE(log.Contains("Layer index out of bounds"));
}

TEST_F(TagManagerTest, FirstRegistrationWins)
{
    RegisterDefaultTagsAndLayers();
    LogMessageCapture log;
    RegisterDefaultLayer(9, "Water");
    EXPECT_TRUE(log.Contains("Default GameObject BitMask: Water already registered"));
    EXPECT_EQ(LayerIndexToName(9), "Water");
    EXPECT_EQ(LayerNameToIndex("Water"), 4);

    RegisterDefaultLayer(9, "Lava");
    EXPECT_TRUE(log.Contains("Default GameObject BitMask for name: Lava already registered"));
    EXPECT_EQ(LayerIndexToName(9), "Water");

    RegisterDefaultTag(2, "Goal");
    EXPECT_TRUE(log.Contains("Default GameObject Tag for name: Goal already registered"));
    EXPECT_EQ(TagValueToString(2), "Finish");
    RegisterDefaultTag(40, "Player");
    EXPECT_TRUE(log.Contains("Default GameObject Tag: Player already registered"));
    EXPECT_EQ(StringToTagValue("Player"), 6);
}

TEST_F(TagManagerTest, LoadingAddsTheProjectsTagsAndLayers)
{
    LogMessageCapture log;
    Load(StoredTagManager({"Enemy", "Pickup", ""}, {{2, "Renamed"}, {8, "Water"}, {9, "Props"}},
                          {Layer("Back", 7, 70), Layer("Default", 0, 0), Layer("Front", 9, 90)}));
    EXPECT_EQ(StringToTagValue("Enemy"), 20000);
    EXPECT_EQ(StringToTagValue("Pickup"), 20001);
    EXPECT_EQ(TagValueToString(20002), "");
    EXPECT_EQ(LayerIndexToName(2), "Ignore Raycast");
    EXPECT_EQ(LayerIndexToName(8), "Water");
    EXPECT_EQ(LayerNameToIndex("Water"), 4);
    EXPECT_EQ(LayerNameToIndex("Props"), 9);
    EXPECT_TRUE(log.Contains("Default GameObject BitMask: Water already registered"));
    EXPECT_FALSE(log.Contains("Tag"));

    EXPECT_EQ(GetTagManager()->GetDefaultSortingLayerPosition(), 1);
    EXPECT_EQ(SortingLayerIndexFromName("Back"), -1);
    EXPECT_EQ(SortingLayerIndexFromName("Front"), 1);
    EXPECT_EQ(SortingLayerIndexFromName("Missing"), 0);
    EXPECT_EQ(SortingLayerIndexFromUniqueID(90), 1);
    EXPECT_EQ(SortingLayerIndexFromUniqueID(12345), 0);
    EXPECT_EQ(SortingLayerUserIDFromIndex(-1), 7u);
    EXPECT_EQ(SortingLayerUserIDFromIndex(2), 0u);
    EXPECT_EQ(SortingLayerUniqueIDFromUserID(9), 90u);

    // A list without the default layer gets it in front, shifting every index.
    Load(StoredTagManager({}, {}, {Layer("Back", 7, 70), Layer("Front", 9, 90)}));
    ASSERT_EQ(GetTagManager()->GetSortingLayers().size(), 3u);
    EXPECT_EQ(GetTagManager()->GetSortingLayers()[0].name, "Default");
    EXPECT_EQ(SortingLayerIndexFromName("Back"), 1);
    EXPECT_EQ(StringToTagValue("Enemy"), -1);
}

TEST_F(TagManagerTest, WritingStoresWhatLoadingReads)
{
    Load(StoredTagManager({"Enemy", "Pickup"}, {{8, "Props"}}, {Layer("Default", 0, 0), Layer("Top", 3, 30)}));
    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer writer;
    writer.GetCachedWriter().Init(sink);
    GetTagManager()->TransferWrite(writer);
    writer.GetCachedWriter().CompleteWriting();

    RegisterDefaultTagsAndLayers();
    Load(bytes);
    EXPECT_EQ(StringToTagValue("Pickup"), 20001);
    EXPECT_EQ(TagValueToString(20002), "");
    EXPECT_EQ(LayerIndexToName(8), "Props");
    EXPECT_EQ(SortingLayerIndexFromName("Top"), 1);

    TypeTree tree;
    TypeTreeTransfer typeTree(tree, 0, GetTagManager(), sizeof(TagManager));
    GetTagManager()->TransferTypeTree(typeTree);
    EXPECT_EQ(tree.m_Type, "TagManager");
    ASSERT_EQ(tree.m_Children.size(), 34u);
    EXPECT_EQ(tree.m_Children[0]->m_Name, "tags");
    EXPECT_EQ(tree.m_Children[0]->m_MetaFlag & 0x800, 0x800);
    EXPECT_EQ(tree.m_Children[3]->m_Name, "Builtin Layer 2");
    EXPECT_EQ(tree.m_Children[3]->m_MetaFlag & 0x10, 0x10);
    EXPECT_EQ(tree.m_Children[9]->m_Name, "User Layer 8");
    const TypeTree* uniqueID = FindTypeTreeByPath(tree, "m_SortingLayers.Array.data.uniqueID");
    ASSERT_NE(uniqueID, nullptr);
    EXPECT_EQ(uniqueID->m_Type, "unsigned int");
}

TEST_F(TagManagerTest, CorruptSortingLayerCountIsRefused)
{
    std::vector<uint8_t> bytes = StoredTagManager({}, {}, {Layer("Default", 0, 0)});
    // The count of sorting layers sits in the last entry's place: overwrite it with a huge count.
    const size_t countOffset = bytes.size() - (4 + 8 + 8);
    bytes[countOffset + 3] = 0x7F;
    LogMessageCapture log;
    Load(bytes);
    ASSERT_EQ(GetTagManager()->GetSortingLayers().size(), 1u);
    EXPECT_EQ(GetTagManager()->GetSortingLayers()[0].userID, 0u);
}

TEST_F(TagManagerTest, NamedObjectKeepsAndStoresItsName)
{
    TestAsset asset(kMemBaseObject);
    asset.SetName("Rock");
    const char* stored = asset.GetName();
    asset.SetName("Rock");
    EXPECT_EQ(asset.GetName(), stored);
    asset.SetName(nullptr);
    EXPECT_STREQ(asset.GetName(), "");
    asset.SetName("Stone");

    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer writer;
    writer.GetCachedWriter().Init(sink);
    asset.TransferWrite(writer);
    writer.GetCachedWriter().CompleteWriting();
    EXPECT_EQ(bytes.size(), 12u);

    TestAsset loaded(kMemBaseObject);
    MemoryCacheReader source(bytes);
    BinaryReadTransfer reader;
    reader.GetCachedReader().Init(source, 0, bytes.size());
    loaded.TransferRead(reader);
    EXPECT_EQ(reader.GetCachedReader().End(), bytes.size());
    EXPECT_STREQ(loaded.GetName(), "Stone");

    TypeTree tree;
    TypeTreeTransfer typeTree(tree, 0, &asset, sizeof(asset));
    asset.TransferTypeTree(typeTree);
    EXPECT_EQ(tree.m_Type, "NamedObject");
    const TypeTree* name = FindTypeTreeByPath(tree, "m_Name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->m_Type, "string");
    EXPECT_EQ(name->m_MetaFlag & 1, 1);
    EXPECT_TRUE(Object::GetTypeRecord(kNamedObjectClassID)->isAbstract);
}
