/*
 * Checks the lightmap list: its limit, the texture handles derived from it, its stored form and
 * its place in the manager context. The fixture installs a texture target that turns object IDs
 * into predictable handles, and removes it before its own members are destroyed. Objects made with
 * NewTexture are deleted in TearDown, while the settings and the target still exist. The storage
 * test writes, reads back and remaps one set of settings.
 */
#include <gtest/gtest.h>

#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Settings/LightmapSettings.h"
#include "Runtime/Settings/TextureSettingsTarget.h"
#include "Runtime/Settings/Tests/SettingsTestSupport.h"

using namespace settingstest;

namespace lightmapsettingstests_detail
{
// Every live object is a texture whose handle is its instance ID plus 1000.
class HandleTextureTarget : public TextureSettingsTarget
{
public:
    void SetAnisoLimit(int) override {}
    void SetMasterTextureLimit(int, bool) override {}
    // The offset keeps a handle distinct from the raw ID, so a table filled with IDs by mistake
    // would fail the checks.
    TextureID GetTextureDeviceHandle(Object* texture) override
    {
        return static_cast<TextureID>(texture->GetInstanceID() + 1000);
    }
};

// Collects the references a remap transfer visits, in order.
class CollectingFunctor : public GenerateIDFunctor
{
public:
    // Returning the ID unchanged lets the walk record references without altering the settings.
    int32_t GenerateInstanceID(int32_t instanceID, int32_t) override
    {
        visited.push_back(instanceID);
        return instanceID;
    }
    std::vector<int32_t> visited;
};

// The IDs need not belong to live objects, and a reference of 0 yields an empty handle. The third
// map keeps its own default.
std::vector<LightmapData> Lightmaps(int count, int32_t first = 0, int32_t indirect = 0)
{
    std::vector<LightmapData> lightmaps(static_cast<size_t>(count));
    for (LightmapData& data : lightmaps)
    {
        data.m_Lightmap = first;
        data.m_IndirectLightmap = indirect;
    }
    return lightmaps;
}

class LightmapSettingsTest : public SettingsTest
{
protected:
    LightmapSettingsTest() { SetTextureSettingsTarget(&m_Textures); }
    ~LightmapSettingsTest() override { SetTextureSettingsTarget(nullptr); }

    Object* NewTexture()
    {
        // Any object will do as a texture here, because the installed target reads nothing but its
        // ID.
        Object* texture = Object::CreateByClassID(kEditorExtensionClassID, 0, kMemBaseObject, kCreateObjectDefault);
        m_CreatedObjects.push_back(texture);
        return texture;
    }
    void TearDown() override
    {
        for (Object* texture : m_CreatedObjects)
            DeleteObject(texture);
    }

    HandleTextureTarget m_Textures;
    std::vector<Object*> m_CreatedObjects;
    ManagerGuard<LightmapSettings> m_Settings;
};
}  // namespace lightmapsettingstests_detail

using namespace lightmapsettingstests_detail;

TEST_F(LightmapSettingsTest, AppendingStopsAtTheLimit)
{
    struct Case
    {
        int current, appending, expectedCount;
        const char* message;
    };
    // With 250 present there is room for 254 - 250 = 4 of the 10. Filling up to exactly 254 is
    // accepted silently, while one more (200 + 55) adds 54 and logs a message.
    const Case cases[] = {
        {250, 10, 254, "Can't append 10 lightmaps, since that would exceed the 254 lightmaps limit. Appending only 4 "
                       "lightmaps."},
        {254, 1, 254, "Can't append 1 lightmaps, since that would exceed the 254 lightmaps limit. Appending only 0 "
                      "lightmaps."},
        {200, 54, 254, nullptr},
        {200, 55, 254, "Appending only 54 lightmaps."},
        {0, 0, 0, nullptr},
    };
    for (const Case& entry : cases)
    {
        m_Log.Clear();
        m_Settings->SetLightmaps(Lightmaps(entry.current));
        m_Settings->AppendLightmaps(Lightmaps(entry.appending));
        EXPECT_EQ(m_Settings->GetLightmaps().size(), static_cast<size_t>(entry.expectedCount)) << entry.current;
        if (entry.message != nullptr)
            EXPECT_TRUE(m_Log.Contains(entry.message)) << entry.current;
        else
            EXPECT_EQ(m_Log.Count(), 0u) << entry.current;
    }
}

TEST_F(LightmapSettingsTest, TheTextureTableHasThreeHandlesPerLightmap)
{
    Object* near = NewTexture();
    Object* far = NewTexture();
    std::vector<LightmapData> appended = Lightmaps(3, near->GetInstanceID(), far->GetInstanceID());
    appended[1].m_IndirectLightmap = 0;
    m_Settings->AppendLightmaps(appended);
    // Counts lightmaps, not handles: the table holds 3 x 3 = 9 entries.
    ASSERT_EQ(m_Settings->GetLightmapTextureCount(), 3);
    const TextureID* handles = m_Settings->GetLightmapTextures();
    // Lightmap i starts at 3 * i, with its first, indirect and third map in that order. So index 4
    // is the middle lightmap's cleared indirect map and index 8 the last one's unset third.
    EXPECT_EQ(handles[0], static_cast<TextureID>(near->GetInstanceID() + 1000));
    EXPECT_EQ(handles[1], static_cast<TextureID>(far->GetInstanceID() + 1000));
    EXPECT_EQ(handles[2], 0u);
    EXPECT_EQ(handles[4], 0u);
    EXPECT_EQ(handles[8], 0u);

    // References to textures that no longer exist give empty handles and no message.
    m_Settings->SetLightmaps(Lightmaps(2, 123456, -999998));
    m_Settings->AwakeFromLoad(kPersistentManagerAwakeFromLoad);
    ASSERT_EQ(m_Settings->GetLightmapTextureCount(), 2);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(m_Settings->GetLightmapTextures()[i], 0u);
    EXPECT_EQ(m_Log.Count(), 0u);
}

TEST_F(LightmapSettingsTest, DualLightmapsInForwardNeedTheDualMode)
{
    // Mode 1 with the flag set is the single case that answers true; in modes 0 and 2 the flag has
    // no effect.
    const struct
    {
        int mode;
        bool flag, expected;
    } cases[] = {{1, true, true}, {1, false, false}, {2, true, false}, {0, true, false}};
    for (const auto& entry : cases)
    {
        m_Settings->SetLightmapsMode(entry.mode);
        m_Settings->SetUseDualLightmapsInForward(entry.flag);
        EXPECT_EQ(m_Settings->UsesDualLightmapsInForward(), entry.expected) << entry.mode;
    }
}

TEST_F(LightmapSettingsTest, StoredFormRoundTripsAndRemapVisitsTheStoredReferences)
{
    Object* probes = NewTexture();
    m_Settings->SetLightProbes(probes->GetInstanceID());
    std::vector<LightmapData> lightmaps = Lightmaps(2, 10, 12);
    lightmaps[1].m_Lightmap = 14;
    lightmaps[1].m_ThirdLightmap = 99;  // never stored
    m_Settings->SetLightmaps(lightmaps);
    m_Settings->SetLightmapsMode(kDirectionalLightmapsMode);
    const std::vector<uint8_t> bytes = WriteObject(*m_Settings);
    // The 8 is the light probe reference and the next 4 the lightmap count. The 32 is 2 lightmaps
    // x 2 references x 8 bytes; storing the third map would make it 48.
    EXPECT_EQ(bytes.size(), 8u + 4u + 32u + 4u + 4u + 4u);

    ManagerGuard<LightmapSettings> copy;
    EXPECT_EQ(ReadObject(*copy, bytes), bytes.size());
    ASSERT_EQ(copy->GetLightmaps().size(), 2u);
    EXPECT_EQ(copy->GetLightmaps()[1].m_Lightmap, 14);
    EXPECT_EQ(copy->GetLightmaps()[1].m_ThirdLightmap, 0);
    EXPECT_EQ(copy->GetLightmapsMode(), kDirectionalLightmapsMode);
    EXPECT_EQ(copy->GetLightProbes(), probes);

    CollectingFunctor functor;
    RemapPPtrTransfer remap(0, false);
    remap.SetGenerateIDFunctor(&functor);
    m_Settings->TransferRemapPPtrs(remap);
    // The probes come first, as in the stored form. The repeated 12 is visited twice, and 99 not
    // at all.
    EXPECT_EQ(functor.visited, (std::vector<int32_t>{probes->GetInstanceID(), 10, 12, 14, 12}));

    const TypeTree tree = GenerateTree(*m_Settings);
    const TypeTree* element = FindTypeTreeByPath(tree, "m_Lightmaps.Array.data");
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->m_Type, "LightmapData");
    ASSERT_EQ(element->m_Children.size(), 2u);
    EXPECT_EQ(element->m_Children[1]->m_Type, "PPtr<Texture2D>");
    EXPECT_EQ(tree.m_Children[0]->m_Type, "PPtr<LightProbes>");

    // A mode the render loop does not know is replaced, with a warning.
    m_Settings->SetLightmapsMode(7);
    ManagerGuard<LightmapSettings> clamped;
    // SetLightmapsMode and the writer let 7 through; the replacement and its warning come from
    // reading.
    ReadObject(*clamped, WriteObject(*m_Settings));
    EXPECT_EQ(clamped->GetLightmapsMode(), kDualLightmapsMode);
    EXPECT_TRUE(m_Log.Contains("stored m_LightmapsMode 7 is out of range"));
}

TEST_F(LightmapSettingsTest, TheContextReachesTheLevelsSettingsUntilTheyAreDestroyed)
{
    {
        // The inner scope destroys this object before the last check, which proves that the
        // context does not keep a dangling pointer.
        ManagerGuard<LightmapSettings> level;
        SetManagerInContext(ManagerContext::kLightmapSettings, level.Get());
        EXPECT_EQ(GetLightmapSettings(), level.Get());
        EXPECT_STREQ(level->GetName(), "LightmapSettings");
    }
    EXPECT_EQ(GetLightmapSettings(), nullptr);
}
