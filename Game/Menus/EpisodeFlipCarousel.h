#pragma once
// EpisodeFlipCarousel: the episode choice screen's row of episodes. The player drags it; it keeps
// moving with inertia, pulls the item nearest the centre into the middle and scales every item by
// its distance from the centre (only items at full size take presses). A second row sits on its
// back: a flip turns the carousel like a card so that the other row shows. The shown row and the
// chosen item are kept in the save file; the back key returns to the menu. The first and the last
// item of each row are spacers: laid out, never chosen.
#include "Platform/Managed/List.h"
#include "ScriptApi/Animation/AnimationCurve.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector2.h"

namespace Game
{
class GameDataRegistry;

class EpisodeFlipCarousel : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(EpisodeFlipCarousel, ZelvoEngine::MonoBehaviour)
public:
    using ItemList = managed::List<managed::Ref<ZelvoEngine::GameObject>>;

    static constexpr const char* kChosenNameKey = "episodes_chosen_name";
    static constexpr const char* kChosenIndexKey = "episodes_chosen_index";
    static constexpr const char* kSecondRowKey = "episodes_second_row";
    static constexpr const char* kRowChild = "Row";
    static constexpr const char* kFlipChild = "FlipDecoration";
    static constexpr const char* kFlipClip = "Flip";
    // A press on this collider does not start a drag (the flip switch).
    static constexpr const char* kNoDragCollider = "FlipSwitch";
    static constexpr const char* kUnlockPopupKey = "episodes_show_unlock";
    static constexpr const char* kBackEvent = "episodes_back";
    // Scrolling layout of a row that does not fit.
    static constexpr float kScrollSpacing = 6.5f;
    static constexpr float kScrollEdgeMargin = 2.0f;
    static constexpr float kDragThreshold = 0.1f;
    static constexpr float kSnapTime = 0.2f;
    static constexpr float kFullSize = 0.98f;
    static constexpr float kFlipRate = 5.0f;

    managed::Ref<GameDataRegistry> gameData;
    managed::Ref<ItemList> firstItems = managed::New<ItemList>();
    managed::Ref<ItemList> secondItems = managed::New<ItemList>();
    float minSpacing = 6.0f;
    float maxSpacing = 6.0f;
    float edgeMargin = 0.65f;
    float sideMargin = 0.5f;
    int32_t inertiaDivisor = 10;
    float overscroll = 3.0f;
    managed::Ref<ZelvoEngine::AnimationCurve> scaleCurve = ZelvoEngine::AnimationCurve::LinearCurve(0, 0, 1, 1);
    int32_t lastScreenWidth = 0;
    int32_t lastScreenHeight = 0;
    managed::Ref<ZelvoEngine::Camera> menuCamera;
    bool dragging = false;
    ZelvoEngine::Vector2 dragStart;
    ZelvoEngine::Vector2 lastPointer;
    managed::Ref<ZelvoEngine::GameObject> row;
    float itemWidth = 0;
    float itemHeight = 0;
    float velocity = 0;
    bool snapping = false;
    bool dragEnabled = true;
    managed::Ref<ZelvoEngine::GameObject> chosen;
    managed::Ref<managed::String> savedName;
    bool dragMoved = false;
    bool showingSecond = false;
    bool flipping = false;
    float flipPosition = -1.0f;
    managed::Ref<ZelvoEngine::Animation> flipAnimation;
    float snapVelocity = 0;
    float scaleNearDistance = 0;
    float scaleFarDistance = 60.0f;
    bool initialised = false;
    // The spacing of the last layout.
    float spacing = 0;

    void Start();
    void OnEnable();
    void OnDisable();
    void Update();

    bool get_ShowingSecond() { return showingSecond; }
    bool get_IsFlipping() { return flipping; }
    managed::Ref<ItemList> get_FirstItems() { return firstItems; }
    void StartFlip(bool flip);
    void OnItemPressed(managed::Ref<ZelvoEngine::GameObject> item);
    void SelectIndex(int32_t index, bool second);
    // Chooses the item when it is one of the shown row and lays the row out around it; false otherwise.
    bool BringToMiddle(managed::Ref<ZelvoEngine::GameObject> item);
    static void GoBack();

    float ComputeSpacing();
    void Layout();
    void ScrollBy(bool repick, float dx);
    void ApplyItemScales();
    void SetFlipPosition(float x);
    bool AcceptsPointer(ZelvoEngine::Vector2 position);
    void OnKeyCode(int32_t code);

private:
    managed::Ref<ItemList> ActiveItems() { return showingSecond ? secondItems : firstItems; }
    int32_t Count() { return ActiveItems()->get_Count(); }
    int32_t Clamp(int32_t i);
    float WorldX(ZelvoEngine::Vector2 screen);
    void HandlePress();
    void HandleDrag();
    void CoastOrSnap();
    void KeepChosenIndex();
    void PoseFlip(float normalizedTime);
    managed::IEnumerator StartUpLater();
    managed::IEnumerator FlipRoutine(bool flip);
};
}  // namespace Game
