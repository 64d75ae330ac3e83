#pragma once
// EpisodeCarousel: the episode selection screen's row of episode items, made from prefabs at start.
// The player drags it; after a release it coasts with decaying inertia, then pulls the item nearest
// the centre into the middle. Items shrink with their distance from the centre and only the items at
// full size take taps. The row can wrap around endlessly; the back key returns to the main menu.
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector2.h"

namespace Game
{
class EpisodeCarousel : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(EpisodeCarousel, ZelvoEngine::MonoBehaviour)
public:
    using ItemList = managed::List<managed::Ref<ZelvoEngine::GameObject>>;

    static constexpr const char* kCameraTag = "InterfaceCamera";
    static constexpr const char* kRowChild = "Row";
    static constexpr const char* kUnlockPopupKey = "episodes_show_unlock";
    static constexpr const char* kBackEvent = "episodes_back";
    static constexpr float kTapDrag = 1.0f;
    static constexpr float kRestDistance = 0.5f;
    static constexpr float kCentred = 0.2f;

    managed::Ref<ItemList> items = managed::New<ItemList>();
    float gap = 6.0f;
    int32_t inertiaDivisor = 10;
    float scaleDistance = 20.0f;
    float snapSpeed = 10.0f;
    bool wrapAround = true;
    int32_t lastScreenWidth = 0;
    int32_t lastScreenHeight = 0;
    managed::Ref<ZelvoEngine::Camera> menuCamera;
    bool dragging = false;
    ZelvoEngine::Vector2 dragStart;
    ZelvoEngine::Vector2 lastPointer;
    float leftBound = 0;
    float rightBound = 0;
    managed::Ref<ZelvoEngine::GameObject> row;
    ZelvoEngine::Vector2 itemSize;
    float velocity = 0;
    bool snapping = false;
    bool dragEnabled = true;
    managed::Ref<ZelvoEngine::GameObject> chosen;
    int32_t chosenIndex = 0;

    void Awake();
    void Start();
    void OnEnable();
    void OnDisable();
    void Update();
    void OnDrawGizmos() {}

    managed::Ref<ItemList> get_Items() { return items; }
    void Layout();
    void MoveItems(bool select, float dx);
    void UpdateItemScales();
    bool AcceptsPointer(ZelvoEngine::Vector2 screenPosition);
    static void GoBack();
    void OnButtonEvent(int32_t code);

private:
    void FollowPointer(bool& stop);
    void CoastOrSnap();
};
}  // namespace Game
