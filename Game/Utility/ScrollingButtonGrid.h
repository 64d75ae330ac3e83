#pragma once
// ScrollingButtonGrid: push buttons in a grid that scrolls sideways inside the visible width of
// the screen, between a left and a right arrow. The player drags it (with momentum after release)
// or taps an arrow, which moves it half a page; it never scrolls past its first or last column, and
// hides an arrow at that end or both when the whole grid fits. It listens to its buttons, keeps one
// of them selected and passes their events on to its own listener.
//
// World units are those of the flat interface camera (20 units of height). `offset` is the scroll
// position: positive moves the content left.
#include "Game/Utility/IButtonListener.h"
#include "Game/Utility/InputReceiver.h"
#include "Platform/Managed/Collections/Queue.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Math/Vector2.h"

namespace Game
{
// One recent scroll position, for the release velocity.
struct VelocitySample
{
    MANAGED_VALUE_TYPE(VelocitySample)
    float time = 0;
    float offset = 0;
    VelocitySample() = default;
    VelocitySample(float time, float offset) : time(time), offset(offset) {}
};

class ScrollingButtonGrid : public InputReceiver, public IButtonListener
{
    MANAGED_CLASS(ScrollingButtonGrid, InputReceiver)
public:
    using ItemList = managed::List<managed::Ref<ZelvoEngine::GameObject>>;

    // The child of each arrow object that carries its collider and sprite.
    static constexpr const char* kArrowChildName = "Arrow";
    // Recent positions within this many seconds give the release velocity.
    static constexpr float kVelocityWindow = 0.1f;
    // Momentum loses a tenth per 60th of a second.
    static constexpr float kMomentumDecay = 0.9f;
    static constexpr float kDecayStep = 0.016666668f;
    // A press moves this far before it counts as a drag.
    static constexpr float kDragThreshold = 0.5f;
    // An arrow tap that would stop this near an end goes to the end.
    static constexpr float kEndSnap = 3.0f;

    void Construct();

    int32_t get_rows() const { return rows; }
    void set_rowsWhenCrowded(int32_t value) { rowsWhenCrowded = value; }
    // Scales the buttons added from now on, and the spacing.
    void set_itemScale(float value);
    void set_listener(managed::Ref<IButtonListener> value) { listener = std::move(value); }

    void AddItem(managed::Ref<PushButton> button);
    void RemoveItem(managed::Ref<PushButton> button);
    void Clear();
    managed::Ref<ZelvoEngine::GameObject> FindItem(int32_t id);
    void RefreshItem(int32_t id);
    void DeselectAll();
    void ScrollLeft();
    void ScrollRight();
    void SetArrowShown(bool left, bool shown);

    void OnButtonSelected(managed::Ref<PushButton> button, int32_t id) override;
    void OnButtonPressed(managed::Ref<PushButton> button, int32_t id) override;
    void OnButtonClicked(managed::Ref<PushButton> button, int32_t id) override;
    void OnButtonDropped(managed::Ref<PushButton> button, int32_t id, ZelvoEngine::Vector3 position) override;
    void OnInputEvent(InputEvent event) override;

    // One frame of momentum: the distance travelled in dt, and the velocity decayed.
    static float Coast(float& momentum, float dt);
    float VisibleWidth();
    void Layout();
    void ClampAndUpdateArrows();

    void OnEnable();
    void Start();
    void Update();
    void OnDrawGizmos();

    managed::Ref<ZelvoEngine::GameObject> leftArrow;
    managed::Ref<ZelvoEngine::GameObject> rightArrow;
    managed::Ref<ZelvoEngine::GameObject> content;
    managed::Ref<ZelvoEngine::GameObject> cellTemplate;
    int32_t columns = 10;
    ZelvoEngine::Vector2 spacing = ZelvoEngine::Vector2(10, 10);
    int32_t gizmoCells = 20;
    int32_t rowsWhenCrowded = 1;
    bool fitToScreen = true;
    float screenMargin = 0;
    managed::Ref<IButtonListener> listener;
    float itemScale = 1.0f;

    managed::Ref<ItemList> items;
    int32_t rows = 1;
    float offset = 0;
    float target = 0;
    float animFrom = 0;
    float animStart = 0;
    bool animating = false;
    float velocity = 0;
    managed::Ref<managed::Queue<VelocitySample>> samples;
    bool scrollable = true;
    bool dragging = false;
    bool dragStarted = false;
    bool horizontalDrag = false;
    ZelvoEngine::Vector3 dragStart;
    float offsetAtPress = 0;
    float arrowWidth = 0;
    float pageWidth = 0;
    bool atLeftLimit = false;
    bool atRightLimit = false;
    bool relayoutPending = false;
    float cachedVisibleWidth = -1;
    bool leftShown = false;
    bool rightShown = false;

protected:
    // The state a refreshed item shows (the base gives a zero record).
    virtual ZelvoEngine::Vector4 ItemState(managed::Ref<PushButton> button);

private:
    // The content's left edge: the grid's columns centred on its position.
    float LeftEdge() const { return -spacing.x * static_cast<float>(columns) / 2; }
    void PositionArrows(float visible);
    void Walk(bool gizmo);
    bool PointerWorld(ZelvoEngine::Vector3& point);
    void UpdateDrag();
    void StartPageAnimation();
    static managed::Ref<PushButton> ButtonOf(const managed::Ref<ZelvoEngine::GameObject>& item);
};
}  // namespace Game
