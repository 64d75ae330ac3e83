/*
 * Gives the event tests script classes whose methods mostly write what they received to one shared
 * log, and a fixture that starts the scripting engine once per process. The makers create a game
 * object, add the script component and return its script instance. AddStored fills a stored call
 * through reflection and appends it to an event's group, for a later invocation to resolve. A test
 * begins with an empty log, and the fixture's destructor destroys the game objects its makers
 * recorded, newest first.
 */
#include "ScriptApi/Events/Tests/EventsTestScripts.h"

#include "Platform/Managed/Reflection/TypeFunctions.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/ScriptingCalls/ScriptingGameObjectCreation.h"
#include "ScriptApi/Events/ScriptApiEvents.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace eventstest {

// The log is shared by the whole process, so entries stay until the fixture's constructor or a
// test clears them.
std::vector<std::string>& Heard()
{
    static std::vector<std::string> s_Heard;
    return s_Heard;
}

namespace {
// Besides an engine object's name there are three results: "null" for no object, the class name
// for an object that is not an engine object, and "(gone)" for a script instance whose cachedPtr
// is null. A destroyed argument therefore logs with double parentheses, as in
// "TakeTransform((gone))".
std::string NameOf(managed::Object* object)
{
    // Casting a null pointer gives null, so the cast may stand before the null test. The proxy
    // test must come after it, as that branch dereferences the object.
    auto* proxy = dynamic_cast<ZelvoEngine::Object*>(object);
    if (object == nullptr)
        return "null";
    if (proxy == nullptr)
        return object->GetClass()->GetName();
    return proxy->cachedPtr != nullptr ? static_cast<::Object*>(proxy->cachedPtr)->GetName() : std::string("(gone)");
}
}  // namespace

// A number in a TakeInt entry shows that this method ran; Listener's method of the same name logs
// an object's name instead.
void ListenerBase::TakeInt(int32_t value)
{
    Heard().push_back(NameOf(this) + ".TakeInt(" + std::to_string(value) + ")");
}
void ListenerBase::FromBase() { Heard().push_back(NameOf(this) + ".FromBase()"); }

void Listener::Record(const std::string& call) { Heard().push_back(NameOf(this) + "." + call); }
// Counts calls with a positive value and does not sum them: 2 adds 1, while 0 adds nothing. It
// stays out of the log, where building an entry would allocate.
void Listener::Tally(float value) { tally += value > 0 ? 1 : 0; }
void Listener::Ping() { Record("Ping()"); }
void Listener::Pong() { Record("Pong()"); }
// Six decimals are printed and four characters kept, so 0.5 becomes "0.500000" and then "0.50".
// Two decimals remain only for values from 0 to below 10.
void Listener::TakeFloat(float value) { Record("TakeFloat(" + std::to_string(value).substr(0, 4) + ")"); }
void Listener::TakeInt(managed::Ref<managed::Object> value) { Record("TakeInt(" + NameOf(value.Get()) + ")"); }
void Listener::TakeBool(bool value) { Record(std::string("TakeBool(") + (value ? "true" : "false") + ")"); }
void Listener::TakeString(managed::Ref<managed::String> value)
{
    Record("TakeString(" + (value.IsNull() ? std::string("null") : value->ToUtf8()) + ")");
}
void Listener::TakeObject(managed::Ref<managed::Object> value) { Record("TakeObject(" + NameOf(value.Get()) + ")"); }
void Listener::TakeEngineObject(managed::Ref<ZelvoEngine::Object> value) { Record("TakeEngineObject(" + NameOf(value.Get()) + ")"); }
void Listener::TakeTransform(managed::Ref<ZelvoEngine::Transform> value) { Record("TakeTransform(" + NameOf(value.Get()) + ")"); }
void Listener::TakeGameObject(managed::Ref<ZelvoEngine::GameObject> value) { Record("TakeGameObject(" + NameOf(value.Get()) + ")"); }
// Logs the green channel alone, times ten and cut to an integer: 0.5 gives 5.
void Listener::TakeColor(ZelvoEngine::Color value) { Record("TakeColor(" + std::to_string(static_cast<int>(value.g * 10)) + ")"); }
void Listener::TakeTwo(managed::Ref<managed::String> first, managed::Ref<managed::String> second)
{
    // Only the second string may be null here; the first is dereferenced without a test.
    Record("TakeTwo(" + first->ToUtf8() + "," + (second.IsNull() ? std::string("null") : second->ToUtf8()) + ")");
}
void Listener::Fail() { managed::Throw<managed::InvalidOperationException>("a listener failed"); }
void Listener::StaticPing() { Heard().push_back("StaticPing()"); }
void Listener::Hidden() { Record("Hidden()"); }

void EventHolder::Construct()
{
    MonoBehaviour::Construct();
    onPress = managed::New<ZelvoEngine::ScriptEvent<>>();
    onValue = managed::New<FloatEvent>();
}

namespace {
// The classes are registered and touched before the image is fetched, so that the image handed to
// the script manager has them.
managed::Image* OpenTestScripts()
{
    RegisterScriptApiEventsClasses();
    Listener::StaticClass();
    EventHolder::StaticClass();
    return managed::Image::Get(kTestScriptAssembly);
}
}  // namespace

EventsTest::EventsTest()
{
    StartScriptingEngineOnce();
    // The initializer of a static local runs once, with the first test, and later tests reuse the
    // engine. Within it the loader is set before the script manager is created, because the
    // manager is given the test assembly's name.
    static bool s_Ready = [] {
        SetConsolePrintHook([](int, const char*, va_list) { return 0; });
        SetScriptAssemblyLoader(kTestScriptAssembly, &OpenTestScripts);
        CreateScriptManager({kEngineAssemblyName, kTestScriptAssembly});
        RegisterScriptingCalls();
        return true;
    }();
    (void)s_Ready;
    Heard().clear();
}

EventsTest::~EventsTest()
{
    // IDs are kept instead of pointers, so an object that a test has already destroyed is looked
    // up, not found and skipped.
    for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
        if (auto* gameObject = dynamic_cast<GameObject*>(Object::IDToPointer(*it)))
            DestroyObjectHighLevel(gameObject, false);
}

managed::Ref<Listener> EventsTest::MakeListener(const char* name)
{
    GameObject& gameObject = ScriptingCreateGameObject(name);
    // Recorded before the component is added, so the game object is cleaned up even when a later
    // step fails.
    m_Made.push_back(gameObject.GetInstanceID());
    Component* added = ScriptingAddComponentByType(gameObject, Listener::StaticClass()->GetSystemType());
    EXPECT_NE(added, nullptr);
    return managed::Cast<Listener>(managed::Ref<managed::Object>(ObjectToScriptingWrapper(added)));
}

managed::Ref<EventHolder> EventsTest::MakeHolder(const char* name)
{
    GameObject& gameObject = ScriptingCreateGameObject(name);
    m_Made.push_back(gameObject.GetInstanceID());
    Component* added = ScriptingAddComponentByType(gameObject, EventHolder::StaticClass()->GetSystemType());
    EXPECT_NE(added, nullptr);
    return managed::Cast<EventHolder>(managed::Ref<managed::Object>(ObjectToScriptingWrapper(added)));
}

// Takes the script instance of a component and destroys the whole game object it sits on, so the
// transform goes with it. The script instance itself stays referenced by the test, which is how
// the tests get targets that are gone but not null.
void EventsTest::Destroy(ZelvoEngine::Object& proxy)
{
    auto* component = static_cast<Component*>(proxy.cachedPtr);
    ASSERT_NE(component, nullptr);
    DestroyObjectHighLevel(component->GetGameObjectPtr(), false);
}

// Looks the field up on the object's run-time class. Values of value types must be boxed by the
// caller, and null clears a reference field. An unknown name fails the test and leaves the object
// unchanged.
void SetField(managed::Object& object, const char* name, managed::Object* value)
{
    managed::RegisterReflectionLibrary();
    constexpr auto kAny = managed::BindingFlags::Instance | managed::BindingFlags::Public | managed::BindingFlags::NonPublic;
    managed::Ref<managed::FieldInfo> field =
        managed::GetField(object.GetClass()->GetSystemType(), managed::String::FromUtf8(name), kAny);
    ASSERT_FALSE(field.IsNull()) << name;
    field->SetValue(&object, value);
}

// The mode and state are cast without a range check, so a test can store values such as 7 or -1.
// Appending does not mark the event dirty: a call added after the first invocation is ignored
// until OnAfterDeserialize runs.
managed::Ref<ZelvoEngine::StoredCall> EventsTest::AddStored(ZelvoEngine::ScriptEventBase& event, const Stored& stored)
{
    // Keeps a null string apart from an empty one, as both are cases under test.
    auto text = [](const char* value) { return value == nullptr ? managed::Ref<managed::String>() : managed::String::FromUtf8(value); };
    managed::Ref<ZelvoEngine::StoredCall> call = managed::New<ZelvoEngine::StoredCall>();
    SetField(*call, "target", stored.target);
    SetField(*call, "methodName", text(stored.method).Get());
    // Boxed as the enum and not as an int32, to match the type of the field.
    SetField(*call, "mode", managed::Box(static_cast<ZelvoEngine::StoredCallMode>(stored.mode)).Get());
    SetField(*call, "callState", managed::Box(static_cast<ZelvoEngine::StoredCallState>(stored.state)).Get());
    ZelvoEngine::StoredCallArguments& arguments = *call->get_arguments();
    SetField(arguments, "objectValue", stored.objectValue);
    SetField(arguments, "objectTypeName", text(stored.objectTypeName).Get());
    SetField(arguments, "intValue", managed::Box(stored.intValue).Get());
    SetField(arguments, "floatValue", managed::Box(stored.floatValue).Get());
    SetField(arguments, "stringValue", text(stored.stringValue).Get());
    SetField(arguments, "boolValue", managed::Box(stored.boolValue).Get());
    event.get_storedCallGroup()->get_calls()->Add(call);
    return call;
}

}  // namespace eventstest

MANAGED_REGISTER(eventstest::ListenerBase, eventstest::kTestScriptAssembly, "", "ListenerBase")
{
    MANAGED_METHOD(TakeInt);
    MANAGED_METHOD(FromBase);
}

MANAGED_REGISTER(eventstest::Listener, eventstest::kTestScriptAssembly, "", "Listener")
{
    MANAGED_FIELD(label);
    MANAGED_FIELD(tally);
    MANAGED_METHOD(Tally);
    MANAGED_METHOD(Ping);
    MANAGED_METHOD(Pong);
    MANAGED_METHOD(TakeFloat);
    // Base and derived class both register a TakeInt; a lookup tells the two apart by parameter
    // type.
    MANAGED_METHOD(TakeInt);
    MANAGED_METHOD(TakeBool);
    MANAGED_METHOD(TakeString);
    MANAGED_METHOD(TakeObject);
    MANAGED_METHOD(TakeEngineObject);
    MANAGED_METHOD(TakeTransform);
    MANAGED_METHOD(TakeGameObject);
    MANAGED_METHOD(TakeColor);
    MANAGED_METHOD(TakeTwo);
    MANAGED_METHOD(Fail);
    MANAGED_METHOD(StaticPing);
    // Registered as private so that a test can show that private instance methods are found.
    MANAGED_METHOD(Hidden).Private();
}

MANAGED_REGISTER(eventstest::FloatEvent, eventstest::kTestScriptAssembly, "", "FloatEvent") { builder.Serializable(); }

MANAGED_REGISTER(eventstest::EventHolder, eventstest::kTestScriptAssembly, "", "EventHolder")
{
    // The deserialization test depends on both fields being registered, as it writes and reads the
    // events through the component.
    MANAGED_FIELD(onPress);
    MANAGED_FIELD(onValue);
}
