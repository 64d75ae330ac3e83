/*
 * Scrolls and flips between two rows of episode items that hang under one row object, of which one
 * is shown at a time. Scrolling moves that row object and leaves the items' own positions alone,
 * while a flip turns the items about their vertical axis and swaps the rows halfway. Start must
 * finish its setup before Layout, which restores the row and the chosen item from the save file;
 * Update then turns input into velocity, coasts or snaps, and rescales last. The first and last
 * entries of each list are spacers, so indices are clamped before they are used to choose from a
 * list.
 */
#include "Game/Menus/EpisodeFlipCarousel.h"

#include <cmath>

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameTags.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Levels/LevelObjectVisibility.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Menus/EpisodeButton.h"
#include "Game/MenusTwo/FloatingMarker.h"
#include "Game/Services/AnalyticsReporter.h"
#include "Game/Utility/InputRouter.h"
#include "Game/Utility/PixelSprite.h"
#include "Game/Utility/SaveFileStoreHost.h"
#include "Game/Utility/UiEventHub.h"
#include "Game/Utility/UiWidget.h"
#include "ScriptApi/Animation/AnimationClip.h"
#include "ScriptApi/Animation/AnimationState.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Physics/RaycastHit.h"
#include "ScriptApi/Rendering/Screen.h"

MANAGED_REGISTER(Game::EpisodeFlipCarousel, Game::kGameImage, "", "EpisodeFlipCarousel")
{
    MANAGED_FIELD(gameData);
    MANAGED_FIELD(firstItems);
    MANAGED_FIELD(secondItems);
    MANAGED_FIELD(minSpacing);
    MANAGED_FIELD(maxSpacing);
    MANAGED_FIELD(edgeMargin);
    MANAGED_FIELD(sideMargin);
    MANAGED_FIELD(inertiaDivisor);
    MANAGED_FIELD(overscroll);
    MANAGED_FIELD(scaleCurve);
    MANAGED_FIELD(lastScreenWidth).Private();
    MANAGED_FIELD(lastScreenHeight).Private();
    MANAGED_FIELD(menuCamera).Private();
    MANAGED_FIELD(dragging).Private();
    MANAGED_FIELD(dragStart).Private();
    MANAGED_FIELD(lastPointer).Private();
    MANAGED_FIELD(row).Private();
    MANAGED_FIELD(itemWidth).Private();
    MANAGED_FIELD(itemHeight).Private();
    MANAGED_FIELD(velocity).Private();
    MANAGED_FIELD(snapping).Private();
    MANAGED_FIELD(dragEnabled);
    MANAGED_FIELD(chosen).Private();
    MANAGED_FIELD(savedName).Private();
    MANAGED_FIELD(dragMoved).Private();
    MANAGED_FIELD(showingSecond).Private();
    MANAGED_FIELD(flipping).Private();
    MANAGED_FIELD(flipPosition).Private();
    MANAGED_FIELD(flipAnimation).Private();
    MANAGED_FIELD(snapVelocity).Private();
    MANAGED_FIELD(scaleNearDistance);
    MANAGED_FIELD(scaleFarDistance);
    MANAGED_FIELD(initialised).Private();
    MANAGED_FIELD(spacing).Private();
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(get_ShowingSecond);
    MANAGED_METHOD(get_IsFlipping);
    MANAGED_METHOD(get_FirstItems);
    MANAGED_METHOD(StartFlip);
    MANAGED_METHOD(OnItemPressed);
    MANAGED_METHOD(SelectIndex);
    MANAGED_METHOD(BringToMiddle);
    MANAGED_METHOD(GoBack);
    MANAGED_METHOD(ComputeSpacing);
    MANAGED_METHOD(Layout);
    MANAGED_METHOD(ScrollBy);
    MANAGED_METHOD(ApplyItemScales);
    MANAGED_METHOD(SetFlipPosition);
    MANAGED_METHOD(AcceptsPointer);
    MANAGED_METHOD(OnKeyCode);
    MANAGED_METHOD(StartUpLater).Private();
    MANAGED_METHOD(FlipRoutine).Private();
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
Ref<String> CarouselText(const char* text) { return String::FromUtf8(text); }

// World and not local x, because scrolling moves the parent row and an item's local x stays the
// same. World x = 0 counts as the middle of the screen.
float ItemWorldX(const Ref<GameObject>& item) { return item->get_transform()->get_position().x; }

// Compares by identity, not by name. A null or absent item gives -1, which OffSpacers turns into
// 1, so callers that clamp end up on the first episode.
int32_t IndexIn(const Ref<EpisodeFlipCarousel::ItemList>& items, const Ref<GameObject>& item)
{
    for (int32_t i = 0; item && i < items->get_Count(); ++i)
        if (items->get_Item(i).Get() == item.Get())
            return i;
    return -1;
}

// The row's item i clamped off the spacers.
int32_t OffSpacers(int32_t i, int32_t count) { return ZelvoEngine::Mathf::Clamp(i, 1, count - 2); }
}  // namespace

// Attaches both lists to the row, hides the second and restores the saved state. The camera, the
// row and savedName must be in place before Layout, which uses all three.
void EpisodeFlipCarousel::Start()
{
    LevelContext::SpawnMenuBackground();
    if (gameData && gameData->decorationPrefab)
        if (Ref<GameObject> decoration = managed::As<GameObject>(ZelvoEngine::Object::Instantiate(gameData->decorationPrefab.Get())))
            decoration->get_transform()->set_parent(get_transform());
    if (Ref<GameObject> cameraObject = GameObject::FindGameObjectWithTag(CarouselText(kInterfaceCameraTag)))
        menuCamera = cameraObject->GetComponent<ZelvoEngine::Camera>();
    if (Ref<Transform> rowChild = get_transform()->Find(CarouselText(kRowChild)))
        row = rowChild->get_gameObject();
    chosen = nullptr;
    savedName = SaveFileStoreHost::GetString(CarouselText(kChosenNameKey), String::Empty());
    Ref<EpisodeFlipCarousel> self(this);
    for (int32_t i = 0; i < firstItems->get_Count(); ++i)
        firstItems->get_Item(i)->get_transform()->set_parent(row->get_transform());
    for (int32_t i = 0; i < secondItems->get_Count(); ++i)
    {
        secondItems->get_Item(i)->get_transform()->set_parent(row->get_transform());
        secondItems->get_Item(i)->SetActive(false);
    }
    lastScreenWidth = ZelvoEngine::Screen::get_width();
    lastScreenHeight = ZelvoEngine::Screen::get_height();
    // Must come before Layout: SetFlipPosition does nothing until this is set, and Layout calls it
    // to bring up a saved second row.
    initialised = true;
    Layout();
    StartCoroutine(StartUpLater());
}

// The progress store opens in its own Start: what reads it waits a frame.
managed::IEnumerator EpisodeFlipCarousel::StartUpLater()
{
    // Yielding an empty object resumes the coroutine on the next frame.
    co_yield Ref<managed::Object>();
    Ref<String> key = CarouselText(kUnlockPopupKey);
    if (ProgressStore::GetBool(key, false, ProgressStore::LocalStore, nullptr))
    {
        // Cleared as soon as it is read, so that the popup is requested once for each time the
        // flag is stored.
        ProgressStore::DeleteKey(key, ProgressStore::LocalStore);
        LevelObjectVisibility::ShowWhenSingletonReady();
    }
    if (!flipAnimation)
        if (Ref<Transform> decoration = get_transform()->Find(CarouselText(kFlipChild)))
            flipAnimation = decoration->GetComponent<ZelvoEngine::Animation>();
    // These are the poses a flip ends in: FlipRoutine finishes at 0.5 when it leaves the second
    // row and at 1 when it leaves the first.
    PoseFlip(showingSecond ? 1.0f : 0.5f);
}

// The flip decoration shows the pose at that point of its clip.
void EpisodeFlipCarousel::PoseFlip(float normalizedTime)
{
    Ref<String> clip = CarouselText(kFlipClip);
    if (!flipAnimation || !flipAnimation->GetClip(clip))
        return;
    // The state has to be enabled and playing for Sample to apply it. Speed 0 holds it at the
    // given point, and since Sample poses the objects at once, the clip can be stopped in the same
    // call.
    flipAnimation->set_clip(flipAnimation->GetClip(clip).Get());
    Ref<ZelvoEngine::AnimationState> state = flipAnimation->get_Item(clip);
    state->set_enabled(true);
    state->set_speed(0);
    state->set_normalizedTime(normalizedTime);
    flipAnimation->Play(clip);
    flipAnimation->Sample();
    flipAnimation->Stop();
}

// The engine calls this before Start, which is fine for both handlers, as neither reads anything
// that Start sets up.
void EpisodeFlipCarousel::OnEnable()
{
    Ref<EpisodeFlipCarousel> self(this);
    UiEventHub::AddButtonListener(UiEventHub::KeyHandler::FromMethod(self, &EpisodeFlipCarousel::OnKeyCode));
    UiEventHub::AddInputFilter(UiEventHub::PointerFilter::FromMethod(self, &EpisodeFlipCarousel::AcceptsPointer));
    FloatingMarker::PlaceAt(get_transform(), 1, true);
}

void EpisodeFlipCarousel::OnDisable()
{
    Ref<EpisodeFlipCarousel> self(this);
    UiEventHub::RemoveButtonListener(UiEventHub::KeyHandler::FromMethod(self, &EpisodeFlipCarousel::OnKeyCode));
    UiEventHub::RemoveInputFilter(UiEventHub::PointerFilter::FromMethod(self, &EpisodeFlipCarousel::AcceptsPointer));
}

bool EpisodeFlipCarousel::AcceptsPointer(ZelvoEngine::Vector2 position)
{
    // Both edges are excluded: on a screen 720 pixels high the band runs from 72 to 576.
    const float height = static_cast<float>(ZelvoEngine::Screen::get_height());
    return position.y > 0.1f * height && position.y < 0.8f * height;
}

int32_t EpisodeFlipCarousel::Clamp(int32_t i) { return OffSpacers(i, Count()); }

// Returns the distance between item centres that spreads the row over the visible width. With
// orthographic size 10 on a 1600 by 800 screen the width is 40; margins of 2 and 1 and an item
// width of 4 take (2 + 1 + 2) * 2 = 10, and 7 items share the other 30 over 6 steps, 5 each. The
// result is capped at maxSpacing. The count must be above 1, or the division has no steps to
// share.
float EpisodeFlipCarousel::ComputeSpacing()
{
    const float visibleWidth = menuCamera->get_orthographicSize() * 2.0f * static_cast<float>(ZelvoEngine::Screen::get_width()) /
                               static_cast<float>(ZelvoEngine::Screen::get_height());
    const float fit = (visibleWidth - (edgeMargin + sideMargin + itemWidth * 0.5f) * 2.0f) / static_cast<float>(Count() - 1);
    if (fit >= minSpacing)
        return fit < maxSpacing ? fit : maxSpacing;
    // The row no longer fits: it scrolls, and later layouts measure against the scrolling spacing.
    minSpacing = kScrollSpacing;
    // Kept in the field as well, so it also enters the fit of each later layout.
    edgeMargin = kScrollEdgeMargin;
    return kScrollSpacing;
}

// Places both rows, then takes the row and the choice from the save file and not from the current
// fields. Whoever changes the choice must therefore store it before calling this. It runs at
// start, on a change of screen size and from BringToMiddle.
void EpisodeFlipCarousel::Layout()
{
    // The item's size first, so that the fit leaves room for it.
    if (Ref<PixelSprite> sprite = firstItems->get_Item(0)->GetComponent<PixelSprite>())
    {
        const ZelvoEngine::Vector2 size = sprite->GetWorldSize();
        itemWidth = size.x;
        itemHeight = size.y;
    }
    spacing = ComputeSpacing();
    // Both rows get the same positions, so equal indices lie on top of each other and a flip needs
    // no scrolling.
    for (const Ref<ItemList>& items : {firstItems, secondItems})
        for (int32_t j = 0; j < items->get_Count(); ++j)
            items->get_Item(j)->get_transform()->set_localPosition(Vector3(itemWidth / 2.0f + spacing * static_cast<float>(j), 0, 0));

    // Has to be null here, because the search by name below runs only while nothing is chosen.
    chosen = nullptr;
    const bool second = SaveFileStoreHost::GetBool(CarouselText(kSecondRowKey), false);
    Ref<ItemList> items = second ? secondItems : firstItems;
    if (second)
    {
        // A stored index that names no item of the row is the row's first episode.
        const int32_t stored = SaveFileStoreHost::GetInt(CarouselText(kChosenIndexKey), 1);
        // Index 0 passes this test and is then raised to 1 by OffSpacers, as it is a spacer.
        const int32_t index = stored >= 0 && stored < items->get_Count() ? stored : 1;
        chosen = items->get_Item(OffSpacers(index, items->get_Count()));
    }
    else
    {
        // The first row is remembered by item name, so its choice survives a change of order. A
        // name that matches no item falls through to item 1.
        for (int32_t j = 0; j < items->get_Count() && !chosen; ++j)
            if (managed::StringEquals(items->get_Item(j)->get_name(), savedName))
                chosen = items->get_Item(OffSpacers(j, items->get_Count()));
        if (!chosen)
            chosen = items->get_Item(1);
    }
    if (chosen)
    {
        // Puts the row at minus the item's own x. With width 4 and spacing 5, item 2 stands at 2 +
        // 10 = 12, so the row goes to -12 and the item lands on the row parent's origin.
        Ref<Transform> rowTransform = row->get_transform();
        const int32_t a = OffSpacers(IndexIn(items, chosen), items->get_Count());
        rowTransform->set_localPosition(
            Vector3(-(itemWidth / 2.0f + spacing * static_cast<float>(a)), rowTransform->get_localPosition().y, 0));
    }
    ScrollBy(false, 0);
    // The snap works on world x, so it takes out whatever distance to the middle is still left
    // after the placement above.
    snapping = true;
    // Comes last, when chosen is already an item of the second row, so that the switch of rows
    // finds its index and keeps it.
    if (second)
        SetFlipPosition(1.0f);
}

float EpisodeFlipCarousel::WorldX(ZelvoEngine::Vector2 screen)
{
    return menuCamera->ScreenToWorldPoint(Vector3(screen.x, screen.y, 0)).x;
}

// A release clears dragging before the test below, so coasting starts in the same frame with the
// velocity of the last drag step. The scales come last and match the positions this frame ends
// with.
void EpisodeFlipCarousel::Update()
{
    if (ZelvoEngine::Screen::get_width() != lastScreenWidth || ZelvoEngine::Screen::get_height() != lastScreenHeight)
    {
        lastScreenWidth = ZelvoEngine::Screen::get_width();
        lastScreenHeight = ZelvoEngine::Screen::get_height();
        Layout();
    }
    if (InputRouter::get_IsInstantiated())
    {
        Ref<InputState> input = InputRouter::GetActiveInput();
        if (input->down)
            HandlePress();
        if (input->held && dragging && dragEnabled)
            HandleDrag();
        if (input->up && dragging)
        {
            dragMoved = false;
            dragging = false;
            snapping = true;
        }
    }
    if (!dragging)
        CoastOrSnap();
    ApplyItemScales();
}

// Starts a drag and works out which item, if any, is under the pointer. A press that hits nothing
// still starts a drag, so the row can be pulled by its empty areas.
void EpisodeFlipCarousel::HandlePress()
{
    Ref<InputState> input = InputRouter::GetActiveInput();
    dragStart = lastPointer = ZelvoEngine::Vector2(input->x, input->y);
    dragging = true;
    ZelvoEngine::RaycastHit hit;
    if (!ZelvoEngine::Physics::Raycast(menuCamera->ScreenPointToRay(Vector3(input->x, input->y, 0)), hit))
        return;
    Ref<GameObject> hitObject = hit.get_collider()->get_gameObject();
    // Objects with this name take the press without letting it scroll the row; the search for an
    // item still goes on.
    if (managed::StringEquals(hitObject->get_name(), CarouselText(kNoDragCollider)))
        dragging = false;
    Ref<GameObject> item;
    // The button may sit on the hit object or on its parent. A hit object with its own UiWidget is
    // left to handle the press itself, so its parent is not looked at.
    if (hitObject->GetComponent<EpisodeButton>())
        item = hitObject;
    else if (!hitObject->GetComponent<UiWidget>())
        if (Ref<Transform> parent = hitObject->get_transform()->get_parent())
            if (parent->GetComponent<EpisodeButton>())
                item = parent->get_gameObject();
    if (!item)
        return;
    Ref<ItemList> items = ActiveItems();
    const int32_t at = IndexIn(items, item);
    // A pressed spacer is replaced by the nearest real item. An item that is not in the active row
    // is taken as it is.
    chosen = at >= 0 ? items->get_Item(Clamp(at)) : item;
    // Only the second row is remembered by index, so a press in the first row stores nothing here.
    if (showingSecond)
        SaveFileStoreHost::SetInt(CarouselText(kChosenIndexKey), Clamp(IndexIn(secondItems, chosen)));
}

// Moves the row by the pointer's world distance since the last frame. That distance stays in
// velocity, so it is also the speed the row coasts with after the release.
void EpisodeFlipCarousel::HandleDrag()
{
    Ref<InputState> input = InputRouter::GetActiveInput();
    const ZelvoEngine::Vector2 pointer(input->x, input->y);
    const float from = WorldX(lastPointer);
    const float to = WorldX(pointer);
    lastPointer = pointer;
    velocity = to - from;
    if (velocity != 0)
        ScrollBy(true, velocity);
    // Once set, this holds until the release, so bringing the finger back to where it started does
    // not turn the drag into a tap again.
    if (!dragMoved && std::fabs(to - WorldX(dragStart)) > kDragThreshold)
        dragMoved = true;
    // A drag is no tap: the item under the finger must not fire.
    if (dragMoved)
        InputRouter::get_Instance()->CancelAllTouches();
}

// Called only while no drag is on. Inertia comes first and picks the item nearest the middle on
// the way; when the speed is down to 0.1 the last pick becomes the target of the snap.
void EpisodeFlipCarousel::CoastOrSnap()
{
    if (!dragEnabled || inertiaDivisor <= 0 || !chosen)
        return;
    if (std::fabs(velocity) > 0.1f)
    {
        ScrollBy(true, velocity);
        // A fixed share is lost per frame: with a divisor of 10, a velocity of 0.5 goes to 0.45
        // and 0.405 and falls below 0.1 after 16 frames.
        velocity -= velocity / static_cast<float>(inertiaDivisor);
    }
    else if (snapping)
    {
        const float x = ItemWorldX(chosen);
        // Only the difference is passed on, since the row moves and not the item: if x is 3 and
        // the damped value is 2.4, the row shifts by -0.6. snapVelocity carries the damping from
        // one frame to the next.
        const float next = ZelvoEngine::Mathf::DampTowards(x, 0, snapVelocity, kSnapTime);
        ScrollBy(false, next - x);
    }
}

// Moves the row by dx unless it is already past an end and still heading outwards. With repick
// set, the item closest to the middle then becomes the chosen one.
void EpisodeFlipCarousel::ScrollBy(bool repick, float dx)
{
    Ref<Transform> rowTransform = row->get_transform();
    const Vector3 p = rowTransform->get_localPosition();
    Ref<ItemList> items = ActiveItems();
    const int32_t count = items->get_Count();
    // Past the limit the row stays where it is, and the first real item becomes the target that
    // the snap returns to. Movement back inwards is still allowed.
    if (p.x > overscroll && dx > 0)
    {
        chosen = items->get_Item(1);
        velocity = 0;
    }
    else if (p.x < -(spacing * static_cast<float>(count) - itemWidth * 0.5f) - overscroll && dx < 0)
    {
        // The mirror case for the far end. With spacing 5, 7 items, width 4 and overscroll 2 the
        // limit is -(35 - 2) - 2 = -35, while the last entry is centred at -32.
        chosen = items->get_Item(count - 2);
        velocity = 0;
    }
    else
        rowTransform->set_localPosition(Vector3(p.x + dx, p.y, p.z));
    if (!repick)
        return;
    // Clamping keeps the choice off the spacers: if entry 0 is the nearest, item 1 is chosen. The
    // comparison is strict, so on a tie the current choice stays.
    for (int32_t i = 0; i < count; ++i)
        if (!chosen || std::fabs(ItemWorldX(items->get_Item(i))) < std::fabs(ItemWorldX(chosen)))
            chosen = items->get_Item(Clamp(i));
}

// Maps the distance from the middle onto the curve: with near 2 and far 12, an item at 7 is
// evaluated at 0.5. The two distances must differ, as their difference is the divisor. Both rows
// are scaled, the hidden one too, so it has the right sizes when a flip brings it up.
void EpisodeFlipCarousel::ApplyItemScales()
{
    const float range = scaleFarDistance - scaleNearDistance;
    for (const Ref<ItemList>& items : {firstItems, secondItems})
        for (int32_t i = 0; i < items->get_Count(); ++i)
        {
            Ref<GameObject> item = items->get_Item(i);
            const float f = scaleCurve->Evaluate((std::fabs(ItemWorldX(item)) - scaleNearDistance) / range);
            if (Ref<ZelvoEngine::Collider> collider = item->GetComponent<ZelvoEngine::Collider>())
                collider->set_enabled(f >= kFullSize);
            item->get_transform()->set_localScale(Vector3(f, f, 1));
        }
}

void EpisodeFlipCarousel::OnItemPressed(Ref<GameObject> item)
{
    chosen = item;
    snapping = true;
    // Update snaps only while no drag is on, so ending the drag here lets the row start moving
    // towards the item at once.
    dragging = false;
}

// Stores the choice in the form Layout reads back, an index for the second row and a name for the
// first, and lets the snap bring it in. Out-of-range values are clamped: with 7 items, 0 becomes 1
// and 9 becomes 5. It does not change which row is shown.
void EpisodeFlipCarousel::SelectIndex(int32_t index, bool second)
{
    Ref<ItemList> items = second ? secondItems : firstItems;
    const int32_t b = OffSpacers(index, items->get_Count());
    if (second)
        SaveFileStoreHost::SetInt(CarouselText(kChosenIndexKey), b);
    else
        SaveFileStoreHost::SetString(CarouselText(kChosenNameKey), items->get_Item(b)->get_name());
    chosen = items->get_Item(b);
    snapping = true;
    dragging = false;
}

// Looks only in the active row; an item that is not there gives false and changes nothing.
bool EpisodeFlipCarousel::BringToMiddle(Ref<GameObject> item)
{
    const int32_t index = IndexIn(ActiveItems(), item);
    if (index < 0)
        return false;
    SelectIndex(index, showingSecond);
    // Laid out again around it at once, as the screen shows it from now on.
    savedName = SaveFileStoreHost::GetString(CarouselText(kChosenNameKey), String::Empty());
    Layout();
    return true;
}

void EpisodeFlipCarousel::OnKeyCode(int32_t code)
{
    if (code == 27)
        GoBack();
}

void EpisodeFlipCarousel::GoBack()
{
    if (GameConfig::get_AnalyticsEnabled())
        AnalyticsReporter::LogSimpleEvent(CarouselText(kBackEvent));
    // Switched on by OnEnable, so it is switched off here before the menu scene loads.
    FloatingMarker::SetMarkerActive(false);
    LevelContext::LoadMenuScene(true);
}

// A request made while a flip is running is dropped, not queued.
void EpisodeFlipCarousel::StartFlip(bool flip)
{
    if (!flipping)
        StartCoroutine(FlipRoutine(flip));
}

// Turns the rows over several frames. With flip true it heads for the other row; with false it
// settles on the side already shown. The decoration's clip is optional, and the rows turn without
// it.
managed::IEnumerator EpisodeFlipCarousel::FlipRoutine(bool flip)
{
    if (flipping)
        co_return;
    flipping = true;
    // The position runs from -1, first row fully shown, to 1, second row fully shown.
    float target = showingSecond ? 1.0f : -1.0f;
    if (flip)
        target = -target;
    float position = flipPosition;
    // One clip serves both directions: its first half goes with leaving the second row, its second
    // half with leaving the first.
    const float animStart = showingSecond ? 0.0f : 0.5f;
    const float animEnd = showingSecond ? 0.5f : 1.0f;
    Ref<String> clipName = CarouselText(kFlipClip);
    Ref<ZelvoEngine::AnimationState> state;
    if (flipAnimation && flipAnimation->GetClip(clipName))
    {
        flipAnimation->set_clip(flipAnimation->GetClip(clipName).Get());
        state = flipAnimation->get_Item(clipName);
        state->set_enabled(true);
        state->set_speed(0);
        state->set_normalizedTime(0);
        flipAnimation->Play(clipName);
    }
    for (float t = 0; t < 1.0f; t += ZelvoEngine::Time::get_deltaTime() * kFlipRate)
    {
        if (state)
        {
            state->set_time(ZelvoEngine::Mathf::Lerp(animStart, animEnd, t));
            flipAnimation->Sample();
        }
        // Each step starts from the last position and not from the beginning, so the turn runs
        // ahead of t. From -1 to 1 in steps of 0.1, the values are -1, -0.8, -0.44 and -0.008,
        // close to the middle when t is only 0.3.
        position = ZelvoEngine::Mathf::Lerp(position, target, t);
        SetFlipPosition(position);
        co_yield Ref<managed::Object>();
    }
    if (state)
    {
        state->set_normalizedTime(animEnd);
        flipAnimation->Sample();
        flipAnimation->Stop();
    }
    // The loop ends before it applies t = 1, so the exact end position is set here.
    SetFlipPosition(target);
    flipping = false;
}

// The sign of x picks the row, with 0 counting as the second, and its size says how far that row
// is turned to the front. At 1 the second row stands at 0 degrees, at 0.5 it is at 45, and at 0 it
// is edge-on at 90. The rows are swapped at that point, where neither shows its face.
void EpisodeFlipCarousel::SetFlipPosition(float x)
{
    if (!initialised)
        return;
    flipPosition = x;
    const bool second = x >= 0;
    if (second != showingSecond)
    {
        // Set before KeepChosenIndex, which has to pick from the row that is now active. The save
        // is made only when the side changes, not on each frame of a flip.
        showingSecond = second;
        KeepChosenIndex();
        SaveFileStoreHost::SetBool(CarouselText(kSecondRowKey), second);
    }
    const Vector3 from = showingSecond ? Vector3(0, 90, 0) : Vector3(0, 0, 0);
    const Vector3 to = showingSecond ? Vector3(0, 0, 0) : Vector3(0, 90, 0);
    // At either end t is 0 and the shown row faces the front; towards the middle it rises to 1.
    const float t = showingSecond ? 1.0f - x : x + 1.0f;
    for (int32_t i = 0; i < firstItems->get_Count(); ++i)
    {
        Ref<GameObject> item = firstItems->get_Item(i);
        item->get_transform()->set_localEulerAngles(Vector3::Lerp(from, to, t));
        // SetActive is called only for items whose state differs, as this loop runs on each frame
        // of a flip.
        if (item->get_activeSelf() == showingSecond)
            item->SetActive(!showingSecond);
    }
    for (int32_t i = 0; i < secondItems->get_Count(); ++i)
    {
        Ref<GameObject> item = secondItems->get_Item(i);
        item->get_transform()->set_localEulerAngles(Vector3::Lerp(to, from, t));
        if (item->get_activeSelf() != showingSecond)
            item->SetActive(showingSecond);
    }
}

// Carries the choice over to the other row by position: item 3 of one row becomes item 3 of the
// other. If chosen is in neither list, -1 is clamped to the first episode.
void EpisodeFlipCarousel::KeepChosenIndex()
{
    int32_t a = IndexIn(firstItems, chosen);
    if (a < 0)
        a = IndexIn(secondItems, chosen);
    chosen = ActiveItems()->get_Item(Clamp(a));
}
}  // namespace Game
