/*
 * Simulates a rope as a chain of bodies and draws a curve through them. Build makes the chain and
 * hangs its ends on the neighbours, and OnContraptionStart links it to a following rope. Each
 * fixed step then damps the bodies, applies the link forces and, while the rope is whole, checks
 * for breaks and pulls the ends. Taps, the control and overstretching all end in Cut, which
 * happens once and splits both the forces and the drawing at the cut index.
 */
#include "Game/Contraption/RopePart.h"

#include <algorithm>
#include <cmath>

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/Easing.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Physics/FixedJoint.h"

MANAGED_REGISTER(Game::RopePart, Game::kGameImage, "", "RopePart")
{
    MANAGED_FIELD(segmentPrefab);
    MANAGED_FIELD(lineMaterial);
    MANAGED_FIELD(startPart).Private().NotSerialized();
    MANAGED_FIELD(endPart).Private().NotSerialized();
    MANAGED_FIELD(segments).Private().NotSerialized();
    MANAGED_FIELD(line).Private().NotSerialized();
    MANAGED_FIELD(cutLine).Private().NotSerialized();
    MANAGED_FIELD(isCut).Private();
    MANAGED_FIELD(cutIndex).Private();
    MANAGED_FIELD(linePoints).Private().NotSerialized();
    MANAGED_FIELD(tension).Private();
    MANAGED_NATIVE_FIELD(m_Bodies);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(FixedUpdate);
    MANAGED_METHOD(Build);
    MANAGED_METHOD(IsCut);
    MANAGED_METHOD(get_StartPart);
    MANAGED_METHOD(get_EndPart);
    MANAGED_METHOD(GetFirstSegment);
    MANAGED_METHOD(GetLastSegment);
    MANAGED_METHOD(OwnsCollider);
    MANAGED_METHOD(FindSegmentNear);
    MANAGED_METHOD(Cut);
    MANAGED_METHOD(Logistic);
    MANAGED_METHOD(NormalisedSigmoid);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Quaternion;
using ZelvoEngine::Rigidbody;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

namespace
{
// Null for a missing neighbour as well as for one that is not a rope, so callers must test the
// part itself to tell the two apart.
Ref<RopePart> RopeOf(const Ref<PartBase>& part) { return part ? part->GetComponent<RopePart>() : nullptr; }

// The turn of a segment about the view axis, a quarter turn more on a turned rope.
Quaternion SegmentTurn(float degrees, bool turned)
{
    Quaternion q = Quaternion::AngleAxis(degrees, Vector3::get_forward());
    return turned ? q * Quaternion::AngleAxis(-90, Vector3::get_forward()) : q;
}

// With no body given the joint is left unconnected, for the caller to connect later.
Ref<ZelvoEngine::FixedJoint> AddPartJointTo(const Ref<GameObject>& object, const Ref<Rigidbody>& connected)
{
    Ref<ZelvoEngine::FixedJoint> joint = object->AddComponent<ZelvoEngine::FixedJoint>();
    if (joint && connected)
        joint->set_connectedBody(connected);
    return joint;
}
}  // namespace

void RopePart::Construct()
{
    // Both lists exist from construction on, so the other methods read their counts without a null
    // check.
    PartBase::Construct();
    segments = managed::New<managed::List<Ref<GameObject>>>();
    linePoints = managed::New<managed::List<Vector3>>();
}

void RopePart::SetUpLine(const Ref<ZelvoEngine::LineRenderer>& renderer)
{
    renderer->set_useWorldSpace(true);
    renderer->SetWidth(0.2f, 0.2f);
    // The components as the game data gives them, not divided by 255.
    const ZelvoEngine::Color colour(255, 60, 90, 1);
    renderer->SetColors(colour, colour);
    renderer->set_sharedMaterial(lineMaterial);
}

void RopePart::Start()
{
    // The part's own body is taken out of the simulation; the segments' bodies do the moving.
    if (Ref<Rigidbody> own = get_rigidbody())
        own->set_isKinematic(true);
    line = GetComponent<ZelvoEngine::LineRenderer>();
    if (!line)
        line = get_gameObject()->AddComponent<ZelvoEngine::LineRenderer>();
    if (line)
        SetUpLine(line);
}

void RopePart::Build(Ref<PartBase> start, Ref<PartBase> end)
{
    startPart = std::move(start);
    endPart = std::move(end);
    Ref<Transform> own = get_transform();
    const bool turned = rotation != 0;
    Vector3 p = own->get_position() - own->get_right() * 0.5f;
    // Turns alternate between -74.4 and +74.4 degrees, folding the rope into a zigzag. Each 0.5
    // link advances only 0.5 x cos(74.4), about 0.13, so seven links span about 0.94 and the rope
    // fits in one unit.
    Quaternion q = SegmentTurn(-kSegmentTurn, turned);
    // An end that meets another rope gets no joint here; OnContraptionStart joins ropes once their
    // segments exist.
    const bool freeStart = startPart && !RopeOf(startPart);
    const bool freeEnd = endPart && !RopeOf(endPart);
    // The joint sits on the start part but needs the first segment's body, so it waits in pending
    // until the loop has made that segment.
    Ref<ZelvoEngine::FixedJoint> pending = freeStart ? AddPartJointTo(startPart->get_gameObject(), nullptr) : nullptr;
    m_Bodies.clear();
    for (int32_t i = 0; i < kSegmentCount && segmentPrefab; ++i)
    {
        const bool last = i == kSegmentCount - 1;
        // The zigzag stops a little short of the far edge, so a last segment that will be jointed
        // is put exactly on it.
        if (last && freeEnd)
            p = own->get_position() + own->get_right() * 0.5f;
        Ref<GameObject> segment = managed::As<GameObject>(ZelvoEngine::Object::Instantiate(segmentPrefab.Get(), p, q));
        if (!segment)
            break;
        Ref<Rigidbody> segmentBody = segment->get_rigidbody();
        if (pending)
        {
            pending->set_connectedBody(segmentBody);
            pending = nullptr;
        }
        segments->Add(segment);
        m_Bodies.push_back(segmentBody);
        if (last && freeEnd)
            AddPartJointTo(endPart->get_gameObject(), segmentBody);
        // The step uses the turn of the segment just placed, so it must come before q is changed
        // for the next one.
        p = p + (q * Vector3::get_right()) * kLinkLength;
        q = SegmentTurn(i % 2 == 1 ? -kSegmentTurn : kSegmentTurn, turned);
        segment->get_transform()->set_parent(own);
    }
    // The build icon goes (on the visual child, or on the part's own object); the line drawn through
    // the segments, which may be the own object's renderer, shows the rope.
    if (Ref<ZelvoEngine::Renderer> icon = GetVisualObject()->get_renderer();
        icon && icon.Get() != static_cast<ZelvoEngine::Renderer*>(line.Get()))
        icon->set_enabled(false);
}

Ref<GameObject> RopePart::GetFirstSegment(Ref<RopePart> rope)
{
    return rope && rope->segments->get_Count() > 0 ? rope->segments->get_Item(0) : nullptr;
}

Ref<GameObject> RopePart::GetLastSegment(Ref<RopePart> rope)
{
    const int32_t count = rope ? rope->segments->get_Count() : 0;
    return count > 0 ? rope->segments->get_Item(count - 1) : nullptr;
}

bool RopePart::OwnsCollider(Ref<ZelvoEngine::Collider> collider)
{
    // While the rope is whole the collider is not examined at all, so the answer means something
    // only for a collider already known to touch this rope.
    if (!isCut)
        return true;
    if (!collider)
        return false;
    // The walk goes up through the parents, so a collider on a child of a segment counts as that
    // segment's.
    for (Ref<Transform> node = collider->get_transform(); node; node = node->get_parent())
        for (int32_t i = 0; i < cutIndex && i < segments->get_Count(); ++i)
            if (Ref<GameObject> segment = segments->get_Item(i); segment && segment.Get() == node->get_gameObject().Get())
                return true;
    return false;
}

Vector3 RopePart::GetPosition()
{
    const int32_t count = segments->get_Count();
    // With eight segments this is index 4.
    Ref<GameObject> middle = count > 0 ? segments->get_Item(count / 2) : nullptr;
    return middle ? middle->get_transform()->get_position() : PartBase::GetPosition();
}

void RopePart::OnContraptionStart()
{
    Ref<GameObject> last = GetLastSegment(Ref<RopePart>(this));
    // Each rope handles only its end side, so a pair of ropes is joined once. The last segment is
    // moved onto the next rope's first before the joint is made, so that the joint holds them with
    // no gap.
    if (Ref<GameObject> next = GetFirstSegment(RopeOf(endPart)); next && last)
    {
        last->get_transform()->set_position(next->get_transform()->get_position());
        AddPartJointTo(last, next->get_rigidbody());
    }
    if (contraption)
        contraption->AddControlCount(BaseKind(kind), GetButtonIndex(), 1);
}

int32_t RopePart::FindSegmentNear(Vector3 point)
{
    int32_t nearest = -1;
    float best = 0;
    const int32_t count = segments->get_Count();
    for (int32_t i = 0; i < count; ++i)
    {
        Ref<GameObject> segment = segments->get_Item(i);
        if (!segment)
            continue;
        const Vector3 at = segment->get_transform()->get_position();
        // The segment's depth is dropped, so the point must have z = 0 as well for the distance to
        // be the one on screen.
        const float distance = Vector3::Distance(Vector3(at.x, at.y, 0), point);
        if (distance <= touchRadius && (nearest < 0 || distance < best))
        {
            nearest = i;
            best = distance;
        }
    }
    // With eight segments the range is 2 to 6: a touch on segment 0 cuts at 2, and one on segment
    // 7 cuts at 6.
    return nearest < 0 ? -1 : std::clamp(nearest, 2, count - 2);
}

bool RopePart::IsNear(Vector3 point) { return FindSegmentNear(point) != -1; }

void RopePart::OnActivated(bool atPoint, Vector3 point)
{
    if (isCut)
        return;
    const int32_t near = atPoint ? FindSegmentNear(point) : -1;
    // A control press, or a point that matches no segment, cuts at 8 / 2 = 4.
    Cut(near != -1 ? near : kSegmentCount / 2);
}

void RopePart::Cut(int32_t index)
{
    // Taps and overstretching can both ask for a cut; this guard keeps the control count from
    // dropping twice and a second cut line from being made.
    if (isCut)
        return;
    if (contraption)
        contraption->AddControlCount(BaseKind(kind), GetButtonIndex(), -1);
    isCut = true;
    // The index is the first segment of the end half: a cut at 4 leaves 0 to 3 with the start and
    // 4 to 7 with the end.
    cutIndex = index;
    Ref<GameObject> holder = GameObject::Create(managed::String::FromUtf8(kCutLineName));
    holder->get_transform()->set_parent(get_transform());
    cutLine = holder->AddComponent<ZelvoEngine::LineRenderer>();
    if (cutLine)
        SetUpLine(cutLine);
    // Each half's texture repeats in proportion to the links it keeps.
    const int32_t count = segments->get_Count();
    if (count > 1)
    {
        const float span = static_cast<float>(count - 1);
        // A cut at 3 of 8 leaves two links on one side and four on the other: 2 x 20 / 7 = 5.7
        // repeats and 4 x 20 / 7 = 11.4. The cut link's share is dropped.
        if (Ref<ZelvoEngine::Material> material = line ? managed::As<ZelvoEngine::Material>(line->get_material()) : nullptr)
            material->set_mainTextureScale(ZelvoEngine::Vector2(static_cast<float>(index - 1) * 20 / span, 1));
        if (Ref<ZelvoEngine::Material> material =
                cutLine ? managed::As<ZelvoEngine::Material>(cutLine->get_material()) : nullptr)
            material->set_mainTextureScale(ZelvoEngine::Vector2(static_cast<float>(count - index - 1) * 20 / span, 1));
    }
    // Done last, when the cut state is already set, so the reach is worked out for a rope in two
    // halves.
    if (contraption)
        contraption->ComputeCoreReach();
}

void RopePart::OnPartUpdate()
{
    if (isCut)
    {
        DrawLine(line, 0, cutIndex);
        DrawLine(cutLine, cutIndex, segments->get_Count());
    }
    else
    {
        DrawLine(line, 0, segments->get_Count());
    }
}

void RopePart::DrawLine(const Ref<ZelvoEngine::LineRenderer>& renderer, int32_t first, int32_t end)
{
    if (!renderer)
        return;
    linePoints->Clear();
    Ref<RopePart> previous = RopeOf(startPart);
    for (int32_t i = first; i < end && i < segments->get_Count(); ++i)
    {
        // The first point is borrowed from the previous rope's last segment, so the two lines meet
        // without a gap.
        Ref<GameObject> segment = i == 0 && previous ? GetLastSegment(previous) : segments->get_Item(i);
        if (!segment)
            segment = segments->get_Item(i);
        if (!segment)
            continue;
        const Vector3 at = segment->get_transform()->get_position();
        linePoints->Add(Vector3(at.x, at.y, -1));
    }
    const int32_t n = linePoints->get_Count() - 1;
    // A curve needs two points. A half with a single segment, as after a cut at 1, is cleared so
    // that no old line stays on screen.
    if (n < 1)
    {
        renderer->SetVertexCount(0);
        return;
    }
    renderer->SetVertexCount(kLinePoints);
    // Past either end the end point is repeated, which gives the spline its outer control points.
    auto pointAt = [&](int32_t i) { return linePoints->get_Item(std::clamp(i, 0, n)); };
    for (int32_t j = 0; j < kLinePoints; ++j)
    {
        // Spreads 20 vertices evenly over the n links. With n = 7, vertex 10 has x = 3.68, so it
        // lies 0.68 of the way from point 3 to point 4; vertex 19 lands on the last point.
        const float x = static_cast<float>(n) * static_cast<float>(j) / static_cast<float>(kLinePoints - 1);
        const int32_t i = static_cast<int32_t>(std::floor(x));
        renderer->SetPosition(j, Easing::CatmullRom(pointAt(i - 1), pointAt(i), pointAt(i + 1), pointAt(i + 2),
                                                    x - static_cast<float>(i)));
    }
}

float RopePart::Logistic(float x) { return 1.0f / (std::exp(-x) + 1.0f); }

float RopePart::NormalisedSigmoid(float x)
{
    // The raw curve runs from about 0.018 to 0.982 between x = 0 and 1; the subtraction and
    // division stretch that to 0 to 1.
    return (1.0f / (std::exp(-8.0f * (x - 0.5f)) + 1.0f) - 0.01798f) / 0.9641f;
}

bool RopePart::LinkBreaks(int32_t c, int32_t count, float length)
{
    // Here c runs from 1 to count - 1. Of eight segments, links 1, 6 and 7 get the longer limit,
    // and the others break above 1.25.
    const bool endLink = c == 1 || c >= count - 2;
    return length > (endLink ? 1.75f : 1.25f);
}

Vector3 RopePart::LinkForce(Vector3 d)
{
    const float length = d.get_magnitude();
    // Between 0.4 and 0.5 the link is slack and no force acts, which keeps a resting rope from
    // jittering.
    if (length > 0.5f)
    {
        float e = length - 0.5f;
        // The two curves meet at e = 1. A length of 1 gives 0.5 to the power 0.75, about 0.59, and
        // a force of 42; a length of 2 gives 2.25, capped to 2, and a force of 140.
        e = e < 1 ? std::pow(e, 0.75f) : e * e;
        return d.get_normalized() * (70 * std::clamp(e, 0.0f, 2.0f));
    }
    if (length < 0.4f)
        return d.get_normalized() * (50 * (length - 0.4f));
    return Vector3::get_zero();
}

float RopePart::TensionFor(float total, int32_t count)
{
    // For eight segments this is 8 x 0.5 x 1.18 = 4.72. At that length the tension is about 0, at
    // 20% over it about 0.2, and from 40% over about 0.4.
    const float rest = static_cast<float>(count) * kLinkLength * 1.18f;
    return std::clamp(0.4f * NormalisedSigmoid((total / rest - 1) / 0.4f), 0.0f, 0.4f);
}

float RopePart::PullFor(float tension, float previous)
{
    // An easing rope pulls less than a tightening one.
    const float effective = tension < previous ? 0.7f * tension : tension;
    // A rising tension of 0.2 pulls with 150, a falling one with 105. The cap of 300 is what the
    // highest tension, 0.4, gives.
    return std::clamp(750 * effective, 0.0f, 300.0f);
}

bool RopePart::CacheBodies()
{
    // Build fills the cache itself, so this rebuild runs only when the two counts differ. One
    // missing body fails the whole check, because the force steps use the entries without testing
    // them.
    if (static_cast<int32_t>(m_Bodies.size()) != segments->get_Count())
    {
        m_Bodies.clear();
        for (int32_t i = 0; i < segments->get_Count(); ++i)
        {
            Ref<GameObject> segment = segments->get_Item(i);
            m_Bodies.push_back(segment ? segment->get_rigidbody() : nullptr);
        }
    }
    for (const Ref<Rigidbody>& segmentBody : m_Bodies)
        if (!segmentBody)
            return false;
    return true;
}

void RopePart::FixedUpdate()
{
    // A rope whose segment bodies are gone has nothing to hold together.
    if (segments->get_Count() == 0 || !CacheBodies())
        return;
    // Where two ropes meet, the next rope's first body is set back onto this rope's last one if
    // they drift more than 0.1 apart.
    if (Ref<GameObject> next = GetFirstSegment(RopeOf(endPart)))
    {
        Ref<Rigidbody> nextBody = next->get_rigidbody();
        const Vector3 lastPosition = m_Bodies.back()->get_position();
        if (nextBody && Vector3::Distance(nextBody->get_position(), lastPosition) > 0.1f)
            nextBody->set_position(lastPosition);
    }
    // The link forces come before the tension step, so a link that breaks there stops pulling from
    // the next fixed step on.
    Damp();
    ApplyLinkForces();
    if (!isCut)
        ApplyTension();
}

void RopePart::Damp()
{
    const float speed = std::max(m_Bodies.front()->get_velocity().get_magnitude(),
                                 m_Bodies.back()->get_velocity().get_magnitude());
    const size_t count = m_Bodies.size();
    for (size_t i = 0; i < count; ++i)
    {
        const Ref<Rigidbody>& c = m_Bodies[i];
        // An end segment stands in for its own missing neighbour.
        const Ref<Rigidbody>& p = m_Bodies[i == 0 ? i : i - 1];
        const Ref<Rigidbody>& n = m_Bodies[i + 1 == count ? i : i + 1];
        const Vector3 velocity = c->get_velocity();
        // Motion shared with the neighbours mostly cancels out. At speed 5 in step with both, m is
        // 1 and the braking force 0.02; with both neighbours still, m is 5 and the force 0.5.
        const float m = (velocity - p->get_velocity() * 0.4f - n->get_velocity() * 0.4f).get_magnitude();
        c->AddForce(velocity.get_normalized() * (-0.02f * m * m));
        // The faster end sets the drag for the whole rope: 6.5 at rest, 1.7 at speed 1 and close
        // to 0.5 when fast, so a hanging rope settles but a swinging one keeps its motion.
        c->set_drag(6 / (4 * speed * speed + 1) + 0.5f);
    }
}

void RopePart::ApplyLinkForces()
{
    for (size_t i = 0; i + 1 < m_Bodies.size(); ++i)
    {
        // The link across the cut is skipped, which lets the halves part.
        if (isCut && static_cast<int32_t>(i + 1) == cutIndex)
            continue;
        const Vector3 force = LinkForce(m_Bodies[i + 1]->get_position() - m_Bodies[i]->get_position());
        // Both ends get the same force in opposite directions, so a link adds no net push to the
        // rope.
        m_Bodies[i]->AddForce(force);
        m_Bodies[i + 1]->AddForce(force * -1.0f);
    }
}

void RopePart::ApplyTension()
{
    const int32_t count = static_cast<int32_t>(m_Bodies.size());
    float total = 0;
    for (int32_t i = 0; i + 1 < count; ++i)
    {
        const float length = Vector3::Distance(m_Bodies[i + 1]->get_position(), m_Bodies[i]->get_position());
        // The first overstretched link from the start side is cut, and the step ends before any
        // pull is applied.
        if (LinkBreaks(i + 1, count, length))
        {
            Cut(i + 1);
            return;
        }
        total += length;
    }
    // Saved before the new value replaces it, since PullFor compares the two.
    const float previous = tension;
    tension = TensionFor(total, count);
    const float rest = static_cast<float>(count) * kLinkLength * 1.18f;
    // The tension above is updated even on a slack rope, so the next comparison is current. The
    // count check protects the neighbour lookups below.
    if (!(total > rest) || count < 2)
        return;
    const float pull = PullFor(tension, previous);
    const Vector3 first = m_Bodies[0]->get_position();
    const Vector3 last = m_Bodies[count - 1]->get_position();
    // Only an end that has a neighbour is pulled, toward the next segment inward.
    if (startPart)
        m_Bodies[0]->AddForceAtPosition((m_Bodies[1]->get_position() - first).get_normalized() * pull, first);
    if (endPart)
        m_Bodies[count - 1]->AddForceAtPosition((m_Bodies[count - 2]->get_position() - last).get_normalized() * pull, last);
}
}  // namespace Game
