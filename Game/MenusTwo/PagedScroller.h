#pragma once
// PagedScroller: lays a list of buttons out in one centred row when they fit the screen, or on
// screen-wide pages otherwise. Pages turn by swiping (or, in the editor, by the arrow keys, the
// arrow buttons and scroll amounts); the content glides to the chosen page, a row of page dots
// marks it, and the page last shown is remembered per scene. World units are those of the flat
// interface camera.
#include "Game/MenusTwo/PageTurning.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class TwoStateSwitch;

class PagedScroller : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(PagedScroller, ZelvoEngine::MonoBehaviour)
public:
    using ObjectList = managed::List<managed::Ref<ZelvoEngine::GameObject>>;
    using DotList = managed::List<managed::Ref<TwoStateSwitch>>;

    static constexpr const char* kContentChild = "Content";
    static constexpr const char* kDotContainer = PageTurning::kDotContainer;
    // The remembered page: the scene's level name followed by this.
    static constexpr const char* kPageKeySuffix = "_page";
    static constexpr float kPagedMargin = 2.5f;
    static constexpr float kGlideRate = 4.0f;

    // The designed fields, in order: alike in shape to the level grid pager's, but each class has
    // its own names and registers its own list, so none comes from a shared base.
    managed::Ref<ObjectList> items = managed::New<ObjectList>();
    float minSpacing = 6;
    float maxSpacing = 6;
    float margin = 0.65f;
    managed::Ref<ZelvoEngine::GameObject> dotPrefab;
    managed::Ref<ZelvoEngine::GameObject> prevArrow;
    managed::Ref<ZelvoEngine::GameObject> nextArrow;
    float edgeOffset = 0.5f;
    float itemWidth = 1;
    bool spawnMenuBackground = true;
    int32_t maxPerPage = 0;
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    managed::Ref<ZelvoEngine::Camera> uiCamera;
    int32_t perPage = 0;
    int32_t pageCount = 0;
    int32_t currentPage = 0;
    managed::Ref<DotList> dots = managed::New<DotList>();
    bool dragging = false;
    ZelvoEngine::Vector2 dragStart;
    ZelvoEngine::Vector2 lastPointer;
    float maxContentX = 0;
    float minContentX = 0;
    managed::Ref<ZelvoEngine::GameObject> content;
    bool inputLocked = false;
    // The remembered page's key, made once (the frames read it).
    managed::Ref<managed::String> pageKey;

    void Start();
    void Update();
    void OnEnable();
    void OnDisable();

    void Layout();
    void CreatePageDots();
    void RefreshDots();
    void SetPage(int32_t page);
    void NextPage();
    void PrevPage();
    // The content's x over the screen's right edge, rounded and clamped to the pages: the editor's
    // next arrow hides on the last one (the level grid pager's rule runs to pageCount instead).
    int32_t GetCurrentPageFromPosition();
    int32_t GetPageOfItem(managed::Ref<ZelvoEngine::GameObject> item);
    managed::Ref<ObjectList> get_Items() { return items; }
    bool get_InputLocked() const { return inputLocked; }
    void set_InputLocked(bool value) { inputLocked = value; }

    void OnKey(int32_t code);
    void OnAxis(float delta);
    // The swipe band: strictly between a tenth and eight tenths of the screen's height.
    static bool IsInSwipeBand(ZelvoEngine::Vector2 position);
    // The remembered page's key of the scene shown.
    static managed::Ref<managed::String> PageKey();

private:
    float WorldWidth();
    float ScreenToWorldX(float screenX);
    float PageX(int32_t page);
    // Items that fit on a page of the current margin.
    int32_t ItemsThatFit();
    void FollowPointer();
    void UpdateEditorArrows(bool settled);
};
}  // namespace Game
