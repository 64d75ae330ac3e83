/*
 * Prepares what the bundle tests share: class registration runs once per process, while each
 * fixture creates and destroys its own persistent manager. Requests made through the fixture stay
 * in m_Created until its destructor releases them. That destructor also deletes the objects a test
 * left behind, so a test may end with a bundle still open.
 */
#include "Runtime/AssetBundles/Tests/AssetBundleTestSupport.h"

#include "Runtime/Assets/PreloadManager.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/IDToObjectMap.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/ObjectTable.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/WebStream/StreamDownload.h"

namespace bundletest
{
namespace
{
// A named asset under any class ID.
class TestNamedAsset : public NamedObject
{
public:
    // The class ID is kept per object, so one C++ type can serve as both texture and material.
    TestNamedAsset(MemoryLabel label, int classID) : NamedObject(label), m_ClassID(classID) {}
    int GetClassIDVirtual() const override { return m_ClassID; }

private:
    int m_ClassID;
};

// The registry takes a producer with a fixed signature that carries no class ID, so the ID is
// baked in as a template argument.
template <int ClassID>
Object* ProduceNamedAsset(MemoryLabel label, ObjectCreationMode)
{
    void* block = AllocateObjectMemory(sizeof(TestNamedAsset), alignof(TestNamedAsset), label);
    return new (block) TestNamedAsset(label, ClassID);
}

void StartBundleClasses()
{
    // A static local runs its initializer once, so later fixtures skip the registration.
    static bool s_Started = [] {
        SetMainThreadID();
        RegisterObjectModelClasses();
        RegisterSceneServiceClasses();
        RegisterAssetBundleClass();
        RegisterBuildSettingsClass();
        CallClassRegisterCallbacks();
        const int size = static_cast<int>(sizeof(TestNamedAsset));
        Object::RegisterClass(kTexture2DClassID, kNamedObjectClassID, "Texture2D", size,
                              ProduceNamedAsset<kTexture2DClassID>, false);
        Object::RegisterClass(kMaterialClassID, kNamedObjectClassID, "Material", size,
                              ProduceNamedAsset<kMaterialClassID>, false);
        Object::RegisterClass(kTestRendererClassID, kComponentClassID, "TestRenderer", sizeof(TestRenderer),
                              ProduceObject<TestRenderer>, false);
        // Has to follow the last RegisterClass, so that the test classes are included.
        BuildDerivedFromBitset();
        GetManagerContext().InitializeClassIDs();
        InstallScriptingWrapperHooks();
        MonoManager& mono = GetMonoManager();
        // These pairs let a test ask by script class: TextureProxy stands for objects of
        // kTexture2DClassID, and EngineObjectProxy for their common base.
        mono.SetScriptingClassForClassID(kObjectClassID, EngineObjectProxy::StaticClass());
        mono.SetScriptingClassForClassID(kTexture2DClassID, TextureProxy::StaticClass());
        mono.SetScriptingClassForClassID(kMaterialClassID, MaterialProxy::StaticClass());
        mono.SetScriptingClassForClassID(kTestRendererClassID, RendererProxy::StaticClass());
        return true;
    }();
    (void)s_Started;
}

}  // namespace

BundleTest::BundleTest()
{
    StartBundleClasses();
    CreatePersistentManager();
}

BundleTest::~BundleTest()
{
    // Emptied first, because the settings object a test put there is deleted with the other
    // objects below.
    SetManagerInContext(ManagerContext::kBuildSettings, nullptr);
    // Only IDs are gathered during the walk, as destroying objects changes the table being walked.
    std::vector<int> gameObjects;
    GetObjectTable().ForEach([&](int id, Object* object) {
        if (object != nullptr && object->GetClassID() == kGameObjectClassID)
            gameObjects.push_back(id);
    });
    for (int id : gameObjects)
        if (Object* object = Object::IDToPointer(id))
            DestroyGameObjectHierarchy(static_cast<GameObject&>(*object));
    std::vector<Object*> live;
    GetObjectTable().ForEach([&](int, Object* object) {
        if (object != nullptr)
            live.push_back(object);
    });
    for (Object* object : live)
        DeleteObject(object);
    // Released after the objects, among them bundles that were reading from these requests'
    // downloads.
    for (testsupport::ScriptedWWW* request : m_Created)
        request->Release();
    DestroyPersistentManager();
}

testsupport::ScriptedWWW* BundleTest::FinishedRequest(const std::vector<uint8_t>& stream, const std::string& url)
{
    testsupport::ScriptedWWW* request = m_Requests.Create(url);
    m_Created.push_back(request);
    // The whole stream goes in as one final delivery; a request that has no download afterwards
    // skips the wait.
    request->Deliver(stream, 0, stream.size(), true);
    if (StreamDownload* download = request->GetStreamDownload())
        WaitForDownload(*download);
    return request;
}

int32_t BundleTest::InstanceIDOf(const std::string& file, int32_t localID)
{
    return GetPersistentManager()->InstanceIDForPathAndLocalID(file, localID);
}

bool BundleTest::IsAlive(int32_t instanceID)
{
    return Object::IDToPointer(instanceID) != nullptr;
}
}  // namespace bundletest

MANAGED_REGISTER(bundletest::MaterialProxy, "BundleTestAssembly", "BundleTest", "MaterialProxy") {}
MANAGED_REGISTER(bundletest::RendererProxy, "BundleTestAssembly", "BundleTest", "RendererProxy") {}
