/*
 * Takes a lift from its build state through the run to its pop. OnContraptionStart finds a target,
 * registers the lift's control, sets up the body and then makes the tether, its line and the
 * shared anchor. From then on FixedUpdate applies the lift force and watches the tether, while
 * collisions or Toggle lead to Pop. The control count added at the start is taken back once,
 * either by CheckTie when the tie is lost or by Pop, with tieLost telling the two apart.
 */
#include "Game/Contraption/TetheredLiftPart.h"

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Contraption/CountThresholdCheck.h"
#include "Game/Contraption/LineConnector.h"
#include "Game/Contraption/TetherAnchor.h"
#include "Game/Framework/EffectSpawner.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameTags.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Math/Random.h"
#include "ScriptApi/Physics/Collision.h"
#include "ScriptApi/Physics/SphereCollider.h"

MANAGED_REGISTER(Game::TetheredLiftPart, Game::kGameImage, "", "TetheredLiftPart")
{
    MANAGED_FIELD(liftForce);
    MANAGED_FIELD(maxRiseSpeed);
    MANAGED_FIELD(liftDirection);
    MANAGED_FIELD(stackCount);
    MANAGED_FIELD(popped).Private();
    MANAGED_FIELD(runVisual);
    MANAGED_FIELD(buildVisual);
    MANAGED_FIELD(tetherMaterial);
    MANAGED_FIELD(target).Private().NotSerialized();
    MANAGED_FIELD(targetAnchor).Private();
    MANAGED_FIELD(tetherAnchor).Private().NotSerialized();
    MANAGED_FIELD(tether).Private().NotSerialized();
    MANAGED_FIELD(tetherLine).Private().NotSerialized();
    MANAGED_FIELD(tieLost).Private();
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(FixedUpdate);
    MANAGED_METHOD(OnCollisionEnter).Virtual();
    MANAGED_METHOD(SetTetherShare);
    MANAGED_METHOD(Pop);
    MANAGED_METHOD(LiftForceAt);
    MANAGED_METHOD(CountPop);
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

// The collider of a contact may be missing, which counts as no pop surface.
bool IsPopSurface(const Ref<ZelvoEngine::Collider>& collider)
{
    if (!collider)
        return false;
    const int32_t layer = collider->get_gameObject()->get_layer();
    return layer == PartBase::groundLayer || layer == PartBase::specialSurfaceLayer ||
           collider->CompareTag(managed::String::FromUtf8(kLiftPopTag));
}
}  // namespace

void TetheredLiftPart::Awake()
{
    Initialize();
    // FixedUpdate does not run on a disabled component, so the lift neither pushes nor checks its
    // tie while it is being built with.
    set_enabled(false);
    ShowRunVisual(false);
}

void TetheredLiftPart::ShowRunVisual(bool run)
{
    // With only one visual set, nothing is switched, so a part with a single visual does not
    // become invisible.
    if (!runVisual || !buildVisual)
        return;
    // Only the renderers are switched, not the objects; runVisual also carries the tether line
    // later.
    SetRendererOn(runVisual, run);
    SetRendererOn(buildVisual, !run);
}

void TetheredLiftPart::SetupRigidbody()
{
    body = GetComponent<ZelvoEngine::Rigidbody>();
    if (!body)
        body = get_gameObject()->AddComponent<ZelvoEngine::Rigidbody>();
    if (body)
        body->set_interpolation(static_cast<ZelvoEngine::RigidbodyInterpolation>(1));
}

void TetheredLiftPart::OnContraptionStart()
{
    ShowRunVisual(true);
    FindTarget();
    // LowerControlCount works from this kind when it takes the count back, so it is set before the
    // count is added.
    kind = kLiftKind;
    if (contraption)
        contraption->AddControlCount(kLiftKind, GetButtonIndex(), 1);
    // The split-off lift ties itself from the same cell in turn.
    if (stackCount > 1)
        SplitOffUnit(&TetheredLiftPart::stackCount);
    // The body comes before the tie, because the spring joint acts on this object's rigidbody.
    SetUpBody();
    if (target)
        TieToTarget();
}

void TetheredLiftPart::FindTarget()
{
    target = nullptr;
    if (!contraption)
        return;
    // The nearest cell below that holds a structural part, the core or a tether post; other parts
    // in between do not block the search.
    for (int32_t i = 0; i < kTieSearchCells && !target; ++i)
    {
        // The offsets run from -1 to -5. A part that does not qualify sets target back to null,
        // which keeps the loop going; if none qualifies, the lift starts untied.
        target = contraption->GetPartAt(gridX, Contraption::Step(gridY, -1 - i));
        if (target && !target->IsStructural() && target->kind != kCoreKind && target->kind != kTetherPostKind)
            target = nullptr;
    }
}

void TetheredLiftPart::SetUpBody()
{
    Ref<GameObject> object = get_gameObject();
    // A sphere collider that is already there keeps its own radius; only a newly added one is set
    // to 0.5.
    if (!GetComponent<ZelvoEngine::SphereCollider>())
        if (Ref<ZelvoEngine::SphereCollider> sphere = object->AddComponent<ZelvoEngine::SphereCollider>())
            sphere->set_radius(0.5f);
    if (!get_rigidbody())
        object->AddComponent<ZelvoEngine::Rigidbody>();
    body = GetComponent<ZelvoEngine::Rigidbody>();
    if (!body)
        return;
    body->set_mass(kBodyMass);
    body->set_drag(2);
    body->set_angularDrag(0.5f);
    // Rotations x and y frozen; the position's z stays free.
    body->set_constraints(static_cast<ZelvoEngine::RigidbodyConstraints>(48));
}

void TetheredLiftPart::TieToTarget()
{
    // This gives the target the chance to set up its rigidbody before the joint asks for it below.
    target->SetupRigidbody();
    Ref<Transform> own = get_transform();
    Ref<Transform> targetTransform = target->get_transform();
    const Vector3 start = own->get_position();
    const float length = Vector3::Distance(targetTransform->get_position(), start);
    const bool toCore = target->kind == kCoreKind;
    const Vector3 offset = toCore ? Vector3::get_zero() : Vector3(0, 0.5f, 0);
    const float slack = toCore ? kCoreSlack : 0;
    // The lift is moved onto the target while the tie is made and put back at the end. The start
    // position and the length must be read before this move, or the tether would lose its real
    // length.
    own->set_position(targetTransform->get_position() + offset);

    tether = get_gameObject()->AddComponent<ZelvoEngine::SpringJoint>();
    if (!tether)
        return;
    tether->set_connectedBody(target->get_rigidbody());
    if (contraption)
        contraption->AddPartJoint(Ref<PartBase>(this), target, tether);
    const float stretch = ZelvoEngine::Random::Range(0.8f, 1.2f);
    tether->set_minDistance(0);
    // A lift 3 units above a structural part gets a maximum length between 2.4 and 3.6; above the
    // core the slack makes it 2.7 to 3.9. The random factor gives lifts at the same height
    // different tether lengths.
    tether->set_maxDistance(slack + length * stretch);
    tether->set_anchor(Vector3(0, -0.5f, 0));
    tether->set_spring(100);
    tether->set_damper(10);

    // An anchor already on the target is reused, so that lifts tied to the same part share one
    // count and one joint.
    tetherAnchor = target->GetComponent<TetherAnchor>();
    if (!tetherAnchor)
        tetherAnchor = target->get_gameObject()->AddComponent<TetherAnchor>();
    if (tetherAnchor)
        tetherAnchor->Acquire();

    Ref<GameObject> host = runVisual ? runVisual : get_gameObject();
    tetherLine = host->AddComponent<LineConnector>();
    // The lift still sits on the target here, so this is the attachment point in the target's own
    // space: (0, 0.5, 0) for an upright, unscaled part and zero for the core.
    targetAnchor = targetTransform->InverseTransformPoint(own->get_position());
    if (tetherLine)
    {
        tetherLine->lineMaterial = tetherMaterial;
        // The line starts from the same local point as the joint's anchor, and both ends get the
        // same 1.1 forward.
        tetherLine->startOffset = Vector3(0, -0.5f, 0) + Vector3::get_forward() * 1.1f;
        tetherLine->endTransform = targetTransform;
        tetherLine->endOffset = targetAnchor + Vector3::get_forward() * 1.1f;
    }
    // Back near its own cell, a little off in depth and sideways so that lifts side by side part.
    own->set_position(start + Vector3::get_forward() * ZelvoEngine::Random::Range(-1.0f, 1.0f) +
                      Vector3::get_right() * (0.5f * ZelvoEngine::Random::Range(-1.0f, 1.0f)));
}

float TetheredLiftPart::LiftForceAt(Vector3 velocity) const
{
    float force = liftForce;
    // For a liftDirection of length 1 this is the cosine between motion and lift. A resting,
    // falling or sideways-moving body gives 0 or less and gets the full force.
    const float along = Vector3::Dot(velocity.get_normalized(), liftDirection);
    if (along > 0)
    {
        // This is the part of the speed along the lift: a velocity of (3, 4, 0) with lift straight
        // up gives 5 x 0.8 = 4.
        const float speed = (velocity * along).get_magnitude();
        // At the limit the divisor is 1, so the force falls without a jump. With both force and
        // limit at 10, rising at 14 gives 10 / (14 + 1 - 10) = 2.
        if (speed > maxRiseSpeed)
            force = force / (speed + 1 - maxRiseSpeed);
    }
    return force;
}

void TetheredLiftPart::FixedUpdate()
{
    if (body)
        body->AddForce(liftDirection * LiftForceAt(body->get_velocity()), ZelvoEngine::ForceMode::Force);
    CheckTie();
}

void TetheredLiftPart::CheckTie()
{
    // A joint that exists but has no connected body means the tie is lost. Lifts that never had a
    // tether, or whose tether was cleared below, return here, so the count is not lowered again on
    // later steps.
    if (!tether || tether->get_connectedBody())
        return;
    if (tetherLine)
    {
        // The LineRenderer is a separate component on the line's host, so it is destroyed
        // separately from the connector.
        if (Ref<ZelvoEngine::LineRenderer> line = tetherLine->get_gameObject()->GetComponent<ZelvoEngine::LineRenderer>())
            ZelvoEngine::Object::Destroy(line.Get());
        ZelvoEngine::Object::Destroy(tetherLine.Get());
    }
    ZelvoEngine::Object::Destroy(tether.Get());
    tether = nullptr;
    tetherLine = nullptr;
    LowerControlCount();
    tieLost = true;
}

void TetheredLiftPart::LowerControlCount()
{
    if (contraption)
        contraption->AddControlCount(BaseKind(kind), GetButtonIndex(), -1);
}

void TetheredLiftPart::OnCollisionEnter(Ref<ZelvoEngine::Collision> collision)
{
    Ref<managed::Array<ZelvoEngine::ContactPoint>> contacts = collision ? collision->get_contacts() : nullptr;
    for (int32_t i = 0; contacts && i < contacts->GetLength(); ++i)
        if (IsPopSurface(contacts->Data()[i].get_otherCollider()))
        {
            // One matching contact is enough, and the part is on its way out after Pop, so the
            // remaining contacts are not looked at.
            Pop();
            return;
        }
}

void TetheredLiftPart::SetTetherShare(float share)
{
    if (tetherAnchor)
        tetherAnchor->SetShare(share);
}

void TetheredLiftPart::Pop()
{
    // Destroy takes effect only later in the frame, so another collision or Toggle can still
    // arrive. Without this check it would lower the control count and release the anchor a second
    // time.
    if (popped)
        return;
    popped = true;
    const Vector3 at = get_transform()->get_position();
    Ref<GameDataRegistry> data = SceneRefs::GetGameData();
    if (data && data->soundLibrary && data->soundLibrary->liftPop && SoundPlayer::get_IsInstantiated())
        SoundPlayer::get_Instance()->PlayAtPosition(data->soundLibrary->liftPop, at.x, at.y, at.z);
    if (Ref<EffectSpawner> spawner = SceneRefs::GetEffectSpawner(); spawner && data && data->liftPopEffect)
        spawner->SpawnEffect(data->liftPopEffect, false, at.x, at.y, at.z);
    if (!tieLost)
        LowerControlCount();
    // Gives back the use taken in TieToTarget; the last lift to do so removes the joint from the
    // target.
    if (tetherAnchor)
        tetherAnchor->Release();
    CountPop();
    if (contraption)
        contraption->RemovePart(Ref<PartBase>(this));
    ZelvoEngine::Object::Destroy(get_gameObject().Get());
}

void TetheredLiftPart::CountPop()
{
    if (!AchievementReporter::get_Instance())
        return;
    Ref<LevelContext> context = LevelContext::get_Instance();
    // Without an open save store there is nowhere to keep the count.
    if (!context || !context->IsLevelScene() || !ProgressStore::Store)
        return;
    Ref<managed::String> key = managed::String::FromUtf8(kPopCounterKey);
    // A missing entry reads as 0, so the first pop stores and reports 1.
    const int32_t count = ProgressStore::GetInt(key, 0, ProgressStore::LocalStore, nullptr) + 1;
    ProgressStore::SetInt(key, count, ProgressStore::LocalStore);
    managed::New<CountThresholdCheck>(count)->Report({kPopAchievementA, kPopAchievementB, kPopAchievementC});
}
}  // namespace Game
