/*
 * Moves a row of items by hand: pointer travel becomes a world-space offset that MoveItems adds to
 * each item, while the row object itself stays put. Awake has to run first, because it turns the
 * prefabs into instances, finds the camera and the row and calls Layout for the spacing, the wrap
 * bounds and the first choice. Update then rescales the items, follows the pointer and, once
 * nothing is held, coasts or snaps. These steps share velocity, in world units per frame, the
 * snapping flag and chosen, the item that gets pulled to the centre.
 */
#include "Game/Menus/EpisodeCarousel.h"

#include <cmath>

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Levels/LevelObjectVisibility.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Services/AnalyticsReporter.h"
#include "Game/Utility/InputRouter.h"
#include "Game/Utility/PixelSprite.h"
#include "Game/Utility/UiEventHub.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Rendering/Screen.h"

MANAGED_REGISTER(Game::EpisodeCarousel, Game::kGameImage, "", "EpisodeCarousel")
{
    MANAGED_FIELD(items);
    MANAGED_FIELD(gap);
    MANAGED_FIELD(inertiaDivisor);
    MANAGED_FIELD(scaleDistance);
    MANAGED_FIELD(snapSpeed);
    MANAGED_FIELD(wrapAround);
    MANAGED_FIELD(lastScreenWidth).Private();
    MANAGED_FIELD(lastScreenHeight).Private();
    MANAGED_FIELD(menuCamera).Private();
    MANAGED_FIELD(dragging).Private();
    MANAGED_FIELD(dragStart).Private();
    MANAGED_FIELD(lastPointer).Private();
    MANAGED_FIELD(leftBound).Private();
    MANAGED_FIELD(rightBound).Private();
    MANAGED_FIELD(row).Private();
    MANAGED_FIELD(itemSize).Private();
    MANAGED_FIELD(velocity).Private();
    MANAGED_FIELD(snapping).Private();
    MANAGED_FIELD(dragEnabled);
    MANAGED_FIELD(chosen).Private();
    MANAGED_FIELD(chosenIndex).Private();
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(OnDrawGizmos);
    MANAGED_METHOD(get_Items);
    MANAGED_METHOD(Layout);
    MANAGED_METHOD(MoveItems);
    MANAGED_METHOD(UpdateItemScales);
    MANAGED_METHOD(AcceptsPointer);
    MANAGED_METHOD(GoBack);
    MANAGED_METHOD(OnButtonEvent);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

namespace
{
Ref<String> RowText(const char* text) { return String::FromUtf8(text); }

// Measured from the row's origin, which is the point the chosen item is pulled to, so the absolute
// value is the distance from the centre.
float LocalX(const Ref<GameObject>& item) { return item->get_transform()->get_localPosition().x; }
}  // namespace

void EpisodeCarousel::Awake()
{
    if (LevelContext::get_Instance())
        LevelContext::SpawnMenuBackground();
    if (Ref<GameObject> cameraObject = GameObject::FindGameObjectWithTag(RowText(kCameraTag)))
        menuCamera = cameraObject->GetComponent<ZelvoEngine::Camera>();
    if (Ref<Transform> rowChild = get_transform()->Find(RowText(kRowChild)))
        row = rowChild->get_gameObject();
    // Each prefab in the list is replaced by its own instance, so everything after this loop works
    // on live objects. The row must have been found before this, as the instances become its
    // children.
    for (int32_t i = 0; i < items->get_Count(); ++i)
    {
        Ref<GameObject> item = managed::Cast<GameObject>(ZelvoEngine::Object::Instantiate(items->get_Item(i).Get()));
        items->set_Item(i, item);
        item->get_transform()->set_parent(row->get_transform());
    }
    // The size is recorded before Layout so that the first Update sees no change and does not lay
    // out a second time.
    lastScreenWidth = ZelvoEngine::Screen::get_width();
    lastScreenHeight = ZelvoEngine::Screen::get_height();
    Layout();
}

void EpisodeCarousel::Start()
{
    Ref<String> key = RowText(kUnlockPopupKey);
    if (ProgressStore::GetBool(key, false, ProgressStore::LocalStore, nullptr))
    {
        // The flag is deleted before the popup is requested, so one stored flag leads to one
        // popup.
        ProgressStore::DeleteKey(key, ProgressStore::LocalStore);
        LevelObjectVisibility::ShowWhenSingletonReady();
    }
}

// Adds the key listener and the pointer filter for as long as the object is enabled; OnDisable
// takes the same pair out again, so the two methods must stay in step.
void EpisodeCarousel::OnEnable()
{
    Ref<EpisodeCarousel> self(this);
    UiEventHub::AddButtonListener(UiEventHub::KeyHandler::FromMethod(self, &EpisodeCarousel::OnButtonEvent));
    UiEventHub::AddInputFilter(UiEventHub::PointerFilter::FromMethod(self, &EpisodeCarousel::AcceptsPointer));
}

void EpisodeCarousel::OnDisable()
{
    Ref<EpisodeCarousel> self(this);
    UiEventHub::RemoveButtonListener(UiEventHub::KeyHandler::FromMethod(self, &EpisodeCarousel::OnButtonEvent));
    UiEventHub::RemoveInputFilter(UiEventHub::PointerFilter::FromMethod(self, &EpisodeCarousel::AcceptsPointer));
}

// Takes pointers only in a horizontal band, both edges excluded: on a screen 1000 pixels high, y
// must lie between 100 and 800.
bool EpisodeCarousel::AcceptsPointer(ZelvoEngine::Vector2 screenPosition)
{
    const float height = static_cast<float>(ZelvoEngine::Screen::get_height());
    return screenPosition.y > 0.1f * height && screenPosition.y < 0.8f * height;
}

// Sets everything out afresh from the camera's visible width, so it also drops the current scroll
// position and choice. With orthographic size 10 on a 1600 by 800 screen the width is 40; items 4
// wide leave (40 - 20) / 4 = 5 for each gap.
void EpisodeCarousel::Layout()
{
    const float s = menuCamera->get_orthographicSize();
    const float width = static_cast<float>(ZelvoEngine::Screen::get_width());
    const float height = static_cast<float>(ZelvoEngine::Screen::get_height());
    const int32_t n = items->get_Count();
    // With no items chosen stays null, and Update then leaves before it coasts or snaps.
    if (n == 0)
        return;
    // The first item's width stands for all of them. Without a sprite the size is zero and the gap
    // alone sets the distance between items.
    Ref<PixelSprite> sprite = items->get_Item(0)->GetComponent<PixelSprite>();
    itemSize = sprite ? sprite->GetWorldSize() : ZelvoEngine::Vector2(0, 0);
    const float w = itemSize.x;
    // Five items and four gaps fill the visible width.
    gap = (2.0f * s * width / height - 2.0f * w - 3.0f * w) * 0.25f;
    for (int32_t i = 0; i < n; ++i)
        items->get_Item(i)->get_transform()->set_position(Vector3(static_cast<float>(i) * (w + gap), 0, 0));
    chosen = items->get_Item(0);
    chosenIndex = 0;
    // The division is an integer one. Six items at a step of 9 give 5 / 2 + 1 = 3 steps, so the
    // bounds are -27 and 27 and a wrap moves an item by 54, exactly six steps.
    const float halfExtent = (w + gap) * static_cast<float>((n - 1) / 2 + 1);
    rightBound = halfExtent;
    leftBound = -halfExtent;
    // An offset of zero moves nothing by itself, but it wraps the items laid out beyond the right
    // bound over to the left and picks the most central one.
    MoveItems(true, 0);
}

// Shifts every item by dx. With select set it also makes the item nearest the centre the chosen
// one; the snap passes false so that its target can't change on the way.
void EpisodeCarousel::MoveItems(bool select, float dx)
{
    const int32_t n = items->get_Count();
    const bool atEnd = chosen && (chosen == items->get_Item(0) || chosen == items->get_Item(n - 1));
    if (atEnd && !wrapAround && std::fabs(get_transform()->get_localPosition().x - LocalX(chosen)) < kRestDistance && velocity > 0)
    {
        velocity = 0;
        return;
    }
    for (int32_t i = 0; i < n; ++i)
    {
        Ref<Transform> item = items->get_Item(i)->get_transform();
        Vector3 local = item->get_localPosition();
        // Wrapping is tested on the position before dx is added, so an item may pass a bound by
        // one step and is brought round on the next call.
        if (wrapAround)
        {
            const float worldX = item->get_position().x;
            if (worldX > rightBound)
                local.x -= 2.0f * rightBound;
            else if (worldX < leftBound)
                local.x += 2.0f * rightBound;
        }
        local.x += dx;
        item->set_localPosition(local);
        if (select && (!chosen || std::fabs(local.x) < std::fabs(LocalX(chosen))))
        {
            chosen = items->get_Item(i);
            chosenIndex = i;
        }
    }
}

// Full size holds up to scaleDistance and falls off as its inverse beyond: with 20, an item at 10
// gets 2, clamped to 1, and one at 40 gets 0.5. The collider is on only at full size, which keeps
// the shrunken items from taking taps.
void EpisodeCarousel::UpdateItemScales()
{
    for (int32_t i = 0; i < items->get_Count(); ++i)
    {
        Ref<GameObject> item = items->get_Item(i);
        const float d = std::fabs(LocalX(item)) / scaleDistance;
        // The centred item keeps its state.
        if (d == 0)
            continue;
        const float f = ZelvoEngine::Mathf::Clamp(1.0f / d, 0.0f, 1.0f);
        if (Ref<ZelvoEngine::Collider> collider = item->GetComponent<ZelvoEngine::Collider>())
            collider->set_enabled(f >= 1.0f);
        item->get_transform()->set_localScale(Vector3(f, f, 1));
    }
}

void EpisodeCarousel::Update()
{
    if (ZelvoEngine::Screen::get_width() != lastScreenWidth || ZelvoEngine::Screen::get_height() != lastScreenHeight)
    {
        lastScreenWidth = ZelvoEngine::Screen::get_width();
        lastScreenHeight = ZelvoEngine::Screen::get_height();
        Layout();
    }
    // Runs before the movement below, so the scales follow the positions the previous frame ended
    // with.
    UpdateItemScales();
    bool stop = false;
    FollowPointer(stop);
    if (stop || !dragEnabled || inertiaDivisor <= 0 || !chosen)
        return;
    CoastOrSnap();
}

// Sets stop while a drag goes on, which keeps Update from coasting under the finger. On the
// release frame stop stays false, so the coast starts at once with the last drag velocity.
void EpisodeCarousel::FollowPointer(bool& stop)
{
    if (!InputRouter::get_IsInstantiated())
        return;
    Ref<InputState> input = InputRouter::GetActiveInput();
    const ZelvoEngine::Vector2 pointer(input->x, input->y);
    if (input->down)
    {
        dragStart = lastPointer = pointer;
        dragging = true;
    }
    if (input->held && dragging && dragEnabled)
    {
        // Both points go through the camera, so the row moves by the same world distance as the
        // finger whatever the screen's resolution.
        const float from = menuCamera->ScreenToWorldPoint(Vector3(lastPointer.x, lastPointer.y, 0)).x;
        const float to = menuCamera->ScreenToWorldPoint(Vector3(pointer.x, pointer.y, 0)).x;
        lastPointer = pointer;
        velocity = to - from;
        if (velocity != 0)
            MoveItems(true, velocity);
        // A drag is never a tap.
        if (std::fabs(to - menuCamera->ScreenToWorldPoint(Vector3(dragStart.x, dragStart.y, 0)).x) > kTapDrag)
            InputRouter::get_Instance()->CancelAllTouches();
    }
    if (input->up)
    {
        if (dragging)
        {
            dragging = false;
            snapping = true;
        }
    }
    else if (dragging)
        stop = true;
}

// Runs in two phases: inertia while the speed is above 0.1, then a pull at constant speed until
// the chosen item is within kCentred of the middle.
void EpisodeCarousel::CoastOrSnap()
{
    const float x = LocalX(chosen);
    if (std::fabs(velocity) > 0.1f)
    {
        MoveItems(true, velocity);
        // The loss is per frame and not scaled by time. With a divisor of 10, a velocity of 1
        // becomes 0.9, then 0.81.
        velocity -= velocity / static_cast<float>(inertiaDivisor);
        snapping = true;
        if (velocity < 0.15f && std::fabs(x) < kCentred)
            velocity = 0;
    }
    else if (snapping)
    {
        // Sign gives the side the item is on and the minus turns the step towards the centre: at x
        // = 2 with snapSpeed 10, a frame of 0.02 seconds moves the row by -0.2.
        if (std::fabs(x) > kCentred)
            MoveItems(false, -ZelvoEngine::Mathf::Sign(x) * ZelvoEngine::Time::get_deltaTime() * snapSpeed);
        else
            snapping = false;
    }
}

void EpisodeCarousel::OnButtonEvent(int32_t code)
{
    // Code 27 is the back key; other codes are ignored.
    if (code == 27)
        GoBack();
}

void EpisodeCarousel::GoBack()
{
    if (GameConfig::get_AnalyticsEnabled())
        AnalyticsReporter::LogSimpleEvent(RowText(kBackEvent));
    LevelContext::LoadMenuScene(true);
}
}  // namespace Game
