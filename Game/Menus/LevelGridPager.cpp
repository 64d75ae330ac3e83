/*
 * Spreads the menu's buttons in one centred row or over screen-wide pages, and moves between pages
 * by sliding the parent object they share, while the camera stays put. Start clones the prefabs,
 * lays them out and jumps to the stored page; after that Update drives everything. NextPage and
 * PreviousPage change only currentPage and the dots, and the glide in Update then carries the
 * content to that page. GoToPage instead moves the content at once. While dragging is set, Swipe
 * alone moves the content and the glide waits.
 */
#include "Game/Menus/LevelGridPager.h"

#include <cmath>

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Levels/LevelObjectVisibility.h"
#include "Game/Levels/ModalPanel.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Levels/SceneLoader.h"
#include "Game/MenusTwo/PageIndex.h"
#include "Game/MenusTwo/PageTurning.h"
#include "Game/MenusTwo/TwoStateSwitch.h"
#include "Game/Services/AnalyticsReporter.h"
#include "Game/Utility/AtlasSprite.h"
#include "Game/Utility/CameraUtil.h"
#include "Game/Utility/InputRouter.h"
#include "Game/Utility/PlatformUtil.h"
#include "Game/Utility/SaveFileStoreHost.h"
#include "Game/Utility/UiEventHub.h"
#include "Platform/Managed/Text/Numbers.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Platform/Application.h"
#include "ScriptApi/Rendering/Screen.h"

// Fields stand in the header's order. Helpers such as Layout and Swipe are not registered and are
// called only from within the class.
MANAGED_REGISTER(Game::LevelGridPager, Game::kGameImage, "", "LevelGridPager")
{
    MANAGED_FIELD(episodeSource);
    MANAGED_FIELD(items);
    MANAGED_FIELD(minSpacing);
    MANAGED_FIELD(maxSpacing);
    MANAGED_FIELD(sideMargin);
    MANAGED_FIELD(pageDotPrefab);
    MANAGED_FIELD(previousArrow);
    MANAGED_FIELD(nextArrow);
    MANAGED_FIELD(edgePadding);
    MANAGED_FIELD(lastScreenWidth);
    MANAGED_FIELD(lastScreenHeight);
    MANAGED_FIELD(menuCamera);
    MANAGED_FIELD(itemsPerPage);
    MANAGED_FIELD(pageCount);
    MANAGED_FIELD(currentPage);
    MANAGED_FIELD(pageDots);
    MANAGED_FIELD(dragging);
    MANAGED_FIELD(dragStart);
    MANAGED_FIELD(dragLast);
    MANAGED_FIELD(maxContentX);
    MANAGED_FIELD(minContentX);
    MANAGED_FIELD(content);
    MANAGED_FIELD(pageKey);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(GoToPage);
    MANAGED_METHOD(NextPage);
    MANAGED_METHOD(PreviousPage);
    MANAGED_METHOD(OnKey);
    MANAGED_METHOD(AcceptsPointer);
    MANAGED_METHOD(OnAxis);
    MANAGED_METHOD(Back);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Mathf;
using ZelvoEngine::Screen;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector2;
using ZelvoEngine::Vector3;

namespace
{
Ref<String> PagerText(const char* text) { return String::FromUtf8(text); }

void SetPagerObjectActive(const Ref<GameObject>& object, bool active)
{
    if (object)
        object->SetActive(active);
}
}  // namespace

Ref<String> LevelGridPager::PageKey() { return PageTurning::PageKey(kPageKeySuffix); }

// World x under a pixel column, which may lie beyond the screen: page 2 of a 1000-pixel screen is
// asked for as column 2500. Needs menuCamera, so callers check it first.
float LevelGridPager::WorldX(float screenX) { return menuCamera->ScreenToWorldPoint(Vector3(screenX, 0, 0)).x; }

// The first item stands for all of them, so buttons are expected to be equally wide. At scale 1 a
// builtWidth of 192 gives 192 / 768 * 20 * 0.5 = 2.5. An empty list, an empty first slot or a
// missing sprite gives 0.
float LevelGridPager::ItemHalfWidth()
{
    if (items->get_Count() == 0 || !items->get_Item(0))
        return 0;
    Ref<AtlasSprite> sprite = items->get_Item(0)->GetComponent<AtlasSprite>();
    if (!sprite)
        return 0;
    const float scale = items->get_Item(0)->get_transform()->get_localScale().x;
    return scale * static_cast<float>(sprite->builtWidth) / 768.0f * 20.0f * 0.5f;
}

void LevelGridPager::ConsumeStartFlag()
{
    if (!ProgressStore::Store)
        return;
    const Ref<String> key = PagerText(kStartFlagKey);
    if (!ProgressStore::GetBool(key, false, ProgressStore::LocalStore, nullptr))
        return;
    // The flag is deleted as it is used, so what it asks for happens once. Without a store the
    // method has already returned and the flag stays for a later Awake.
    ProgressStore::DeleteKey(key, ProgressStore::LocalStore);
    LevelObjectVisibility::ShowWhenSingletonReady();
}

void LevelGridPager::Start()
{
    if (LevelContext::get_IsInstantiated())
        LevelContext::SpawnMenuBackground();
    menuCamera = CameraUtil::FindTaggedCamera();
    Ref<Transform> contentTransform = get_transform()->Find(PagerText(kContentChild));
    content = contentTransform ? contentTransform->get_gameObject() : nullptr;
    // Without a camera or content nothing is cloned, and GoToPage and Update stop on the same
    // test.
    if (!menuCamera || !content)
        return;
    for (int32_t i = 0; i < items->get_Count(); ++i)
    {
        const Ref<GameObject>& prefab = items->get_Item(i);
        Ref<GameObject> clone = prefab ? managed::As<GameObject>(ZelvoEngine::Object::Instantiate(prefab.Get())) : nullptr;
        // From here on the list holds the scene's clones in place of the prefabs. A null entry
        // stays null and keeps its index, so it leaves a gap in the row.
        items->set_Item(i, clone);
        if (clone)
            clone->get_transform()->set_parent(content->get_transform());
    }
    lastScreenWidth = Screen::get_width();
    lastScreenHeight = Screen::get_height();
    Layout();
    if (pageCount > 1)
        BuildPageDots();
    pageKey = PageKey();
    // Comes after Layout, because the page is clamped against pageCount.
    GoToPage(PageTurning::StoredPage(pageKey, 0));
}

void LevelGridPager::Layout()
{
    const int32_t n = items->get_Count();
    // The view's width in world units: the orthographic size is half its height, and the screen's
    // aspect ratio does the rest.
    const float v = 2.0f * menuCamera->get_orthographicSize() * static_cast<float>(Screen::get_width()) /
                    static_cast<float>(Screen::get_height());
    const float w = ItemHalfWidth();
    float inset = edgePadding + sideMargin + w;
    Vector3 start(-v / 2.0f + inset, 1, 0);
    // One button has no even spacing (it would divide by zero): it stands in the middle.
    const float even = n > 1 ? (v - 2.0f * inset) / static_cast<float>(n - 1) : maxSpacing;
    if (n <= 1)
        start.x = 0;
    float spacing = even;
    bool paged = false;
    if (n > 1 && even < minSpacing)
    {
        paged = true;
        // These replace the configured values on the object itself, so a later layout starts from
        // the paged spacing and margin. The inset below is worked out again for the same reason.
        minSpacing = kPagedSpacing;
        sideMargin = kPagedMargin;
        inset = w + kPagedMargin + edgePadding;
        start = Vector3(-v / 2.0f + inset, 1, 0);
        // One more button than there are whole gaps: 25.56 / 6.5 gives 3 gaps, so 4 buttons.
        itemsPerPage = static_cast<int32_t>((v - 2.0f * inset) / minSpacing) + 1;
        // -1 means that no episode list is known, which leaves the count that fits. A known list
        // shorter than that count lowers the page size to its length.
        const int32_t episodes = episodeSource && episodeSource->episodes ? episodeSource->episodes->get_Count() : -1;
        if (itemsPerPage < n && episodes >= 0 && episodes < itemsPerPage)
            itemsPerPage = episodes;
        // A screen too narrow for one button, or an empty episode list, still shows one a page.
        if (itemsPerPage < 1)
            itemsPerPage = 1;
        // Rounds up, so a partly filled last page counts: 10 buttons at 4 a page give (10 + 3) / 4
        // = 3.
        pageCount = (n + itemsPerPage - 1) / itemsPerPage;
    }
    else if (even > maxSpacing)
    {
        pageCount = 1;
        // Moves the start right by half the width left over. In the five-button case that is 4 *
        // 1.06 * 0.5 = 2.13, from -14.13 to -12, and the row of 24 ends at 12.
        if (n > 1)
            start.x += static_cast<float>(n - 1) * (even - maxSpacing) * 0.5f;
        spacing = maxSpacing;
    }
    else
    {
        // Within the limits: the layout keeps its page count, one row on the first layout.
        if (pageCount < 1)
            pageCount = 1;
        paged = pageCount > 1 && itemsPerPage > 0;
    }

    if (!paged)
    {
        for (int32_t i = 0; i < n; ++i)
            if (const Ref<GameObject>& item = items->get_Item(i))
                item->get_transform()->set_position(start + Vector3(spacing * static_cast<float>(i), 0, 0));
    }
    else
    {
        for (int32_t p = 0; p < pageCount; ++p)
        {
            const int32_t first = p * itemsPerPage;
            const int32_t onPage = Mathf::Min(itemsPerPage, n - first);
            // Each page is centred on its own count, one view width after the page before. Two
            // buttons left on the last page stand 3.25 either side of its centre.
            const Vector3 pageStart(minSpacing * static_cast<float>(onPage - 1) * -0.5f + v * static_cast<float>(p), start.y, start.z);
            for (int32_t j = 0; j < onPage; ++j)
                if (const Ref<GameObject>& item = items->get_Item(first + j))
                    item->get_transform()->set_position(pageStart + Vector3(minSpacing * static_cast<float>(j), 0, 0));
        }
    }

    const float width = static_cast<float>(Screen::get_width());
    // The limits for dragging, about half a view beyond where the content rests on the last and
    // first page. The signs are turned because the content moves left to show pages on the right.
    minContentX = -WorldX(static_cast<float>(pageCount) * width - sideMargin);
    maxContentX = -WorldX(sideMargin);
    if (PlatformUtil::IsNotEditor() || pageCount <= 1)
        PageTurning::ShowArrows(previousArrow, nextArrow, false);
}

void LevelGridPager::BuildPageDots()
{
    PageTurning::BuildDots(get_transform(), pageDotPrefab, menuCamera->get_orthographicSize(), pageCount, currentPage,
                           pageDots, true);
}

void LevelGridPager::RefreshDots()
{
    PageTurning::MarkDots(pageDots, pageDots->get_Count(), currentPage);
}

// Jumps to the page without a glide.
void LevelGridPager::GoToPage(int32_t page)
{
    // Set before the check below, so a call made while there is no camera still records the page.
    currentPage = PageIndex::Clamp(page, pageCount);
    if (!menuCamera || !content)
        return;
    const int32_t width = Screen::get_width();
    Ref<Transform> moved = content->get_transform();
    Vector3 local = moved->get_localPosition();
    // Brings the middle of the page to the middle of the view. With a view 20 wide on 1000 pixels
    // and the camera at 0, page 1 has its middle at pixel 1500, world x 20, so the content goes to
    // -20.
    local.x = -WorldX(static_cast<float>(currentPage * width + width / 2));
    moved->set_localPosition(local);
    RefreshDots();
}

// What both pagers do alike is in PageTurning; these page steps stay each class's own methods, under
// the names each registers (PreviousPage here, PrevPage in the paged scroller).
void LevelGridPager::NextPage()
{
    currentPage = PageIndex::Clamp(currentPage + 1, pageCount);
    RefreshDots();
}

void LevelGridPager::PreviousPage()
{
    currentPage = PageIndex::Clamp(currentPage - 1, pageCount);
    RefreshDots();
}

int32_t LevelGridPager::ShownPage()
{
    const float edge = -WorldX(static_cast<float>(Screen::get_width()));
    // An edge at 0 would divide by zero, so it counts as page 0.
    const float shown = edge != 0 ? content->get_transform()->get_localPosition().x / edge : 0.0f;
    return Mathf::Clamp(Mathf::RoundToInt(shown), 0, pageCount);
}

void LevelGridPager::OnEnable()
{
    UiEventHub::AddButtonListener(UiEventHub::KeyHandler::FromMethod(Ref<LevelGridPager>(this), &LevelGridPager::OnKey));
    UiEventHub::AddInputFilter(UiEventHub::PointerFilter::FromFunction(&LevelGridPager::AcceptsPointer));
    pageKey = PageKey();
    // While menuCamera is still null this only sets currentPage, and Start repeats the call once
    // the layout exists.
    GoToPage(PageTurning::StoredPage(pageKey, 0));
}

void LevelGridPager::OnDisable()
{
    // Mirrors OnEnable with the same two handlers. Anything added there must be removed here, or
    // the hub keeps a handler to a disabled pager.
    UiEventHub::RemoveButtonListener(UiEventHub::KeyHandler::FromMethod(Ref<LevelGridPager>(this), &LevelGridPager::OnKey));
    UiEventHub::RemoveInputFilter(UiEventHub::PointerFilter::FromFunction(&LevelGridPager::AcceptsPointer));
}

void LevelGridPager::Update()
{
    if (!menuCamera || !content)
        return;
    if (PageTurning::TakeScreenSize(lastScreenWidth, lastScreenHeight))
    {
        // Must come before Layout, which sets world positions: with the content still scrolled to
        // a later page, that offset would end up in the buttons' local positions. The dots follow
        // last because Layout may change pageCount.
        GoToPage(0);
        Layout();
        PageTurning::RefreshDotsAfterLayout(get_transform(), pageDotPrefab, menuCamera->get_orthographicSize(),
                                            pageCount, currentPage, pageDots, pageDots->get_Count());
    }
    if (pageCount < 2)
        return;
    // During a drag the glide would pull the content away from the pointer.
    if (!dragging)
    {
        const int32_t width = Screen::get_width();
        const float pageX = -WorldX(static_cast<float>(currentPage * width + width / 2));
        const bool settled = PageTurning::GlideToPage(content->get_transform(), pageX, 4.0f, pageKey, currentPage);
        if (!PlatformUtil::IsNotEditor())
        {
            // The arrows are set first and the ones at the ends hidden afterwards; in the other
            // order this call could bring them back.
            PageTurning::ShowArrows(previousArrow, nextArrow, settled);
            const int32_t shown = ShownPage();
            if (shown == 0)
                SetPagerObjectActive(previousArrow, false);
            if (shown == pageCount || pageCount == 1)
                SetPagerObjectActive(nextArrow, false);
        }
    }
    // Runs after the glide, so a page chosen on release starts to glide in the next Update.
    Swipe();
}

// A press starts the drag, each held frame moves the content by the pointer's step since the last
// one, and the release picks the page.
void LevelGridPager::Swipe()
{
    if (!InputRouter::get_IsInstantiated())
        return;
    Ref<InputState> input = InputRouter::GetActiveInput();
    const Vector2 pointer(input->x, input->y);
    if (input->down)
    {
        // A press on an arrow starts no drag, so clicking it does not also pull the content.
        if (!PageTurning::IsArrow(input->hit ? input->hit->get_gameObject() : nullptr, previousArrow, nextArrow))
        {
            dragStart = dragLast = pointer;
            dragging = true;
        }
    }
    else if (input->held && dragging)
    {
        Ref<Transform> moved = content->get_transform();
        Vector3 local = moved->get_localPosition();
        // The step is taken between two world positions, so the content keeps pace with the
        // pointer: 50 pixels on a 1000-pixel screen with a view 20 wide move it by 1.
        local.x = Mathf::Clamp(WorldX(pointer.x) - WorldX(dragLast.x) + local.x, minContentX, maxContentX);
        moved->set_localPosition(local);
        dragLast = pointer;
        PageTurning::DragProgressed(std::fabs(WorldX(pointer.x) - WorldX(dragStart.x)), previousArrow, nextArrow);
    }
    else if (input->up && dragging)
    {
        // Measured in pixels from the press to the last held position. A step of 0 leaves
        // currentPage alone, and the content glides back to it.
        const int32_t step = PageTurning::SwipeStep(dragLast.x - dragStart.x);
        if (step > 0)
            NextPage();
        else if (step < 0)
            PreviousPage();
        currentPage = PageIndex::Clamp(currentPage, pageCount);
        dragging = false;
    }
}

void LevelGridPager::OnKey(int32_t keyCode)
{
    if (keyCode == 27)
    {
        Ref<ModalPanel> modal = ZelvoEngine::Object::FindObjectOfType<ModalPanel>();
        // While a modal panel is showing, Escape does not leave the screen.
        if (!(modal && modal->IsShowing()))
            Back();
    }
    else if (keyCode == 275 && nextArrow && nextArrow->get_activeInHierarchy())
        NextPage();
    else if (keyCode == 276 && previousArrow && previousArrow->get_activeInHierarchy())
        PreviousPage();
}

bool LevelGridPager::AcceptsPointer(Vector2 position)
{
    return PageTurning::IsInSwipeBand(position);
}

// Negative amounts go forward, positive ones back, and 0 does nothing. As with the keys, a hidden
// arrow blocks its direction.
void LevelGridPager::OnAxis(float amount)
{
    if (dragging)
        return;
    if (amount < 0 && nextArrow && nextArrow->get_activeInHierarchy())
        NextPage();
    else if (amount > 0 && previousArrow && previousArrow->get_activeInHierarchy())
        PreviousPage();
}

void LevelGridPager::Back()
{
    if (GameConfig::get_AnalyticsEnabled())
        AnalyticsReporter::LogSimpleEvent(PagerText(kBackEvent));
    // Without a scene loader the event is still logged, but the screen stays.
    if (SceneLoader::get_Instance())
        LevelContext::LoadMenuScene(true);
}
}  // namespace Game
