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
#include "Runtime/Serialize/BinaryWriteTransfer.h"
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
    TestNamedAsset(MemoryLabel label, int classID) : NamedObject(label), m_ClassID(classID) {}
    int GetClassIDVirtual() const override { return m_ClassID; }

private:
    int m_ClassID;
};

template <int ClassID>
Object* ProduceNamedAsset(MemoryLabel label, ObjectCreationMode)
{
    void* block = AllocateObjectMemory(sizeof(TestNamedAsset), alignof(TestNamedAsset), label);
    return new (block) TestNamedAsset(label, ClassID);
}

void StartBundleClasses()
{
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
        BuildDerivedFromBitset();
        GetManagerContext().InitializeClassIDs();
        InstallScriptingWrapperHooks();
        MonoManager& mono = GetMonoManager();
        mono.SetScriptingClassForClassID(kObjectClassID, EngineObjectProxy::StaticClass());
        mono.SetScriptingClassForClassID(kTexture2DClassID, TextureProxy::StaticClass());
        mono.SetScriptingClassForClassID(kMaterialClassID, MaterialProxy::StaticClass());
        mono.SetScriptingClassForClassID(kTestRendererClassID, RendererProxy::StaticClass());
        return true;
    }();
    (void)s_Started;
}

void WriteLocalReference(BinaryWriteTransfer& transfer, int32_t localID)
{
    transfer.Transfer(int32_t(0));
    transfer.Transfer(localID);
}

void WriteAlignedString(BinaryWriteTransfer& transfer, const std::string& text)
{
    transfer.TransferString(text);
    transfer.Align();
}

void WriteContainerEntry(BinaryWriteTransfer& transfer, const StoredContainerEntry& entry)
{
    transfer.Transfer(entry.preloadIndex);
    transfer.Transfer(entry.preloadSize);
    WriteLocalReference(transfer, entry.asset);
}
}  // namespace

TestObjectEntry StoredAssetBundleEntry(int64_t localID, const StoredBundle& bundle)
{
    TestObjectEntry entry;
    entry.localID = localID;
    entry.classID = kAssetBundleClassID;
    entry.typeID = kAssetBundleClassID;
    entry.data = SerializeObjectData([&](BinaryWriteTransfer& transfer) {
        WriteAlignedString(transfer, "bundle");
        transfer.WriteArraySize(static_cast<int32_t>(bundle.preloadTable.size()));
        for (int32_t reference : bundle.preloadTable)
            WriteLocalReference(transfer, reference);
        transfer.WriteArraySize(static_cast<int32_t>(bundle.container.size()));
        for (const StoredContainerEntry& stored : bundle.container)
        {
            WriteAlignedString(transfer, stored.name);
            WriteContainerEntry(transfer, stored);
        }
        WriteContainerEntry(transfer, bundle.mainAsset);
        transfer.WriteArraySize(static_cast<int32_t>(bundle.scripts.size()));
        for (const AssetBundleScriptInfo& script : bundle.scripts)
        {
            WriteAlignedString(transfer, script.className);
            WriteAlignedString(transfer, script.nameSpace);
            WriteAlignedString(transfer, script.assemblyName);
            transfer.Transfer(script.hash);
        }
        transfer.WriteArraySize(static_cast<int32_t>(bundle.classes.size()));
        for (const auto& pair : bundle.classes)
        {
            transfer.Transfer(pair.first);
            transfer.Transfer(pair.second);
        }
        transfer.Transfer(bundle.runtimeCompatibility);
    });
    return entry;
}

TestObjectEntry StoredNamedAssetEntry(int64_t localID, int classID, const std::string& name)
{
    TestObjectEntry entry;
    entry.localID = localID;
    entry.classID = classID;
    entry.typeID = classID;
    entry.data = SerializeObjectData([&](BinaryWriteTransfer& transfer) { WriteAlignedString(transfer, name); });
    return entry;
}

std::vector<uint8_t> BundleStream(const std::vector<BundleFile>& files, const WebStreamWriterOptions& options)
{
    std::vector<WebStreamFile> streamFiles;
    for (const BundleFile& file : files)
        streamFiles.push_back(WebStreamFile{file.name, BuildSerializedFile(file.description)});
    return WriteWebStream(BuildWebStreamBody(streamFiles), options);
}

BundleTest::BundleTest()
{
    StartBundleClasses();
    CreatePersistentManager();
}

BundleTest::~BundleTest()
{
    SetManagerInContext(ManagerContext::kBuildSettings, nullptr);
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
    for (testsupport::ScriptedWWW* request : m_Created)
        request->Release();
    DestroyPersistentManager();
}

testsupport::ScriptedWWW* BundleTest::FinishedRequest(const std::vector<uint8_t>& stream, const std::string& url)
{
    testsupport::ScriptedWWW* request = m_Requests.Create(url);
    m_Created.push_back(request);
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
