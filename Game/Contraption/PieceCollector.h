#pragma once
// PieceCollector: on the collect counter, it spawns reward pieces and steers each to the counter
// along a speed curve. Every arrival plays a throttled sound, pulses the target, bursts particles and
// counts one more on the counter; when the last piece is in, the counter settles to the stored total.
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector3.h"

namespace ZelvoEngine
{
class AnimationCurve;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace ZelvoEngine

namespace Game
{
class CollectCounterHud;
class FlyingPiece;

class PieceCollector : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(PieceCollector, ZelvoEngine::MonoBehaviour)
public:
    using PieceList = managed::List<managed::Ref<FlyingPiece>>;
    using SoundList = managed::List<managed::Ref<ZelvoEngine::AudioSource>>;
    // Delays up to this spawn at once.
    static constexpr float kImmediateDelay = 0.01f;
    static constexpr float kArrivalDistance = 1.0f;
    static constexpr float kSteering = 4.0f;
    static constexpr float kPulseDecay = 5.0f;
    static constexpr float kPulseScale = 1.3f;
    static constexpr int32_t kArrivalParticles = 5;
    // A sound plays only while at most this many of its kind still play.
    static constexpr int32_t kMaxLiveSounds = 4;
    static constexpr float kSpawnSoundDelay = 0.1f;

    managed::Ref<ZelvoEngine::GameObject> piecePrefab;
    managed::Ref<ZelvoEngine::Transform> target;
    managed::Ref<ZelvoEngine::ParticleSystem> arrivalParticles;
    managed::Ref<ZelvoEngine::AnimationCurve> speedCurve;
    managed::Ref<PieceList> pieces;
    managed::Ref<CollectCounterHud> counter;
    ZelvoEngine::Vector3 targetScale = ZelvoEngine::Vector3(1, 1, 1);
    managed::Ref<SoundList> arrivalSounds;
    managed::Ref<SoundList> spawnSounds;

    void Start();
    void Update();
    void SetCounter(managed::Ref<CollectCounterHud> value);
    void Spawn(float x, float y, float z, ZelvoEngine::Vector3 velocity, float delay);
    void SpawnFrom(managed::Ref<ZelvoEngine::Transform> source, ZelvoEngine::Vector3 velocity, float delay);
    void ClearPieces();
    // Plays a random sound of `choices` unless more than kMaxLiveSounds of `recent` still play.
    static void PlayThrottled(const managed::Ref<SoundList>& recent, const managed::Ref<SoundList>& choices);

private:
    managed::IEnumerator SpawnLater(float x, float y, float z, ZelvoEngine::Vector3 velocity, float delay);
    managed::IEnumerator SpawnFromLater(managed::Ref<ZelvoEngine::Transform> source, ZelvoEngine::Vector3 velocity,
                                        float delay);
    managed::IEnumerator PlaySpawnSoundLater();
    // Moves one piece; true when it is done (gone or arrived).
    bool StepPiece(FlyingPiece& piece, ZelvoEngine::Vector3 goal, float dt, float steering);
};
}  // namespace Game
