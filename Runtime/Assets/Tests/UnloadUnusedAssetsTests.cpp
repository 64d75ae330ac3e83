/*
 * Exercises the unused-asset unload from end to end, and in one test drives the collector's steps
 * by hand. The fixture installs a recording double for the script hooks; the tests build small
 * object graphs, run the unload, then compare the returned count and which instance IDs are still
 * alive. In these graphs an object survives through the scene, its hide flags, a reference from a
 * survivor or, with the managed scan on, a wrapper that script data holds. IDs of objects that may
 * go are copied beforehand, because their pointers dangle after the unload.
 */
#include <gtest/gtest.h>

#include "Runtime/Assets/GenericSlowGarbageCollector.h"
#include "Runtime/Assets/ScriptUnloadHooks.h"
#include "Runtime/Assets/Tests/AssetsTestSupport.h"
#include "Runtime/Assets/UnloadUnusedAssets.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "tools/Writers/SerializedFiles/SerializedFileWriter.h"
#include "TestSupport/TempDirectory.h"

using namespace assetstest;

namespace unloadunusedassetstests_detail
{
// The scripting bridge's side as a test double: records the disable steps and
// whether the object was still alive when they ran.
class RecordingScriptHooks : public ScriptUnloadHooks
{
public:
    // Ignores which component is asked about, so every script component reports the same
    // enumerators. They are appended, which leaves entries already in the vector alone.
    void CollectCoroutineEnumerators(MonoBehaviour&, std::vector<managed::Object*>& enumerators) override
    {
        for (const managed::Ref<AssetHolder>& enumerator : coroutines)
            enumerators.push_back(enumerator.Get());
    }
    void PrepareUnloadScriptObject(MonoBehaviour& behaviour) override
    {
        prepared.push_back(behaviour.GetInstanceID());
        // The flag is only ever and-ed, so one component that was already gone when its steps ran
        // leaves it false for the rest of the test.
        preparedWhileAlive = preparedWhileAlive && IsAlive(behaviour.GetInstanceID());
    }

    std::vector<managed::Ref<AssetHolder>> coroutines;
    std::vector<int> prepared;
    bool preparedWhileAlive = true;
};

class UnloadUnusedAssetsTest : public AssetsTest
{
protected:
    // The hooks are registered by address, so they must be unregistered before m_Hooks is
    // destroyed. The destructor body runs ahead of member destruction, which guarantees that
    // order.
    UnloadUnusedAssetsTest() { SetScriptUnloadHooks(&m_Hooks); }
    ~UnloadUnusedAssetsTest() override { SetScriptUnloadHooks(nullptr); }

    // Creates a script component with no game object, so only hideFlags decides whether it counts
    // as a root: the tests pass 4 to keep it and 0 to let it go.
    MonoBehaviour* NewScriptComponent(int hideFlags)
    {
        auto* behaviour = static_cast<MonoBehaviour*>(
            Object::CreateByClassID(kMonoBehaviourClassID, 0, kMemBaseObject, kCreateObjectDefault));
        behaviour->SetHideFlags(hideFlags);
        return behaviour;
    }

    // The wrapper script code would hold for the object.
    static managed::Ref<EngineObjectProxy> WrapperOf(Object* object)
    {
        return managed::Ref<EngineObjectProxy>(static_cast<EngineObjectProxy*>(ObjectToScriptingWrapper(object)));
    }

    RecordingScriptHooks m_Hooks;
};
}  // namespace unloadunusedassetstests_detail

using namespace unloadunusedassetstests_detail;

TEST_F(UnloadUnusedAssetsTest, ScenesAndManagersAloneUnloadNothing)
{
    Object* manager = CreateManagerFromCode(kDelayedCallManagerClassID);
    SetManagerInContext(ManagerContext::kDelayedCallManager, manager);
    GameObject& gameObject = CreateGameObjectWithComponents("Thing", {"Transform", "TestRenderer"});
    (void)gameObject;
    EXPECT_EQ(UnloadUnusedAssets(true), 0);
    // The four are the manager, the game object and its two components.
    EXPECT_TRUE(m_Console.Contains("Unloading 0 unused Assets to reduce memory usage. Loaded Objects now: 4."));
    EXPECT_TRUE(m_Console.Contains("Total: "));
    EXPECT_TRUE(m_Console.Contains("MarkObjects: "));
}

TEST_F(UnloadUnusedAssetsTest, WhatTheSceneReferencesStaysAndTheRestGoes)
{
    TestLinkAsset* texture = NewAsset(kTexture2DClassID);
    // The texture is shared by a used and an unused material. The path renderer, used, texture
    // must keep it even though its other referrer is deleted.
    TestLinkAsset* used = NewAsset(kMaterialClassID, texture->GetInstanceID());
    TestLinkAsset* unused = NewAsset(kMaterialClassID, texture->GetInstanceID());
    TestLinkAsset* bundledOnly = NewAsset(kTexture2DClassID);
    TestLinkAsset* bundle = NewAsset(kAssetBundleClassID, bundledOnly->GetInstanceID());
    TestLinkAsset* kept = NewAsset(kShaderClassID);
    // Nothing references the shader, so these flags are the only thing that keeps it.
    kept->SetHideFlags(4);
    TestRenderer* renderer = NewRenderer(used->GetInstanceID());

    const int textureID = texture->GetInstanceID(), usedID = used->GetInstanceID(), unusedID = unused->GetInstanceID();
    const int bundledID = bundledOnly->GetInstanceID(), bundleID = bundle->GetInstanceID();
    // The two that go are the unreferenced material and the texture that only the bundle lists.
    EXPECT_EQ(UnloadUnusedAssets(false), 2);
    EXPECT_TRUE(IsAlive(renderer->GetInstanceID()));
    EXPECT_TRUE(IsAlive(usedID));
    EXPECT_TRUE(IsAlive(textureID));
    EXPECT_FALSE(IsAlive(unusedID));
    // A bundle keeps itself, not what it lists.
    EXPECT_TRUE(IsAlive(bundleID));
    EXPECT_FALSE(IsAlive(bundledID));
    EXPECT_TRUE(IsAlive(kept->GetInstanceID()));
}

// Runs the unload twice over the same graph. The first pass reaches the material and the mesh
// through managed references and the texture through the material; the second leaves the managed
// side out, so all three lose their only root.
TEST_F(UnloadUnusedAssetsTest, ScriptReferencesKeepObjectsOnlyWithTheManagedScan)
{
    TestLinkAsset* texture = NewAsset(kTexture2DClassID);
    TestLinkAsset* material = NewAsset(kMaterialClassID, texture->GetInstanceID());
    TestLinkAsset* mesh = NewAsset(kMeshClassID);
    const int textureID = texture->GetInstanceID(), materialID = material->GetInstanceID();
    const int meshID = mesh->GetInstanceID();

    // A static field holds the material, whose texture nothing else references; a script
    // component (kept by its hide flags) holds the mesh in its instance.
    AssetHolder::s_Held = WrapperOf(material);
    MonoBehaviour* behaviour = NewScriptComponent(4);
    managed::Ref<AssetHolder> instance = managed::New<AssetHolder>();
    instance->m_Held = WrapperOf(mesh);
    // Script components run classes derived from the script behaviour base; the proxy stands for it.
    CommonScriptingClasses& common = GetMonoManager().GetCommonClasses();
    // The common base class is shared state, so it is swapped only around SetScriptClass and put
    // back at once. The assertion that follows confirms the component took this instance;
    // otherwise the mesh would have no path from the component to it.
    managed::Class* previousBase = common.monoBehaviour;
    common.monoBehaviour = EngineObjectProxy::StaticClass();
    behaviour->SetScriptClass(AssetHolder::StaticClass(), instance.Get());
    common.monoBehaviour = previousBase;
    ASSERT_EQ(behaviour->GetInstance(), instance.Get());

    EXPECT_EQ(UnloadUnusedAssets(true), 0);
    EXPECT_TRUE(IsAlive(materialID));
    EXPECT_TRUE(IsAlive(textureID));
    EXPECT_TRUE(IsAlive(meshID));

    // Without the scan, the same objects go.
    EXPECT_EQ(UnloadUnusedAssets(false), 3);
    EXPECT_FALSE(IsAlive(materialID));
    EXPECT_FALSE(IsAlive(textureID));
    EXPECT_FALSE(IsAlive(meshID));
    // The script component is kept by its flags in both passes, so no disable step may have run.
    EXPECT_TRUE(m_Hooks.prepared.empty());
}

TEST_F(UnloadUnusedAssetsTest, AWrapperNothingReferencesDoesNotKeepItsObject)
{
    // The engine object holds its wrapper through a strong handle; that handle is not a root.
    TestLinkAsset* material = NewAsset(kMaterialClassID);
    const int materialID = material->GetInstanceID();
    // Asking for the wrapper creates it along with its handle. The two checks make sure both
    // exist, so that the unload below really has a handle to disregard.
    ASSERT_NE(ObjectToScriptingWrapper(material), nullptr);
    EXPECT_NE(material->GetManagedHandle(), 0u);
    EXPECT_EQ(UnloadUnusedAssets(true), 1);
    EXPECT_FALSE(IsAlive(materialID));
}

TEST_F(UnloadUnusedAssetsTest, RunningCoroutinesAreRootsOfTheScan)
{
    TestLinkAsset* material = NewAsset(kMaterialClassID);
    const int materialID = material->GetInstanceID();
    // The hook that supplies enumerators takes a component, so one must be in memory for the
    // coroutines to be collected at all.
    MonoBehaviour* behaviour = NewScriptComponent(4);
    (void)behaviour;
    m_Hooks.coroutines.push_back(managed::New<AssetHolder>());
    m_Hooks.coroutines.back()->m_Held = WrapperOf(material);
    EXPECT_EQ(UnloadUnusedAssets(true), 0);
    EXPECT_TRUE(IsAlive(materialID));
    // With the enumerators gone nothing leads to the wrapper any more, so the same material is
    // unloaded on the second run.
    m_Hooks.coroutines.clear();
    EXPECT_EQ(UnloadUnusedAssets(true), 1);
    EXPECT_FALSE(IsAlive(materialID));
}

TEST_F(UnloadUnusedAssetsTest, AnUnusedScriptComponentRunsItsDisableStepsBeforeItGoes)
{
    MonoBehaviour* loose = NewScriptComponent(0);
    const int looseID = loose->GetInstanceID();
    GameObject& gameObject = CreateGameObjectWithComponents("Holder", {"Transform"});
    MonoBehaviour* attached = NewScriptComponent(0);
    // Both components have hide flags 0, so belonging to a game object is the only difference
    // between them. The link is made from both sides: the component learns its object, and the
    // object lists the component.
    attached->SetGameObjectInternal(&gameObject);
    gameObject.AddComponentInternal(attached);

    EXPECT_EQ(UnloadUnusedAssets(true), 1);
    EXPECT_FALSE(IsAlive(looseID));
    EXPECT_TRUE(IsAlive(attached->GetInstanceID()));
    // Exactly one entry shows that the steps ran once for the loose component and not for the
    // attached one.
    EXPECT_EQ(m_Hooks.prepared, std::vector<int>{looseID});
    EXPECT_TRUE(m_Hooks.preparedWhileAlive);
}

// Runs the same graph on both sides of the limit: with 63998 as the largest ID the collector
// indexes an array directly, with 64000 it uses the map. The outcome must not depend on which
// lookup is chosen.
TEST_F(UnloadUnusedAssetsTest, CandidatesAreFoundByArrayBelow64000AndByMapAbove)
{
    for (int32_t largest : {63998, 64000})
    {
        Object* root = NewAsset(kShaderClassID);
        Object* referenced = Object::CreateByClassID(kMaterialClassID, largest, kMemBaseObject, kCreateObjectDefault);
        Object* unreferenced = Object::CreateByClassID(kMaterialClassID, 20, kMemBaseObject, kCreateObjectDefault);
        Object* runtime = NewAsset(kMaterialClassID);
        // The chain is root to the object with ID largest, and from there to the runtime asset.
        // Only the object with ID 20 has no referrer.
        static_cast<TestLinkAsset*>(root)->m_Reference = largest;
        root->SetHideFlags(4);
        static_cast<TestLinkAsset*>(referenced)->m_Reference = runtime->GetInstanceID();

        // The steps build on each other: roots are marked while listing, candidates must be mapped
        // before references can be followed, and unmarked objects are known only after that.
        GenericSlowGarbageCollector collector(false);
        collector.ListObjectsAndMarkRoots();
        collector.MapCandidates();
        EXPECT_EQ(collector.UsesDirectIndex(), largest < 64000) << largest;
        collector.MarkReachable();
        std::vector<int32_t> unused, scripts;
        collector.CollectUnmarked(unused, scripts);
        EXPECT_EQ(unused, std::vector<int32_t>{20}) << largest;
        // The collector only reports, so all four objects still exist here. They are deleted so
        // that the next round can create ID 20 again and starts without leftovers.
        DeleteObject(root);
        DeleteObject(referenced);
        DeleteObject(unreferenced);
        DeleteObject(runtime);
    }
}

TEST_F(UnloadUnusedAssetsTest, AnUnloadedAssetLoadsAgainFromItsFile)
{
    testsupport::TempDirectory directory;
    CreatePersistentManager();
    SerializedFileDescription description;
    description.objects.push_back(TestLinkAssetEntry(3, kMaterialClassID, "Stone"));
    const std::string path = directory.File("shared.assets");
    ASSERT_TRUE(WriteSerializedFile(description, path));

    const int32_t id = GetPersistentManager()->InstanceIDForPathAndLocalID(path, 3);
    Object* loaded = ResolveInstanceID(id);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->IsPersistent());
    // Being loaded from a file does not protect an object; with no referrer it goes like any
    // other.
    EXPECT_EQ(UnloadUnusedAssets(true), 1);
    EXPECT_FALSE(IsAlive(id));

    Object* again = ResolveInstanceID(id);
    ASSERT_NE(again, nullptr);
    // The ID stays bound to the file entry, so resolving it reads the object again under the same
    // ID, even though the unload also asked the persistent manager to close unused files.
    EXPECT_EQ(again->GetInstanceID(), id);
    EXPECT_STREQ(again->GetName(), "Stone");
    DeleteObject(again);
    DestroyPersistentManager();
}
