/*
 * Records what UI handlers receive and drives the engine's input one frame at a time. The fixture
 * installs its own input manager, time manager and touch hooks; a test then sets input and calls
 * Frame(), which advances the clock, reads the axes, updates the event system and closes the
 * frame's input. During that update the raycaster answers from a shared list of bands, and the
 * handler scripts append to a shared log. The log, click counts, bands and callback are static, so
 * the fixture's destructor empties them before the next test.
 */
#include "ScriptApi/UI/Tests/InputModuleTestScripts.h"

#include <utility>

#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyNames.h"
#include "Runtime/Input/ShellTouchHooks.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Settings/TimeManager.h"
#include "ScriptApi/UI/AxisEventData.h"
#include "ScriptApi/UI/PointerEventData.h"
#include "ScriptApi/UI/RaycastResult.h"

namespace uitest {

std::vector<std::string> s_Log;
std::function<void(ZelvoEngine::UI::UIBehaviour&, const std::string&)> s_OnEvent;
std::vector<int32_t> PointerLog::s_ClickCounts;
std::vector<BandRaycaster::Band> BandRaycaster::s_Bands;

namespace {
std::vector<::Touch>& ShellTouches()
{
    // The hook lambdas capture nothing, so the touches they report live in this one static, which
    // outlasts any single fixture.
    static std::vector<::Touch> s_Touches;
    return s_Touches;
}
}  // namespace

void LogEvent(ZelvoEngine::UI::UIBehaviour& handler, const char* event)
{
    std::string entry = handler.get_gameObject()->get_name()->ToUtf8() + ":" + event;
    // The entry is stored before the callback runs, so a callback that destroys the handler's
    // object still finds it in the log, and nothing after the callback touches the handler.
    s_Log.push_back(entry);
    if (s_OnEvent) s_OnEvent(handler, entry);
}

void PointerLog::OnPointerClick(managed::Ref<ZelvoEngine::UI::PointerEventData> data)
{
    // Stored before logging, so an s_OnEvent callback for this click already sees its count.
    s_ClickCounts.push_back(data->clickCount);
    LogEvent(*this, "click");
}

void DragLog::OnInitializePotentialDrag(managed::Ref<ZelvoEngine::UI::PointerEventData> data)
{
    if (m_ClearDragThreshold) data->useDragThreshold = false;
    LogEvent(*this, "potential");
}

void NavigationLog::OnMove(managed::Ref<ZelvoEngine::UI::AxisEventData> data)
{
    // The temporary string lives until the whole call ends, so the pointer stays valid while
    // LogEvent and its callback run.
    LogEvent(*this, ("move:" + std::to_string(static_cast<int>(data->moveDir))).c_str());
}

void BandRaycaster::Raycast(managed::Ref<ZelvoEngine::UI::PointerEventData> eventData,
                            managed::Ref<managed::List<ZelvoEngine::UI::RaycastResult>> results)
{
    const float x = eventData->position.x;
    for (size_t i = 0; i < s_Bands.size(); ++i) {
        // Written as a negated range so that a NaN x, which fails both comparisons, misses every
        // band. With bands [0, 50) and [50, 100), x = 50 hits only the second. A destroyed
        // object's band stays in the list but is passed over.
        if (!(x >= s_Bands[i].xMin && x < s_Bands[i].xMax) || !s_Bands[i].gameObject.IsAlive()) continue;
        ZelvoEngine::UI::RaycastResult hit;
        hit.gameObject = s_Bands[i].gameObject;
        hit.module = managed::Ref<ZelvoEngine::UI::BaseRaycaster>(this);
        // The place in s_Bands serves as the distance, so of two overlapping bands the one
        // registered first is nearer. The index counts the hits already in the list, so skipped
        // bands leave gaps in the distances but not in the indices.
        hit.distance = static_cast<float>(i);
        hit.index = static_cast<float>(results->get_Count());
        hit.screenPosition = eventData->position;
        results->Add(hit);
    }
}

InputModuleTest::InputModuleTest(double step)
{
    m_Input = static_cast<::InputManager*>(CreateManagerFromCode(kInputManagerClassID));
    SetManagerInContext(ManagerContext::kInputManager, m_Input);
    m_Time = static_cast<::TimeManager*>(CreateManagerFromCode(kTimeManagerClassID));
    SetManagerInContext(ManagerContext::kTimeManager, m_Time);
    m_Time->SetFixedDeltaMode(true, step);
    // The destructor does not empty the touches, so any left by an earlier test are dropped here,
    // before the hooks can report them.
    ShellTouches().clear();
    SetShellTouchHooks({[] { return static_cast<unsigned>(ShellTouches().size()); },
                        [](unsigned index, ::Touch& output) {
                            if (index >= ShellTouches().size()) return false;
                            output = ShellTouches()[index];
                            return true;
                        }});
    m_Raycaster = Add<BandRaycaster>(MakeObject("Raycaster"));
}

InputModuleTest::~InputModuleTest()
{
    // Callbacks may capture a test body's locals by reference, and those are gone by now; the
    // teardown below can still log, so the callback must be dropped first.
    s_OnEvent = nullptr;
    // The objects go first: their exits and deselects may still log.
    if (m_System.IsAlive()) DestroyGameObjectOf(*m_System);
    SetShellTouchHooks({});
    BandRaycaster::s_Bands.clear();
    // Each context slot is emptied before its manager is destroyed, so a lookup in between cannot
    // return a dead one.
    SetManagerInContext(ManagerContext::kTimeManager, nullptr);
    DestroySingleObject(m_Time);
    SetManagerInContext(ManagerContext::kInputManager, nullptr);
    DestroySingleObject(m_Input);
    // Cleared after the objects are gone, because their teardown can append entries that the next
    // test would otherwise see.
    s_Log.clear();
    PointerLog::s_ClickCounts.clear();
}

managed::Ref<ZelvoEngine::GameObject> InputModuleTest::Target(const char* name, float xMin, float xMax, ZelvoEngine::GameObject* parent)
{
    managed::Ref<ZelvoEngine::GameObject> gameObject = MakeObject(name, parent);
    // The order of the Target calls decides which of two overlapping objects is hit first, unless
    // a test replaces s_Bands itself.
    BandRaycaster::s_Bands.push_back({gameObject, xMin, xMax});
    return gameObject;
}

void InputModuleTest::Frame()
{
    // The clock and axes go first so that the module reads this frame's values. EndFrame comes
    // last: a press and release set before the call must both still be visible to the module's
    // update.
    m_Time->Update();
    m_Input->UpdateAxes();
    if (m_System.IsAlive()) m_System->Update();
    m_Input->EndFrame();
}

void InputModuleTest::MoveMouse(float x, float y) { m_Input->SetMousePosition(Vector2f(x, y)); }

void InputModuleTest::SetButton(int button, bool down) { m_Input->SetKeyState(kMouseButtonKeyCode + button, down); }

void InputModuleTest::SetKey(const char* keyName, bool down) { m_Input->SetKeyState(KeyNameToCode(keyName), down); }

void InputModuleTest::SetJoystickAxis(int axis, float value)
{
    m_Input->SetJoystickPosition(1, axis, value);
    // Refreshes the axes at once, so a test can read the new value without running a frame.
    m_Input->UpdateAxes(0.0f);
}

// Replaces the whole set. Frame() never changes it, so a touch that began is reported as beginning
// again in each frame until the next call.
void InputModuleTest::SetTouches(std::vector<::Touch> touches) { ShellTouches() = std::move(touches); }

::Touch InputModuleTest::TouchAt(int fingerId, float x, float y, int phase)
{
    ::Touch touch;
    touch.fingerId = fingerId;
    touch.position = Vector2f(x, y);
    // Stored unchecked, so a test can pass a phase such as 99.
    touch.phase = phase;
    return touch;
}

}  // namespace uitest

MANAGED_REGISTER(uitest::PointerLog, uitest::kTestScriptAssembly, "", "PointerLog")
{
    builder.Implements<ZelvoEngine::UI::IPointerEnterHandler>();
    builder.Implements<ZelvoEngine::UI::IPointerExitHandler>();
    builder.Implements<ZelvoEngine::UI::IPointerDownHandler>();
    builder.Implements<ZelvoEngine::UI::IPointerUpHandler>();
    builder.Implements<ZelvoEngine::UI::IPointerClickHandler>();
    MANAGED_METHOD(OnPointerEnter);
    MANAGED_METHOD(OnPointerExit);
    MANAGED_METHOD(OnPointerDown);
    MANAGED_METHOD(OnPointerUp);
    MANAGED_METHOD(OnPointerClick);
}

MANAGED_REGISTER(uitest::DragLog, uitest::kTestScriptAssembly, "", "DragLog")
{
    builder.Implements<ZelvoEngine::UI::IInitializePotentialDragHandler>();
    builder.Implements<ZelvoEngine::UI::IBeginDragHandler>();
    builder.Implements<ZelvoEngine::UI::IDragHandler>();
    builder.Implements<ZelvoEngine::UI::IEndDragHandler>();
    builder.Implements<ZelvoEngine::UI::IDropHandler>();
    MANAGED_FIELD(m_ClearDragThreshold);
    MANAGED_METHOD(OnInitializePotentialDrag);
    MANAGED_METHOD(OnBeginDrag);
    MANAGED_METHOD(OnDrag);
    MANAGED_METHOD(OnEndDrag);
    MANAGED_METHOD(OnDrop);
}

MANAGED_REGISTER(uitest::NavigationLog, uitest::kTestScriptAssembly, "", "NavigationLog")
{
    builder.Implements<ZelvoEngine::UI::ISelectHandler>();
    builder.Implements<ZelvoEngine::UI::IDeselectHandler>();
    builder.Implements<ZelvoEngine::UI::IMoveHandler>();
    builder.Implements<ZelvoEngine::UI::ISubmitHandler>();
    builder.Implements<ZelvoEngine::UI::ICancelHandler>();
    MANAGED_METHOD(OnSelect);
    MANAGED_METHOD(OnDeselect);
    MANAGED_METHOD(OnMove);
    MANAGED_METHOD(OnSubmit);
    MANAGED_METHOD(OnCancel);
}

MANAGED_REGISTER(uitest::BandRaycaster, uitest::kTestScriptAssembly, "", "BandRaycaster")
{
    MANAGED_METHOD(Raycast).Virtual();
    MANAGED_METHOD(get_eventCamera).Virtual();
}
