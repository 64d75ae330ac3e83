/*
 * Launches pieces, at once or after a delay, and moves them towards the target every frame until
 * they arrive. All spawn paths end in Spawn, which adds a record to the shared list; Update steps
 * that list and drops it as a whole once every entry is done. Finished entries stay in the list
 * until then. Arrivals and spawns share one throttled sound routine, which needs the lists that
 * Start creates.
 */
#include "Game/Contraption/PieceCollector.h"

#include <algorithm>

#include <cmath>

#include "Game/Contraption/FlyingPiece.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/SoundLibrary.h"
#include "Game/Menus/CollectCounterHud.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Animation/AnimationCurve.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/ParticleSystem.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Math/Random.h"
#include "ScriptApi/Math/ValueMath.h"

MANAGED_REGISTER(Game::FlyingPiece, Game::kGameImage, "", "FlyingPiece")
{
    MANAGED_FIELD(piece);
    MANAGED_FIELD(velocity);
    MANAGED_FIELD(age);
}

MANAGED_REGISTER(Game::PieceCollector, Game::kGameImage, "", "PieceCollector")
{
    MANAGED_FIELD(piecePrefab);
    MANAGED_FIELD(target);
    MANAGED_FIELD(arrivalParticles);
    MANAGED_FIELD(speedCurve);
    MANAGED_FIELD(pieces).Private().NotSerialized();
    MANAGED_FIELD(counter).Private().NotSerialized();
    MANAGED_FIELD(targetScale).Private().NotSerialized();
    MANAGED_FIELD(arrivalSounds).Private().NotSerialized();
    MANAGED_FIELD(spawnSounds).Private().NotSerialized();
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(SetCounter);
    MANAGED_METHOD(Spawn);
    MANAGED_METHOD(SpawnFrom);
    MANAGED_METHOD(ClearPieces);
    MANAGED_METHOD(SpawnLater).Private();
    MANAGED_METHOD(SpawnFromLater).Private();
    MANAGED_METHOD(PlaySpawnSoundLater).Private();
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

// The scale the target has now becomes its resting scale, to which Update returns it after each
// pulse.
void PieceCollector::Start()
{
    arrivalSounds = managed::New<SoundList>();
    spawnSounds = managed::New<SoundList>();
    if (target)
        targetScale = target->get_localScale();
}

void PieceCollector::SetCounter(Ref<CollectCounterHud> value) { counter = std::move(value); }

// The third coordinate is ignored: a piece is placed at the target's depth, or at 0 without a
// target.
void PieceCollector::Spawn(float x, float y, float, Vector3 velocity, float delay)
{
    if (!piecePrefab)
        return;
    // Update and ClearPieces drop the list, so a later spawn has to make a new one.
    if (!pieces)
        pieces = managed::New<PieceList>();
    if (delay > kImmediateDelay)
    {
        // SpawnLater calls back with a delay of 0, which takes the immediate path and so can't
        // wait twice.
        StartCoroutine(SpawnLater(x, y, 0, velocity, delay));
        return;
    }
    const float z = target ? target->get_position().z : 0.0f;
    Ref<ZelvoEngine::GameObject> clone = managed::Cast<ZelvoEngine::GameObject>(
        ZelvoEngine::Object::Instantiate(piecePrefab.Get(), Vector3(x, y, z), ZelvoEngine::Quaternion::get_identity()));
    if (!clone)
        return;
    pieces->Add(managed::New<FlyingPiece>(clone->get_transform(), velocity));
    StartCoroutine(PlaySpawnSoundLater());
}

managed::IEnumerator PieceCollector::SpawnLater(float x, float y, float z, Vector3 velocity, float delay)
{
    co_yield managed::New<ZelvoEngine::WaitForSeconds>(delay);
    Spawn(x, y, z, velocity, 0);
}

// With a delay, the source's position is read only after the wait, so the piece starts from where
// the source is by then.
void PieceCollector::SpawnFrom(Ref<Transform> source, Vector3 velocity, float delay)
{
    if (delay > kImmediateDelay)
    {
        StartCoroutine(SpawnFromLater(std::move(source), velocity, delay));
        return;
    }
    if (!source)
        return;
    const Vector3 at = source->get_position();
    Spawn(at.x, at.y, at.z, velocity, 0);
}

managed::IEnumerator PieceCollector::SpawnFromLater(Ref<Transform> source, Vector3 velocity, float delay)
{
    co_yield managed::New<ZelvoEngine::WaitForSeconds>(delay);
    // The source may have gone while the piece waited.
    if (source)
    {
        const Vector3 at = source->get_position();
        Spawn(at.x, at.y, at.z, velocity, 0);
    }
}

managed::IEnumerator PieceCollector::PlaySpawnSoundLater()
{
    co_yield managed::New<ZelvoEngine::WaitForSeconds>(kSpawnSoundDelay);
    Ref<SoundLibrary> sounds = GameDataRegistry::GetSounds();
    PlayThrottled(spawnSounds, sounds ? sounds->pieceSpawnSounds : nullptr);
}

void PieceCollector::PlayThrottled(const Ref<SoundList>& recent, const Ref<SoundList>& choices)
{
    // The lists exist only after Start; a sound asked for earlier is dropped.
    if (!recent)
        return;
    int32_t live = 0;
    for (int32_t i = recent->get_Count() - 1; i >= 0; --i)
    {
        if (!recent->get_Item(i))
        {
            recent->RemoveAt(i);
            break;
        }
        ++live;
    }
    Ref<SoundPlayer> player = SoundPlayer::get_Instance();
    if (live > kMaxLiveSounds || !player || !choices || choices->get_Count() == 0)
        return;
    // The upper bound of the integer Range is exclusive, so the index always fits the list.
    Ref<ZelvoEngine::AudioSource> clone = player->PlayOneShot(choices->get_Item(ZelvoEngine::Random::Range(0, choices->get_Count())));
    if (clone)
        recent->Add(clone);
}

bool PieceCollector::StepPiece(FlyingPiece& flying, Vector3 goal, float dt, float steering)
{
    // A piece whose object is gone counts as done. This is also how arrived pieces report on later
    // frames, as their entries stay in the list.
    if (!flying.piece)
        return true;
    const Ref<Transform>& piece = flying.piece;
    const Vector3 at = piece->get_position();
    // The way to the goal gives both the distance and the direction (normalising it again would
    // take the same square root a second time).
    const Vector3 toGoal = goal - at;
    const float distance = toGoal.get_magnitude();
    const Vector3 direction = distance > ZelvoEngine::detail::kNormalizeEpsilon ? toGoal / distance : Vector3(0, 0, 0);
    float speed = speedCurve ? speedCurve->Evaluate(flying.age) : 0.0f;
    // A curve of damaged keys must not send the piece off to nowhere.
    if (!std::isfinite(speed))
        speed = 0;
    // Vector3::Lerp's own steps, with its clamped factor worked out once a frame.
    const Vector3 wanted = direction * speed;
    const Vector3 velocity = flying.velocity;
    // The velocity moves only part of the way to the wanted one, so a thrown piece bends towards
    // the goal instead of turning at once.
    flying.velocity = Vector3(velocity.x + (wanted.x - velocity.x) * steering, velocity.y + (wanted.y - velocity.y) * steering,
                              velocity.z + (wanted.z - velocity.z) * steering);
    piece->set_position(at + flying.velocity * dt);
    flying.age += dt;
    // The distance was measured before this frame's move, so a piece that has just come within
    // range arrives on the next frame.
    if (distance >= kArrivalDistance)
        return false;
    // What follows may reach other scripts: the piece is held by its own reference from here on.
    const Ref<Transform> arrived = piece;
    Ref<SoundLibrary> sounds = GameDataRegistry::GetSounds();
    PlayThrottled(arrivalSounds, sounds ? sounds->pieceArrivalSounds : nullptr);
    ZelvoEngine::Object::Destroy(arrived->get_gameObject().Get());
    if (counter)
        counter->AddShown(1);
    // The pulse starts from the resting scale, not the current one, so arrivals in quick
    // succession don't add up.
    target->set_localScale(targetScale * kPulseScale);
    if (arrivalParticles)
        arrivalParticles->Emit(kArrivalParticles);
    return true;
}

void PieceCollector::Update()
{
    if (!target)
        return;
    const float dt = ZelvoEngine::Time::get_deltaTime();
    // Closes part of the gap to the resting scale: with dt 0.02 the factor is 0.1, so a scale of
    // 1.3 over a rest of 1 becomes 1.27.
    target->set_localScale(Vector3::Lerp(target->get_localScale(), targetScale, dt * kPulseDecay));
    if (!pieces)
        return;
    // The target stays put while the pieces move: its position is read once, and so is the
    // steering factor, clamped as Lerp clamps it.
    const Vector3 goal = target->get_position();
    // With dt 0.02 a piece takes up 8% of the difference in velocity; from dt 0.25 on the factor
    // stays at 1, so a long frame can't overshoot.
    const float steering = std::clamp(dt * kSteering, 0.0f, 1.0f);
    // The list holds each piece while it steps; one taken out during an arrival is held by the
    // step itself.
    const Ref<PieceList> stepping = pieces;
    bool allDone = true;
    // StepPiece stands left of the &&, so the remaining pieces still move after one has reported
    // that it isn't done.
    for (int32_t i = 0; i < stepping->get_Count(); ++i)
        allDone = StepPiece(*(*stepping)[i], goal, dt, steering) && allDone;
    // An arrival may have cleared or replaced the list. A new list must not be dropped on the
    // strength of the old one's result.
    if (!allDone || pieces != stepping)
        return;
    pieces = nullptr;
    if (counter)
        counter->RefreshCount();
}

// Removes the pieces in flight without counting them. Spawns still waiting in coroutines are not
// stopped and will start a new list.
void PieceCollector::ClearPieces()
{
    for (int32_t i = 0; pieces && i < pieces->get_Count(); ++i)
        if (Ref<Transform> piece = pieces->get_Item(i)->piece)
            ZelvoEngine::Object::Destroy(piece->get_gameObject().Get());
    pieces = nullptr;
}
}  // namespace Game
