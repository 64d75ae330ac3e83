/*
 * Marks where a target outside the camera's view lies, with an icon on the border of a rectangle
 * around the view centre, an arrow turned towards the target and a ring showing a fraction.
 * IsTargetVisible, HideIfShown and ShowOrRetire decide whether it is on screen; while it is
 * active, Update refreshes art, ring and position each frame. The target can disappear at any
 * time, so methods test TargetGone before using it. A gone or finished target leads to Retire,
 * which sets the flag and deactivates the object.
 */
#include "Game/Menus/OffscreenIndicator.h"

#include <algorithm>
#include <cmath>

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameTags.h"
#include "Game/Framework/IndicatorTarget.h"
#include "Game/Utility/NamedListLookup.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Rendering/Screen.h"

MANAGED_REGISTER(Game::OffscreenIndicator, Game::kGameImage, "", "OffscreenIndicator")
{
    MANAGED_FIELD(target);
    MANAGED_FIELD(viewCentre);
    MANAGED_FIELD(edgeOffset);
    MANAGED_FIELD(halfWidth);
    MANAGED_FIELD(halfHeight);
    MANAGED_FIELD(shownValue);
    MANAGED_FIELD(ring);
    MANAGED_FIELD(badge);
    MANAGED_FIELD(icon);
    MANAGED_FIELD(retired);
    MANAGED_FIELD(drawnVertices).Private();
    MANAGED_FIELD(shownArt).Private();
    MANAGED_METHOD(get_Target);
    MANAGED_METHOD(set_Target);
    MANAGED_METHOD(get_ShownValue);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(IsTargetVisible);
    MANAGED_METHOD(HideIfShown);
    MANAGED_METHOD(ShowOrRetire);
    MANAGED_METHOD(Retire);
    MANAGED_METHOD(SetupArt);
    MANAGED_METHOD(UpdatePosition);
    MANAGED_METHOD(RingVertexCount);
    MANAGED_METHOD(DrawRing);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

namespace
{
constexpr float kPi = 3.14159265f;

// The main camera, or the world camera of levels whose camera is not tagged as the main one.
Ref<ZelvoEngine::Camera> ViewCamera()
{
    if (Ref<ZelvoEngine::Camera> main = ZelvoEngine::Camera::get_main())
        return main;
    Ref<ZelvoEngine::GameObject> world = ZelvoEngine::GameObject::FindGameObjectWithTag(String::FromUtf8(kWorldCameraTag));
    return world ? world->GetComponent<ZelvoEngine::Camera>() : nullptr;
}

// Both sides are converted first, as dividing the integers would cut 1.78 down to 1.
float Aspect() { return static_cast<float>(ZelvoEngine::Screen::get_width()) / static_cast<float>(ZelvoEngine::Screen::get_height()); }

// Gives null when the child or its component is missing; SetupArt tests for that.
Ref<NamedListLookup> LookupOfChild(const Ref<Transform>& parent, const char* name)
{
    Ref<Transform> child = parent->Find(String::FromUtf8(name));
    return child ? child->get_gameObject()->GetComponent<NamedListLookup>() : nullptr;
}
}  // namespace

void OffscreenIndicator::Awake()
{
    // Half extents in world units of a view 20 units high. A 1600 by 800 screen gives a half width
    // of 20, and the half height comes to 10 for any screen shape.
    halfWidth = static_cast<float>(ZelvoEngine::Screen::get_width()) * 10.0f / static_cast<float>(ZelvoEngine::Screen::get_height());
    halfHeight = halfWidth * static_cast<float>(ZelvoEngine::Screen::get_height()) / static_cast<float>(ZelvoEngine::Screen::get_width());
    icon = get_gameObject()->GetComponent<NamedListLookup>();
    badge = LookupOfChild(get_transform(), kBadgeName);
    Ref<Transform> ringChild = get_transform()->Find(String::FromUtf8(kRingName));
    ring = ringChild ? ringChild->get_gameObject()->GetComponent<ZelvoEngine::LineRenderer>() : nullptr;
}

// Asks the engine's own validity test, because a reference to a destroyed object can still be
// non-null.
bool OffscreenIndicator::TargetGone() { return !ZelvoEngine::Object::op_Implicit(target.Get()); }

bool OffscreenIndicator::IsTargetVisible()
{
    Ref<ZelvoEngine::Camera> camera = ViewCamera();
    // With no camera or no target the answer is "not visible".
    if (!camera || TargetGone())
        return false;
    const Vector3 c = camera->get_transform()->get_position();
    const Vector3 p = target->get_transform()->get_position();
    // The orthographic size is half the view's height. With size 5 and aspect 2, a target counts
    // as visible less than 10 units to either side and less than 5 up or down.
    const float s = camera->get_orthographicSize();
    // Strict: a target on the edge counts as outside.
    return std::fabs(p.y - c.y) < s && std::fabs(p.x - c.x) < s * Aspect();
}

void OffscreenIndicator::HideIfShown()
{
    // Under an inactive parent nothing is shown, and the object's own flag is left as it is.
    if (get_gameObject()->get_activeInHierarchy())
        get_gameObject()->SetActive(false);
}

void OffscreenIndicator::ShowOrRetire()
{
    // The gone test comes first because the finished test reads the target.
    if (TargetGone() || target->get_IsFinished())
    {
        Retire();
        return;
    }
    if (get_gameObject()->get_activeSelf())
        return;
    // Art and position are brought up to date before the object is activated, not left to the next
    // Update.
    SetupArt();
    UpdatePosition();
    get_gameObject()->SetActive(true);
}

void OffscreenIndicator::Retire()
{
    retired = true;
    get_gameObject()->SetActive(false);
}

void OffscreenIndicator::Update()
{
    // Besides being gone or finished, a target that has dropped below the height limit also
    // retires the indicator. The gone test must stay first, as the other two read the target.
    if (TargetGone() || target->get_IsFinished() || target->get_transform()->get_position().y < kRetireBelowY)
    {
        Retire();
        return;
    }
    SetupArt();
    DrawRing(target->get_RingFraction());
    UpdatePosition();
}

void OffscreenIndicator::SetupArt()
{
    if (TargetGone())
        return;
    const bool first = target->get_ArtSwitch();
    // Gives each pair of kind and switch its own number: kind 3 is 6 with the switch off and 7
    // with it on. The lookups below run only when this number changes.
    const int32_t art = target->get_Kind() * 2 + (first ? 1 : 0);
    if (art == shownArt)
        return;
    // Recorded before the lookups, so a missing badge or icon does not cause a new attempt every
    // frame.
    shownArt = art;
    const Ref<String> name = target->get_KindName();
    if (badge)
        badge->FindByName(String::FromUtf8(first ? kBadgeA : kBadgeB));
    if (icon)
        icon->FindByName(name + String::FromUtf8(first ? kIconSuffixA : kIconSuffixB));
}

void OffscreenIndicator::UpdatePosition()
{
    if (TargetGone())
        return;
    // Looked up again only once the one found is gone.
    if (!ZelvoEngine::Object::op_Implicit(viewCentre.Get()))
        viewCentre = ZelvoEngine::GameObject::FindGameObjectWithTag(String::FromUtf8(kViewCentreTag));
    // Without a view centre the rectangle is placed around the world origin, and the search is
    // repeated on the next call.
    const Vector3 o = viewCentre ? viewCentre->get_transform()->get_position() : Vector3();
    Ref<ZelvoEngine::Camera> camera = ViewCamera();
    const Vector3 from = camera ? camera->get_transform()->get_position() : Vector3();
    const Vector3 to = target->get_transform()->get_position();
    float dx = to.x - from.x, dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A target on the camera has no direction to point in: the indicator stays where it is.
    if (length < 1e-5f)
        return;
    dx /= length;
    dy /= length;
    // Dividing by a zero component gives an infinite term, which min passes over.
    const float k = std::min(std::fabs(halfWidth / dx), std::fabs(halfHeight / dy)) + edgeOffset;
    Ref<Transform> transform = get_transform();
    // The direction is measured from the camera but the point is laid off from the view centre;
    // the indicator keeps its own z.
    transform->set_position(Vector3(o.x + k * dx, o.y + k * dy, transform->get_position().z));
    if (transform->get_childCount() > 0)
    {
        Ref<Transform> arrow = transform->GetChild(0);
        // The direction is passed as the up vector and the current forward as the look axis, so
        // the arrow turns within the view plane.
        arrow->set_localRotation(ZelvoEngine::Quaternion::LookRotation(arrow->get_forward(), Vector3(dx, dy, 0)));
    }
}

int32_t OffscreenIndicator::RingVertexCount(float fraction)
{
    // Written as a negated test so that NaN also ends here, along with zero and negative
    // fractions. One vertex draws no line.
    if (!(fraction > 0))
        return 1;
    const float steps = 2.0f * fraction * kPi / kRingStep;
    // Limited before the conversion, since a float too large for the integer type has no defined
    // result. A part step is cut off, and the extra vertex is the starting point.
    return static_cast<int32_t>(std::min(steps, static_cast<float>(kMaxRingSteps))) + 1;
}

void OffscreenIndicator::DrawRing(float fraction)
{
    if (!ring)
        return;
    const int32_t count = RingVertexCount(fraction);
    // The points depend only on their index, so an unchanged count means an unchanged ring.
    if (count == drawnVertices)
        return;
    drawnVertices = count;
    ring->SetVertexCount(count);
    for (int32_t i = 0; i < count; ++i)
    {
        // Starts at the top of the circle and goes clockwise as the index grows.
        const float a = kPi / 2 - static_cast<float>(i) * kRingStep;
        ring->SetPosition(i, Vector3(kRingRadius * std::cos(a), kRingRadius * std::sin(a), 0));
    }
}
}  // namespace Game
