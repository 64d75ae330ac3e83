#include "Runtime/ScriptingCalls/Tests/CallsTestScripts.h"

#include "Runtime/Core/Log.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/ScriptingCalls/ScriptingGameObjectCreation.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace callstest
{
bool Receiver::s_DestroyOnPing = false;

std::vector<std::string>& Received()
{
    static std::vector<std::string> s_Received;
    return s_Received;
}

void Receiver::Ping(managed::Ref<managed::Object> value)
{
    auto* native = static_cast<::Object*>(cachedPtr);
    std::string text = value.IsNull() ? "" : ScriptingStringToCpp(value.Get());
    // A value "hi" sent to a game object named "A" is recorded as "A.Ping(hi)"; a null value
    // leaves the brackets empty, and a null native pointer gives "(gone)".
    Received().push_back(std::string(native != nullptr ? native->GetName() : "(gone)") + ".Ping(" + text + ")");
    // Comes after the recording, since destroying the game object takes this component with it and
    // `native` may not be read again.
    if (s_DestroyOnPing && native != nullptr)
        if (GameObject* gameObject = static_cast<::Component*>(native)->GetGameObjectPtr())
            DestroyObjectHighLevel(gameObject, false);
}

namespace
{
template <int ClassID>
class StandInComponent : public ::Component
{
public:
    explicit StandInComponent(MemoryLabel label) : ::Component(label) {}
    int GetClassIDVirtual() const override { return ClassID; }
};

template <int ClassID>
void RegisterStandIn(int baseClassID, const char* name)
{
    // The base class has to be known before another class can name it as its parent.
    RegisterBaseClassIfMissing(baseClassID);
    Object::RegisterClass(ClassID, baseClassID, name, sizeof(StandInComponent<ClassID>),
                          ProduceObject<StandInComponent<ClassID>>, false);
}

void RegisterStandInClasses()
{
    // Each plain class is paired with one registered beneath it, FlareCamera under Camera and
    // StripeRenderer under Renderer, so lookups by base class have a derived class to find.
    RegisterClassCallbacks(kCameraClassID, [] { RegisterStandIn<kCameraClassID>(kBehaviourClassID, "Camera"); },
                           nullptr, nullptr, nullptr);
    RegisterClassCallbacks(kDerivedCameraClassID,
                           [] { RegisterStandIn<kDerivedCameraClassID>(kCameraClassID, "FlareCamera"); }, nullptr,
                           nullptr, nullptr);
    RegisterClassCallbacks(kRendererClassID, [] { RegisterStandIn<kRendererClassID>(kComponentClassID, "Renderer"); },
                           nullptr, nullptr, nullptr);
    RegisterClassCallbacks(kDerivedRendererClassID,
                           [] { RegisterStandIn<kDerivedRendererClassID>(kRendererClassID, "StripeRenderer"); },
                           nullptr, nullptr, nullptr);
}
}  // namespace

managed::Image* OpenTestScriptAssembly()
{
    // Both classes are set up before the image is handed out.
    Receiver::StaticClass();
    OtherReceiver::StaticClass();
    return managed::Image::Get(kTestScriptAssembly);
}

CallsTest::CallsTest()
{
    // The managers the calls read are registered before the engine's classes are set up.
    static bool s_Classes = [] {
        RegisterInputManagerClass();
        RegisterTimeManagerClass();
        RegisterBuildSettingsClass();
        RegisterStandInClasses();
        RegisterNetworkManagerClass();
        RegisterNetworkViewClass();
        return true;
    }();
    (void)s_Classes;
    StartScriptingEngineOnce();
    static bool s_Ready = [] {
        // Swallows console output during the tests.
        SetConsolePrintHook([](int, const char*, va_list) { return 0; });
        // Set before the script manager is created, because that names this assembly among the
        // ones it is to use.
        SetScriptAssemblyLoader(kTestScriptAssembly, &OpenTestScriptAssembly);
        CreateScriptManager({"ZelvoEngine.dll", kTestScriptAssembly});
        RegisterScriptingCalls();
        return true;
    }();
    (void)s_Ready;
    // Outside the one-time blocks, because each test must start with these shared values reset.
    Received().clear();
    Receiver::s_DestroyOnPing = false;
}

CallsTest::~CallsTest()
{
    // Newest first, so a child made after its parent goes before it. An object the test has
    // already destroyed no longer resolves from its ID and is skipped.
    for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
        if (auto* gameObject = dynamic_cast<GameObject*>(Object::IDToPointer(*it)))
            DestroyObjectHighLevel(gameObject, false);
}

GameObject& CallsTest::Make(const char* name, GameObject* parent)
{
    GameObject& gameObject = ScriptingCreateGameObject(name);
    m_Made.push_back(gameObject.GetInstanceID());
    if (parent != nullptr)
        TransformOf(gameObject).SetParent(&TransformOf(*parent), Transform::kLocalPositionStays);
    return gameObject;
}

Transform& CallsTest::TransformOf(GameObject& gameObject)
{
    // Dereferenced unchecked, so the game object must have a Transform, as those from Make do.
    return *static_cast<Transform*>(gameObject.QueryTransform());
}

managed::Object* CallsTest::Wrap(::Object* object)
{
    return ObjectToScriptingWrapper(object);
}

managed::Object* CallsTest::Type(managed::Class* klass)
{
    return ScriptingClassGetSystemType(klass);
}

managed::Ref<managed::String> CallsTest::Text(const char* text)
{
    return CreateScriptingString(text);
}

managed::Object* CallsTest::AddScript(GameObject& gameObject, managed::Class* klass)
{
    Component* added = ScriptingAddComponentByType(gameObject, Type(klass));
    // An EXPECT lets the function go on after a failed add, so the caller then receives null.
    EXPECT_NE(added, nullptr);
    return added != nullptr ? ObjectToScriptingWrapper(added) : nullptr;
}
}  // namespace callstest

MANAGED_REGISTER(callstest::Receiver, callstest::kTestScriptAssembly, "", "Receiver")
{
    MANAGED_METHOD(Ping);
}

// No methods are listed: Ping is registered with the base class Receiver.
MANAGED_REGISTER(callstest::OtherReceiver, callstest::kTestScriptAssembly, "", "OtherReceiver") {}
