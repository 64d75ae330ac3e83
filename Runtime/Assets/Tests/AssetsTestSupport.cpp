/*
 * Builds and clears the engine state that asset tests share. The class setup runs once per process
 * and has to come before objects are created by class ID; one small link asset plays the part of
 * several native classes. Helpers then make live objects or serialized entries, a capture collects
 * console lines, and the teardown empties the manager context and the object table so that nothing
 * carries over to the next test.
 */
#include "Runtime/Assets/Tests/AssetsTestSupport.h"

#include <cstdio>

#include "Runtime/Assets/ResourceManager.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/IDToObjectMap.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/ObjectTable.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"

namespace assetstest
{
// Static, so what it holds would outlast a test if TearDown did not reset it.
managed::Ref<EngineObjectProxy> AssetHolder::s_Held;

namespace
{
// One list for all captures, since the print hook is a plain function without an object of its
// own.
std::vector<std::string> g_ConsoleLines;

int CaptureConsole(int, const char* format, va_list args)
{
    // Longer output is cut to 1023 characters and the terminator.
    char line[1024];
    std::vsnprintf(line, sizeof(line), format, args);
    g_ConsoleLines.push_back(line);
    return 0;
}

// The factory signature carries no class ID, so the template makes one function for each class
// that TestLinkAsset plays.
template <int ClassID>
Object* ProduceLinkAsset(MemoryLabel label, ObjectCreationMode)
{
    void* block = AllocateObjectMemory(sizeof(TestLinkAsset), alignof(TestLinkAsset), label);
    return new (block) TestLinkAsset(label, ClassID);
}

void RegisterIfMissing(int classID, int baseClassID, const char* name, int size, ObjectFactory factory)
{
    // A class that already has a record keeps it, and the test's factory is then not used.
    if (Object::GetTypeRecord(classID) == nullptr)
        Object::RegisterClass(classID, baseClassID, name, size, factory, false);
}
}  // namespace

void TestLinkAsset::TransferWrite(BinaryWriteTransfer& transfer)
{
    NamedObject::TransferWrite(transfer);
    // The reference comes after the base class's data; TransferRead must keep the same order.
    transfer.TransferPPtr(m_Reference, "m_Reference");
}

void TestLinkAsset::TransferRead(BinaryReadTransfer& transfer)
{
    NamedObject::TransferRead(transfer);
    transfer.TransferPPtr(m_Reference, "m_Reference");
}

void TestLinkAsset::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    transfer.RemapPPtr(m_Reference);
}

void TestRenderer::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Component::TransferRemapPPtrs(transfer);
    transfer.RemapPPtr(m_Material);
}

void StartAssetClasses()
{
    // The initializer of a function-local static runs once, so each later call returns without
    // registering anything again.
    static bool s_Started = [] {
        SetMainThreadID();
        RegisterObjectModelClasses();
        RegisterSceneServiceClasses();
        RegisterResourceManagerClass();
        // Runs before the checks below, so that classes registered by these callbacks are found
        // and left alone.
        CallClassRegisterCallbacks();
        const int size = static_cast<int>(sizeof(TestLinkAsset));
        RegisterIfMissing(kMaterialClassID, kNamedObjectClassID, "Material", size, ProduceLinkAsset<kMaterialClassID>);
        RegisterIfMissing(kShaderClassID, kNamedObjectClassID, "Shader", size, ProduceLinkAsset<kShaderClassID>);
        RegisterIfMissing(kFontClassID, kNamedObjectClassID, "Font", size, ProduceLinkAsset<kFontClassID>);
        RegisterIfMissing(kMeshClassID, kNamedObjectClassID, "Mesh", size, ProduceLinkAsset<kMeshClassID>);
        // Has no factory, as it serves only as the base of Texture2D, and therefore comes before
        // it.
        RegisterIfMissing(kTextureClassID, kNamedObjectClassID, "Texture", size, nullptr);
        RegisterIfMissing(kTexture2DClassID, kTextureClassID, "Texture2D", size, ProduceLinkAsset<kTexture2DClassID>);
        RegisterIfMissing(kAssetBundleClassID, kNamedObjectClassID, "AssetBundle", size,
                          ProduceLinkAsset<kAssetBundleClassID>);
        RegisterIfMissing(kTestRendererClassID, kComponentClassID, "TestRenderer", sizeof(TestRenderer),
                          ProduceObject<TestRenderer>);
        RegisterIfMissing(kMonoBehaviourClassID, kBehaviourClassID, "MonoBehaviour", sizeof(MonoBehaviour),
                          ProduceObject<MonoBehaviour>);
        // Comes after the last registration, so that the test classes are covered too.
        BuildDerivedFromBitset();
        GetManagerContext().InitializeClassIDs();
        InstallScriptingWrapperHooks();
        // CreateEngineObjectArray takes its element class from this entry.
        GetMonoManager().SetScriptingClassForClassID(kObjectClassID, EngineObjectProxy::StaticClass());
        return true;
    }();
    (void)s_Started;
}

TestLinkAsset* NewAsset(int classID, int32_t reference)
{
    // The cast holds only for class IDs whose registered factory is ProduceLinkAsset.
    auto* asset =
        static_cast<TestLinkAsset*>(Object::CreateByClassID(classID, 0, kMemBaseObject, kCreateObjectDefault));
    asset->m_Reference = reference;
    return asset;
}

TestRenderer* NewRenderer(int32_t material)
{
    auto* renderer = static_cast<TestRenderer*>(
        Object::CreateByClassID(kTestRendererClassID, 0, kMemBaseObject, kCreateObjectDefault));
    renderer->m_Material = material;
    return renderer;
}

SerializedObjectEntry TestLinkAssetEntry(int64_t localID, int classID, const std::string& name)
{
    SerializedObjectEntry entry;
    entry.localID = localID;
    entry.classID = classID;
    entry.typeID = classID;
    // A local asset exists just long enough to write its bytes. Only its name is set here, not its
    // reference.
    entry.data = SerializeObjectData([&](BinaryWriteTransfer& transfer) {
        TestLinkAsset asset(kMemBaseObject, classID);
        asset.SetName(name.c_str());
        asset.TransferWrite(transfer);
    });
    return entry;
}

bool IsAlive(int instanceID) { return Object::IDToPointer(instanceID) != nullptr; }

ConsoleCapture::ConsoleCapture()
{
    // Emptied before the hook goes in, so the lines belong to this capture alone.
    g_ConsoleLines.clear();
    SetConsolePrintHook(CaptureConsole);
}

// Removes the hook instead of restoring an earlier one, so captures do not nest. The lines stay
// until the next capture begins.
ConsoleCapture::~ConsoleCapture() { SetConsolePrintHook(nullptr); }

const std::vector<std::string>& ConsoleCapture::Lines() const { return g_ConsoleLines; }

bool ConsoleCapture::Contains(const std::string& text) const
{
    // Each print call is searched on its own; text split over two calls is not found.
    for (const std::string& line : g_ConsoleLines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

void AssetsTest::TearDown()
{
    AssetHolder::s_Held.Reset();
    // The slots are emptied before the deletions below, so no lookup can return a manager that is
    // already gone.
    for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
        SetManagerInContext(slot, nullptr);
    // IDs are gathered first because destroying changes the table being walked, and each is looked
    // up again before use. If 10 is the parent of 11, destroying 10 removes both, and the lookup
    // of 11 gives null and is skipped.
    std::vector<int> gameObjects;
    GetObjectTable().ForEach([&](int id, Object* object) {
        if (object != nullptr && object->GetClassID() == kGameObjectClassID)
            gameObjects.push_back(id);
    });
    // Game objects first: they take their components with them.
    for (int id : gameObjects)
        if (Object* object = Object::IDToPointer(id))
            DestroyGameObjectHierarchy(static_cast<GameObject&>(*object));
    // Gathered only now, when the game objects and their components are gone. These are bare
    // pointers without a second lookup, so deleting one of them must not delete another.
    std::vector<Object*> live;
    GetObjectTable().ForEach([&](int, Object* object) {
        if (object != nullptr)
            live.push_back(object);
    });
    for (Object* object : live)
        DeleteObject(object);
}
}  // namespace assetstest

MANAGED_REGISTER(assetstest::EngineObjectProxy, "AssetsTestAssembly", "AssetsTest", "EngineObjectProxy")
{
    MANAGED_FIELD(m_InstanceID).Private();
    MANAGED_FIELD(m_CachedPtr).Private();
}

// One instance field and one static field, so a test can hold an object in either way.
MANAGED_REGISTER(assetstest::AssetHolder, "AssetsTestAssembly", "AssetsTest", "AssetHolder")
{
    MANAGED_FIELD(m_Held);
    MANAGED_STATIC_FIELD(s_Held);
}
