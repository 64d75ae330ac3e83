/*
 * Lays out buttons in one or more rows and scrolls them sideways by arrows, dragging and coasting.
 * Movement goes through offset: paging, drag and momentum write it in Update, Layout turns it into
 * item positions, and ClampAndUpdateArrows holds it within its limits and shows or hides the
 * arrows. A larger offset moves the items left. Layout also chooses rows and columns from the item
 * count, so AddItem and RemoveItem call it. Button events reach the grid first, as the listener of
 * its items, and are passed on to the grid's own listener.
 */
#include "Game/Utility/ScrollingButtonGrid.h"

#include <cmath>

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/AtlasSprite.h"
#include "Game/Utility/CameraUtil.h"
#include "Game/Utility/InputRouter.h"
#include "Game/Utility/PushButton.h"
#include "Game/Utility/SpriteQuad.h"
#include "Platform/Managed/StandardExceptions.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/IMGUI/Gizmos.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Rendering/Screen.h"

MANAGED_REGISTER(Game::VelocitySample, Game::kGameImage, "", "VelocitySample")
{
    MANAGED_FIELD(time);
    MANAGED_FIELD(offset);
}

MANAGED_REGISTER(Game::ScrollingButtonGrid, Game::kGameImage, "", "ScrollingButtonGrid")
{
    builder.Implements<Game::IButtonListener>();
    MANAGED_FIELD(leftArrow);
    MANAGED_FIELD(rightArrow);
    MANAGED_FIELD(content);
    MANAGED_FIELD(cellTemplate);
    MANAGED_FIELD(columns);
    MANAGED_FIELD(spacing);
    MANAGED_FIELD(gizmoCells);
    MANAGED_FIELD(rowsWhenCrowded);
    MANAGED_FIELD(fitToScreen);
    MANAGED_FIELD(screenMargin);
    MANAGED_FIELD(listener).Private().NotSerialized();
    MANAGED_FIELD(itemScale);
    MANAGED_FIELD(items).Private();
    MANAGED_FIELD(rows).Private();
    MANAGED_FIELD(offset).Private();
    MANAGED_FIELD(target).Private();
    MANAGED_FIELD(animFrom).Private();
    MANAGED_FIELD(animStart).Private();
    MANAGED_FIELD(animating).Private();
    MANAGED_FIELD(velocity).Private();
    MANAGED_FIELD(samples).Private().NotSerialized();
    MANAGED_FIELD(scrollable).Private();
    MANAGED_FIELD(dragging).Private();
    MANAGED_FIELD(dragStarted).Private();
    MANAGED_FIELD(horizontalDrag).Private();
    MANAGED_FIELD(dragStart).Private();
    MANAGED_FIELD(offsetAtPress).Private();
    MANAGED_FIELD(arrowWidth).Private();
    MANAGED_FIELD(pageWidth).Private();
    MANAGED_FIELD(atLeftLimit).Private();
    MANAGED_FIELD(atRightLimit).Private();
    MANAGED_FIELD(relayoutPending).Private();
    MANAGED_FIELD(cachedVisibleWidth).Private();
    MANAGED_FIELD(leftShown).Private();
    MANAGED_FIELD(rightShown).Private();
    MANAGED_METHOD(get_rows);
    MANAGED_METHOD(set_rowsWhenCrowded);
    MANAGED_METHOD(set_itemScale);
    MANAGED_METHOD(set_listener);
    MANAGED_METHOD(AddItem);
    MANAGED_METHOD(RemoveItem);
    MANAGED_METHOD(Clear);
    MANAGED_METHOD(FindItem);
    MANAGED_METHOD(RefreshItem);
    MANAGED_METHOD(DeselectAll);
    MANAGED_METHOD(ScrollLeft);
    MANAGED_METHOD(ScrollRight);
    MANAGED_METHOD(SetArrowShown);
    MANAGED_METHOD(OnButtonSelected);
    MANAGED_METHOD(OnButtonPressed);
    MANAGED_METHOD(OnButtonClicked);
    MANAGED_METHOD(OnButtonDropped);
    MANAGED_METHOD(OnInputEvent).Virtual();
    MANAGED_METHOD(VisibleWidth);
    MANAGED_METHOD(Layout);
    MANAGED_METHOD(ClampAndUpdateArrows);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(OnDrawGizmos);
    MANAGED_METHOD(ItemState).Virtual();
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

namespace
{
float ScreenAspect()
{
    return static_cast<float>(ZelvoEngine::Screen::get_width()) / static_cast<float>(ZelvoEngine::Screen::get_height());
}

Ref<Transform> ArrowChild(const Ref<GameObject>& arrow)
{
    return arrow->get_transform()->Find(managed::String::FromUtf8(ScrollingButtonGrid::kArrowChildName));
}

// The script runtime's integer division: DivideByZeroException for 0.
int32_t Divide(int32_t a, int32_t b)
{
    if (b == 0)
        managed::Throw<managed::DivideByZeroException>("Attempted to divide by zero.");
    // INT32_MIN / -1 does not fit in 32 bits and is undefined in C++; negating in 64 bits and
    // narrowing gives INT32_MIN back.
    if (b == -1)
        return static_cast<int32_t>(-static_cast<int64_t>(a));
    return a / b;
}
}  // namespace

void ScrollingButtonGrid::Construct()
{
    InputReceiver::Construct();
    items = managed::New<ItemList>();
    samples = managed::New<managed::Queue<VelocitySample>>();
}

Ref<PushButton> ScrollingButtonGrid::ButtonOf(const Ref<GameObject>& item) { return item->GetComponent<PushButton>(); }

// Base answer for RefreshItem: a zero vector for every button. It is virtual, so a derived grid
// can supply the state its buttons show.
ZelvoEngine::Vector4 ScrollingButtonGrid::ItemState(Ref<PushButton>) { return ZelvoEngine::Vector4(); }

// The spacing is scaled along with the items: a spacing of 4 and a scale of 0.5 leave 2. Only
// items added afterwards take the new scale, and nothing moves until the next Layout.
void ScrollingButtonGrid::set_itemScale(float value)
{
    itemScale = value;
    spacing = spacing * value;
}

void ScrollingButtonGrid::AddItem(Ref<PushButton> button)
{
    Ref<Transform> transform = button->get_transform();
    transform->set_localScale(transform->get_localScale() * itemScale);
    button->SetListener(Ref<IButtonListener>(this));
    items->Add(button->get_gameObject());
    Layout();
}

void ScrollingButtonGrid::RemoveItem(Ref<PushButton> button)
{
    button->SetListener(nullptr);
    // Taken out of the list before Layout runs, so the destroyed item is neither counted nor
    // placed.
    items->Remove(button->get_gameObject());
    ZelvoEngine::Object::Destroy(button->get_gameObject().Get());
    Layout();
}

void ScrollingButtonGrid::Clear()
{
    for (const Ref<GameObject>& item : *items)
        ZelvoEngine::Object::Destroy(item.Get());
    items->Clear();
}

// Gives the first item with the id, or null for none; items without a PushButton are passed over.
// RefreshItem, by contrast, updates every item that shares the id.
Ref<GameObject> ScrollingButtonGrid::FindItem(int32_t id)
{
    for (const Ref<GameObject>& item : *items)
        if (Ref<PushButton> button = ButtonOf(item); button && button->get_Id() == id)
            return item;
    return {};
}

void ScrollingButtonGrid::RefreshItem(int32_t id)
{
    for (const Ref<GameObject>& item : *items)
        if (Ref<PushButton> button = ButtonOf(item); button && button->get_Id() == id)
            button->RefreshState(ItemState(button));
}

void ScrollingButtonGrid::DeselectAll()
{
    for (const Ref<GameObject>& item : *items)
        if (Ref<PushButton> button = ButtonOf(item))
            button->Deselect();
}

// Deselects the other items before the listener hears of the selection, so that the listener finds
// them already settled.
void ScrollingButtonGrid::OnButtonSelected(Ref<PushButton> button, int32_t id)
{
    for (const Ref<GameObject>& item : *items)
        if (Ref<PushButton> other = ButtonOf(item); other && !(other == button))
            other->Deselect();
    if (listener)
        listener->OnButtonSelected(button, id);
}

void ScrollingButtonGrid::OnButtonPressed(Ref<PushButton> button, int32_t id)
{
    if (listener)
        listener->OnButtonPressed(button, id);
}

void ScrollingButtonGrid::OnButtonClicked(Ref<PushButton> button, int32_t id)
{
    if (listener)
        listener->OnButtonClicked(button, id);
}

void ScrollingButtonGrid::OnButtonDropped(Ref<PushButton> button, int32_t id, Vector3 position)
{
    if (listener)
        listener->OnButtonDropped(button, id, position);
}

// False, with point untouched, when there is no tagged camera or no active input; UpdateDrag
// relies on this test before it reads the input.
bool ScrollingButtonGrid::PointerWorld(Vector3& point)
{
    Ref<ZelvoEngine::Camera> camera = CameraUtil::FindTaggedCamera();
    Ref<InputState> input = InputRouter::GetActiveInput();
    if (!camera || !input)
        return false;
    point = camera->ScreenToWorldPoint(Vector3(input->x, input->y, input->z));
    return true;
}

// Only notes where the press began and the offset at that moment; UpdateDrag decides later whether
// the gesture is a scroll. While the grid is not scrollable, presses are ignored.
void ScrollingButtonGrid::OnInputEvent(InputEvent event)
{
    if (event.type != InputEvent::kPress || !scrollable)
        return;
    Vector3 point;
    if (!PointerWorld(point))
        return;
    dragging = true;
    dragStart = point;
    offsetAtPress = offset;
    dragStarted = horizontalDrag = false;
}

// When fitted to the screen, the width is worked out at every call and so follows a resize: at
// 1024 x 768 it is 20 * 1.333 = 26.67 less the margin. Otherwise it is measured between the outer
// collider edges of the arrows and kept, since PositionArrows then moves those same arrows
// according to it.
float ScrollingButtonGrid::VisibleWidth()
{
    if (fitToScreen)
        return 20.0f * ScreenAspect() - screenMargin;
    if (cachedVisibleWidth > 0)
        return cachedVisibleWidth;
    const float left = ArrowChild(leftArrow)->GetComponent<ZelvoEngine::Collider>()->get_bounds().get_min().x;
    const float right = ArrowChild(rightArrow)->GetComponent<ZelvoEngine::Collider>()->get_bounds().get_max().x;
    cachedVisibleWidth = std::fabs(left - right);
    return cachedVisibleWidth;
}

void ScrollingButtonGrid::PositionArrows(float visible)
{
    Ref<Transform> left = leftArrow->get_transform();
    Vector3 at = left->get_localPosition();
    at.x = arrowWidth / 2 - visible / 2;
    left->set_localPosition(at);
    Ref<Transform> right = rightArrow->get_transform();
    at = right->get_localPosition();
    at.x = visible / 2 - arrowWidth / 2;
    right->set_localPosition(at);
    Ref<Transform> contentTransform = content->get_transform();
    at = contentTransform->get_localPosition();
    // Walk stacks the rows upwards from the grid's own height, so the middle of the block rises by
    // half a spacing per extra row, and content rises with it.
    at.y = rows > 1 ? static_cast<float>(rows - 1) * 0.5f * spacing.y : 0.0f;
    contentTransform->set_localPosition(at);
}

void ScrollingButtonGrid::Walk(bool gizmo)
{
    const Vector3 p = get_transform()->get_position();
    const ZelvoEngine::Vector2 cell = cellTemplate->GetComponent<AtlasSprite>()->WorldSize();
    // Centres the columns on the grid's x less the offset: at offset 0, 3 columns spaced 4 apart
    // stand at -4, 0 and 4 from it.
    const float x0 = p.x - (offset + spacing.x * static_cast<float>(columns - 1) * 0.5f);
    Vector3 at(x0, p.y - cell.y / 2 + spacing.y * static_cast<float>(rows - 1), p.z);
    const int32_t count = gizmo ? gizmoCells : items->get_Count();
    int32_t column = 0, row = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        if (gizmo)
            ZelvoEngine::Gizmos::DrawWireCube(at, Vector3(cell.x, cell.y, 0));
        else
            items->get_Item(i)->get_transform()->set_position(at);
        at.x += spacing.x;
        if (row < rows && ++column == columns)
        {
            column = 0;
            // Once every row is filled, further cells go far off screen.
            at = ++row < rows ? Vector3(x0, at.y - spacing.y, p.z) : Vector3(100000, 0, 0);
        }
    }
}

void ScrollingButtonGrid::Layout()
{
    columns = items->get_Count();
    const float visible = VisibleWidth();
    pageWidth = visible - 2.5f * arrowWidth;
    // A page width of 15 and a spacing of 3 fit 5 cells, so the grid turns to rowsWhenCrowded from
    // the third item on (3 > 5 - 3). A spacing that truncates to 0 raises DivideByZeroException.
    const int32_t fit = Divide(SpriteQuad::Truncate(pageWidth), SpriteQuad::Truncate(spacing.x));
    if (static_cast<int64_t>(columns) > static_cast<int64_t>(fit) - 3)
    {
        rows = rowsWhenCrowded;
        // Rounded up so that no item is left over: 7 items in 2 rows need 4 columns.
        columns = static_cast<int32_t>(std::ceil(static_cast<double>(items->get_Count()) / rows));
    }
    else
    {
        rows = 1;
    }
    PositionArrows(visible);
    Walk(false);
}

void ScrollingButtonGrid::OnDrawGizmos()
{
    if (cellTemplate)
        Walk(true);
}

// Hides an arrow by disabling its renderers and colliders while its object stays active, because
// ClampAndUpdateArrows reads the active state to tell whether the grid has been switched to
// scrolling. The remembered state spares the child search when nothing changes.
void ScrollingButtonGrid::SetArrowShown(bool left, bool shown)
{
    bool& state = left ? leftShown : rightShown;
    if (state == shown)
        return;
    state = shown;
    Ref<GameObject> arrow = left ? leftArrow : rightArrow;
    const auto renderers = arrow->GetComponentsInChildren<ZelvoEngine::Renderer>(true);
    for (const Ref<ZelvoEngine::Renderer>& renderer : *renderers)
        renderer->set_enabled(shown);
    const auto colliders = arrow->GetComponentsInChildren<ZelvoEngine::Collider>(true);
    for (const Ref<ZelvoEngine::Collider>& collider : *colliders)
        collider->set_enabled(shown);
}

// First decides whether the content fits at all, then holds offset in range. With L -15, V 10 and
// A 2 the content does not fit (-15 is not above -10), and offset may run from -15 - (2 - 10) = -7
// to 15 - (10 - 2) = 7.
void ScrollingButtonGrid::ClampAndUpdateArrows()
{
    const float L = LeftEdge();
    const float V = VisibleWidth() / 2;
    const float A = arrowWidth;
    const bool fits = L > -V;
    const bool anyActive = leftArrow->get_activeSelf() || rightArrow->get_activeSelf();
    const bool bothActive = leftArrow->get_activeSelf() && rightArrow->get_activeSelf();
    if (fits && anyActive)
    {
        if (offset != 0 || velocity != 0)
        {
            offset = 0;
            velocity = 0;
            Layout();
        }
        leftArrow->SetActive(false);
        rightArrow->SetActive(false);
        scrollable = false;
    }
    else if (!fits && !bothActive)
    {
        leftArrow->SetActive(true);
        rightArrow->SetActive(true);
        SetArrowShown(true, true);
        SetArrowShown(false, true);
        scrollable = true;
    }
    if (!scrollable)
    {
        offset = 0;
        return;
    }
    if (L - offset - (A - V) > 0.001f)
    {
        offset = L - (A - V);
        velocity = 0;
        SetArrowShown(true, false);
        // The next frame finds the offset on the limit, no longer past it, and would show the
        // arrow again without this flag. A drag, coasting or paging the other way clears it.
        atLeftLimit = true;
        Layout();
    }
    else if (!atLeftLimit && !leftShown)
    {
        SetArrowShown(true, true);
    }
    if (-L - offset - (V - A) < -0.001f)
    {
        offset = -L - (V - A);
        velocity = 0;
        SetArrowShown(false, false);
        atRightLimit = true;
        Layout();
    }
    else if (!atRightLimit && !rightShown)
    {
        SetArrowShown(false, true);
    }
}

void ScrollingButtonGrid::StartPageAnimation()
{
    animating = true;
    animFrom = offset;
    animStart = ZelvoEngine::Time::get_time();
}

void ScrollingButtonGrid::ScrollLeft()
{
    const float L = LeftEdge(), V = VisibleWidth() / 2, A = arrowWidth;
    target = offset - pageWidth * 0.5f;
    atRightLimit = false;
    relayoutPending = true;
    // A page that would stop within kEndSnap of the end is pushed past it, and the next test
    // brings it back to the end, so no sliver is left to scroll.
    if (std::fabs(L - target - (A - V)) < kEndSnap)
        target -= kEndSnap;
    // Aims 0.01 past the limit so that the clamp, which tolerates 0.001, sees it crossed, puts the
    // offset on the limit and hides the arrow. With L -15, V 10 and A 2 the target is -7.01.
    if (L - target > A - V)
        target = L - (A - V) - 0.01f;
    StartPageAnimation();
}

void ScrollingButtonGrid::ScrollRight()
{
    const float R = -LeftEdge(), V = VisibleWidth() / 2, A = arrowWidth;
    target = offset + pageWidth * 0.5f;
    atLeftLimit = false;
    relayoutPending = true;
    if (std::fabs(R - target - (V - A)) < kEndSnap)
        target += kEndSnap;
    if (R - target < V - A)
        target = R - (V - A) + 0.01f;
    StartPageAnimation();
}

void ScrollingButtonGrid::UpdateDrag()
{
    Vector3 pointer;
    Ref<InputState> input = InputRouter::GetActiveInput();
    if (!PointerWorld(pointer))
    {
        // Without a pointer the drag could never end: it ends here.
        dragging = false;
        return;
    }
    const float now = ZelvoEngine::Time::get_time();
    if (dragStarted && horizontalDrag)
    {
        // A pointer 3 to the left of the press gives +3, which moves the items 3 left along with
        // it.
        const float moved = dragStart.x - pointer.x;
        offset = offsetAtPress + moved;
        if (moved != 0)
            atLeftLimit = atRightLimit = false;
        while (samples->get_Count() > 0 && now - samples->Peek().time > kVelocityWindow)
            samples->Dequeue();
        if (samples->get_Count() > 0)
        {
            const VelocitySample oldest = samples->Peek();
            // Average speed since the oldest sample still in the window: from 2 to 2.5 in 0.1 s is
            // 5 per second. Update coasts on it after the release. The test above avoids a
            // division by zero when no time has passed.
            if (now - oldest.time > 0)
                velocity = (offset - oldest.offset) / (now - oldest.time);
        }
        samples->Enqueue(VelocitySample(now, offset));
        Layout();
    }
    else if (!dragStarted)
    {
        const float dx = pointer.x - dragStart.x, dy = pointer.y - dragStart.y;
        if (std::sqrt(dx * dx + dy * dy) > kDragThreshold)
        {
            // With dx 1 and dy 1, 1 < 2.5 gives the gesture up; with dx 3 and dy 1 it scrolls.
            dragStarted = true;
            // A steep upward move leaves the gesture to the button (downward always scrolls).
            horizontalDrag = !(std::fabs(dx) < dy * 2.5f);
        }
    }
    if (input->up || (dragStarted && !horizontalDrag))
        dragging = false;
}

float ScrollingButtonGrid::Coast(float& momentum, float dt)
{
    // Per 60th of a second the step is that 60th times the velocity, and the velocity loses a
    // tenth. Over a longer or shorter frame the step is what those 60ths add up to, so the grid
    // comes to rest at the same place at any frame rate.
    const float decay = std::pow(kMomentumDecay, dt / kDecayStep);
    // With a decay of 0.9 per 1/60 s, a velocity of 60 over 1/30 s moves 1 * (1 - 0.81) / 0.1 =
    // 1.9, the same as 1 + 0.9 in two shorter frames.
    const float step = momentum * kDecayStep * (1.0f - decay) / (1.0f - kMomentumDecay);
    momentum *= decay;
    return step;
}

// The order matters: a drag writes offset after the animation and so wins, coasting waits until
// the drag has ended, and the clamp follows them all, correcting what they wrote within the same
// frame.
void ScrollingButtonGrid::Update()
{
    if (animating)
    {
        const float d = std::fabs(animFrom - target) / (pageWidth * 0.5f);
        // Half a page takes 0.25 s and shorter moves proportionally less, down to 0.025 s. The
        // floor of 0.1 also keeps a move of no distance from dividing by zero.
        float t = (ZelvoEngine::Time::get_time() - animStart) * 4 / std::max(d, 0.1f);
        if (t > 1)
        {
            t = 1;
            animating = false;
        }
        offset = animFrom + (target - animFrom) * t;
        Layout();
    }
    if (dragging)
        UpdateDrag();
    if (!dragging && std::fabs(velocity) > 0.01f)
    {
        const float step = Coast(velocity, ZelvoEngine::Time::get_deltaTime());
        offset += step;
        if (step != 0)
            atLeftLimit = atRightLimit = false;
        Layout();
    }
    ClampAndUpdateArrows();
    if (relayoutPending)
    {
        Layout();
        relayoutPending = false;
    }
}

void ScrollingButtonGrid::OnEnable()
{
    leftShown = false;
    // Set to the opposite of what is wanted, so that SetArrowShown passes its equality test and
    // really disables the right arrow's parts.
    rightShown = true;
    SetArrowShown(true, false);
    SetArrowShown(false, false);
    ClampAndUpdateArrows();
}

void ScrollingButtonGrid::Start()
{
    Ref<Transform> arrow = ArrowChild(leftArrow);
    const ZelvoEngine::Vector2 size = arrow->GetComponent<AtlasSprite>()->WorldSize();
    // The arrow sprite may be turned: one 1 wide and 2 high, rotated by 90 degrees, counts as 2
    // wide here, whichever way it was turned.
    arrowWidth = std::fabs((arrow->get_rotation() * Vector3(size.x, size.y, 0)).x);
    const float visible = VisibleWidth();
    if (fitToScreen && spacing.x * static_cast<float>(columns) * 0.5f > 10.0f * ScreenAspect() - screenMargin)
    {
        for (const Ref<Transform>& moved : {get_transform(), content->get_transform()})
        {
            Vector3 at = moved->get_localPosition();
            at.x += screenMargin * 0.5f;
            moved->set_localPosition(at);
        }
    }
    pageWidth = visible - 2.5f * arrowWidth;
    // Begins at the left end, 0.01 past it so that the clamp below registers the limit: 10 columns
    // 3 apart, arrows 2 wide and a visible width of 20 give -15 - (2 - 10) - 0.01 = -7.01. If the
    // grid is not scrollable, the clamp resets the offset to 0.
    offset = spacing.x * static_cast<float>(columns) * -0.5f - (arrowWidth - visible * 0.5f) - 0.01f;
    ClampAndUpdateArrows();
}
}  // namespace Game
