// Drives the standalone and touch input modules with arbitrary input, frame by frame, over a small
// scene of handlers: mouse positions and buttons, keys, joystick axes, scroll and touches may be
// not-a-number, infinite or huge, touches more than any device reports, finger IDs reused and
// phases out of order, the drag threshold negative; handlers may destroy their object, switch the
// event system off or dispatch again while an event is delivered. Any crash, sanitizer report or
// exception out of the modules is a finding.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Platform/Managed/Managed.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/ShellTouchHooks.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/ScriptingCalls/ScriptingGameObjectCreation.h"
#include "Runtime/Settings/TimeManager.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/UI/EventDispatch.h"
#include "ScriptApi/UI/EventSystem.h"
#include "ScriptApi/UI/PointerEventData.h"
#include "ScriptApi/UI/RaycastResult.h"
#include "ScriptApi/UI/ScriptApiUI.h"
#include "ScriptApi/UI/StandaloneInputModule.h"
#include "ScriptApi/UI/TouchInputModule.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace uiinputfuzz
{
// Shared by both registrations, the loader and the script manager's list; they must use the same
// name.
constexpr const char* kAssembly = "UIInputFuzzScripts.dll";
// Tied to the raycaster's bands: 1024 / 256 gives four. A different number of targets needs other
// bands, or an index could run past s_Targets.
constexpr int kTargets = 4;

// What a handler does when an event reaches it, chosen by the input.
enum class Disruption : uint8_t
{
    // The order matters: ScriptFrame turns a byte below 80 into one of these by dividing by 16, so
    // a new entry also needs a higher limit there.
    None,
    DestroySelf,
    DisableEventSystem,
    NestedDispatch,
    Select,
};

// Handles every pointer event; may disrupt the scene from inside a delivery.
class FuzzHandler : public ZelvoEngine::UI::UIBehaviour,
                    public ZelvoEngine::UI::IPointerEnterHandler,
                    public ZelvoEngine::UI::IPointerExitHandler,
                    public ZelvoEngine::UI::IPointerDownHandler,
                    public ZelvoEngine::UI::IPointerUpHandler,
                    public ZelvoEngine::UI::IPointerClickHandler,
                    public ZelvoEngine::UI::IInitializePotentialDragHandler,
                    public ZelvoEngine::UI::IBeginDragHandler,
                    public ZelvoEngine::UI::IDragHandler,
                    public ZelvoEngine::UI::IEndDragHandler,
                    public ZelvoEngine::UI::IDropHandler,
                    public ZelvoEngine::UI::IScrollHandler,
                    public ZelvoEngine::UI::ISelectHandler,
                    public ZelvoEngine::UI::IMoveHandler,
                    public ZelvoEngine::UI::ISubmitHandler
{
    MANAGED_CLASS(FuzzHandler, ZelvoEngine::UI::UIBehaviour)
public:
    void OnPointerEnter(managed::Ref<ZelvoEngine::UI::PointerEventData>) override { React(); }
    void OnPointerExit(managed::Ref<ZelvoEngine::UI::PointerEventData>) override { React(); }
    void OnPointerDown(managed::Ref<ZelvoEngine::UI::PointerEventData>) override { React(); }
    void OnPointerUp(managed::Ref<ZelvoEngine::UI::PointerEventData>) override { React(); }
    void OnPointerClick(managed::Ref<ZelvoEngine::UI::PointerEventData>) override { React(); }
    void OnInitializePotentialDrag(managed::Ref<ZelvoEngine::UI::PointerEventData> data) override
    {
        // Lets the input sway the drag threshold without spending a byte. The number of waiting
        // disruptions decides, before React() takes one: two left gives true, three gives false.
        data->useDragThreshold = (s_Disruptions.size() & 1) == 0;
        React();
    }
    void OnBeginDrag(managed::Ref<ZelvoEngine::UI::PointerEventData>) override { React(); }
    void OnDrag(managed::Ref<ZelvoEngine::UI::PointerEventData>) override { React(); }
    void OnEndDrag(managed::Ref<ZelvoEngine::UI::PointerEventData>) override { React(); }
    void OnDrop(managed::Ref<ZelvoEngine::UI::PointerEventData>) override { React(); }
    void OnScroll(managed::Ref<ZelvoEngine::UI::PointerEventData>) override { React(); }
    void OnSelect(managed::Ref<ZelvoEngine::UI::BaseEventData>) override { React(); }
    void OnMove(managed::Ref<ZelvoEngine::UI::AxisEventData>) override { React(); }
    void OnSubmit(managed::Ref<ZelvoEngine::UI::BaseEventData>) override { React(); }

    // Taken one per delivery, first to last; none left means no disruption.
    static std::vector<Disruption> s_Disruptions;
    // The event system of the current scene, set in MakeScene and dropped in DestroyScene. It is
    // shared by all handlers, and Run drives its updates through it.
    static managed::Ref<ZelvoEngine::UI::EventSystem> s_System;
    // How many React() calls are on the stack, since a nested dispatch can lead back into a
    // handler.
    static int s_Depth;

private:
    void React();
};

std::vector<Disruption> FuzzHandler::s_Disruptions;
managed::Ref<ZelvoEngine::UI::EventSystem> FuzzHandler::s_System;
int FuzzHandler::s_Depth = 0;

// Hits the targets whose band of x (a quarter of 1024 pixels each) holds the pointer, and every
// target with a lower index behind it.
class FuzzRaycaster : public ZelvoEngine::UI::BaseRaycaster
{
    MANAGED_CLASS(FuzzRaycaster, ZelvoEngine::UI::BaseRaycaster)
public:
    void Raycast(managed::Ref<ZelvoEngine::UI::PointerEventData> eventData,
                 managed::Ref<managed::List<ZelvoEngine::UI::RaycastResult>> results) override;
    // No camera is involved, as the hits are worked out from the pointer's x alone.
    managed::Ref<ZelvoEngine::Camera> get_eventCamera() override { return {}; }

    // In target order, so the index is also the band. A destroyed target keeps its place and is
    // skipped, which leaves the other indices right.
    static std::vector<managed::Ref<ZelvoEngine::GameObject>> s_Targets;
};

std::vector<managed::Ref<ZelvoEngine::GameObject>> FuzzRaycaster::s_Targets;
}  // namespace uiinputfuzz

// Lists the interfaces of the class once more for the managed type, then the method that goes with
// each. A handler interface added to the class belongs in both lists.
MANAGED_REGISTER(uiinputfuzz::FuzzHandler, uiinputfuzz::kAssembly, "", "FuzzHandler")
{
    builder.Implements<ZelvoEngine::UI::IPointerEnterHandler>();
    builder.Implements<ZelvoEngine::UI::IPointerExitHandler>();
    builder.Implements<ZelvoEngine::UI::IPointerDownHandler>();
    builder.Implements<ZelvoEngine::UI::IPointerUpHandler>();
    builder.Implements<ZelvoEngine::UI::IPointerClickHandler>();
    builder.Implements<ZelvoEngine::UI::IInitializePotentialDragHandler>();
    builder.Implements<ZelvoEngine::UI::IBeginDragHandler>();
    builder.Implements<ZelvoEngine::UI::IDragHandler>();
    builder.Implements<ZelvoEngine::UI::IEndDragHandler>();
    builder.Implements<ZelvoEngine::UI::IDropHandler>();
    builder.Implements<ZelvoEngine::UI::IScrollHandler>();
    builder.Implements<ZelvoEngine::UI::ISelectHandler>();
    builder.Implements<ZelvoEngine::UI::IMoveHandler>();
    builder.Implements<ZelvoEngine::UI::ISubmitHandler>();
    MANAGED_METHOD(OnPointerEnter);
    MANAGED_METHOD(OnPointerExit);
    MANAGED_METHOD(OnPointerDown);
    MANAGED_METHOD(OnPointerUp);
    MANAGED_METHOD(OnPointerClick);
    MANAGED_METHOD(OnInitializePotentialDrag);
    MANAGED_METHOD(OnBeginDrag);
    MANAGED_METHOD(OnDrag);
    MANAGED_METHOD(OnEndDrag);
    MANAGED_METHOD(OnDrop);
    MANAGED_METHOD(OnScroll);
    MANAGED_METHOD(OnSelect);
    MANAGED_METHOD(OnMove);
    MANAGED_METHOD(OnSubmit);
}

MANAGED_REGISTER(uiinputfuzz::FuzzRaycaster, uiinputfuzz::kAssembly, "", "FuzzRaycaster")
{
    MANAGED_METHOD(Raycast).Virtual();
    MANAGED_METHOD(get_eventCamera).Virtual();
}

namespace uiinputfuzz
{
using managed::Ref;

// Called by all handler methods. It takes the oldest waiting disruption and carries it out in the
// middle of the delivery, so that the dispatching code has to cope with the change when control
// returns to it.
void FuzzHandler::React()
{
    // Allows three calls inside one another and turns back the fourth. A refused call takes
    // nothing from the list, so its disruption is left for a later delivery.
    if (s_Disruptions.empty() || s_Depth > 2)
        return;
    // New entries are put in at the front, so the back holds the oldest one. It is removed before
    // it is carried out; a nested dispatch then gets the next one and not the same again.
    const Disruption disruption = s_Disruptions.back();
    s_Disruptions.pop_back();
    ++s_Depth;
    switch (disruption)
    {
    // Destroys the object this handler sits on while its method is still running. After the switch
    // only the static depth is touched, nothing that belongs to the object.
    case Disruption::DestroySelf: DestroyObjectHighLevel(static_cast<::Component*>(cachedPtr)->GetGameObjectPtr(), false); break;
    case Disruption::DisableEventSystem:
        if (s_System.IsAlive())
            s_System->set_enabled(false);
        break;
    case Disruption::NestedDispatch:
        // Sends a click up from this object before the outer event is done. The click can reach
        // this handler again, which is the case s_Depth bounds.
        ZelvoEngine::UI::EventDispatch::ExecuteUpwards(get_gameObject(), managed::New<ZelvoEngine::UI::PointerEventData>(s_System),
                                                       ZelvoEngine::UI::EventDispatch::get_pointerClickHandler());
        break;
    case Disruption::Select:
        // Selecting can deliver a select event, and OnSelect leads back into React() as well.
        if (s_System.IsAlive())
            s_System->SetSelectedGameObject(get_gameObject());
        break;
    case Disruption::None: break;
    }
    --s_Depth;
}

void FuzzRaycaster::Raycast(Ref<ZelvoEngine::UI::PointerEventData> eventData, Ref<managed::List<ZelvoEngine::UI::RaycastResult>> results)
{
    const float x = eventData->position.x;
    // Written as a negated range so that not-a-number is refused too, since every comparison with
    // it is false. It also keeps the cast to int below within what an int can hold.
    if (!(x >= 0 && x < 1024))
        return;
    // At x = 600 the band is int(2.34) = 2, so targets 2, 1 and 0 are hit, in that order.
    for (int i = int(x / 256); i >= 0; --i)
    {
        if (!s_Targets[size_t(i)].IsAlive())
            continue;
        ZelvoEngine::UI::RaycastResult hit;
        hit.gameObject = s_Targets[size_t(i)];
        hit.module = Ref<ZelvoEngine::UI::BaseRaycaster>(this);
        // Higher targets are nearer: target 3 gets distance 1 and target 0 gets 4.
        hit.distance = float(kTargets - i);
        // The number of results so far, so that the hits of one raycast are numbered in the order
        // they were added.
        hit.index = float(results->get_Count());
        hit.screenPosition = eventData->position;
        results->Add(hit);
    }
}

// Reads the input from front to back and answers with zeros after its end, so a frame cut short is
// filled up with zero values.
class Reader
{
public:
    Reader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    bool Empty() const { return m_Offset >= m_Size; }
    uint8_t Byte() { return m_Offset < m_Size ? m_Data[m_Offset++] : 0; }
    template <class T>
    T Value()
    {
        // Zeroed because the copy may be shorter than T: a float with three bytes left keeps a
        // zero in its last byte. No bit pattern is filtered out, which is how not-a-number and
        // infinity get in.
        T value{};
        size_t count = std::min(sizeof(T), m_Size - std::min(m_Offset, m_Size));
        std::memcpy(&value, m_Data + m_Offset, count);
        m_Offset += count;
        return value;
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Offset = 0;
};

// The touches of the current frame. ScriptFrame fills the list and the hooks set in Start() read
// it, so it has to outlive the single frame and is a function-local static.
std::vector<::Touch>& ShellTouches()
{
    static std::vector<::Touch> s_Touches;
    return s_Touches;
}

// Adds the script component of the given class and returns its script-side reference, cast to T.
template <class T>
Ref<T> AddScript(::GameObject& gameObject, managed::Class* klass)
{
    return managed::As<T>(Ref<managed::Object>(ObjectToScriptingWrapper(ScriptingAddComponentByType(gameObject, klass->GetSystemType()))));
}

// Targets 1 to 3 are children of the one before, so enter, exit and bubbling walk a chain.
struct Scene
{
    ::GameObject* system = nullptr;
    ::GameObject* raycaster = nullptr;
    // Instance IDs instead of pointers, because a handler may destroy its object in the middle of
    // a frame and a stored pointer would then dangle.
    std::vector<int> targets;
};

// Builds a new scene for each input: an event system with both input modules, a raycaster on an
// object of its own, and a chain of targets with a handler each. It also fills the static
// references that the handlers and the raycaster use.
Scene MakeScene()
{
    Scene scene;
    scene.system = &ScriptingCreateGameObject("EventSystem");
    FuzzHandler::s_System = AddScript<ZelvoEngine::UI::EventSystem>(*scene.system, ZelvoEngine::UI::EventSystem::StaticClass());
    // Allowed on mobile devices so that the standalone module can become active next to the touch
    // module there as well.
    AddScript<ZelvoEngine::UI::StandaloneInputModule>(*scene.system, ZelvoEngine::UI::StandaloneInputModule::StaticClass())
        ->set_allowActivationOnMobileDevice(true);
    AddScript<ZelvoEngine::UI::TouchInputModule>(*scene.system, ZelvoEngine::UI::TouchInputModule::StaticClass());
    scene.raycaster = &ScriptingCreateGameObject("Raycaster");
    AddScript<FuzzRaycaster>(*scene.raycaster, FuzzRaycaster::StaticClass());
    FuzzRaycaster::s_Targets.clear();
    ::Transform* parent = nullptr;
    for (int i = 0; i < kTargets; ++i)
    {
        ::GameObject& target = ScriptingCreateGameObject("Target");
        ::Transform* transform = static_cast<::Transform*>(target.QueryTransform());
        // The first target has no parent and stays the root; each later one goes below the one
        // before it.
        if (parent != nullptr)
            transform->SetParent(parent, ::Transform::kLocalPositionStays);
        parent = transform;
        AddScript<FuzzHandler>(target, FuzzHandler::StaticClass());
        scene.targets.push_back(target.GetInstanceID());
        FuzzRaycaster::s_Targets.push_back(managed::As<ZelvoEngine::GameObject>(Ref<managed::Object>(ObjectToScriptingWrapper(&target))));
    }
    return scene;
}

// Takes down what MakeScene built. Only the first target is named, since the others hang below it.
void DestroyScene(Scene& scene)
{
    // Looks each ID up again: a target destroyed by its own handler is no longer found, the cast
    // of a null pointer gives null, and it is passed over.
    for (int id : {scene.system->GetInstanceID(), scene.raycaster->GetInstanceID(), scene.targets.front()})
        if (auto* gameObject = dynamic_cast<::GameObject*>(::Object::IDToPointer(id)))
            DestroyObjectHighLevel(gameObject, false);
    // The statics outlive the scene, so they let go of its objects here.
    FuzzRaycaster::s_Targets.clear();
    FuzzHandler::s_System = nullptr;
}

// Turns the next input bytes into the state of one frame: mouse buttons, perhaps a key, pointer,
// scroll, one joystick axis, touches and one control byte. It only sets state; the modules act on
// it when Run updates the event system.
void ScriptFrame(Reader& reader, InputManager& input)
{
    // The low three bits say which mouse buttons change, the next three to which state. 0x09
    // presses button 0, 0x01 releases it, and a button whose low bit is clear stays as it was, so
    // it can be held over many frames.
    const uint8_t keys = reader.Byte();
    for (int button = 0; button < 3; ++button)
        if ((keys & (1 << button)) != 0)
            input.SetKeyState(kMouseButtonKeyCode + button, (keys & (8 << button)) != 0);
    // Bit 6 asks for a key change and bit 7 gives the new state. One byte in eight picks key code
    // 13; the others read a second byte for a code from 273 to 276.
    if ((keys & 0x40) != 0)
        input.SetKeyState(KeyCode(reader.Byte() % 8 == 0 ? 13 : 273 + reader.Byte() % 4), (keys & 0x80) != 0);
    // The floats go in unfiltered, so the pointer can be far off the screen or not a number at
    // all.
    input.SetMousePosition(Vector2f(reader.Value<float>(), reader.Value<float>()));
    input.SetScrollDelta(Vector2f(reader.Value<float>(), reader.Value<float>()));
    input.SetJoystickPosition(1, reader.Byte() % 2, reader.Value<float>());

    const int touchCount = reader.Byte() % 24;
    ShellTouches().clear();
    for (int i = 0; i < touchCount; ++i)
    {
        ::Touch touch;
        // Up to 23 touches share six IDs, so more than six in a frame must repeat one.
        touch.fingerId = reader.Byte() % 6;
        touch.phase = reader.Byte() % 7;  // 5 and 6 are no phase at all
        touch.position = Vector2f(reader.Value<float>(), reader.Value<float>());
        ShellTouches().push_back(touch);
    }
    const uint8_t disruption = reader.Byte();
    // Values below 80 queue a disruption, the high half naming it: 0x25 is 37 / 16 = 2,
    // DisableEventSystem. It goes in at the front because React() takes from the back. It may wait
    // several frames for a delivery.
    if (disruption < 5 * 16)
        FuzzHandler::s_Disruptions.insert(FuzzHandler::s_Disruptions.begin(), Disruption(disruption / 16));
    // The signed byte allows negative thresholds: 0xF6 becomes -10.
    if (disruption == 0xFF)
        FuzzHandler::s_System->set_pixelDragThreshold(int8_t(reader.Byte()));
    // The way back after DisableEventSystem, which would otherwise leave the system off for the
    // rest of the input.
    if (disruption == 0xFE && FuzzHandler::s_System.IsAlive())
        FuzzHandler::s_System->set_enabled(true);
}

// Plays one input as up to 48 frames on a new scene. There is no catch here, unlike what script
// code might expect, so an exception that gets out of an update ends the process.
void Run(Reader& reader)
{
    InputManager& input = *GetInputManager();
    TimeManager& time = *GetTimeManager();
    // The managers and the disruption list live on between inputs. Held keys or unused disruptions
    // from the last input would make a finding depend on what ran before it.
    input.ClearInputState();
    FuzzHandler::s_Disruptions.clear();
    Scene scene = MakeScene();
    for (int frame = 0; frame < 48 && !reader.Empty(); ++frame)
    {
        // The order is that of a frame: the input is set, then time and axes are updated from it,
        // then the modules read the result, and EndFrame() closes the frame only after they have
        // run.
        ScriptFrame(reader, input);
        time.Update();
        input.UpdateAxes();
        // An exception out of the event system is a finding: the modules answer bad input, never throw.
        if (FuzzHandler::s_System.IsAlive())
            FuzzHandler::s_System->Update();
        input.EndFrame();
    }
    // The hooks stay installed, so the list is emptied to keep the last frame's touches from
    // showing up later.
    ShellTouches().clear();
    DestroyScene(scene);
}

// One-time setup for the process. The loader is set before the script manager names the assembly,
// and both managers are put in the context, where Run fetches them for each input.
void Start()
{
    SetConsolePrintHook([](int, const char*, va_list) { return 0; });
    RegisterInputManagerClass();
    RegisterTimeManagerClass();
    RegisterScriptApiUIClasses();
    StartScriptingEngineOnce();
    SetScriptAssemblyLoader(kAssembly, [] {
        // Both script classes are touched before the image is returned, so that it is handed out
        // with them set up.
        FuzzHandler::StaticClass();
        FuzzRaycaster::StaticClass();
        return managed::Image::Get(kAssembly);
    });
    CreateScriptManager({kEngineAssemblyName, kAssembly});
    RegisterScriptingCalls();
    SetManagerInContext(ManagerContext::kInputManager, CreateManagerFromCode(kInputManagerClassID));
    TimeManager* time = static_cast<TimeManager*>(CreateManagerFromCode(kTimeManagerClassID));
    time->SetFixedDeltaMode(true, 0.05);
    SetManagerInContext(ManagerContext::kTimeManager, time);
    // The hooks look at the list whenever they are called, so setting them once is enough: each
    // frame's new touches show through without another call.
    SetShellTouchHooks({[] { return unsigned(ShellTouches().size()); },
                        [](unsigned index, ::Touch& output) {
                            // An index past the end gives false and leaves the output untouched.
                            if (index >= ShellTouches().size())
                                return false;
                            output = ShellTouches()[index];
                            return true;
                        }});
}
}  // namespace uiinputfuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Start() must run a single time, before the first input. A static's initializer gives that,
    // and the comma supplies the value for the bool.
    static bool s_Started = (uiinputfuzz::Start(), true);
    (void)s_Started;
    uiinputfuzz::Reader reader(data, size);
    uiinputfuzz::Run(reader);
    return 0;
}
