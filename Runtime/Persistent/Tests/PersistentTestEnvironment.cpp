/*
 * Gives the persistence tests a process-wide object model, a manager that lives for one test, a
 * log capture, and builders for stored objects and files. SetUp runs the one-time start first,
 * then creates the manager and resets the static hooks, counters and logs, so nothing carries over
 * from the test before. The stored layout of a test object is written down in both TransferFields
 * and TestAssetData, and the two have to change together.
 */
#include "Runtime/Persistent/Tests/PersistentTestEnvironment.h"

#include <mutex>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/IDToObjectMap.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/ObjectTable.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace persistenttestenvironment_detail
{
// Guards gLog, because messages can come in from loading threads while a test searches them.
std::mutex gLogMutex;
std::vector<std::string> gLog;

void CaptureLog(const std::string& message, const std::string&, int)
{
    std::lock_guard<std::mutex> lock(gLogMutex);
    gLog.push_back(message);
}

// The class ID is a template argument, so every instantiation is a factory of the same signature
// whose objects report a different class.
template <int ID>
Object* ProduceTestAsset(MemoryLabel label, ObjectCreationMode)
{
    // The block comes from the object allocator and placement new only constructs in it, so a
    // plain delete would not match this allocation.
    void* block = AllocateObjectMemory(sizeof(TestAsset), alignof(TestAsset), label);
    return new (block) TestAsset(label, ID);
}

void RegisterIfMissing(int classID, int baseClassID, const char* name, ObjectFactory factory)
{
    if (Object::GetTypeRecord(classID) == nullptr)
        Object::RegisterClass(classID, baseClassID, name, sizeof(TestAsset), factory, factory == nullptr);
}
}

using namespace persistenttestenvironment_detail;

std::vector<TestAsset::AwakeCall>& TestAsset::AwakeLog()
{
    // Built on the first call and not locked, so awakes must not append from two threads at once;
    // threaded awakes are counted in an atomic instead.
    static std::vector<AwakeCall> log;
    return log;
}
std::atomic<int> TestAsset::s_ThreadedAwakeCount{0};
void (*TestAsset::s_OnAwake)(TestAsset& asset) = nullptr;
void (*TestAsset::s_OnAwakeThreaded)(TestAsset& asset) = nullptr;
void (*TestAsset::s_OnRead)(TestAsset& asset) = nullptr;

void TestAsset::AwakeFromLoad(AwakeFromLoadMode mode)
{
    // Logged before the reference is resolved: if that awakes a second object, the outer one still
    // comes first in the log.
    AwakeLog().push_back(AwakeCall{GetInstanceID(), static_cast<int>(mode)});
    if (m_ResolveReferenceOnAwake)
        ResolveInstanceID(m_Reference);
    if (s_OnAwake)
        s_OnAwake(*this);
}

// One field order serves both writing and reading, so the two cannot drift apart.
template <class TransferFunction>
void TestAsset::TransferFields(TransferFunction& transfer)
{
    transfer.Transfer(m_Value, "m_Value");
    transfer.TransferString(m_Name, "m_Name");
    transfer.Align();
    transfer.TransferPPtr(m_Reference, "m_Reference", "PPtr<Object>");
    transfer.Transfer(m_ResolveReferenceOnAwake, "m_ResolveReferenceOnAwake");
    transfer.Align();
}

void TestAsset::TransferWrite(BinaryWriteTransfer& transfer)
{
    TransferFields(transfer);
}

void TestAsset::TransferRead(BinaryReadTransfer& transfer)
{
    TransferFields(transfer);
    // Runs after the last field, so a hook can already use m_Reference.
    if (s_OnRead)
        s_OnRead(*this);
}

void TestAsset::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "TestAsset", this, kNoFieldFlags);
    transfer.Transfer(m_Value, "m_Value");
    transfer.TransferString(m_Name, "m_Name");
    transfer.TransferPPtr(m_Reference, "m_Reference", "PPtr<Object>");
    transfer.Transfer(m_ResolveReferenceOnAwake, "m_ResolveReferenceOnAwake");
    transfer.Align();
    transfer.EndTransfer();
}

void StartPersistentTestEnvironment()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    SetMainThreadID();
    // Installed before the registrations, so messages they log are captured too.
    SetLogCallback(CaptureLog, true);
    SetConsolePrintHook(QuietConsolePrint);
    RegisterObjectModelClasses();
    RegisterSceneServiceClasses();
    CallClassRegisterCallbacks();
    // Comes before TestManager, which names this class as its base.
    RegisterIfMissing(kGameManagerClassID, kObjectClassID, "GameManager", nullptr);
    RegisterIfMissing(kTestAssetClassID, kObjectClassID, "TestAsset", ProduceTestAsset<kTestAssetClassID>);
    RegisterIfMissing(kTestComponentClassID, kComponentClassID, "TestComponent",
                      ProduceTestAsset<kTestComponentClassID>);
    RegisterIfMissing(kTestManagerClassID, kGameManagerClassID, "TestManager", ProduceTestAsset<kTestManagerClassID>);
    RegisterIfMissing(kTestAbstractClassID, kObjectClassID, "TestAbstract", nullptr);
    RegisterIfMissing(kTexture2DClassID, kObjectClassID, "Texture2D", ProduceTestAsset<kTexture2DClassID>);
    RegisterIfMissing(kRigidbodyClassID, kComponentClassID, "Rigidbody", ProduceTestAsset<kRigidbodyClassID>);
    RegisterIfMissing(kMonoBehaviourClassID, kBehaviourClassID, "MonoBehaviour",
                      ProduceTestAsset<kMonoBehaviourClassID>);
    RegisterIfMissing(1011, kObjectClassID, "ReplacementClass", ProduceTestAsset<1011>);
    // Stays behind the last registration, so the classes added above are known when it runs.
    BuildDerivedFromBitset();
}

int QuietConsolePrint(int, const char*, va_list)
{
    return 0;
}

std::vector<std::string> CapturedLog()
{
    std::lock_guard<std::mutex> lock(gLogMutex);
    return gLog;
}

void ClearCapturedLog()
{
    std::lock_guard<std::mutex> lock(gLogMutex);
    gLog.clear();
}

bool LogContains(const std::string& fragment)
{
    // Searches a copy, so the lock is not held during the loop and other threads can go on
    // logging.
    for (const std::string& message : CapturedLog())
        if (message.find(fragment) != std::string::npos)
            return true;
    return false;
}

// Writes the reference as file index and local ID, not as an instance ID. Read back through the
// manager, {0, 5} becomes the instance ID of object 5 in the same file.
std::vector<uint8_t> TestAssetData(int32_t value, const std::string& name, LocalFileReference reference)
{
    return SerializeObjectData([&](BinaryWriteTransfer& transfer) {
        transfer.Transfer(value);
        transfer.TransferString(name);
        transfer.Align();
        transfer.Transfer(reference.fileIndex);
        transfer.Transfer(reference.localID);
        // Stands for m_ResolveReferenceOnAwake, so objects built here do not load their reference
        // on awake.
        transfer.Transfer(false);
        transfer.Align();
    });
}

SerializedObjectEntry TestAssetEntry(int64_t localID, int32_t value, const std::string& name, LocalFileReference reference,
                               int32_t classID)
{
    SerializedObjectEntry entry;
    entry.localID = localID;
    entry.classID = classID;
    entry.typeID = classID;
    entry.data = TestAssetData(value, name, reference);
    return entry;
}

void PersistentManagerTest::SetUp()
{
    StartPersistentTestEnvironment();
    CreatePersistentManager();
    TestAsset::AwakeLog().clear();
    TestAsset::s_ThreadedAwakeCount = 0;
    TestAsset::s_OnAwake = nullptr;
    TestAsset::s_OnAwakeThreaded = nullptr;
    TestAsset::s_OnRead = nullptr;
    ClearCapturedLog();
}

void PersistentManagerTest::TearDown()
{
    // Pointers are gathered first, because deleting an object inside ForEach would change the
    // table being walked.
    std::vector<Object*> live;
    GetObjectTable().ForEach([&](int, Object* object) { live.push_back(object); });
    for (Object* object : live)
        DeleteObject(object);
    // Objects still waiting for integration are not in the table, so the loop above misses them;
    // they go with the manager.
    DestroyPersistentManager();
}

std::string PersistentManagerTest::WriteFile(const std::string& name, const SerializedFileDescription& description)
{
    std::string path = m_Directory.File(name);
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value. The path
    // is returned even if writing failed.
    EXPECT_TRUE(WriteSerializedFile(description, path));
    return path;
}
