/*
 * Moves the content transform so that the current page sits in front of the camera. Update follows
 * the finger while it is held, picks a page on release and glides when there is no touch;
 * SelectPage, GoToPage and set_PageCount change the page from code. Touches are stored in screen
 * pixels and turned into world units through ViewCamera where a world distance is needed.
 */
#include "Game/MenusTwo/SwipePager.h"

#include <cmath>

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/CameraUtil.h"
#include "Game/Utility/InputRouter.h"
#include "Platform/Managed/Exception.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Rendering/Screen.h"

MANAGED_REGISTER(Game::SwipePager, Game::kGameImage, "", "SwipePager")
{
    MANAGED_FIELD(Content);
    MANAGED_FIELD(LastTouch);
    MANAGED_FIELD(TouchStart);
    MANAGED_FIELD(ViewCamera);
    MANAGED_FIELD(CurrentPage);
    MANAGED_FIELD(PageCount);
    MANAGED_FIELD(PageChanged);
    MANAGED_METHOD(add_PageChanged);
    MANAGED_METHOD(remove_PageChanged);
    MANAGED_METHOD(get_PageCount);
    MANAGED_METHOD(get_CurrentPage);
    MANAGED_METHOD(set_PageCount);
    MANAGED_METHOD(SelectPage);
    MANAGED_METHOD(GoToPage);
    MANAGED_METHOD(PagePosition);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Screen;
using ZelvoEngine::Vector3;

void SwipePager::Awake()
{
    InputRouter::get_Instance();
    ViewCamera = CameraUtil::FindTaggedCamera();
}

void SwipePager::Start() { Awake(); }

void SwipePager::RaisePageChanged(int32_t oldPage, int32_t newPage)
{
    if (PageChangedHandler* handlers = PageChanged.Get())
        handlers->Invoke(oldPage, newPage);
}

// PageCount is stored before SelectPage runs because ChangePage checks against it: going from 5
// pages to 3 while on page 4 selects page 2.
void SwipePager::set_PageCount(int32_t count)
{
    if (count <= 0)
        managed::Throw<managed::ArgumentException>(kBadPageCount);
    PageCount = count;
    if (CurrentPage >= count)
        SelectPage(count - 1);
}

// Returns false and raises no event for a page that is out of range or already current. Listeners
// run before CurrentPage is written, so get_CurrentPage still returns the old page inside them.
bool SwipePager::ChangePage(int32_t page)
{
    if (page < 0 || page >= PageCount || page == CurrentPage)
        return false;
    const int32_t old = CurrentPage;
    RaisePageChanged(old, page);
    CurrentPage = page;
    return true;
}

// Leaves the content where it is; Update glides it over, while GoToPage jumps at once.
void SwipePager::SelectPage(int32_t page) { ChangePage(page); }

void SwipePager::GoToPage(int32_t page)
{
    if (ChangePage(page) && Content)
        Content->set_localPosition(PagePosition(page));
}

Vector3 SwipePager::WorldOf(Vector3 screen)
{
    if (!ViewCamera)
        ViewCamera = CameraUtil::FindTaggedCamera();
    return ViewCamera->ScreenToWorldPoint(screen);
}

// Finds the local x that centres a page. If a screen 1000 pixels wide spans 10 world units and the
// camera is at x 0, page 2 has its centre at pixel 2500, which is world x 20, so the content goes
// to -20. WorldOf has to come before the return line because it also looks up a missing
// ViewCamera.
Vector3 SwipePager::PagePosition(int32_t page)
{
    const int32_t w = Screen::get_width();
    const Vector3 pageCentre = WorldOf(Vector3(static_cast<float>(page * w + w / 2), 0, 0));
    const Vector3 local = Content->get_localPosition();
    return Vector3(ViewCamera->get_transform()->get_position().x - pageCentre.x, local.y, local.z);
}

void SwipePager::Update()
{
    Ref<InputState> input = InputRouter::GetActiveInput();
    if (!input || !Content)
        return;
    const Vector3 position(input->x, input->y, input->z);
    if (input->down)
        LastTouch = TouchStart = position;
    if (input->held)
    {
        const Vector3 a = WorldOf(LastTouch);
        const Vector3 b = WorldOf(position);
        LastTouch = position;
        Vector3 local = Content->get_localPosition();
        local.x += b.x - a.x;
        Content->set_localPosition(local);
        if (std::fabs(b.x - WorldOf(TouchStart).x) > kCancelDistance)
            if (Ref<InputRouter> router = InputRouter::get_Instance())
                router->CancelAllTouches();
    }
    // Both numbers are integers, so a width of 1080 gives a threshold of 67 pixels.
    if (input->up && std::fabs(LastTouch.x - TouchStart.x) > static_cast<float>(Screen::get_width() / kTurnFraction))
    {
        const int32_t old = CurrentPage;
        const int32_t turned = LastTouch.x < TouchStart.x ? CurrentPage + 1 : CurrentPage - 1;
        // On the last of 3 pages a swipe to the left gives 3, which is clamped back to 2; no event
        // is raised and the content glides back.
        CurrentPage = ZelvoEngine::Mathf::Clamp(turned, 0, PageCount - 1);
        if (CurrentPage != old)
            RaisePageChanged(old, CurrentPage);
    }
    if (!input->down && !input->held)
    {
        const Vector3 target = PagePosition(CurrentPage);
        const Vector3 local = Content->get_localPosition();
        // Each frame covers a share of the remaining distance, 8% at 0.02 s, so the glide slows
        // down as it arrives. The threshold ends it about 0.003 units from the page.
        if ((local - target).get_sqrMagnitude() > kSettledSquaredDistance)
            Content->set_localPosition(local + (target - local) * (ZelvoEngine::Time::get_deltaTime() * kGlideRate));
    }
}
}  // namespace Game
