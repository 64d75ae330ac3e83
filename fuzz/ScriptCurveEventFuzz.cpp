// Feeds arbitrary bytes to two pieces of script-level code that take data from outside. The first
// byte picks one:
// - even: a script curve built from an arbitrary key array, then edited by a sequence of
//   operations (set keys, add, move, remove, smooth, evaluate at arbitrary times, wrap modes);
// - odd: a script event whose stored calls come from arbitrary records (targets, method names,
//   modes, states, type names, argument values), invoked twice.
// Script-level exceptions (index errors, argument errors) are allowed; any crash, hang or
// sanitizer report is a finding, and so is a curve whose key count and keys disagree.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Platform/Managed/Managed.h"
#include "Platform/Managed/Reflection/TypeFunctions.h"
#include "Runtime/Animation/AnimationInternalCalls.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/ScriptingCalls/ScriptingGameObjectCreation.h"
#include "ScriptApi/Animation/AnimationCurve.h"
#include "ScriptApi/Animation/ScriptApiAnimation.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Events/ScriptApiEvents.h"
#include "ScriptApi/Events/ScriptEvent.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace curveeventfuzz {
// Four places must agree on this name: the registration of Target, the loader, the image lookup
// and the list given to CreateScriptManager.
constexpr const char* kAssembly = "CurveEventFuzzScripts.dll";

// The methods stored calls may name.
class Target : public ZelvoEngine::MonoBehaviour {
    MANAGED_CLASS(Target, ZelvoEngine::MonoBehaviour)
public:
    // Not reset between inputs, since GetScene keeps one Target for the whole process.
    int32_t calls = 0;
    // One method per kind of parameter, so a stored call can pair a name with an argument mode
    // that fits it or not. A method added here needs a MANAGED_METHOD line, and an entry in
    // kMethodNames if the dictionary is to offer it.
    void Ping() { ++calls; }
    void TakeInt(int32_t) { ++calls; }
    void TakeFloat(float) { ++calls; }
    void TakeBool(bool) { ++calls; }
    void TakeString(managed::Ref<managed::String>) { ++calls; }
    void TakeObject(managed::Ref<ZelvoEngine::Object>) { ++calls; }
    void TakeTransform(managed::Ref<ZelvoEngine::Transform>) { ++calls; }
    void TakeAny(managed::Ref<managed::Object>) { ++calls; }
};
}  // namespace curveeventfuzz

MANAGED_REGISTER(curveeventfuzz::Target, curveeventfuzz::kAssembly, "", "Target")
{
    MANAGED_FIELD(calls);
    MANAGED_METHOD(Ping);
    MANAGED_METHOD(TakeInt);
    MANAGED_METHOD(TakeFloat);
    MANAGED_METHOD(TakeBool);
    MANAGED_METHOD(TakeString);
    MANAGED_METHOD(TakeObject);
    MANAGED_METHOD(TakeTransform);
    MANAGED_METHOD(TakeAny);
}

namespace curveeventfuzz {
using managed::Ref;
using ZelvoEngine::AnimationCurve;
using ZelvoEngine::Keyframe;

void Check(bool condition) {
    if (!condition) std::abort();
}

// Hands out the input front to back. Once it is used up, Byte gives 0, Value gives zero bytes and
// Text gives an empty string, so a record cut short is completed with zeros and loops must ask
// Empty when to stop.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    bool Empty() const { return m_Offset >= m_Size; }
    uint8_t Byte() { return m_Offset < m_Size ? m_Data[m_Offset++] : 0; }
    template <class T>
    T Value() {
        // Zeroed first because a short tail fills just the leading bytes: with 2 bytes left, a
        // 4-byte value takes both and keeps 0 in the rest. T must be trivially copyable; a float
        // can come out as NaN or infinity.
        T value{};
        // Text can move m_Offset past m_Size, so the inner min keeps the unsigned subtraction from
        // wrapping to a huge count.
        size_t count = std::min(sizeof(T), m_Size - std::min(m_Offset, m_Size));
        std::memcpy(&value, m_Data + m_Offset, count);
        m_Offset += count;
        return value;
    }
    // A length byte, then up to 255 characters. The text is cut to what is left but the offset
    // moves by the full length: length 10 with 4 bytes left gives 4 characters and an empty
    // reader.
    std::string Text() {
        size_t length = Byte();
        std::string text(reinterpret_cast<const char*>(m_Data) + std::min(m_Offset, m_Size),
                         std::min(length, m_Size - std::min(m_Offset, m_Size)));
        m_Offset += length;
        return text;
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Offset = 0;
};

// Up to 255 keys filled from raw bytes, so they come in no order and may repeat or hold NaN. Keys
// past the end of the input are zeros.
Ref<managed::Array<Keyframe>> Keys(Reader& reader) {
    auto keys = managed::Array<Keyframe>::New(reader.Byte());
    for (Keyframe& key : *keys) key = reader.Value<Keyframe>();
    return keys;
}

void CheckConsistent(AnimationCurve& curve) {
    Ref<managed::Array<Keyframe>> keys = curve.get_keys();
    Check(keys->GetLength() == curve.get_length());
}

void RunCurve(Reader& reader) {
    Ref<AnimationCurve> curve = AnimationCurve::Create(Keys(reader));
    // Each round takes at least the operation byte, so the loop ends with the input. An operation
    // that throws does not give back the bytes it read.
    while (!reader.Empty()) {
        try {
            switch (reader.Byte() % 9) {
            case 0: curve->set_keys(Keys(reader)); break;
            case 1: curve->AddKey(reader.Value<float>(), reader.Value<float>()); break;
            case 2: curve->AddKey(reader.Value<Keyframe>()); break;
            // Indices are signed 16-bit, -32768 to 32767, so they fall before the first key and
            // past the last as well as on one.
            case 3: curve->MoveKey(reader.Value<int16_t>(), reader.Value<Keyframe>()); break;
            case 4: curve->RemoveKey(reader.Value<int16_t>()); break;
            case 5: curve->SmoothTangents(reader.Value<int16_t>(), reader.Value<float>()); break;
            case 6: (void)curve->Evaluate(reader.Value<float>()); break;
            case 7:
                curve->set_preWrapMode(static_cast<ZelvoEngine::WrapMode>(reader.Value<int32_t>()));
                curve->set_postWrapMode(static_cast<ZelvoEngine::WrapMode>(reader.Value<int32_t>()));
                break;
            default: (void)curve->get_Item(reader.Value<int16_t>()); break;
            }
        } catch (const managed::ManagedException&) {
        }
        // Runs after a refused operation too: an exception must leave the curve as consistent as a
        // success does.
        CheckConsistent(*curve);
    }
}

// The Refs hold the script wrappers. The engine object behind `gone` is destroyed while its Ref
// stays non-null, which is a different case from a null target.
struct Scene {
    Ref<Target> target;
    Ref<Target> gone;
    Ref<ZelvoEngine::Transform> transform;
};

Ref<Target> AddTarget(const char* name) {
    GameObject& gameObject = ScriptingCreateGameObject(name);
    Component* added = ScriptingAddComponentByType(gameObject, Target::StaticClass()->GetSystemType());
    return managed::Cast<Target>(Ref<managed::Object>(ObjectToScriptingWrapper(added)));
}

const Scene& GetScene() {
    // Built by the first event input, after Start has registered what AddTarget needs, and shared
    // by all later ones.
    static Scene s_Scene = [] {
        Scene scene;
        scene.target = AddTarget("Target");
        scene.transform = scene.target->get_transform();
        scene.gone = AddTarget("Gone");
        DestroyObjectHighLevel(static_cast<Component*>(scene.gone->cachedPtr)->GetGameObjectPtr(), false);
        return scene;
    }();
    return s_Scene;
}

// Sets fields by name through reflection, private ones included. The result of GetField is used
// unchecked, so the name must exist in the object's class. Numbers, bools and enums must come
// boxed; the caller's temporary Ref holds the box until the statement ends.
void SetField(managed::Object& object, const char* name, managed::Object* value) {
    constexpr auto kAny = managed::BindingFlags::Instance | managed::BindingFlags::Public | managed::BindingFlags::NonPublic;
    managed::GetField(object.GetClass()->GetSystemType(), managed::String::FromUtf8(name), kAny)->SetValue(&object, value);
}

const char* const kMethodNames[] = {"Ping", "TakeInt", "TakeFloat", "TakeBool", "TakeString", "TakeObject",
                                    "TakeTransform", "TakeAny", "", "Missing"};
const char* const kTypeNames[] = {"ZelvoEngine.Transform", "ZelvoEngine.Object", "ZelvoEngine.Component", "System.Int32",
                                  "ZelvoEngine.Vector3", "ZelvoEngine.FixedArgumentCall`1", "System.String",
                                  "ZelvoEngine.Transform, ZelvoEngine", "Target", ""};

Ref<managed::Object> TargetFor(uint8_t choice, const Scene& scene) {
    switch (choice % 4) {
    case 0: return {};
    case 1: return Ref<managed::Object>(scene.target.Get());
    case 2: return Ref<managed::Object>(scene.gone.Get());
    default: return Ref<managed::Object>(scene.transform.Get());
    }
}

// Below 128 the byte picks from the dictionary, 255 gives a null string, and 128 to 254 read free
// text. With the ten method names, 23 gives entry 3, "TakeBool".
Ref<managed::String> NameFrom(Reader& reader, const char* const* dictionary, size_t entries) {
    uint8_t choice = reader.Byte();
    if (choice < 128) return managed::String::FromUtf8(dictionary[choice % entries]);
    if (choice == 255) return {};
    return managed::String::FromUtf8(reader.Text());
}

// The order of these reads is the input format, so moving one changes what existing inputs mean.
// With the input used up, the call gets a null target and the name "Ping".
void AddStoredCall(ZelvoEngine::ScriptEventBase& event, Reader& reader, const Scene& scene) {
    Ref<ZelvoEngine::StoredCall> call = managed::New<ZelvoEngine::StoredCall>();
    SetField(*call, "target", TargetFor(reader.Byte(), scene).Get());
    SetField(*call, "methodName", NameFrom(reader, kMethodNames, std::size(kMethodNames)).Get());
    // The remainder keeps the sign, so modes run from -8 to 8: 14 gives 5 and -10 gives -1. The
    // call state below takes any 32-bit value.
    SetField(*call, "mode", managed::Box(static_cast<ZelvoEngine::StoredCallMode>(reader.Value<int32_t>() % 9)).Get());
    SetField(*call, "callState", managed::Box(static_cast<ZelvoEngine::StoredCallState>(reader.Value<int32_t>())).Get());
    ZelvoEngine::StoredCallArguments& arguments = *call->get_arguments();
    SetField(arguments, "objectValue", TargetFor(reader.Byte(), scene).Get());
    SetField(arguments, "objectTypeName", NameFrom(reader, kTypeNames, std::size(kTypeNames)).Get());
    SetField(arguments, "intValue", managed::Box(reader.Value<int32_t>()).Get());
    SetField(arguments, "floatValue", managed::Box(reader.Value<float>()).Get());
    SetField(arguments, "stringValue", managed::String::FromUtf8(reader.Text()).Get());
    SetField(arguments, "boolValue", managed::Box((reader.Byte() & 1) != 0).Get());
    event.get_storedCallGroup()->get_calls()->Add(call);
}

void RunEvent(Reader& reader) {
    const Scene& scene = GetScene();
    bool withArgument = (reader.Byte() & 1) != 0;
    Ref<ZelvoEngine::ScriptEvent<>> plain = managed::New<ZelvoEngine::ScriptEvent<>>();
    Ref<ZelvoEngine::ScriptEvent<float>> valued = managed::New<ZelvoEngine::ScriptEvent<float>>();
    // The two event types meet in their base class, so one arm is cast to it and the other
    // converts. Calls added through this reference land in the event that is invoked below.
    ZelvoEngine::ScriptEventBase& event = withArgument ? static_cast<ZelvoEngine::ScriptEventBase&>(*valued) : *plain;
    for (int calls = 0; calls < 16 && !reader.Empty(); ++calls) AddStoredCall(event, reader, scene);
    // The second pass invokes the same event again without adding calls, so it runs on whatever
    // state the first one left, even if that one threw.
    for (int pass = 0; pass < 2; ++pass) {
        try {
            if (withArgument)
                valued->Invoke(static_cast<float>(pass));
            else
                plain->Invoke();
        } catch (const managed::ManagedException&) {
        }
        // The flag may still be set after the first pass, but must be clear after the second.
        Check(!event.get_storedCallsDirty() || pass == 0);
    }
}

void Start() {
    SetConsolePrintHook([](int, const char*, va_list) { return 0; });
    RegisterScriptApiEventsClasses();
    RegisterScriptApiAnimationClasses();
    managed::RegisterReflectionLibrary();
    StartScriptingEngineOnce();
    // The loader is in place before CreateScriptManager names this assembly. It touches Target's
    // class before it looks up the image.
    SetScriptAssemblyLoader(kAssembly, [] {
        Target::StaticClass();
        return managed::Image::Get(kAssembly);
    });
    CreateScriptManager({kEngineAssemblyName, kAssembly});
    RegisterScriptingCalls();
    RegisterAnimationCurveCalls();
}
}  // namespace curveeventfuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool s_Started = (curveeventfuzz::Start(), true);
    (void)s_Started;
    if (size < 1) return 0;
    // The choosing byte is not passed on. An input of one byte therefore runs an empty curve, or
    // an event without stored calls.
    curveeventfuzz::Reader reader(data + 1, size - 1);
    if ((data[0] & 1) == 0)
        curveeventfuzz::RunCurve(reader);
    else
        curveeventfuzz::RunEvent(reader);
    return 0;
}
