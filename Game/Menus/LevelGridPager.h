#pragma once
// LevelGridPager: lays the buttons of a level or episode select screen across the screen: evenly
// in one row when they fit with the smallest spacing, otherwise on screen-wide pages that the
// player flips by swiping, with page dots below. The page shown last is remembered per scene;
// Escape goes back to the menu. In the editor only, two arrow buttons, the arrow keys and scroll
// amounts page too. World units are those of the screen's orthographic camera.
#include "Game/Framework/GameDataRegistry.h"
#include "Game/MenusTwo/PageTurning.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector2.h"

namespace Game
{
class TwoStateSwitch;

class LevelGridPager : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(LevelGridPager, ZelvoEngine::MonoBehaviour)
public:
    using ObjectList = managed::List<managed::Ref<ZelvoEngine::GameObject>>;
    using DotList = managed::List<managed::Ref<TwoStateSwitch>>;

    static constexpr const char* kContentChild = "Content";
    static constexpr const char* kDotContainer = PageTurning::kDotContainer;
    static constexpr const char* kPageKeySuffix = "_pager";
    static constexpr const char* kStartFlagKey = "locked_notice";
    static constexpr const char* kBackEvent = "level_select_back";
    static constexpr float kPagedSpacing = 6.5f;
    static constexpr float kPagedMargin = 2.0f;

    // The designed fields, in order: alike in shape to the paged scroller's, but each class has its
    // own names and registers its own list, so none comes from a shared base.
    managed::Ref<GameDataRegistry> episodeSource;
    managed::Ref<ObjectList> items = managed::New<ObjectList>();
    float minSpacing = 6;
    float maxSpacing = 6;
    float sideMargin = 0.65f;
    managed::Ref<ZelvoEngine::GameObject> pageDotPrefab;
    managed::Ref<ZelvoEngine::GameObject> previousArrow;
    managed::Ref<ZelvoEngine::GameObject> nextArrow;
    float edgePadding = 0.5f;
    int32_t lastScreenWidth = 0;
    int32_t lastScreenHeight = 0;
    managed::Ref<ZelvoEngine::Camera> menuCamera;
    int32_t itemsPerPage = 0;
    int32_t pageCount = 0;
    int32_t currentPage = 0;
    managed::Ref<DotList> pageDots = managed::New<DotList>();
    bool dragging = false;
    ZelvoEngine::Vector2 dragStart;
    ZelvoEngine::Vector2 dragLast;
    float maxContentX = 0;
    float minContentX = 0;
    managed::Ref<ZelvoEngine::GameObject> content;
    // The remembered page's key, made once (the frames read it).
    managed::Ref<managed::String> pageKey;

    void Awake() { ConsumeStartFlag(); }
    void Start();
    void OnEnable();
    void OnDisable();
    void Update();
    void ConsumeStartFlag();
    void Layout();
    void BuildPageDots();
    void GoToPage(int32_t page);
    void NextPage();
    void PreviousPage();
    void RefreshDots();
    // The content's x over the screen's right edge, rounded and clamped to [0, pageCount]: the
    // editor's next arrow hides when it reaches pageCount (the paged scroller stops at its last page).
    int32_t ShownPage();
    void OnKey(int32_t keyCode);
    static bool AcceptsPointer(ZelvoEngine::Vector2 position);
    void OnAxis(float amount);
    void Back();
    static managed::Ref<managed::String> PageKey();

private:
    float WorldX(float screenX);
    // Half the world width of the first item's sprite.
    float ItemHalfWidth();
    void Swipe();
};
}  // namespace Game
