// The panel's states, its slide, handle drag, paging swipes, tile taps and the back key.
#include <algorithm>
#include <cmath>

#include "Game/Services/AnalyticsReporter.h"
#include "Game/Services/AdsService.h"
#include "Game/Utility/AppBridge.h"
#include "Game/Utility/CrossPromoPanel.h"
#include "Game/Utility/PromoImage.h"
#include "Game/Utility/PromoTile.h"
#include "Game/Utility/UiEventHub.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/IMGUI/Input.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Mesh.h"
#include "ScriptApi/Rendering/Screen.h"

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::Vector2;
using ZelvoEngine::Vector3;

namespace
{
constexpr int32_t kBackKey = 27;
constexpr float kPressSettled = 8;
const char* const kAppKey = "app";
const char* const kStoreKey = "store";
const char* const kMissingCountKey = "not_installed";

float ScreenHeight() { return float(ZelvoEngine::Screen::get_height()); }
}  // namespace

// wasVisible holds the value from the end of the last Update. Hiding and showing again between two
// updates therefore does not replay the slide-in of state 7.
void CrossPromoPanel::set_visible(bool value)
{
    visible = value;
    if (value && ready && !wasVisible)
        SetState(7);
}

// The one place where the state changes and its side effects run. The new state is stored first,
// so listeners called from here already find it. Resetting lastPointer makes the next PointerDelta
// return 0, so a drag that starts with a state change does not jump.
void CrossPromoPanel::SetState(int32_t s)
{
    state = s;
    TakeKeys(IsOut());
    if (s == 4)
        targetPage = 0, scroll = 0, shownScroll = 0, scrollTarget = 0;
    // Both offsets are set, or the drawn panel would glide to the start position from wherever it
    // was last shown.
    if (s == 7)
        slideOffset = shownSlideOffset = peekOffset;
    // The local reference keeps the handler alive while it runs, even if a listener changes
    // stateChanged.
    if (Ref<StateHandler> listeners = stateChanged)
        listeners->Invoke(s);
    lastPointer = Vector2(0, 0);
    panelDragDistance = 0;
}

void CrossPromoPanel::TakeKeys(bool take)
{
    Ref<UiEventHub> hub = UiEventHub::get_IsInstantiated() ? UiEventHub::get_Instance() : nullptr;
    // Repeated calls with the same value stop here, so the panel is not registered twice. Without
    // a hub takesKeys stays as it was, and a later state change tries again.
    if (take == takesKeys || !hub)
        return;
    takesKeys = take;
    Ref<CrossPromoPanel> self(this);
    if (take)
    {
        hub->RegisterReceiver(self);
        UiEventHub::AddButtonListener(UiEventHub::KeyHandler::FromMethod(self, &CrossPromoPanel::OnBackKey));
    }
    else
    {
        hub->UnregisterReceiver(self);
        UiEventHub::RemoveButtonListener(UiEventHub::KeyHandler::FromMethod(self, &CrossPromoPanel::OnBackKey));
    }
}

void CrossPromoPanel::OnBackKey(int32_t code)
{
    if (code == kBackKey && ClosesOnBack())
        SetState(3);
}

void CrossPromoPanel::Update()
{
    if (visible && ready)
    {
        // Input comes before Animate, because Animate spends the dragDelta that PointerDelta
        // measures in this same frame.
        HandleInput();
        Animate(ZelvoEngine::Time::get_deltaTime());
        if (needsBuild)
        {
            Build();
            needsBuild = false;
            // State 1 leads to the first slide-in, once there is something to show. A rebuild in
            // another state leaves the panel where it is.
            if (state == 1)
            {
                SetState(7);
                TrackAd(0);
            }
        }
        // Placed after the build, so that a build in this frame has already refreshed the count
        // that is logged.
        if (!wasVisible)
            LogEvent(kShownEvent, kMissingCountKey, String::FromUtf8(std::to_string(notInstalledCount)));
    }
    wasVisible = visible;
}

void CrossPromoPanel::OnApplicationPause(bool paused)
{
    // Back from the background an app may have been installed or removed.
    if (!paused && ready)
        LayoutTiles();
}

void CrossPromoPanel::PointerDelta()
{
    // Without a touch the pointer stays where it was and the delta is 0, so Release still gets the
    // last touched point. A lastPointer of (0, 0) means there is no earlier point. At scale 2, a
    // move from x 300 to 320 gives 10 layout units.
    Vector2 p = lastPointer;
    if (ZelvoEngine::Input::get_touchCount() > 0)
        p = ZelvoEngine::Input::GetTouch(0).get_position();
    if (lastPointer.x == 0 && lastPointer.y == 0)
        dragDelta = 0;
    else
        dragDelta = (p.x - lastPointer.x) / scale;
    lastPointer = p;
}

// Screen y grows upwards and layout y downwards, so y is flipped before the panel's own offset is
// undone. At 1080 pixels and scale 2, the screen point (600, 980) becomes (300, 50) in layout
// units.
Vector2 CrossPromoPanel::PanelPoint(Vector2 screenPoint) const
{
    const Vector3 layoutPoint(screenPoint.x / scale, ScreenHeight() / scale - screenPoint.y / scale, 0);
    const Vector3 local = ZelvoEngine::Matrix4x4::Inverse(panelMatrix).MultiplyPoint(layoutPoint);
    return Vector2(local.x, local.y);
}

Vector2 CrossPromoPanel::GridPoint(Vector2 panelPoint) const
{
    // Undoing the scroll turns a panel position into a grid position: with scroll -400, panel x 30
    // becomes 430, which lies on the second page of a 400 wide panel.
    const Vector3 local = ZelvoEngine::Matrix4x4::Inverse(scrollMatrix).MultiplyPoint(Vector3(panelPoint.x, panelPoint.y, 0));
    return Vector2(local.x, local.y);
}

void CrossPromoPanel::AddSample(Vector2 screenPoint)
{
    // The newest sample goes to the front and the oldest drop off the end, the order on which
    // Velocity relies.
    touchSamples.insert(touchSamples.begin(), TouchSample{PanelPoint(screenPoint), ZelvoEngine::Time::get_time()});
    if (touchSamples.size() > size_t(kMaxSamples))
        touchSamples.resize(size_t(kMaxSamples));
}

// Gives the distance covered in 1.5 seconds at the sampled speed, positive for a move to the left.
// From x 160 at 2.0 s to x 100 at 2.1 s the span is -100 ms, and -60 / -100 * 1500 = 900.
float CrossPromoPanel::Velocity() const
{
    if (touchSamples.empty())
        return 0;
    const TouchSample& newest = touchSamples.front();
    const TouchSample& oldest = touchSamples.back();
    const float span = (oldest.time - newest.time) * 1000;
    // Samples of one frame give no speed (and no division by zero).
    if (span == 0)
        return 0;
    return (newest.position.x - oldest.position.x) / span * 1500;
}

int32_t CrossPromoPanel::CurrentPage() const
{
    if (openOffset == 0)
        return 0;
    // Both values are negative on later pages, so the ratio is positive. An offset of -400 and a
    // scroll of -650 give 1.625, which rounds up to page 2; exactly half stays on the lower page.
    // Scrolling beyond either end is held to the first or last page.
    const float x = scroll / openOffset;
    const int32_t a = std::clamp(int32_t(x), 0, pageCount);
    return x - float(a) > 0.5f ? std::min(pageCount, a + 1) : a;
}

Ref<PromoImage> CrossPromoPanel::ShownImage(const PromoTile& tile) const
{
    const Ref<PromoItem>& item = tile.item;
    const Ref<String>& name = tile.installState == 2 ? item->installedImage
                              : tile.installState == 1 ? item->updateImage
                                                       : item->installImage;
    return FindImage(std::u16string(name->View()));
}

Ref<PromoTile> CrossPromoPanel::TileAt(Vector2 gridPoint) const
{
    for (const Ref<PromoTile>& tile : tiles)
        if (Ref<PromoImage> image = ShownImage(*tile); image && image->Contains(gridPoint))
            return tile;
    return nullptr;
}

void CrossPromoPanel::HandleInput()
{
    PointerDelta();
    // A scene without the event hub: the panel reads the key itself.
    if (!UiEventHub::get_IsInstantiated() && ZelvoEngine::Input::GetKeyDown(kBackKey) && ClosesOnBack())
        SetState(3);
    // The release is tested by a separate if, so a press and release that fall in the same frame
    // are both handled.
    if (ZelvoEngine::Input::GetMouseButtonDown(0))
        PressDown(lastPointer);
    else if (ZelvoEngine::Input::GetMouseButton(0))
    {
        AddSample(lastPointer);
        if (scrollDragDistance > kTapTravel && pressedImage)
            pressedImage->SetPressed(false);
    }
    if (ZelvoEngine::Input::GetMouseButtonUp(0))
        Release(lastPointer);
}

void CrossPromoPanel::PressDown(Vector2 screenPoint)
{
    touchSamples.clear();
    AddSample(screenPoint);
    const Vector2 panelPoint = PanelPoint(screenPoint);
    Ref<PromoImage> handle = FindImage(layout.handleImage);
    // The handle is tested before the grid, so where the two overlap the drag of the panel wins.
    if (handle && handle->Contains(panelPoint))
    {
        if (state != 2)
            SetState(2);
        return;
    }
    if (!backgroundImage || !backgroundImage->Contains(panelPoint) || state == 3 || state == 7)
        return;
    if (!touchingGrid && state == 6)
    {
        touchingGrid = true;
        // Remembers the page where the touch began, so a fast swipe moves one page from there
        // however far the finger has dragged.
        touchPage = CurrentPage();
    }
    if (pressedImage)
        return;
    if (Ref<PromoTile> tile = TileAt(GridPoint(panelPoint)))
    {
        pressedImage = ShownImage(*tile);
        // The pressed look appears only if the grid is within 8 units of its target. The image is
        // remembered either way, so a short touch on a grid that is still moving can end as a tap.
        pressedImage->SetPressed(std::fabs(scrollTarget - scroll) < kPressSettled);
    }
}

void CrossPromoPanel::Release(Vector2 screenPoint)
{
    const float velocity = Velocity();
    if (touchingGrid)
    {
        targetPage = CurrentPage();
        // A fast swipe picks the neighbouring page and is not treated as a tap. A slower release
        // goes to the nearest page and taps the tile if the grid has hardly moved.
        if (std::fabs(velocity) >= swipeThreshold)
            targetPage = velocity > 0 ? std::min(pageCount, touchPage + 1) : std::max(0, touchPage - 1);
        else if (pressedImage)
        {
            pressedImage->SetPressed(false);
            if (scrollDragDistance < kTapTravel)
                Tap(GridPoint(PanelPoint(screenPoint)));
        }
        if (pressedImage)
            pressedImage->SetPressed(false);
        pressedImage = nullptr;
        touchingGrid = false;
        lastPointer = Vector2(0, 0);
        scrollTarget = openOffset * float(targetPage);
    }
    else
    {
        if (pressedImage)
            pressedImage->SetPressed(false);
        pressedImage = nullptr;
        // A release in state 6 that did not begin on the open grid, such as one beside the panel,
        // closes the panel.
        if (state == 6)
            SetState(3);
    }
    if (state == 2)
        ReleaseHandle(velocity);
}

void CrossPromoPanel::ReleaseHandle(float velocity)
{
    // The offsets are negative, so "less than half" means more than half open. With openOffset
    // -400 and the panel at -150, a tap on the handle opens it, while a slow drag let go there
    // closes it again. A fast swipe follows its direction wherever the panel is.
    const float half = openOffset * 0.5f;
    if (std::fabs(velocity) >= swipeThreshold)
        SetState(velocity > 0 ? 5 : 3);
    else if (panelDragDistance < handleTapDistance)
        SetState(slideOffset >= half ? 5 : 3);
    else if (slideOffset < half)
        SetState(5);
    else if (slideOffset > half)
        SetState(3);
}

bool CrossPromoPanel::Tap(Vector2 gridPoint)
{
    Ref<PromoTile> tile = TileAt(gridPoint);
    if (!tile)
        return false;
    const Ref<PromoItem>& item = tile->item;
    // The ads proxy's event takes no id: the scheme or tracking id goes with the analytics event.
    TrackAd(1);
    // State 2 opens the app; the other states lead to the store page and differ in the event
    // logged.
    if (tile->installState == 2)
    {
        LogEvent(kOpenAppEvent, kAppKey, item->urlScheme);
        AppBridge::OpenApp(item->urlScheme);
    }
    else
    {
        LogEvent(tile->installState == 1 ? kUpdateAppEvent : kInstallAppEvent, kStoreKey, item->storeId);
        AppBridge::OpenStorePage(item->storeId);
    }
    return true;
}

void CrossPromoPanel::Animate(float dt)
{
    switch (state)
    {
    case 2:
        slideOffset = std::clamp(slideOffset + dragDelta, openOffset, 0.0f);
        // Adds up the raw movement, even where the clamp stops the panel, so moving the handle
        // back and forth does not end as a tap.
        panelDragDistance += std::fabs(dragDelta);
        break;
    case 3:
        // The speed falls with the square root of the distance left, so the slide takes about
        // slideTime. From -400 with slideTime 0.5 it starts at 400 * 4 + 1 = 1601 units per
        // second. The added 1 carries the panel over the end, where the root becomes 0, and the
        // max keeps the root's argument from going negative.
        slideOffset += dt * (std::sqrt(std::max(0.0f, openOffset * slideOffset)) * (2 / layout.slideTime) + 1);
        if (slideOffset >= 0)
        {
            slideOffset = 0;
            SetState(4);
            AnalyticsReporter::LogSimpleEvent(String::FromUtf8(kCloseEvent));
        }
        break;
    case 5:
        // The same curve towards openOffset: here the distance left is slideOffset - openOffset,
        // and the signs are turned because the panel moves left.
        slideOffset += dt * (std::sqrt(std::max(0.0f, -(openOffset * (slideOffset - openOffset)))) * (-2 / layout.slideTime) - 1);
        if (slideOffset <= openOffset)
        {
            slideOffset = openOffset;
            SetState(6);
            AnalyticsReporter::LogSimpleEvent(String::FromUtf8(kOpenEvent));
        }
        break;
    case 6:
        ScrollGrid(dt);
        break;
    case 7:
        // Four handle widths per second, so the slide-in takes a quarter of a second whatever the
        // handle's size.
        slideOffset += dt * peekOffset * -4;
        if (slideOffset <= 0)
        {
            slideOffset = 0;
            SetState(4);
        }
        break;
    default:
        break;
    }
    if (state == 2 || state == 3 || state == 5)
        UpdateDimColour();
}

void CrossPromoPanel::ScrollGrid(float dt)
{
    if (touchingGrid)
    {
        float d = dragDelta;
        // Beyond the first or last page the grid follows the finger at a fifth of its speed: a
        // drag of 10 moves it 2.
        if (scroll > 0 || scroll < float(pageCount) * openOffset)
            d *= 0.2f;
        scroll += d;
        scrollDragDistance += std::fabs(d);
    }
    else
    {
        // Covers a share of the remaining way per frame: with scrollSpring 10 and a 0.02 s frame,
        // 20 percent. The drag distance is zeroed here, after Release has used it, because
        // HandleInput runs before Animate.
        scroll += dt * layout.scrollSpring * (scrollTarget - scroll);
        scrollDragDistance = 0;
    }
}

void CrossPromoPanel::UpdateDimColour()
{
    if (!dimMesh)
        return;
    // The open fraction scales the opacity: -100 of -400 is 0.25, and a dim alpha of 0.6 then
    // gives 0.15.
    const float amount = openOffset == 0 ? 0 : slideOffset / openOffset;
    const ZelvoEngine::Color& dim = layout.dimColour;
    const ZelvoEngine::Color colour{dim.r, dim.g, dim.b, amount * dim.a};
    Ref<managed::Array<ZelvoEngine::Color>> colours = managed::Array<ZelvoEngine::Color>::New(4);
    for (int32_t i = 0; i < 4; ++i)
        (*colours)[i] = colour;
    dimMesh->set_colors(colours);
}
}  // namespace Game
