// The description's asset bundles: where they are written, what a second compile keeps beside them,
// and the descriptions refused. What the player reads back from a bundle is tested with the game
// (Game/Tests/BundleWriterPlayerTests.cpp).
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Persistent/PersistentManager.h"
#include "TestSupport/TempDirectory.h"
#include "tools/SceneCompiler/SceneCompiler.h"
#include "tools/SceneCompiler/Tests/SceneCompilerTestSupport.h"

namespace assetbundlesectiontests
{
// A description with one bundle whose asset refers to another object of the bundle, and a main data
// object named "outside"; `extra` goes into the bundle's members.
std::string BundleScene(const std::string& label, const std::string& extra = "")
{
    // The extra text lands between the bundle's name and its objects, so it must be empty or end
    // in a comma of its own, as the game object list in the refused cases does. No local ID is
    // given, which leaves the numbering to the compiler.
    return R"({
  "mainData": {"objects": [{"class": "SceneTestAsset", "id": "outside"}]},
  "bundles": [{"name": "Sounds", )" + extra + R"(
    "objects": [{"class": "SceneTestAsset", "id": "first", "fields": {"m_Label": ")" + label + R"(", "m_Target": {"ref": "second"}}},
                {"class": "SceneTestAsset", "id": "second"}],
    "assets": [{"name": "Notes/First", "asset": {"ref": "first"}}]}]
})";
}

// Each test compiles into a temporary folder of its own. The class registry, the object table and
// the persistent manager are shared by the whole process, so the destructor clears the last two
// and leaves the classes registered for the next test.
class AssetBundleSectionTest : public ::testing::Test
{
protected:
    AssetBundleSectionTest() { scenecompilertest::StartSceneClasses(); }
    ~AssetBundleSectionTest() override
    {
        scenecompilertest::DeleteAllObjects();
        if (GetPersistentManager() != nullptr)
            DestroyPersistentManager();
    }
    std::string Read(const std::string& name)
    {
        std::string bytes;
        // An unreadable file fails the test but still returns, since an ASSERT cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(testsupport::ReadFileBytes(m_Folder.File(name), bytes)) << name;
        return bytes;
    }

    testsupport::TempDirectory m_Folder;
};
}  // namespace assetbundlesectiontests

using namespace assetbundlesectiontests;

TEST_F(AssetBundleSectionTest, ABundleGoesIntoTheRawFolderAndACompileAgainKeepsThatFoldersOtherFiles)
{
    std::string error;
    ASSERT_TRUE(CompileScene(BundleScene("one"), "scene.json", m_Folder.Path(), error)) << error;
    const std::string first = Read("Raw/Bundles/Sounds.bundle");
    // The length 9 is given on both sides so that the zero byte after the eight letters takes
    // part; a string built from the bare literal would stop before it.
    EXPECT_EQ(first.compare(0, 9, std::string("ZelvoWeb\0", 9)), 0) << "a web-file stream";

    ASSERT_TRUE(testsupport::WriteFileBytes(m_Folder.File("Raw/notes.txt"), "kept", 4));
    // One foreign file lies in Raw itself and one right beside the bundle, so both folder levels
    // are covered.
    ASSERT_TRUE(testsupport::WriteFileBytes(m_Folder.File("Raw/Bundles/Other.bundle"), "other", 5));
    // The labels "one" and "two" have the same length, so the bundles differ by content and not
    // merely by size.
    ASSERT_TRUE(CompileScene(BundleScene("two"), "scene.json", m_Folder.Path(), error)) << error;
    EXPECT_NE(Read("Raw/Bundles/Sounds.bundle"), first) << "the bundle is written anew";
    EXPECT_EQ(Read("Raw/notes.txt"), "kept");
    EXPECT_EQ(Read("Raw/Bundles/Other.bundle"), "other");
    EXPECT_FALSE(Read("mainData").empty());
}

TEST_F(AssetBundleSectionTest, BundlesThatCannotBeLoadedApartOrNamedAsAFileAreRefused)
{
    struct Case
    {
        const char* what;
        std::string description;
        const char* message;
    };
    const std::string twice = R"({"bundles": [{"name": "Twice"}, {"name": "Twice"}]})";
    const std::string intoBundle = R"({"mainData": {"objects": [{"class": "SceneTestAsset", "fields": {"m_Target": {"ref": "second"}}}]},
      "bundles": [{"name": "Sounds", "objects": [{"class": "SceneTestAsset", "id": "second"}]}]})";
    std::string outOfBundle = BundleScene("x");
    // 17 is the length of the text replaced. If BundleScene no longer held that text, find would
    // give npos and replace would throw, so the case cannot silently turn into a valid
    // description.
    outOfBundle.replace(outOfBundle.find(R"({"ref": "second"})"), 17, R"({"ref": "outside"})");
    std::string unknownAsset = BundleScene("x");
    // The key is part of the text searched for, which ties the change to the asset list entry; 25
    // is again the length replaced.
    unknownAsset.replace(unknownAsset.find(R"("asset": {"ref": "first"})"), 25, R"("asset": {"ref": "outside"})");
    const Case cases[] = {
        {"a path for a name", R"({"bundles": [{"name": "../Sounds"}]})", "a bundle needs a \"name\""},
        {"no name", R"({"bundles": [{"objects": []}]})", "a bundle needs a \"name\""},
        {"a name given twice", twice, "the bundle 'Twice' is described twice"},
        {"a reference out of the bundle", outOfBundle, "'outside' is not an object of the bundle 'Sounds'"},
        {"a reference into the bundle", intoBundle, "lies in the asset bundle 'Sounds': other files cannot refer to it"},
        {"an asset of another file", unknownAsset, "an asset of the bundle 'Sounds' must be {\"ref\": id} of one of its objects"},
        {"the bundle object's local ID taken", BundleScene("x", R"("gameObjects": [{"name": "Taken", "localID": 1}],)"),
         "local ID 1 is given twice"},
    };
    for (const Case& c : cases)
    {
        std::string error;
        EXPECT_FALSE(CompileScene(c.description, "scene.json", m_Folder.File("out"), error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        // Searching backwards from position 0 can match at the very start only, so this tests that
        // the message begins with the description's name.
        EXPECT_EQ(error.rfind("scene.json:", 0), 0u) << c.what << ": " << error;
    }
}
