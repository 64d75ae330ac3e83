/*
 * Checks how the script manager links engine class IDs, script classes and script assets, and that
 * the assets and the manager survive being written and read back. Class look-ups go in both
 * directions and must follow any change to the tables, while scripts are found by class or name
 * through the manager's list of instance IDs. Most tests work on the one global manager, so a test
 * that alters its class tables rebuilds them. RoundTrip serves the storage tests: it writes an
 * object, reads the bytes into a new one and checks that all of them were used.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "Platform/Managed/Managed.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Mono/Tests/BridgeTestScripts.h"
#include "Runtime/Mono/Tests/BridgeTestSupport.h"
#include "Runtime/Mono/Tests/ScriptFieldTestSupport.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "ScriptApi/Core/Component.h"
#include "ScriptApi/Core/ScriptableObject.h"
#include "ScriptApi/Core/Transform.h"

using namespace bridgetest;

namespace monomanagertests_detail
{
class MonoManagerTest : public BridgeTest
{
protected:
    // Gives the object an instance ID and notes that ID for clean-up. A test that deletes such an
    // object itself must also take the ID out of m_Objects.
    template <class T>
    T* NewObject()
    {
        T* object = NewObjectOfClass<T>(kMemBaseObject);
        Object::AllocateInstanceID(object);
        m_Objects.push_back(object->GetInstanceID());
        return object;
    }
    // A derived destructor runs after TearDown but before the base fixture's own members are
    // destroyed, so the objects go while those still exist.
    ~MonoManagerTest() override
    {
        for (int id : m_Objects)
            DeleteObject(Object::IDToPointer(id));
    }
    std::vector<int> m_Objects;
};

// The bytes of the object read back into a new object of its class.
template <class T>
T* RoundTrip(T& source, std::vector<uint8_t>* written = nullptr)
{
    std::vector<uint8_t> bytes = sftest::WriteObject(source);
    if (written != nullptr)
        *written = bytes;
    // The copy gets no instance ID and is not noted for clean-up, so the caller owns it and
    // releases it with DeleteObjectMemory.
    T* copy = NewObjectOfClass<T>(kMemBaseObject);
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().Init(reader, 0, bytes.size());
    copy->TransferRead(transfer);
    // Ending exactly at the last byte shows that reading and writing agree on the layout; a field
    // present on one side only would shift this position.
    EXPECT_EQ(transfer.GetCachedReader().End(), bytes.size());
    return copy;
}
}  // namespace monomanagertests_detail

using namespace monomanagertests_detail;

TEST_F(MonoManagerTest, EngineClassesMapToTheScriptClassOfTheirNameOrOfTheirNearestBase)
{
    MonoManager& manager = GetMonoManager();
    ASSERT_EQ(&manager, m_Manager);
    EXPECT_EQ(manager.GetScriptingClassForClassID(kMonoBehaviourClassID), ZelvoEngine::MonoBehaviour::StaticClass());
    EXPECT_EQ(manager.GetScriptingClassForClassID(kTransformClassID), ZelvoEngine::Transform::StaticClass());
    EXPECT_EQ(manager.GetClassIDForScriptingClass(ZelvoEngine::Component::StaticClass()), kComponentClassID);
    // No script class of its own: the nearest base's, and it is no key of the reverse table.
    EXPECT_EQ(manager.GetScriptingClassForClassID(kDelayedCallManagerClassID), ZelvoEngine::Object::StaticClass());
    EXPECT_EQ(manager.GetClassIDForScriptingClass(ZelvoEngine::Object::StaticClass()), kObjectClassID);
    // Found in "ZelvoEngine.Audio"; a class of an engine name that is no engine object is passed over.
    EXPECT_EQ(manager.GetScriptingClassForClassID(kTextAssetClassID), AudioTextAsset::StaticClass());
    // MonoScript has no script class of its own and takes the one found for TextAsset.
    EXPECT_EQ(manager.GetScriptingClassForClassID(kMonoScriptClassID), AudioTextAsset::StaticClass());
    EXPECT_EQ(manager.GetClassIDForScriptingClass(NotAnEngineObject::StaticClass()), -1);

    // The assembly name does not decide here: System.String is found although "any.dll" does not
    // hold it.
    EXPECT_EQ(manager.FindClass("any.dll", "System", "String"), managed::String::StaticClass());
    // With true as the last argument a failed look-up stays silent, which the empty log confirms;
    // the look-up by name with false reports it.
    EXPECT_EQ(manager.GetEngineClass("Nothing", "ZelvoEngine", true), nullptr);
    EXPECT_EQ(m_Log.Count(), 0u);
    EXPECT_EQ(manager.GetEngineClassByName("Nothing", false), nullptr);
    EXPECT_TRUE(m_Log.Contains("Mono Class Nothing couldn't be found! This might lead to random crashes later on!"));
}

TEST_F(MonoManagerTest, ClassIDLookUpsFollowChangedTables)
{
    MonoManager& manager = GetMonoManager();
    managed::Class* transformClass = ZelvoEngine::Transform::StaticClass();
    // Asked twice, so that the second answer may be a remembered one.
    ASSERT_EQ(manager.GetClassIDForScriptingClass(transformClass), kTransformClassID);
    ASSERT_EQ(manager.GetClassIDForScriptingClass(transformClass), kTransformClassID);

    // The answer asked for above must not outlive this change: with its entry cleared, the class
    // has to give -1.
    manager.SetScriptingClassForClassID(kTransformClassID, nullptr);
    EXPECT_EQ(manager.GetClassIDForScriptingClass(transformClass), -1);
    // Putting the same class under another ID must turn the reverse answer from -1 into that ID.
    manager.SetScriptingClassForClassID(kTextAssetClassID, transformClass);
    EXPECT_EQ(manager.GetClassIDForScriptingClass(transformClass), kTextAssetClassID);

    // Rebuilding undoes both edits, which also restores the global manager for later tests.
    manager.RebuildClassIDToScriptingClass();
    EXPECT_EQ(manager.GetClassIDForScriptingClass(transformClass), kTransformClassID);
    EXPECT_EQ(manager.GetScriptingClassForClassID(kTextAssetClassID), AudioTextAsset::StaticClass());

    // Another manager has tables of its own.
    ScriptingManager other(kMemBaseObject);
    // The first manager has just answered for this class, so a remembered answer shared between
    // managers would show up here. Asking the first one again checks the opposite direction.
    EXPECT_EQ(other.GetClassIDForScriptingClass(transformClass), -1);
    EXPECT_EQ(manager.GetClassIDForScriptingClass(transformClass), kTransformClassID);
}

namespace
{
// The hook is a plain function and cannot carry state, so the captured text has to live in a
// global that the test clears first.
std::string g_ConsoleText;

int CaptureConsole(int, const char* format, va_list args)
{
    char text[8192];
    // Output longer than the buffer is cut to 8191 characters plus the terminator; separate calls
    // are appended in full.
    std::vsnprintf(text, sizeof text, format, args);
    g_ConsoleText += text;
    return 0;
}
}  // namespace

TEST_F(MonoManagerTest, CommonClassesNameWhatIsMissingInOneLineUnlessItIsSilent)
{
    g_ConsoleText.clear();
    // The hook is set only around FillCommonClasses, so the captured text holds nothing else and
    // later output goes its usual way.
    SetConsolePrintHook(CaptureConsole);
    m_Manager->FillCommonClasses();
    SetConsolePrintHook(nullptr);
    EXPECT_FALSE(m_Log.Contains("Unable to find")) << "no error per class";
    // The engine image grows as script classes land: what it lacks is named once, in one line for
    // its assembly, and what it has is not.
    const std::string prefix = std::string("[") + kEngineAssemblyName + "] lacks ";
    const size_t start = g_ConsoleText.find(prefix);
    ASSERT_NE(start, std::string::npos) << g_ConsoleText;
    EXPECT_EQ(g_ConsoleText.find(prefix, start + 1), std::string::npos) << "one line";
    // Cuts out the text from the prefix to the line end. Without a newline, the huge length is
    // clamped by substr and the rest of the text is taken.
    const std::string line = g_ConsoleText.substr(start, g_ConsoleText.find('\n', start) - start);
    auto named = [&line](const std::string& name) {
        const std::string entry = " ZelvoEngine." + name;
        size_t count = 0;
        for (size_t at = line.find(entry); at != std::string::npos; at = line.find(entry, at + 1))
        {
            const size_t end = at + entry.size();
            // An entry counts only if a comma or the line end follows. " ZelvoEngine.Application"
            // is also found at the start of " ZelvoEngine.Application::CallLogCallback", but there
            // a colon follows, so it is not counted.
            count += end == line.size() || line[end] == ',' ? 1 : 0;
        }
        return count;
    };
    managed::Image* engine = managed::Image::Get(kEngineAssemblyName);
    struct Wanted
    {
        const char* className;
        const char* method;  // null: the class itself
    };
    const Wanted wanted[] = {{"Vector2", nullptr},
                             {"Display", nullptr},
                             {"Camera", nullptr},
                             {"StackTraceUtility", "SetProjectFolder"},
                             {"Application", "CallLogCallback"},
                             {"Event", "Internal_MakeMasterEventCurrent"}};
    for (const Wanted& w : wanted)
    {
        managed::Class* klass = engine->FindClass("ZelvoEngine", w.className);
        std::string name = w.className;
        bool present = klass != nullptr;
        if (w.method != nullptr)
        {
            name += std::string("::") + w.method;
            // The null class is ruled out first by the short-circuit, so FindMethod is never
            // called through a null pointer.
            present = present && klass->FindMethod(w.method) != nullptr;
        }
        // The expected count comes from what the image holds now, so the test stays valid when a
        // class is added: a present one must not be named, a missing one exactly once.
        EXPECT_EQ(named(name), present ? 0u : 1u) << name;
    }
    EXPECT_EQ(line.find("RaycastHit"), std::string::npos) << "a silent entry";
    const CommonScriptingClasses& common = m_Manager->GetCommonClasses();
    EXPECT_EQ(common.monoBehaviour, ZelvoEngine::MonoBehaviour::StaticClass());
    EXPECT_EQ(common.waitForSeconds, ZelvoEngine::WaitForSeconds::StaticClass());
    EXPECT_NE(common.iEnumeratorMoveNext.method, nullptr);
    EXPECT_NE(common.floatSingleArray, nullptr);
}

TEST_F(MonoManagerTest, ScriptClassesMapToTheirEngineClassID)
{
    struct Case
    {
        managed::Class* klass;
        int classID;
    };
    // The base class decides, not the name: TransformNamedScript gives the behaviour ID and not
    // the one for Transform. ScriptableObject shares the behaviour ID, while an unrelated class
    // and null both give -1.
    const Case cases[] = {{Recorder::StaticClass(), kMonoBehaviourClassID},
                          {ZelvoEngine::ScriptableObject::StaticClass(), kMonoBehaviourClassID},
                          {ZelvoEngine::Component::StaticClass(), kComponentClassID},
                          {bridgetest::TransformNamedScript::StaticClass(), kMonoBehaviourClassID},
                          {Plain::StaticClass(), -1},
                          {nullptr, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(GetEngineClassIDForScriptingClass(c.klass), c.classID) << MakeScriptClassKey(c.klass);
}

TEST_F(MonoManagerTest, ScriptsAreFoundByClassAndNamesAndForgottenOnceGone)
{
    MonoScript* recorder = CreateMonoScriptForClass(Recorder::StaticClass());
    MonoScript* asset = CreateMonoScriptForClass(Asset::StaticClass());
    EXPECT_EQ(asset->GetAssemblyName(), "BridgeTestScripts.dll");
    EXPECT_EQ(asset->GetScriptFullClassName(), "Tests.Asset");
    EXPECT_EQ(recorder->GetScriptFullClassName(), "Recorder");
    EXPECT_EQ(recorder->GetExecutionOrder(), 0);
    EXPECT_EQ(recorder->GetPropertiesHash(), 0u);
    EXPECT_EQ(recorder->GetScriptType(), kMonoBehaviourScript);

    MonoManager& manager = GetMonoManager();
    EXPECT_EQ(manager.FindScriptByClass(Recorder::StaticClass()), recorder);
    EXPECT_EQ(manager.FindScriptByClassName("Asset"), asset);
    EXPECT_EQ(manager.FindScriptByFullName("Asset", "Tests", "BridgeTestScripts.dll"), asset);
    // The search by full name compares the namespace too, so an empty one does not match "Tests",
    // although the search by class name alone finds the script.
    EXPECT_EQ(manager.FindScriptByFullName("Asset", "", "BridgeTestScripts.dll"), nullptr);

    // The registry survives its stored form.
    manager.SetAssemblyNames({"ZelvoEngine.dll", "BridgeTestScripts.dll"});
    MonoManager* copy = RoundTrip(manager);
    EXPECT_EQ(copy->GetScriptInstanceIDs(), manager.GetScriptInstanceIDs());
    EXPECT_EQ(copy->GetAssemblyNames(), manager.GetAssemblyNames());
    DeleteObjectMemory(copy);

    // Read before the deletion, since the pointer may not be used afterwards.
    const int assetID = asset->GetInstanceID();
    DeleteObject(asset);
    EXPECT_EQ(manager.FindScriptByClassName("Asset"), nullptr);
    // A local copy makes sure that begin and end belong to the same vector.
    const std::vector<int> left = manager.GetScriptInstanceIDs();
    EXPECT_EQ(std::count(left.begin(), left.end(), assetID), 0);
    DeleteObject(recorder);
}

TEST_F(MonoManagerTest, AScriptAssetResolvesItsClassUnlessTheLoadingThreadDidSo)
{
    MonoScript* script = NewObject<MonoScript>();
    // The assembly name is wrong on purpose; the class must still be found by its name.
    script->Init("", "Recorder", "", "elsewhere.dll", false);
    script->AwakeFromLoad(kLoadManagersAwakeFromLoad);
    EXPECT_EQ(script->GetScriptCache(), nullptr) << "mode 3: resolved on the loading thread";
    // The same object is awoken again in another mode, and only this call looks the class up.
    script->AwakeFromLoad(kPersistentManagerAwakeFromLoad);
    EXPECT_EQ(script->GetScriptClass(), Recorder::StaticClass()) << "the assembly name plays no part";

    // Two scripts of one class share its record; destroying one leaves the other's.
    MonoScript* twin = NewObject<MonoScript>();
    twin->Init("", "Recorder", "", "", false);
    twin->AwakeFromLoad(kPersistentManagerAwakeFromLoad);
    EXPECT_EQ(twin->GetScriptCache(), script->GetScriptCache());
    const int twinID = twin->GetInstanceID();
    DeleteObject(twin);
    // The twin is already gone, so its ID is removed to keep the fixture's destructor from
    // deleting it again.
    m_Objects.erase(std::remove(m_Objects.begin(), m_Objects.end(), twinID), m_Objects.end());
    EXPECT_EQ(script->GetScriptCache()->GetScriptClass(), Recorder::StaticClass());

    // A class that no longer exists: the shared missing record, nothing logged.
    MonoScript* missing = NewObject<MonoScript>();
    missing->Init("", "Gone", "", "", false);
    missing->AwakeFromLoad(kPersistentManagerAwakeFromLoad);
    EXPECT_EQ(missing->GetScriptType(), kScriptClassMissing);
    EXPECT_EQ(m_Log.Count(), 0u);
}

TEST_F(MonoManagerTest, TextAndScriptAssetsKeepEveryByteThroughTheirStoredForm)
{
    TextAsset* text = NewObject<TextAsset>();
    // The length is given explicitly, because the constructor would otherwise stop at the first
    // zero byte and keep only "a".
    const std::string bytes("a\0b\0c", 5);
    text->SetScript(bytes);
    text->SetPathName("Assets/Data.bytes");
    std::vector<uint8_t> written;
    TextAsset* copy = RoundTrip(*text, &written);
    EXPECT_EQ(copy->GetScript(), bytes);
    EXPECT_EQ(copy->GetPathName(), "Assets/Data.bytes");
    EXPECT_EQ(copy->GetScriptClassName(), "");
    DeleteObjectMemory(copy);

    TextAsset* empty = NewObject<TextAsset>();
    TextAsset* emptyCopy = RoundTrip(*empty, &written);
    // Each empty string is stored as a four-byte length and nothing more, so 3 * 4 = 12 bytes.
    EXPECT_EQ(written.size(), 12u) << "name, text and path: three zero lengths";
    DeleteObjectMemory(emptyCopy);

    MonoScript* script = NewObject<MonoScript>();
    script->Init("text", "Asset", "Tests", "BridgeTestScripts.dll", true);
    // A negative order shows that the sign survives being stored.
    script->SetExecutionOrder(-50);
    MonoScript* scriptCopy = RoundTrip(*script);
    EXPECT_EQ(scriptCopy->GetScriptClassName(), "Asset");
    EXPECT_EQ(scriptCopy->GetNameSpace(), "Tests");
    EXPECT_EQ(scriptCopy->GetAssemblyName(), "BridgeTestScripts.dll");
    EXPECT_EQ(scriptCopy->GetExecutionOrder(), -50);
    EXPECT_TRUE(scriptCopy->IsEditorScript());
    // Init was given "text", so the empty result comes from the stored form and not from an empty
    // source.
    EXPECT_EQ(scriptCopy->GetScript(), "") << "the text is no part of a script's stored form";
    DeleteObjectMemory(scriptCopy);
}
