/*
 * Turns a balloon part of the built contraption into a physical balloon when the run starts.
 * OnContraptionStart looks for a neighbour to carry, splits a stack into single balloons, gives
 * this one a body and ties it on with a spring joint, or leaves it free. UpdatePart then draws the
 * string between the two bodies until Release cuts it. The fields carrier, carrierSide and
 * carrierAnchor, set while tying, link these steps.
 */
#include "Game/Contraption/BalloonPart.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameTags.h"
#include "ScriptApi/Core/Behaviour.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/LayerMask.h"
#include "ScriptApi/Physics/SphereCollider.h"
#include "ScriptApi/Physics/SpringJoint.h"
#include "ScriptApi/Rendering/LineRenderer.h"

MANAGED_REGISTER(Game::BalloonPart, Game::kGameImage, "", "BalloonPart")
{
    MANAGED_FIELD(balloonCount);
    MANAGED_FIELD(released).Private();
    MANAGED_FIELD(stringMaterial);
    MANAGED_FIELD(runVisual);
    MANAGED_FIELD(buildVisual);
    MANAGED_FIELD(carrier).Private().NotSerialized();
    MANAGED_FIELD(carrierAnchor).Private();
    MANAGED_FIELD(carrierSide).Private().NotSerialized();
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(IsAttached);
    MANAGED_METHOD(IsReleased);
    MANAGED_METHOD(Release);
    MANAGED_METHOD(OffsetForCount);
    MANAGED_METHOD(StringLengthForCount);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

namespace
{
void SetRendererOn(const Ref<GameObject>& object, bool on)
{
    if (Ref<ZelvoEngine::Renderer> renderer = object ? object->get_renderer() : nullptr)
        renderer->set_enabled(on);
}
}  // namespace

namespace
{
// Where a balloon of a stack hangs: its place from its cell and its string's length.
struct StackPlace
{
    Vector3 offset;
    float stringLength;
};
// By the balloons the part still stands for: one, two, and three or more.
constexpr StackPlace kStackPlaces[] = {
    {Vector3(-0.1f, -0.45f, -0.01f), 0.5f},
    {Vector3(0.3f, -0.5f, -0.02f), 0.55f},
    {Vector3(0, -0.8f, -0.03f), 0.65f},
};

// Any count other than 1 or 2 takes the last place, so the index stays within the table.
const StackPlace& PlaceForCount(int32_t count) { return kStackPlaces[count == 1 ? 0 : count == 2 ? 1 : 2]; }

// The cells a balloon looks in for the part it carries, from its own: above first, then below, left
// and right, so that it lifts what it is tied to on any side.
constexpr int32_t kCarrierSides[][2] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};

// A balloon's places are given for a carrier above it; for another side they turn with it, so that
// the balloon stays away from its carrier and its string points at it.
Vector3 TurnedToSide(Vector3 v, Vector3 side)
{
    // With the carrier above, side is (0, 1) and v is unchanged. With it on the left, (-1, 0), the
    // place (-0.1, -0.45) becomes (0.45, -0.1), to the right and so away from the carrier. The
    // depth z is never turned.
    return Vector3(v.x * side.y + v.y * side.x, v.y * side.y - v.x * side.x, v.z);
}
}  // namespace

Vector3 BalloonPart::OffsetForCount(int32_t count) { return PlaceForCount(count).offset; }

float BalloonPart::StringLengthForCount(int32_t count) { return PlaceForCount(count).stringLength; }

void BalloonPart::Awake()
{
    Initialize();
    ShowRunVisual(false);
}

void BalloonPart::ShowRunVisual(bool run)
{
    // Both visuals are needed for the switch; with one missing, neither is touched, so the part
    // cannot end up with its only picture turned off.
    if (!runVisual || !buildVisual)
        return;
    SetRendererOn(runVisual, run);
    SetRendererOn(buildVisual, !run);
}

void BalloonPart::OnContraptionStart()
{
    ShowRunVisual(true);
    // Comes first, because the released flag, the layer and the placing below all depend on
    // whether there is a carrier.
    FindCarrier();
    if (carrier)
    {
        // A tied balloon adds one to the controls of its button, which Release takes back. A free
        // one starts out as released, so a later Release does nothing and the count stays
        // balanced.
        released = false;
        if (contraption)
            contraption->AddControlCount(BaseKind(kind), GetButtonIndex(), 1);
    }
    else
    {
        released = true;
        MoveToFreeLayer();
    }
    kind = kBalloonKind;
    // The split-off balloon hangs itself up from the same cell in turn.
    if (balloonCount > 1)
        SplitOffUnit(&BalloonPart::balloonCount);
    // The body has to exist before the joint that HangOnCarrier adds, since the joint acts on it.
    SetUpBody();
    if (carrier)
        HangOnCarrier();
    else
        get_transform()->set_position(get_transform()->get_position() + OffsetForCount(balloonCount));
    // The shift in depth comes last, so it has no part in the anchor that HangOnCarrier works out.
    get_transform()->set_position(get_transform()->get_position() + Vector3(0, 0, kDepthBehindParts));
}

void BalloonPart::FindCarrier()
{
    // Cleared first, so that a search without a find leaves no carrier from before.
    carrier = nullptr;
    carrierSide = Vector3::get_up();
    if (!contraption)
        return;
    for (const auto& side : kCarrierSides)
    {
        Ref<PartBase> part = contraption->GetPartAt(Contraption::Step(gridX, side[0]), Contraption::Step(gridY, side[1]));
        // The core can be carried even if it is not structural. The first side that fits wins, so
        // a part above is preferred to one below.
        if (part && (part->IsStructural() || part->kind == kCoreKind))
        {
            carrier = part;
            carrierSide = Vector3(static_cast<float>(side[0]), static_cast<float>(side[1]), 0);
            return;
        }
    }
}

void BalloonPart::SetUpBody()
{
    Ref<GameObject> object = get_gameObject();
    // A collider already on the object keeps its own size; only one added here gets radius and
    // centre.
    if (!GetComponent<ZelvoEngine::SphereCollider>())
        if (Ref<ZelvoEngine::SphereCollider> sphere = object->AddComponent<ZelvoEngine::SphereCollider>())
        {
            sphere->set_radius(kBodyRadius);
            sphere->set_center(kBodyCentre);
        }
    // An existing body is reused, and the settings below apply to it as well as to a new one.
    body = GetComponent<ZelvoEngine::Rigidbody>();
    if (!body)
        body = object->AddComponent<ZelvoEngine::Rigidbody>();
    if (!body)
        return;
    body->set_mass(mass);
    body->set_drag(kDrag);
    body->set_angularDrag(kAngularDrag);
    body->set_constraints(kConstraints);
    StartLift();
}

void BalloonPart::StartLift()
{
    // The prefab's lift waits, switched off, for the body the run gives the balloon: without one it
    // complains every step.
    if (Ref<ZelvoEngine::Behaviour> lift = managed::Cast<ZelvoEngine::Behaviour>(GetComponent(managed::String::FromUtf8(kLiftComponent))))
        lift->set_enabled(true);
}

void BalloonPart::HangOnCarrier()
{
    Ref<Transform> own = get_transform();
    Ref<Transform> carrierTransform = carrier->get_transform();
    // Read before the move to the tie point, because the final place is counted from here.
    const Vector3 start = own->get_position();
    // The balloon is put at the tie point only while the joint and carrierAnchor are set up; for a
    // carrier above, that point lies kTieDrop below the carrier's position. Moving the balloon to
    // its place any earlier would shift the anchor.
    own->set_position(carrierTransform->get_position() - carrierSide * kTieDrop);
    Ref<ZelvoEngine::SpringJoint> string = get_gameObject()->AddComponent<ZelvoEngine::SpringJoint>();
    if (string)
    {
        string->set_connectedBody(carrier->get_rigidbody());
        // Kept in the carrier's own space, so that the string's end follows the carrier as it
        // moves and turns.
        carrierAnchor = carrierTransform->InverseTransformPoint(own->get_position());
        string->set_minDistance(0);
        // Between 0 and this length the string is slack; a count of 1 gives 0.5.
        string->set_maxDistance(StringLengthForCount(balloonCount));
        string->set_anchor(carrierSide * kStringAnchorHeight);
        string->set_spring(kStringSpring);
        string->set_damper(kStringDamper);
    }
    // Done with or without a joint, so a balloon in a stack still gets its own place.
    own->set_position(start + TurnedToSide(OffsetForCount(balloonCount), carrierSide));
    Ref<ZelvoEngine::LineRenderer> line = get_gameObject()->AddComponent<ZelvoEngine::LineRenderer>();
    if (!line)
        return;
    line->set_material(stringMaterial);
    // Two points, the balloon's end and the carrier's; UpdatePart fills them in.
    line->SetVertexCount(2);
    line->SetWidth(kStringWidth, kStringWidth);
    line->SetColors(ZelvoEngine::Color::get_black(), ZelvoEngine::Color::get_black());
}

void BalloonPart::MoveToFreeLayer()
{
    const int32_t layer = ZelvoEngine::LayerMask::NameToLayer(managed::String::FromUtf8(kFreeBalloonLayer));
    // A negative number means that there is no layer of that name; the balloon then stays where it
    // is.
    if (layer >= 0)
        get_gameObject()->set_layer(layer);
}

void BalloonPart::Release()
{
    // Keeps a second call from lowering the control count and kicking the bodies again.
    if (released)
        return;
    released = true;
    if (contraption)
        contraption->AddControlCount(BaseKind(kind), GetButtonIndex(), -1);
    MoveToFreeLayer();
    Ref<ZelvoEngine::SpringJoint> string = GetComponent<ZelvoEngine::SpringJoint>();
    // Taken from the joint before it is destroyed below, as the kick needs the body at the other
    // end.
    Ref<ZelvoEngine::Rigidbody> carrierBody = string ? string->get_connectedBody() : nullptr;
    if (carrierBody)
    {
        carrierBody->AddForce(Vector3::get_up() * kCarrierKick, ZelvoEngine::ForceMode::Impulse);
        if (Ref<ZelvoEngine::Rigidbody> own = GetComponent<ZelvoEngine::Rigidbody>())
            own->AddForce(Vector3::get_up() * -kBalloonKick, ZelvoEngine::ForceMode::Impulse);
    }
    // With the joint and the line gone, UpdatePart finds nothing to draw and needs no flag of its
    // own.
    if (string)
        ZelvoEngine::Object::Destroy(string.Get());
    if (Ref<ZelvoEngine::LineRenderer> line = GetComponent<ZelvoEngine::LineRenderer>())
        ZelvoEngine::Object::Destroy(line.Get());
}

void BalloonPart::UpdatePart()
{
    PartBase::UpdatePart();
    Ref<ZelvoEngine::SpringJoint> string = GetComponent<ZelvoEngine::SpringJoint>();
    Ref<ZelvoEngine::Rigidbody> carrierBody = string ? string->get_connectedBody() : nullptr;
    // Looked for only while the joint still has a body at its other end; otherwise the drawing
    // stops.
    Ref<ZelvoEngine::LineRenderer> line = carrierBody ? GetComponent<ZelvoEngine::LineRenderer>() : nullptr;
    if (!line)
        return;
    Ref<Transform> own = get_transform();
    // The balloon's end turns with the balloon, since carrierSide is taken as a direction in its
    // own space.
    line->SetPosition(0, own->get_position() + own->TransformDirection(carrierSide) * kStringTopHeight);
    line->SetPosition(1, carrierBody->get_transform()->TransformPoint(carrierAnchor));
}
}  // namespace Game
