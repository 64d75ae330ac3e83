// Resources, SystemInfo and the device generation through the script classes and the engine's calls.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Assets/ResourceManager.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDeviceShellHooks.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/ScriptingCalls/SystemInfoCalls.h"
#include "Runtime/Settings/ShellSystemInfo.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Math/LayerMask.h"
#include "ScriptApi/Platform/iPhone.h"
#include "ScriptApi/Rendering/AssetBundle.h"
#include "ScriptApi/Rendering/Resources.h"
#include "ScriptApi/Rendering/ScriptApiRendering.h"
#include "ScriptApi/Rendering/SystemInfo.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "TestSupport/ManagedExceptions.h"
#include "ScriptApi/Rendering/Tests/RenderingTestEngine.h"

namespace resourcestests_detail
{
using namespace ZelvoEngine;
using managed::Ref;

Ref<managed::String> Text(const char* text) { return managed::String::FromUtf8(text); }

// Gives each test its own resource manager in the context slot, and afterwards removes it together
// with the game objects stored through Store, so entries of one test do not answer another test's
// Load.
class ResourcesTest : public ::testing::Test
{
protected:
    ResourcesTest()
    {
        StartRenderingTestEngine();
        m_Resources = static_cast<ResourceManager*>(
            ::Object::CreateByClassID(kResourceManagerClassID, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerInContext(ManagerContext::kResourceManager, m_Resources);
    }
    ~ResourcesTest() override
    {
        // The slot is emptied before the manager is deleted, so the context does not hold a
        // pointer to a destroyed object.
        SetManagerInContext(ManagerContext::kResourceManager, nullptr);
        DeleteObject(m_Resources);
        // IDs are kept instead of pointers. An object the test has already destroyed looks up as
        // null, the dynamic_cast passes the null on, and the loop skips it.
        for (int id : m_Made)
            if (auto* gameObject = dynamic_cast<::GameObject*>(::Object::IDToPointer(id)))
                DestroyObjectHighLevel(gameObject, false);
    }

    ::GameObject& Store(const char* key, const char* name)
    {
        ::GameObject& gameObject = CreateGameObjectWithComponents(name, {"Transform"});
        m_Made.push_back(gameObject.GetInstanceID());
        // The key goes in exactly as given, so tests write it in lower case, the form Load looks
        // up. emplace does not overwrite, so a second Store under the same key leaves the first
        // entry in place.
        m_Resources->GetContainer().emplace(key, gameObject.GetInstanceID());
        return gameObject;
    }

    // Null becomes 0, so two results can be compared by ID even when neither found anything.
    static int32_t IdOf(const Ref<ZelvoEngine::Object>& object) { return object.IsNull() ? 0 : object->GetInstanceID(); }

    ResourceManager* m_Resources = nullptr;
    // Instance IDs of the game objects the destructor still has to destroy.
    std::vector<int> m_Made;
    LogMessageCapture m_Log;
};

// Load ignores the case of the path, prefers the asset stored first and, given a component type,
// answers with that component of the stored game object.
TEST_F(ResourcesTest, LoadFindsByLowerCaseKeyAnyAssetAndAPrefabsComponent)
{
    ::GameObject& first = Store("props/crate", "Crate");
    // Same key as the crate above, so the lookup below also shows which of two equal keys wins.
    Store("props/crate", "Second");
    EXPECT_EQ(IdOf(Resources::Load(Text("Props/CRATE"))), first.GetInstanceID());
    Ref<ZelvoEngine::Object> transform =
        Resources::Load(Text("props/crate"), managed::TypeObjectOf<ZelvoEngine::Transform>());
    ASSERT_FALSE(transform.IsNull());
    EXPECT_TRUE(managed::As<ZelvoEngine::Transform>(transform));
    // The result has to be the component that sits on the stored object, not merely some
    // Transform.
    EXPECT_EQ(IdOf(transform), first.QueryComponentExactClass(kTransformClassID)->GetInstanceID());
    // Nothing fits: a script class no asset is, or bad paths.
    EXPECT_TRUE(Resources::Load(Text("props/crate"), managed::TypeObjectOf<AssetBundle>()).IsNull());
    // A parent step, an empty path, a trailing slash, bytes that are not valid UTF-8 and a doubled
    // slash: each has to come back as null without raising.
    for (const char* path : {"props/../props/crate", "", "props/crate/", "\xff\xfe", "props//crate"})
        EXPECT_TRUE(Resources::Load(Text(path), managed::TypeObjectOf<AssetBundle>()).IsNull()) << path;
    // A path of 100000 characters finds nothing, and its length alone must not make the call fail.
    EXPECT_TRUE(Resources::Load(managed::String::FromUtf8(std::string(100000, 'a'))).IsNull());
}

// Converting a path first and loading it later must give what Load gives in one step, for each
// pairing of path and type, null results included.
TEST_F(ResourcesTest, AConvertedPathLoadsWhatItsPathLoads)
{
    Store("props/crate", "Crate");
    // The bytes c3 9c are a capital U with umlaut in UTF-8, and c3 bc in the list below is the
    // small one. The literal is split because a hex escape would otherwise take the following
    // letters b and e as further digits.
    Store("props/\xc3\x9c" "ber", "Accented");
    managed::Object* const types[] = {managed::TypeObjectOf<ZelvoEngine::Object>(),
                                      managed::TypeObjectOf<ZelvoEngine::Transform>(), managed::TypeObjectOf<AssetBundle>()};
    for (const char* path : {"Props/CRATE", "props/crate", "props/crate/", "", "props/\xc3\x9c" "ber", "props/\xc3\xbc" "ber"})
        for (managed::Object* type : types)
            EXPECT_EQ(IdOf(Resources::LoadConverted(Resources::ConvertPath(Text(path)), type)),
                      IdOf(Resources::Load(Text(path), type)))
                << path;
    // The loop would also pass if both ways found nothing at all, so one converted path has to
    // find a real object.
    EXPECT_NE(IdOf(Resources::LoadConverted(Resources::ConvertPath(Text("PROPS/Crate")), types[0])), 0);
    EXPECT_EQ(testsupport::ThrownMessage([] { Resources::LoadConverted(Resources::ConvertPath(Text("x")), nullptr); }),
              "(null)");
}

// A path selects the key equal to it and the keys below it after a slash. So "a/b" takes a/b and
// a/b/c but not a/bc, "a/b/" takes only a/b/c, and the empty path takes all three.
TEST_F(ResourcesTest, LoadAllTakesWholeNamesAndAlwaysGivesObjects)
{
    ::GameObject& exact = Store("a/b", "Exact");
    ::GameObject& below = Store("a/b/c", "Below");
    ::GameObject& longer = Store("a/bc", "Longer");
    struct Case
    {
        const char* path;
        // IDs of the game objects whose Transforms are expected, in the order LoadAll returns
        // them.
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        {"a/b", {exact.GetInstanceID(), below.GetInstanceID()}},
        {"a/b/", {below.GetInstanceID()}},
        {"", {exact.GetInstanceID(), below.GetInstanceID(), longer.GetInstanceID()}},
        {"a/..", {}},
    };
    for (const Case& c : cases)
    {
        auto all = Resources::LoadAll(Text(c.path), managed::TypeObjectOf<ZelvoEngine::Transform>());
        // Even "a/..", which matches nothing, has to give an array of length 0 instead of null.
        ASSERT_FALSE(all.IsNull());
        // The array is typed as Object although Transforms were asked for, so a caller has to cast
        // the elements and not the array.
        EXPECT_EQ(all->GetElementClass(), managed::ClassOf<ZelvoEngine::Object>()) << c.path;
        std::vector<int32_t> ids;
        for (int i = 0; i < all->GetLength(); ++i)
            ids.push_back(IdOf((*all)[i]));
        // LoadAll returned Transforms while the table names game objects, so each expected ID is
        // exchanged for that of the object's Transform before comparing.
        std::vector<int32_t> expected;
        for (int32_t id : c.expected)
            expected.push_back(static_cast<::GameObject*>(::Object::IDToPointer(id))->QueryComponentExactClass(kTransformClassID)->GetInstanceID());
        EXPECT_EQ(ids, expected) << c.path;
    }
}

// A null type raises before any result is given, even though "x" is a key that exists. The
// built-in lookup also refuses an empty path, with a message of its own.
TEST_F(ResourcesTest, NullTypesAndEmptyBuiltinPathsRaise)
{
    Store("x", "X");
    EXPECT_EQ(testsupport::ThrownMessage([] { Resources::Load(Text("x"), nullptr); }), "(null)");
    EXPECT_EQ(testsupport::ThrownMessage([] { Resources::LoadAll(Text("x"), nullptr); }), "(null)");
    EXPECT_EQ(testsupport::ThrownMessage([] { Resources::GetBuiltinResource(nullptr, Text("a")); }), "(null)");
    EXPECT_EQ(testsupport::ThrownClass([] { Resources::Load(Text("x"), nullptr); })->GetName(),
              std::string("NullReferenceException"));
    EXPECT_EQ(testsupport::ThrownMessage([] {
                  Resources::GetBuiltinResource(managed::TypeObjectOf<ZelvoEngine::Transform>(), Text(""));
              }),
              "Invalid path");
}

TEST_F(ResourcesTest, UnloadAssetRemovesAtOnceAndUnloadUnusedGivesAnOperation)
{
    ::GameObject& crate = Store("crate", "Crate");
    const int id = crate.GetInstanceID();
    // This test destroys the object itself, so the fixture is left nothing to clean up.
    m_Made.clear();
    Ref<ZelvoEngine::Object> wrapper = Resources::Load(Text("crate"));
    Resources::UnloadAsset(wrapper);
    // The native object is gone as soon as UnloadAsset returns; no frame or later clean-up is
    // needed.
    EXPECT_EQ(::Object::IDToPointer(id), nullptr);
    // A null asset is accepted without raising.
    Resources::UnloadAsset(nullptr);
    Ref<AsyncOperation> operation = Resources::UnloadUnusedAssets();
    ASSERT_FALSE(operation.IsNull());
    EXPECT_NE(operation->nativeOperation, nullptr);
}

// Plants a recognisable value in each source and reads it back through the script property, so a
// property wired to the wrong source shows up.
TEST_F(ResourcesTest, DeviceFactsComeFromTheShellAndTheGraphicsDevice)
{
    ShellSystemInfoHooks hooks;
    hooks.getOperatingSystem = [] { return std::string("Linux 6.1"); };
    SetShellSystemInfoHooks(hooks);
    GfxDeviceShellHooks gfx;
    gfx.getDeviceGeneration = [] { return 7; };
    SetGfxDeviceShellHooks(gfx);
    SetDeviceIdentifierHook([] { return std::string("vendor-id"); });
    GetDeviceCaps().fullVersionString = "OpenGL ES 3.0 test";
    GetDeviceCaps().npotSupport = 2;

    EXPECT_EQ(SystemInfo::get_operatingSystem()->ToUtf8(), "Linux 6.1");
    EXPECT_EQ(SystemInfo::get_graphicsDeviceVersion()->ToUtf8(), "OpenGL ES 3.0 test");
    EXPECT_EQ(SystemInfo::get_npotSupport(), 2);
    EXPECT_EQ(SystemInfo::get_deviceUniqueIdentifier()->ToUtf8(), "vendor-id");
    EXPECT_EQ(iPhone::get_generation(), 7);

    // The hooks outlive the fixture, so they are cleared here for later tests. The checks above
    // are EXPECTs, which do not leave the test when they fail, so a failed one still gets to this
    // point.
    SetShellSystemInfoHooks({});
    SetGfxDeviceShellHooks({});
    SetDeviceIdentifierHook(nullptr);
}

TEST_F(ResourcesTest, LayerNamesOutOfRangeLogAndGiveEmpty)
{
    // 32 and -1 lie just outside the valid layer indices 0 to 31, one on each side.
    for (int32_t layer : {32, -1})
    {
        // Cleared on each pass, so the count of one below belongs to this layer alone.
        m_Log.Clear();
        EXPECT_EQ(LayerMask::LayerToName(layer)->ToUtf8(), "") << layer;
        ASSERT_EQ(m_Log.Count(), 1u);
        EXPECT_NE(m_Log.Messages()[0].find("Layer index out of bounds"), std::string::npos);
    }
    EXPECT_EQ(LayerMask::NameToLayer(Text("no such layer")), -1);
}
}  // namespace resourcestests_detail
