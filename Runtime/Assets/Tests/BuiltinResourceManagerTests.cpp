/*
 * Checks lookup of built-in resources by name and class against a small resources file written to
 * a temporary directory. The fixture stores five objects, points the manager's fixed resource path
 * at that file and leaves SetupDefaultResources to the tests, so that the table can be examined
 * before and after set-up. A lookup goes from the table entry through the persistent manager to
 * the file. The table has far more entries than the file has objects, which separates an unknown
 * name (silent null) from an entry the file cannot deliver (null and a log message).
 */
#include <gtest/gtest.h>

#include "Runtime/Assets/BuiltinResourceManager.h"
#include "Runtime/Assets/Tests/AssetsTestSupport.h"
#include "Runtime/Assets/UnloadUnusedAssets.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "tools/Writers/SerializedFiles/SerializedFileWriter.h"
#include "TestSupport/TempDirectory.h"

using namespace assetstest;

namespace builtinresourcemanagertests_detail
{
// A default resources file with some of the table's objects, written by the engine's own writer.
class BuiltinResourceManagerTest : public AssetsTest
{
protected:
    BuiltinResourceManagerTest()
    {
        CreatePersistentManager();
        SerializedFileDescription description;
        // The local IDs have to agree with the manager's own table, where 17 is the slot of
        // "Internal-ErrorShader.shader". The stored object names differ from the table's names,
        // which shows that requests are matched against the table.
        description.objects.push_back(TestLinkAssetEntry(17, kShaderClassID, "Internal-ErrorShader"));
        description.objects.push_back(TestLinkAssetEntry(10100, kMaterialClassID, "Font Material"));
        description.objects.push_back(TestLinkAssetEntry(10102, kFontClassID, "Arial"));
        description.objects.push_back(TestLinkAssetEntry(10103, kTexture2DClassID, "Font Texture"));
        // The cube's slot holds an object of another class.
        description.objects.push_back(TestLinkAssetEntry(10202, kMaterialClassID, "Not a mesh"));
        m_Path = m_Directory.File("default resources");
        EXPECT_TRUE(WriteSerializedFile(description, m_Path));
        // Requests keep using kResourcePath; the remap makes that path open the temporary file, so
        // it has to be in place before the first load.
        GetPersistentManager()->SetPathRemap(BuiltinResourceManager::kResourcePath, m_Path);
    }
    // After TearDown has deleted the loaded objects.
    ~BuiltinResourceManagerTest() override { DestroyPersistentManager(); }

    // Members are destroyed after the destructor's body, so the persistent manager is gone before
    // the directory that holds its file.
    testsupport::TempDirectory m_Directory;
    std::string m_Path;
    BuiltinResourceManager m_Resources;
};
}  // namespace builtinresourcemanagertests_detail

using namespace builtinresourcemanagertests_detail;

TEST_F(BuiltinResourceManagerTest, ResourcesLoadByExactNameAndClass)
{
    m_Resources.SetupDefaultResources();
    // Counts table entries, not objects in the file, which has only five.
    EXPECT_EQ(m_Resources.GetResources().size(), 70u);
    // Three entries share one name, so name and class together select the object.
    Object* font = m_Resources.GetResource(kFontClassID, "Arial.ttf");
    Object* material = m_Resources.GetResource(kMaterialClassID, "Arial.ttf");
    Object* texture = m_Resources.GetResource(kTexture2DClassID, "Arial.ttf");
    ASSERT_NE(font, nullptr);
    ASSERT_NE(material, nullptr);
    ASSERT_NE(texture, nullptr);
    EXPECT_STREQ(font->GetName(), "Arial");
    EXPECT_STREQ(material->GetName(), "Font Material");
    EXPECT_STREQ(texture->GetName(), "Font Texture");
    // A second request returns the object already loaded, not another copy.
    EXPECT_EQ(m_Resources.GetResource(kFontClassID, "Arial.ttf"), font);

    // Names compare by bytes, classes exactly (a base class finds nothing); nothing is logged.
    EXPECT_EQ(m_Resources.GetResource(kFontClassID, "arial.ttf"), nullptr);
    EXPECT_EQ(m_Resources.GetResource(kTextureClassID, "Arial.ttf"), nullptr);
    EXPECT_EQ(m_Resources.GetResource(kShaderClassID, "Missing.shader"), nullptr);
    EXPECT_EQ(m_Log.Count(), 0u);
    // Every object of the file stays whatever references it.
    EXPECT_EQ(font->GetHideFlags(), 0xF);
    // Taken before the unload, since the pointer could not be used to ask for the ID if the font
    // were deleted.
    const int fontID = font->GetInstanceID();
    UnloadUnusedAssets(false);
    EXPECT_TRUE(IsAlive(fontID));
}

TEST_F(BuiltinResourceManagerTest, AnEntryTheFileDoesNotProvideIsReportedOnEveryRequest)
{
    m_Resources.SetupDefaultResources();
    // The two names fail differently: the cube's slot holds a material, while the file has no
    // object for the sphere. Both end in the same message.
    for (const char* name : {"Cube.fbx", "Sphere.fbx"})
    {
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            // Cleared before each attempt, so the second pass proves a new message and not the one
            // left by the first.
            m_Log.Clear();
            EXPECT_EQ(m_Resources.GetResource(kMeshClassID, name), nullptr);
            EXPECT_TRUE(m_Log.Contains(std::string("The resource ") + name +
                                       " could not be loaded from the resource file!"));
        }
    }
}

TEST_F(BuiltinResourceManagerTest, TheTableIsClosedUntilSetUp)
{
    EXPECT_FALSE(m_Resources.IsOpenToAllNames());
    // Before set-up even names that the table will later contain find nothing, and they do so
    // without a message.
    EXPECT_EQ(m_Resources.GetResource(kShaderClassID, "Internal-GUITexture.shader"), nullptr);
    EXPECT_EQ(m_Resources.GetResource(kShaderClassID, "Internal-ErrorShader.shader"), nullptr);
    EXPECT_EQ(m_Log.Count(), 0u);

    // Instance IDs are handed out at set-up and do not change when the object loads.
    m_Resources.SetupDefaultResources();
    // 0 stands for "not found in the table"; the assertion after the loop relies on it.
    int32_t errorShaderID = 0;
    for (const BuiltinResource& resource : m_Resources.GetResources())
        if (resource.name == "Internal-ErrorShader.shader")
            errorShaderID = resource.instanceID;
    ASSERT_NE(errorShaderID, 0);
    // The persistent manager gives the same ID for path and local ID 17 while the shader is still
    // unloaded; the load below must keep it.
    EXPECT_EQ(GetPersistentManager()->InstanceIDForPathAndLocalID(BuiltinResourceManager::kResourcePath, 17),
              errorShaderID);
    Object* shader = m_Resources.GetResource(kShaderClassID, "Internal-ErrorShader.shader");
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->GetInstanceID(), errorShaderID);

    // The table is sorted by name, then class.
    const std::vector<BuiltinResource>& resources = m_Resources.GetResources();
    // Both comparisons are strict, so a duplicate pair of name and class would fail too. The
    // entries named "Arial.ttf" are ordered by class ID.
    for (size_t i = 1; i < resources.size(); ++i)
        EXPECT_TRUE(resources[i - 1].name < resources[i].name ||
                    (resources[i - 1].name == resources[i].name && resources[i - 1].classID < resources[i].classID));
}
