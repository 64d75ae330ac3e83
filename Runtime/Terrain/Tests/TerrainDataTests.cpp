// TerrainData: its users and their change notifications, its stored form
// byte by byte and as a type tree, and the refusal of stored data whose sizes
// and counts the run-time code could not index with.

#include <cstring>
#include <limits>

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Serialize/MemorySerialization.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainLoadBudget.h"
#include "Runtime/Terrain/Tests/TerrainTestEnvironment.h"
#include "TestSupport/Terrain/TerrainObjects.h"

namespace terraintest
{
namespace
{
using proceduralterrain::HeightShape;

// Writes terrain data to a byte vector, changes or breaks it where a test needs that, and reads it
// into a new object. Writing takes inconsistent values as they are; reading is where sizes, counts
// and memory demands are checked, and refused data is marked on the object and reported in the
// log. The user tests work on a live object instead, with recorder components that store the flags
// they receive. Both kinds start from MakeData, whose fixed name and heightmap give known offsets
// and messages.
class TerrainDataTest : public TerrainTest
{
protected:
    // The name "T" matters: the byte offsets count its length and padding, and the refusal message
    // quotes it.
    TerrainData* MakeData(int levels = 0)
    {
        return Keep(CreateTerrainData(MakeHeightmap(levels, HeightShape::kRamp, 0, 20000, Vector3f(1, 10, 1)), "T"));
    }
    // The object must have been created with a TerrainChangeRecorder, since the result of Get is
    // dereferenced unchecked.
    TerrainChangeRecorder& Recorder(GameObject& user) { return *Get<TerrainChangeRecorder>(user); }

    // memcpy reads the value at any alignment. The caller must make sure that four bytes exist at
    // the offset.
    static int32_t IntAt(const std::vector<uint8_t>& bytes, size_t offset)
    {
        int32_t value = 0;
        std::memcpy(&value, bytes.data() + offset, 4);
        return value;
    }
};

TEST_F(TerrainDataTest, UsersAreOneEntryEachAndHearTheFlagsInIDOrder)
{
    TerrainData& data = *MakeData();
    data.NotifyUsers(kTerrainTreeInstances);  // nobody to tell: nothing happens

    GameObject& first = Create("First", {"TerrainChangeRecorder"});
    GameObject& second = Create("Second", {"TerrainChangeRecorder"});
    data.AddUser(&second);
    data.AddUser(&first);
    data.AddUser(&first);
    // Three calls leave two entries, because adding a user again changes nothing.
    EXPECT_EQ(data.GetUsers().size(), 2u);
    EXPECT_TRUE(data.HasUser(&first));
    EXPECT_FALSE(data.HasUser(nullptr));
    data.AddUser(nullptr);
    EXPECT_TRUE(data.HasUser(nullptr)) << "a null object is instance ID 0";
    // The entry for ID 0 is taken out again, which leaves the two real objects for the
    // notification.
    data.RemoveUser(nullptr);

    data.NotifyUsers(kTerrainTreeInstances);
    EXPECT_EQ(Recorder(first).received, std::vector<int>{kTerrainTreeInstances});
    EXPECT_EQ(Recorder(second).received, std::vector<int>{kTerrainTreeInstances});
    data.RemoveUser(&second);
    data.NotifyUsers(kTerrainDelayedHeightmapUpdate);
    // Still the one message from before: a removed user hears nothing further.
    EXPECT_EQ(Recorder(second).received.size(), 1u);
}

TEST_F(TerrainDataTest, LoadingTellsTheUsersTwiceThatEverythingWasReloaded)
{
    TerrainData& data = *MakeData();
    GameObject& user = Create("User", {"TerrainChangeRecorder"});
    data.AddUser(&user);
    data.AwakeFromLoad(kPersistentManagerAwakeFromLoad);
    EXPECT_EQ(Recorder(user).received, (std::vector<int>{kTerrainFlushEverything, kTerrainFlushEverything}));
}

TEST_F(TerrainDataTest, DestructionTellsTheUsersFirst)
{
    // Keep is left out because the test destroys the data itself; the user outlives it and can
    // still be asked what it received.
    TerrainData* data = CreateTerrainData(MakeHeightmap(0, HeightShape::kFlat, 0, 0, Vector3f(1, 1, 1)));
    GameObject& user = Create("User", {"TerrainChangeRecorder"});
    data->AddUser(&user);
    DestroySingleObject(data);
    EXPECT_EQ(Recorder(user).received, std::vector<int>{kTerrainWillBeDestroyed});
}

TEST_F(TerrainDataTest, PaddingFollowsOddSampleCountsAndLayerLists)
{
    // 17 x 17 samples (odd), then an empty splat database of 16 bytes and a detail database of one
    // patch with five layer indices.
    TerrainData& data = *MakeData(0);
    // Five prototypes make the layer indices 0 to 4 valid, and five is not a multiple of four, so
    // both byte lists need padding.
    data.GetDetailDatabase().GetDetailPrototypes().resize(5);
    data.GetDetailDatabase().SetPatchLayout(1, 1);
    DetailPatch& patch = data.GetDetailDatabase().GetPatches()[0];
    patch.layerIndices = {0, 1, 2, 3, 4};
    patch.numberOfObjects = {1, 1, 1, 1, 1};
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(data, bytes, 0));

    // The name takes 4 bytes of length, 1 of text and 3 of padding, which makes the 8.
    size_t at = 8 + 16;  // "T" and its padding, the splat database
    EXPECT_EQ(IntAt(bytes, at), 1) << "one patch";
    at += 4 + 24;  // count and bounds
    EXPECT_EQ(IntAt(bytes, at), 5);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + long(at) + 4, bytes.begin() + long(at) + 12),
              (std::vector<uint8_t>{0, 1, 2, 3, 4, 0, 0, 0}))
        << "three bytes of padding after five indices";
    EXPECT_EQ(IntAt(bytes, at + 12), 5) << "the counts follow at the next multiple of four";

    // Both lists have the same size: 4 for the count, 5 entries of one byte and 3 of padding make
    // 12.
    at += 12 + 12;  // indices and counts
    at += 4 + 5 * 84;  // the detail prototypes
    // The terms follow the stored order of the fields. Empty lists still take 4 bytes for their
    // count, and the 16 and 12 are the grass tint and the three grass settings.
    at += 4 + 4 + 4 + 16 + 12 + 4 + 4 + 4;  // counts, rotations, grass settings, trees, preload list
    EXPECT_EQ(IntAt(bytes, at), 17 * 17);
    // 289 samples of two bytes are 578, which is 2 past a multiple of four, hence the two zero
    // bytes checked next.
    const size_t afterHeights = at + 4 + 17 * 17 * 2;
    EXPECT_EQ(bytes[afterHeights], 0);
    EXPECT_EQ(bytes[afterHeights + 1], 0);
    EXPECT_EQ(IntAt(bytes, afterHeights + 2), 1) << "one patch error, after two bytes of padding";
}

TEST_F(TerrainDataTest, TypeTreeKeepsTheTreeArraysInsideTheDetailDatabase)
{
    TerrainData& data = *MakeData();
    TypeTree tree;
    GenerateTypeTree(data, tree, 0, int32_t(sizeof(TerrainData)));
    EXPECT_EQ(tree.m_Type, "TerrainData");
    EXPECT_EQ(tree.m_Version, 1);
    for (const char* path : {"m_SplatDatabase.m_Splats", "m_SplatDatabase.m_BaseMapResolution",
                             "m_DetailDatabase.WavingGrassTint", "m_DetailDatabase.m_TreeInstances",
                             "m_DetailDatabase.m_TreePrototypes", "m_DetailDatabase.m_PreloadTextureAtlasData",
                             "m_Heightmap.m_Heights", "m_Heightmap.m_Scale"})
        EXPECT_NE(FindTypeTreeByPath(tree, path), nullptr) << path;
    // At run time the trees live in a database of their own, but their stored place is inside the
    // detail database, between the grass settings and the preload list.
    const TypeTree* detail = FindTypeTreeByPath(tree, "m_DetailDatabase");
    ASSERT_NE(detail, nullptr);
    std::vector<std::string> names;
    for (const TypeTree* child : detail->m_Children)
        names.push_back(child->m_Name);
    const std::vector<std::string> expected = {"m_Patches", "m_DetailPrototypes", "m_PatchCount", "m_PatchSamples",
                                               "m_RandomRotations", "WavingGrassTint", "m_WavingGrassStrength",
                                               "m_WavingGrassAmount", "m_WavingGrassSpeed", "m_TreeInstances",
                                               "m_TreePrototypes", "m_PreloadTextureAtlasData"};
    // The whole list is compared in order, since the order of the fields is the order of the
    // bytes; a moved or added field fails here.
    EXPECT_EQ(names, expected);
    const TypeTree* prototype = FindTypeTreeByPath(tree, "m_DetailDatabase.m_DetailPrototypes.Array.data");
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(prototype->m_Version, 2);
    const TypeTree* color = FindTypeTreeByPath(tree, "m_DetailDatabase.m_TreeInstances.Array.data.color");
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->m_Version, 2);
    ASSERT_EQ(color->m_Children.size(), 1u);
    // The colour is stored as one packed integer and not as four separate channels.
    EXPECT_EQ(color->m_Children[0]->m_Type, "unsigned int");
    const TypeTree* heights = FindTypeTreeByPath(tree, "m_Heightmap.m_Heights");
    // This flag stands for the padding after an odd number of samples.
    EXPECT_NE(heights->m_MetaFlag & kAlignBytesFlag, 0);
}

TEST_F(TerrainDataTest, WriteReadWriteGivesTheSameBytes)
{
    TerrainData& data = *MakeData(1);
    SplatPrototype splat;
    // A bare instance ID is enough, as the test compares the stored reference and never uses the
    // texture.
    splat.texture.SetInstanceID(1234);
    splat.tileSize = Vector2f(3, 4);
    data.GetSplatDatabase().GetSplatPrototypes() = {splat, SplatPrototype()};
    // One alpha map covers up to four splats, so the list already has its right length and does
    // not grow on reading, which would change the second set of bytes.
    data.GetSplatDatabase().GetAlphaTextures() = {PPtr<Texture2D>(5678)};
    DetailDatabase& details = data.GetDetailDatabase();
    details.GetDetailPrototypes().resize(2);
    details.GetDetailPrototypes()[1].renderMode = kDetailBillboard;
    // 2 x 2 patches of 3 x 3 samples: the last patch has index 3, and its one layer needs nine
    // counts.
    details.SetPatchLayout(2, 3);
    details.GetPatches()[3].layerIndices = {1};
    details.GetPatches()[3].numberOfObjects = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    TreeInstance tree;
    tree.position = Vector3f(0.25f, 0.5f, 0.75f);
    tree.widthScale = 2;
    tree.color = ColorRGBA32(1, 2, 3, 4);
    data.GetTreeDatabase().GetTreePrototypes().resize(1);
    data.GetTreeDatabase().GetInstances() = {tree};

    std::vector<uint8_t> first, second;
    ASSERT_TRUE(WriteObjectToVector(data, first, 0));
    TerrainData& read = *Keep(static_cast<TerrainData*>(
        Object::CreateByClassID(kTerrainDataClassID, 0, kMemTerrain, kCreateObjectDefault)));
    ASSERT_TRUE(ReadObjectFromVector(read, first, 0));
    EXPECT_FALSE(read.WasRefused());
    EXPECT_TRUE(read.IsUsable());
    ASSERT_TRUE(WriteObjectToVector(read, second, 0));
    EXPECT_EQ(first, second);
    // Equal bytes alone would not show a mistake that reading and writing make alike, so two
    // values are also checked directly.
    EXPECT_EQ(read.GetTreeDatabase().GetInstances()[0].color, ColorRGBA32(1, 2, 3, 4));
    EXPECT_EQ(read.GetSplatDatabase().GetSplatPrototypes()[0].tileSize.y, 4.0f);
}

// Every size the run-time code indexes with, broken one at a time.
TEST_F(TerrainDataTest, InconsistentStoredDataIsRefusedWithAnError)
{
    // The name shown in the trace and the change that breaks otherwise good data. The lambdas
    // capture nothing, so they convert to plain function pointers.
    struct Corruption
    {
        const char* what;
        void (*apply)(TerrainData&);
    };
    const Corruption corruptions[] = {
        {"no samples", [](TerrainData& d) { d.GetHeightmap().Clear(); }},
        {"a layer index past the prototypes",
         [](TerrainData& d)
         {
             d.GetDetailDatabase().SetPatchLayout(1, 1);
             // The data has no detail prototypes, so any layer index is out of range.
             d.GetDetailDatabase().GetPatches()[0].layerIndices = {3};
             d.GetDetailDatabase().GetPatches()[0].numberOfObjects = {1};
         }},
        {"counts that do not match the samples",
         [](TerrainData& d)
         {
             d.GetDetailDatabase().GetDetailPrototypes().resize(1);
             d.GetDetailDatabase().SetPatchLayout(1, 2);
             d.GetDetailDatabase().GetPatches()[0].layerIndices = {0};
             // One layer over 2 x 2 samples needs four counts, and here there are three.
             d.GetDetailDatabase().GetPatches()[0].numberOfObjects = {1, 1, 1};
         }},
        {"an alpha map resolution out of range", [](TerrainData& d) { d.GetSplatDatabase().SetAlphamapResolution(0); }},
        {"a base map resolution out of range",
         [](TerrainData& d) { d.GetSplatDatabase().SetBaseMapResolution(1 << 20); }},
    };
    for (const Corruption& corruption : corruptions)
    {
        SCOPED_TRACE(corruption.what);
        // Fresh data for each case, so that no earlier damage can be the cause of the refusal.
        TerrainData& data = *MakeData(0);
        corruption.apply(data);
        std::vector<uint8_t> bytes;
        // Writing succeeds even for broken data; the refusal has to come from reading.
        ASSERT_TRUE(WriteObjectToVector(data, bytes, 0));
        TerrainData& read = *Keep(static_cast<TerrainData*>(
            Object::CreateByClassID(kTerrainDataClassID, 0, kMemTerrain, kCreateObjectDefault)));
        log.Clear();
        ReadObjectFromVector(read, bytes, 0);
        EXPECT_TRUE(read.WasRefused());
        EXPECT_FALSE(read.IsUsable());
        EXPECT_TRUE(log.Contains("Terrain data 'T' is refused"));
    }
}

TEST_F(TerrainDataTest, HeightmapSizesThatBreakThePatchGridAreRefused)
{
    // Width, height and level count patched in the stored bytes: the tail of the heightmap.
    struct Patch
    {
        const char* what;
        size_t fromEnd;  // the int's offset from the end of the stream
        int32_t value;
    };
    // The stream ends with width, height, level count and 12 bytes of scale. Good data holds 17,
    // 17 and 0 here, and the sides must equal 16 * 2^levels + 1: a width of 33 or a level count of
    // 1 breaks that, and 40 levels would shift past 32 bits.
    const Patch patches[] = {{"width", 12 + 12, 33}, {"height", 12 + 8, 16}, {"levels", 12 + 4, 1},
                             {"negative levels", 12 + 4, -1}, {"huge levels", 12 + 4, 40}};
    for (const Patch& patch : patches)
    {
        SCOPED_TRACE(patch.what);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(WriteObjectToVector(*MakeData(0), bytes, 0));
        // Patching the bytes changes one number and leaves the samples alone, so the sizes no
        // longer agree with each other.
        std::memcpy(bytes.data() + bytes.size() - patch.fromEnd, &patch.value, 4);
        TerrainData& read = *Keep(static_cast<TerrainData*>(
            Object::CreateByClassID(kTerrainDataClassID, 0, kMemTerrain, kCreateObjectDefault)));
        ReadObjectFromVector(read, bytes, 0);
        EXPECT_TRUE(read.WasRefused());
    }
}

TEST_F(TerrainDataTest, SplatsPastTheLastPassAreDroppedAndShortAlphaListsGrow)
{
    TerrainData& data = *MakeData(0);
    data.GetSplatDatabase().GetSplatPrototypes().resize(130);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(data, bytes, 0));
    TerrainData& read = *Keep(static_cast<TerrainData*>(
        Object::CreateByClassID(kTerrainDataClassID, 0, kMemTerrain, kCreateObjectDefault)));
    log.Clear();
    ASSERT_TRUE(ReadObjectFromVector(read, bytes, 0));
    EXPECT_FALSE(read.WasRefused());
    // 128 splats are 32 passes of four. Too many splats are cut down and logged, while the data
    // itself still loads.
    EXPECT_EQ(read.GetSplatDatabase().GetSplatCount(), 128);
    // The stored list was empty and is lengthened to one entry for every four splats.
    EXPECT_EQ(read.GetSplatDatabase().GetAlphaTextures().size(), 32u);
    EXPECT_TRUE(log.Contains("only the first 128 are kept"));
}
TEST_F(TerrainDataTest, HeightmapScalesWithoutWidthOrBeyondTheFloatsAreRefused)
{
    // -0.0f equals zero in a comparison although its sign bit is set. 3e38f is itself a finite
    // float, but 16 steps of it pass the largest float, about 3.4e38.
    const Vector3f scales[] = {{0, 10, 1}, {1, 10, 0}, {-0.0f, 10, 1}, {3e38f, 10, 1}, {1, 10, 3e38f}};
    for (const Vector3f& scale : scales)
    {
        SCOPED_TRACE(testing::Message() << scale.x << ", " << scale.z);
        TerrainData& data = *MakeData(0);
        SetHeightmap(data, MakeHeightmap(0, HeightShape::kRamp, 0, 20000, scale));
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(WriteObjectToVector(data, bytes, 0));
        TerrainData& read = *Keep(static_cast<TerrainData*>(
            Object::CreateByClassID(kTerrainDataClassID, 0, kMemTerrain, kCreateObjectDefault)));
        log.Clear();
        ReadObjectFromVector(read, bytes, 0);
        EXPECT_TRUE(read.WasRefused());
        EXPECT_TRUE(log.Contains("the heightmap's s"));
    }
}

TEST_F(TerrainDataTest, SplatMapsPastTheTerrainBudgetAreRefusedBeforeTheyAreMade)
{
    // One request for splat maps, the size of the heightmap that comes with it, and the words
    // expected in the log.
    struct Case
    {
        const char* what;
        int levels, splats, alphaResolution, baseResolution;
        const char* refusal;  // null: loads
    };
    const Case cases[] = {
        // A few kilobytes asking for 2.1 GB of alpha maps, weights and base map.
        {"the most splats at the largest maps", 0, 128, 2048, 2048, "more than the largest terrain allowed"},
        {"sixteen splats at 2048 texels over a small heightmap", 0, 16, 2048, 1024, "bytes of terrain data may make"},
        {"the same over a heightmap of 257 x 257", 4, 16, 2048, 1024, nullptr},
        {"the most splats at the default maps", 0, 128, 512, 512, nullptr},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        TerrainData& data = *MakeData(test.levels);
        data.GetSplatDatabase().GetSplatPrototypes().resize(size_t(test.splats));
        data.GetSplatDatabase().SetAlphamapResolution(test.alphaResolution);
        data.GetSplatDatabase().SetBaseMapResolution(test.baseResolution);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(WriteObjectToVector(data, bytes, 0));
        TerrainData& read = *Keep(static_cast<TerrainData*>(
            Object::CreateByClassID(kTerrainDataClassID, 0, kMemTerrain, kCreateObjectDefault)));
        log.Clear();
        ReadObjectFromVector(read, bytes, 0);
        EXPECT_EQ(read.WasRefused(), test.refusal != nullptr);
        if (test.refusal != nullptr)
        {
            EXPECT_TRUE(log.Contains(test.refusal));
            // The refusal also empties the splat list, so nothing can later make maps from the
            // stored counts.
            EXPECT_EQ(read.GetSplatDatabase().GetSplatCount(), 0);
        }
    }

    // The setting: a lower limit refuses what the default takes.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(*MakeData(0), bytes, 0));
    // The limit is shared by all loads in the process. It is saved here and put back straight
    // after the read, or later tests would have their data refused as well.
    const uint64_t largest = GetLargestTerrainLoadBytes();
    // 1024 bytes are too few even for the smallest heightmap used here, which loads under the
    // default limit.
    SetLargestTerrainLoadBytes(1024);
    TerrainData& read = *Keep(static_cast<TerrainData*>(
        Object::CreateByClassID(kTerrainDataClassID, 0, kMemTerrain, kCreateObjectDefault)));
    ReadObjectFromVector(read, bytes, 0);
    SetLargestTerrainLoadBytes(largest);
    EXPECT_TRUE(read.WasRefused());
}
}  // namespace
}  // namespace terraintest
