/*
 * Lays objects out in one row or on pages a screen apart, and moves the content object sideways to
 * bring the current page to the middle. Start finds the camera and content, lays out, then
 * restores the stored page. Update then watches the screen size, glides and reads the pointer.
 * Swipes, keys and scroll amounts turn a page by changing currentPage alone; the glide follows
 * while no drag is on. Layout needs the camera and must run before perPage or pageCount is used.
 */
#include "Game/MenusTwo/PagedScroller.h"

#include <cmath>

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameTags.h"
#include "Game/Framework/LevelContext.h"
#include "Game/MenusTwo/PageIndex.h"
#include "Game/MenusTwo/PageTurning.h"
#include "Game/MenusTwo/TwoStateSwitch.h"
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

MANAGED_REGISTER(Game::PagedScroller, Game::kGameImage, "", "PagedScroller")
{
    MANAGED_FIELD(items);
    MANAGED_FIELD(minSpacing);
    MANAGED_FIELD(maxSpacing);
    MANAGED_FIELD(margin);
    MANAGED_FIELD(dotPrefab);
    MANAGED_FIELD(prevArrow);
    MANAGED_FIELD(nextArrow);
    MANAGED_FIELD(edgeOffset);
    MANAGED_FIELD(itemWidth);
    MANAGED_FIELD(spawnMenuBackground);
    MANAGED_FIELD(maxPerPage);
    MANAGED_FIELD(screenWidth);
    MANAGED_FIELD(screenHeight);
    MANAGED_FIELD(uiCamera);
    MANAGED_FIELD(perPage);
    MANAGED_FIELD(pageCount);
    MANAGED_FIELD(currentPage);
    MANAGED_FIELD(dots);
    MANAGED_FIELD(dragging);
    MANAGED_FIELD(dragStart);
    MANAGED_FIELD(lastPointer);
    MANAGED_FIELD(maxContentX);
    MANAGED_FIELD(minContentX);
    MANAGED_FIELD(content);
    MANAGED_FIELD(inputLocked);
    MANAGED_FIELD(pageKey);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(SetPage);
    MANAGED_METHOD(NextPage);
    MANAGED_METHOD(PrevPage);
    MANAGED_METHOD(get_Items);
    MANAGED_METHOD(get_InputLocked);
    MANAGED_METHOD(set_InputLocked);
    MANAGED_METHOD(GetPageOfItem);
    MANAGED_METHOD(OnKey);
    MANAGED_METHOD(OnAxis);
    MANAGED_METHOD(IsInSwipeBand);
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

Ref<String> PagedScroller::PageKey() { return PageTurning::PageKey(kPageKeySuffix); }

float PagedScroller::WorldWidth()
{
    // An orthographic size is half the view's height, so twice it times the aspect ratio is the
    // width: size 5 on a 1600 by 800 screen gives 20.
    return uiCamera->get_orthographicSize() * 2.0f * static_cast<float>(Screen::get_width()) /
           static_cast<float>(Screen::get_height());
}

float PagedScroller::ScreenToWorldX(float screenX) { return uiCamera->ScreenToWorldPoint(Vector3(screenX, 0, 0)).x; }

float PagedScroller::PageX(int32_t page)
{
    const int32_t w = Screen::get_width();
    // The x at which content shows the page: the negative of the world x in the middle of the
    // screen that lies page widths to the right. With the camera at x 0 and a view 20 wide, page 1
    // gives -20, which cancels the offset Layout gives that page's items.
    return -ScreenToWorldX(static_cast<float>(page * w + w / 2));
}

void PagedScroller::Start()
{
    if (spawnMenuBackground)
        LevelContext::SpawnMenuBackground();
    uiCamera = CameraUtil::FindTaggedCamera();
    Ref<Transform> contentTransform = get_transform()->Find(String::FromUtf8(kContentChild));
    content = contentTransform ? contentTransform->get_gameObject() : Ref<GameObject>();
    screenWidth = Screen::get_width();
    screenHeight = Screen::get_height();
    if (!uiCamera || !content)
        return;
    Layout();
    if (pageCount > 1)
        CreatePageDots();
    pageKey = PageKey();
    // Comes last: the page is clamped to the pageCount that Layout found, and the dots must exist
    // to be marked.
    SetPage(PageTurning::StoredPage(pageKey, 0));
}

int32_t PagedScroller::ItemsThatFit()
{
    const float side = edgeOffset + itemWidth * 0.5f + kPagedMargin;
    // What the two sides leave free is counted in gaps, and t gaps hold t + 1 items. For a width
    // of 20 and the default fields, side is 3.5 and 13 / 6 gives t = 2, so 3 items fit; with
    // maxPerPage 2 the result is 2.
    const int32_t t = static_cast<int32_t>((WorldWidth() - 2.0f * side) / minSpacing);
    // A screen too narrow for two items still shows one a page.
    const int32_t fit = (t < maxPerPage || maxPerPage < 1) ? t + 1 : maxPerPage;
    return fit < 1 ? 1 : fit;
}

void PagedScroller::Layout()
{
    const int32_t count = items->get_Count();
    const float worldWidth = WorldWidth();
    float side = edgeOffset + margin + itemWidth * 0.5f;
    Vector3 start(-worldWidth / 2.0f + side, 0, 0);
    // One item has no spacing: it stands in the middle (the even spacing would divide by zero).
    float spacing = count > 1 ? (worldWidth - 2.0f * side) / static_cast<float>(count - 1) : maxSpacing;
    if (count <= 1)
        start.x = 0;
    // A maxPerPage above 0 pages even when one row would fit. Otherwise it depends on the even
    // spacing: at width 20 with the default fields, 3 items get 8.35 and stay in a row, while 4
    // get about 5.57, below minSpacing, and are paged.
    const bool paged = maxPerPage > 0 || (count > 1 && spacing < minSpacing);
    if (paged)
    {
        margin = kPagedMargin;
        perPage = ItemsThatFit();
        // Rounds up to count a part-filled last page: 4 items at 3 a page make 2 pages. An empty
        // list gives 0 and is raised to one page.
        pageCount = (count + perPage - 1) / perPage;
        if (pageCount < 1)
            pageCount = 1;
        spacing = minSpacing;
    }
    else
    {
        pageCount = 1;
        perPage = count;
        if (spacing > maxSpacing)
        {
            // Capping the gaps shortens the row, so its start moves in by half of what was cut to
            // stay centred: 3 items at 8.35 capped to 6 start at -8.35 + 2.35 = -6.
            start.x += static_cast<float>(count - 1) * (spacing - maxSpacing) * 0.5f;
            spacing = maxSpacing;
        }
    }

    if (pageCount == 1 && !paged)
    {
        for (int32_t i = 0; i < count; ++i)
            if (const Ref<GameObject>& item = items->get_Item(i))
                item->get_transform()->set_position(start + Vector3(spacing * static_cast<float>(i), 0, 0));
    }
    else
    {
        for (int32_t page = 0; page < pageCount; ++page)
        {
            const int32_t first = page * perPage;
            const int32_t onPage = Mathf::Min(perPage, count - first);
            // Centres the items the page really has, so a single item on the last page stands in
            // its middle.
            const float firstX = -minSpacing * static_cast<float>(onPage - 1) * 0.5f + worldWidth * static_cast<float>(page);
            for (int32_t j = 0; j < onPage; ++j)
                if (const Ref<GameObject>& item = items->get_Item(first + j))
                    item->get_transform()->set_position(Vector3(firstX + minSpacing * static_cast<float>(j), start.y, start.z));
        }
    }

    const int32_t w = Screen::get_width();
    // The limits of a drag. Leaving the margin aside, a view 20 wide with 2 pages gives -30 to 10
    // while the pages rest at -20 and 0, so content can be pulled half a screen past either end.
    minContentX = -ScreenToWorldX(static_cast<float>(pageCount * w) - margin);
    maxContentX = -ScreenToWorldX(margin);
    if (PlatformUtil::IsNotEditor() || pageCount <= 1)
        PageTurning::ShowArrows(prevArrow, nextArrow, false);
}

void PagedScroller::CreatePageDots()
{
    PageTurning::BuildDots(get_transform(), dotPrefab, uiCamera->get_orthographicSize(), pageCount, currentPage, dots,
                           true);
}

void PagedScroller::RefreshDots()
{
    // The list keeps the dots of earlier layouts too: the first pageCount are the live ones.
    PageTurning::MarkDots(dots, pageCount, currentPage);
}

// Jumps straight to the page, where NextPage and PrevPage leave the move to the glide in Update.
void PagedScroller::SetPage(int32_t page)
{
    currentPage = Mathf::Clamp(page, 0, pageCount - 1);
    // With pageCount 0 the upper bound is -1, so the clamp can give -1.
    if (currentPage < 0)
        currentPage = 0;
    if (content && uiCamera)
    {
        Ref<Transform> moved = content->get_transform();
        const Vector3 local = moved->get_localPosition();
        moved->set_position(Vector3(PageX(currentPage), local.y, local.z));
    }
    RefreshDots();
}

// What both pagers do alike is in PageTurning; these page steps stay each class's own methods, under
// the names each registers (PrevPage here, PreviousPage in the level grid pager).
void PagedScroller::NextPage()
{
    currentPage = PageIndex::Clamp(currentPage + 1, pageCount);
    RefreshDots();
}

void PagedScroller::PrevPage()
{
    currentPage = PageIndex::Clamp(currentPage - 1, pageCount);
    RefreshDots();
}

int32_t PagedScroller::GetCurrentPageFromPosition()
{
    const float x = content->get_transform()->get_localPosition().x;
    const float page = x / -ScreenToWorldX(static_cast<float>(Screen::get_width()));
    return PageIndex::Clamp(Mathf::RoundToInt(page), pageCount);
}

// Items fill the pages in list order, so at 3 a page the item at index 4 is on page 1. An item
// that is not in the list gives page 0, the same as one on the first page.
int32_t PagedScroller::GetPageOfItem(Ref<GameObject> item)
{
    for (int32_t i = 0; i < items->get_Count(); ++i)
        if (items->get_Item(i) == item)
            return perPage > 0 ? i / perPage : 0;
    return 0;
}

void PagedScroller::UpdateEditorArrows(bool settled)
{
    if (PlatformUtil::IsNotEditor())
        return;
    const int32_t shown = GetCurrentPageFromPosition();
    // While the content glides, settled is false and both arrows hide, which also holds off the
    // keys and scroll amounts that test them.
    if (prevArrow)
        prevArrow->SetActive(settled && shown != 0);
    if (nextArrow)
        nextArrow->SetActive(settled && shown != pageCount - 1 && pageCount != 1);
}

void PagedScroller::Update()
{
    if (!uiCamera || !content)
        return;
    if (PageTurning::TakeScreenSize(screenWidth, screenHeight))
    {
        // Layout writes world positions that take page 0 to be in the middle, so the content goes
        // back there first; items hanging under a shifted content would end up misplaced against
        // it.
        SetPage(0);
        Layout();
        // The list keeps the dots of earlier layouts too: the first pageCount are the live ones.
        PageTurning::RefreshDotsAfterLayout(get_transform(), dotPrefab, uiCamera->get_orthographicSize(), pageCount,
                                            currentPage, dots, pageCount);
    }
    if (pageCount < 2)
        return;

    // A drag owns the content's position; gliding at the same time would pull against the pointer.
    if (!dragging)
    {
        const bool settled =
            PageTurning::GlideToPage(content->get_transform(), PageX(currentPage), kGlideRate, pageKey, currentPage);
        UpdateEditorArrows(settled);
    }
    if (!inputLocked)
        FollowPointer();
}

void PagedScroller::FollowPointer()
{
    if (!InputRouter::get_IsInstantiated())
        return;
    Ref<InputState> input = InputRouter::GetActiveInput();
    const Vector2 pointer(input->x, input->y);
    if (input->down)
    {
        const Ref<GameObject> under = input->hit ? input->hit->get_gameObject() : Ref<GameObject>();
        // A press on an arrow belongs to that button and must not start a drag.
        if (!PageTurning::IsArrow(under, prevArrow, nextArrow))
        {
            dragStart = lastPointer = pointer;
            dragging = true;
        }
    }
    else if (input->held && dragging)
    {
        // Both points are turned into world units, so the content moves as far as the pointer does
        // whatever the screen size. Moving lastPointer on makes each frame add only its own step.
        const Vector3 a = uiCamera->ScreenToWorldPoint(Vector3(lastPointer.x, lastPointer.y, input->z));
        const Vector3 b = uiCamera->ScreenToWorldPoint(Vector3(input->x, input->y, input->z));
        lastPointer = pointer;
        Ref<Transform> moved = content->get_transform();
        Vector3 local = moved->get_localPosition();
        local.x = Mathf::Clamp(local.x + b.x - a.x, minContentX, maxContentX);
        moved->set_localPosition(local);
        const Vector3 s = uiCamera->ScreenToWorldPoint(Vector3(dragStart.x, dragStart.y, input->z));
        PageTurning::DragProgressed(std::fabs(b.x - s.x), prevArrow, nextArrow);
    }
    else if (input->up && dragging)
    {
        // The swipe is measured in screen pixels up to the last held frame. A step of 0 keeps
        // currentPage, and the content glides back to it.
        const int32_t step = PageTurning::SwipeStep(lastPointer.x - dragStart.x);
        if (step > 0)
            NextPage();
        else if (step < 0)
            PrevPage();
        currentPage = PageIndex::Clamp(currentPage, pageCount);
        // Lets the glide start with the next Update, since this frame's test of dragging has
        // already passed.
        dragging = false;
    }
}

void PagedScroller::OnEnable()
{
    UiEventHub::AddButtonListener(UiEventHub::KeyHandler::FromMethod(Ref<PagedScroller>(this), &PagedScroller::OnKey));
    UiEventHub::AddInputFilter(UiEventHub::PointerFilter::FromFunction(&PagedScroller::IsInSwipeBand));
}

void PagedScroller::OnDisable()
{
    UiEventHub::RemoveButtonListener(UiEventHub::KeyHandler::FromMethod(Ref<PagedScroller>(this), &PagedScroller::OnKey));
    UiEventHub::RemoveInputFilter(UiEventHub::PointerFilter::FromFunction(&PagedScroller::IsInSwipeBand));
}

bool PagedScroller::IsInSwipeBand(Vector2 position)
{
    return PageTurning::IsInSwipeBand(position);
}

void PagedScroller::OnKey(int32_t code)
{
    if (code == 275 && nextArrow && nextArrow->get_activeInHierarchy())
        NextPage();
    else if (code == 276 && prevArrow && prevArrow->get_activeInHierarchy())
        PrevPage();
}

void PagedScroller::OnAxis(float delta)
{
    // A page turned in the middle of a drag would change the page that the release steps from.
    if (dragging)
        return;
    if (delta < 0 && nextArrow && nextArrow->get_activeInHierarchy())
        NextPage();
    else if (delta > 0 && prevArrow && prevArrow->get_activeInHierarchy())
        PrevPage();
}
}  // namespace Game
