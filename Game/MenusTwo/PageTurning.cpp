/*
 * Shared steps for paged menus, which pass in their own transforms, arrows and dot lists, as
 * nothing is kept here between calls. SwipeStep turns a finished drag into a page step, and
 * GlideToPage then moves the content a little per call until it reports the page settled and
 * stores it. BuildDots fills the caller's dot list and MarkDots later updates that list by index,
 * so its order has to stay the page order.
 */
#include "Game/MenusTwo/PageTurning.h"

#include "Game/Framework/LevelContext.h"
#include "Game/MenusTwo/TwoStateSwitch.h"
#include "Game/Utility/InputRouter.h"
#include "Game/Utility/PlatformUtil.h"
#include "Game/Utility/SaveFileStoreHost.h"
#include "Platform/Managed/Text/Numbers.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Platform/Application.h"
#include "ScriptApi/Rendering/Screen.h"

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Screen;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

namespace
{
constexpr float kDotStep = 1.2f;
constexpr float kDotDepth = -95.0f;
}  // namespace

Ref<String> PageTurning::PageKey(const char* suffix)
{
    Ref<LevelContext> context = LevelContext::get_Instance();
    Ref<String> scene = context ? context->GetLevelNameOrLoaded() : ZelvoEngine::Application::get_loadedLevelName();
    return scene + String::FromUtf8(suffix);
}

int32_t PageTurning::StoredPage(const Ref<String>& key, int32_t fallback)
{
    return SaveFileStoreHost::sharedStore ? SaveFileStoreHost::GetInt(key, fallback) : fallback;
}

bool PageTurning::GlideToPage(const Ref<Transform>& moved, float pageX, float rate, const Ref<String>& pageKey,
                              int32_t page)
{
    const Vector3 local = moved->get_localPosition();
    const Vector3 target(pageX, local.y, local.z);
    const Vector3 position = moved->get_position();
    // The step is a share of the distance left: at rate 5 and a frame of 0.02 s, 10 units left
    // give a step of 1, the next one 0.9. The glide slows down as it nears the target, so
    // kSettleDistance decides when it counts as arrived.
    const Vector3 next = position + (target - position) * (ZelvoEngine::Time::get_deltaTime() * rate);
    moved->set_position(next);
    const bool settled = (target - next).get_magnitude() < kSettleDistance;
    // The fallback -1 matches no real page, so page 0 is also written when nothing is stored yet.
    // Comparing first avoids a write on each further call at the same page, and a null key turns
    // remembering off.
    if (settled && SaveFileStoreHost::sharedStore && pageKey && StoredPage(pageKey, -1) != page)
        SaveFileStoreHost::SetInt(pageKey, page);
    return settled;
}

int32_t PageTurning::SwipeStep(float draggedScreenX)
{
    // Integer division: a width of 1080 gives 67, so a drag of -68 asks for the next page while
    // exactly -67 asks for none.
    const int32_t threshold = Screen::get_width() / 16;
    if (draggedScreenX < static_cast<float>(-threshold))
        return 1;
    if (draggedScreenX > static_cast<float>(threshold))
        return -1;
    return 0;
}

bool PageTurning::IsInSwipeBand(ZelvoEngine::Vector2 position)
{
    const float height = static_cast<float>(Screen::get_height());
    return position.y > 0.1f * height && position.y < 0.8f * height;
}

void PageTurning::BuildDots(const Ref<Transform>& owner, const Ref<GameObject>& prefab, float orthographicSize,
                            int32_t pageCount, int32_t currentPage, const Ref<DotList>& dots, bool named)
{
    Ref<GameObject> container = GameObject::Create(String::FromUtf8(kDotContainer));
    // Placed in world units before it gets its parent; an orthographic size of 10 puts the row at
    // y -8.
    container->get_transform()->set_position(Vector3(0, -orthographicSize / 1.25f, 0));
    container->get_transform()->set_parent(owner);
    if (!prefab)
        return;
    for (int32_t i = 0; i < pageCount; ++i)
    {
        Ref<GameObject> dot = managed::As<GameObject>(ZelvoEngine::Object::Instantiate(prefab.Get()));
        if (!dot)
            continue;
        dot->get_transform()->set_parent(container->get_transform());
        // Five pages put the dots at x -3, -1.8, -0.6, 0.6 and 1.8.
        dot->get_transform()->set_localPosition(
            Vector3(static_cast<float>(pageCount) * -0.5f * kDotStep + static_cast<float>(i) * kDotStep, 0, kDotDepth));
        if (named)
            dot->set_name(String::FromUtf8(kDotPrefix) + managed::Int32::ToString(i) + String::FromUtf8("1"));
        Ref<TwoStateSwitch> dotSwitch = dot->GetComponent<TwoStateSwitch>();
        // A dot without the switch still takes its slot, as null, so later indices keep matching
        // their pages; MarkDots skips such slots.
        dots->Add(dotSwitch);
        if (!dotSwitch)
            continue;
        if (i == currentPage)
            dotSwitch->SetSelected();
        else
            dotSwitch->SetUnselected();
    }
}

void PageTurning::MarkDots(const Ref<DotList>& dots, int32_t liveCount, int32_t currentPage)
{
    // Bounded by the list as well, so a liveCount above the number of dots does no harm.
    for (int32_t i = 0; i < liveCount && i < dots->get_Count(); ++i)
    {
        const Ref<TwoStateSwitch>& dot = dots->get_Item(i);
        if (!dot)
            continue;
        if (i == currentPage)
            dot->SetSelected();
        else
            dot->SetUnselected();
    }
}

void PageTurning::RefreshDotsAfterLayout(const Ref<Transform>& owner, const Ref<GameObject>& prefab,
                                         float orthographicSize, int32_t pageCount, int32_t currentPage,
                                         const Ref<DotList>& dots, int32_t liveCount)
{
    Ref<Transform> container = owner->Find(String::FromUtf8(kDotContainer));
    const int32_t dotCount = container ? container->get_childCount() : 0;
    // The dots present are counted before the pages, so hiding applies only to a row that already
    // has two or more dots.
    if (dotCount <= 1)
        BuildDots(owner, prefab, orthographicSize, pageCount, currentPage, dots, true);
    else if (pageCount <= 1)
        container->get_gameObject()->SetActive(false);
    else
        MarkDots(dots, liveCount, currentPage);
}

bool PageTurning::TakeScreenSize(int32_t& width, int32_t& height)
{
    // The caller's values change only on a difference, so a second call at the same size returns
    // false.
    if (Screen::get_width() == width && Screen::get_height() == height)
        return false;
    width = Screen::get_width();
    height = Screen::get_height();
    return true;
}

bool PageTurning::IsArrow(const Ref<GameObject>& object, const Ref<GameObject>& previous, const Ref<GameObject>& next)
{
    // Each arrow is tested for null before the comparison, so a missing arrow matches nothing.
    return object && ((previous && object == previous) || (next && object == next));
}

void PageTurning::ShowArrows(const Ref<GameObject>& previous, const Ref<GameObject>& next, bool shown)
{
    if (previous)
        previous->SetActive(shown);
    if (next)
        next->SetActive(shown);
}

void PageTurning::DragProgressed(float dragged, const Ref<GameObject>& previous, const Ref<GameObject>& next)
{
    // The two limits are tested separately: in the editor a drag of 1.5 hides the arrows and
    // cancels the touches. The distance has to come in as a positive number, as a negative one
    // triggers neither.
    if (dragged > 0.2f && !PlatformUtil::IsNotEditor())
        ShowArrows(previous, next, false);
    if (dragged > 1.0f)
        InputRouter::get_Instance()->CancelAllTouches();
}
}  // namespace Game
