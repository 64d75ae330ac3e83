#pragma once
// Handler scripts and a raycaster for the input modules' tests, with a fixture that scripts the
// engine's input frame by frame: the input manager's keys, mouse and axes, touches through the
// shell's touch hooks, and the frame clock in fixed steps.
#include <functional>
#include <string>
#include <vector>

#include "ScriptApi/UI/EventSystem.h"
#include "ScriptApi/UI/Tests/UITestScripts.h"

class InputManager;
class TimeManager;
struct Touch;

namespace uitest {

// Every handler call appends "<object>:<event>" to s_Log and then runs s_OnEvent when set.
void LogEvent(ZelvoEngine::UI::UIBehaviour& handler, const char* event);

class PointerLog : public ZelvoEngine::UI::UIBehaviour,
                   public ZelvoEngine::UI::IPointerEnterHandler,
                   public ZelvoEngine::UI::IPointerExitHandler,
                   public ZelvoEngine::UI::IPointerDownHandler,
                   public ZelvoEngine::UI::IPointerUpHandler,
                   public ZelvoEngine::UI::IPointerClickHandler {
    MANAGED_CLASS(PointerLog, ZelvoEngine::UI::UIBehaviour)
public:
    void OnPointerEnter(managed::Ref<ZelvoEngine::UI::PointerEventData>) override { LogEvent(*this, "enter"); }
    void OnPointerExit(managed::Ref<ZelvoEngine::UI::PointerEventData>) override { LogEvent(*this, "exit"); }
    void OnPointerDown(managed::Ref<ZelvoEngine::UI::PointerEventData>) override { LogEvent(*this, "down"); }
    void OnPointerUp(managed::Ref<ZelvoEngine::UI::PointerEventData>) override { LogEvent(*this, "up"); }
    void OnPointerClick(managed::Ref<ZelvoEngine::UI::PointerEventData> data) override;

    static std::vector<int32_t> s_ClickCounts;
};

class DragLog : public ZelvoEngine::UI::UIBehaviour,
                public ZelvoEngine::UI::IInitializePotentialDragHandler,
                public ZelvoEngine::UI::IBeginDragHandler,
                public ZelvoEngine::UI::IDragHandler,
                public ZelvoEngine::UI::IEndDragHandler,
                public ZelvoEngine::UI::IDropHandler {
    MANAGED_CLASS(DragLog, ZelvoEngine::UI::UIBehaviour)
public:
    bool m_ClearDragThreshold = false;
    void OnInitializePotentialDrag(managed::Ref<ZelvoEngine::UI::PointerEventData> data) override;
    void OnBeginDrag(managed::Ref<ZelvoEngine::UI::PointerEventData>) override { LogEvent(*this, "begin"); }
    void OnDrag(managed::Ref<ZelvoEngine::UI::PointerEventData>) override { LogEvent(*this, "drag"); }
    void OnEndDrag(managed::Ref<ZelvoEngine::UI::PointerEventData>) override { LogEvent(*this, "end"); }
    void OnDrop(managed::Ref<ZelvoEngine::UI::PointerEventData>) override { LogEvent(*this, "drop"); }
};

class NavigationLog : public ZelvoEngine::UI::UIBehaviour,
                      public ZelvoEngine::UI::ISelectHandler,
                      public ZelvoEngine::UI::IDeselectHandler,
                      public ZelvoEngine::UI::IMoveHandler,
                      public ZelvoEngine::UI::ISubmitHandler,
                      public ZelvoEngine::UI::ICancelHandler {
    MANAGED_CLASS(NavigationLog, ZelvoEngine::UI::UIBehaviour)
public:
    void OnSelect(managed::Ref<ZelvoEngine::UI::BaseEventData>) override { LogEvent(*this, "select"); }
    void OnDeselect(managed::Ref<ZelvoEngine::UI::BaseEventData>) override { LogEvent(*this, "deselect"); }
    // Logged as "move:<direction number>".
    void OnMove(managed::Ref<ZelvoEngine::UI::AxisEventData> data) override;
    void OnSubmit(managed::Ref<ZelvoEngine::UI::BaseEventData>) override { LogEvent(*this, "submit"); }
    void OnCancel(managed::Ref<ZelvoEngine::UI::BaseEventData>) override { LogEvent(*this, "cancel"); }
};

// Hits, nearest first, every registered object whose band [xMin, xMax) holds the pointer's x.
class BandRaycaster : public ZelvoEngine::UI::BaseRaycaster {
    MANAGED_CLASS(BandRaycaster, ZelvoEngine::UI::BaseRaycaster)
public:
    struct Band {
        managed::Ref<ZelvoEngine::GameObject> gameObject;
        float xMin, xMax;
    };
    void Raycast(managed::Ref<ZelvoEngine::UI::PointerEventData> eventData,
                 managed::Ref<managed::List<ZelvoEngine::UI::RaycastResult>> results) override;
    managed::Ref<ZelvoEngine::Camera> get_eventCamera() override { return {}; }

    static std::vector<Band> s_Bands;
};

extern std::vector<std::string> s_Log;
extern std::function<void(ZelvoEngine::UI::UIBehaviour&, const std::string&)> s_OnEvent;

class InputModuleTest : public UITest {
protected:
    // Fixed frame step of the clock, in seconds.
    explicit InputModuleTest(double step = 0.1);
    ~InputModuleTest() override;

    // An event system object with the module class's component added, activated by one frame.
    template <class M>
    managed::Ref<M> MakeSystemWith()
    {
        managed::Ref<ZelvoEngine::GameObject> gameObject = MakeObject("EventSystem");
        m_System = Add<ZelvoEngine::UI::EventSystem>(gameObject);
        managed::Ref<M> module = Add<M>(gameObject);
        Frame();
        return module;
    }
    // A raycaster hit target: an object with the band [xMin, xMax), under the parent when given.
    managed::Ref<ZelvoEngine::GameObject> Target(const char* name, float xMin, float xMax, ZelvoEngine::GameObject* parent = nullptr);

    // One frame: the clock advances, the event system runs, the frame's key edges end.
    void Frame();
    void MoveMouse(float x, float y);
    void SetButton(int button, bool down);
    void SetKey(const char* keyName, bool down);
    void SetJoystickAxis(int axis, float value);
    // The touches the shell reports from the next frame on.
    void SetTouches(std::vector<::Touch> touches);
    static ::Touch TouchAt(int fingerId, float x, float y, int phase);

    ::InputManager* m_Input = nullptr;
    ::TimeManager* m_Time = nullptr;
    managed::Ref<ZelvoEngine::UI::EventSystem> m_System;
    managed::Ref<BandRaycaster> m_Raycaster;
};

}  // namespace uitest
