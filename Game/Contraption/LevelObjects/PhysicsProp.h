#pragma once
// PhysicsProp: a loose physics object of a level. It holds still while the player builds, lets the
// physics move it during a run, may break (on impact, on touching a rolling part or a critter, or when
// a neighbour breaks), and puts its pose, body and joints back when the game returns to building.
#include <limits>

#include "Game/Contraption/LevelObjects/HingeSnapshot.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameTags.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/ParticleSystem.h"
#include "ScriptApi/Core/PhysicMaterial.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Physics/FixedJoint.h"
#include "ScriptApi/Physics/HingeJoint.h"

namespace ZelvoEngine
{
class Collision;
}  // namespace ZelvoEngine

namespace Game
{
class PhysicsProp : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(PhysicsProp, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kProxyMaterialPath = "Physics/PropProxyMaterial";
    static constexpr const char* kFixedPropLayerName = kFixedPropLayer;
    static constexpr const char* kProxyNamePrefix = "PropProxy";
    static constexpr float kNeighbourRadius = 2.0f;
    static constexpr float kImpactSoundInterval = 0.25f;
    static constexpr float kHeavyImpactSpeed = 8.0f;
    static constexpr float kLightImpactSpeed = 2.5f;

    float breakForce = std::numeric_limits<float>::infinity();
    bool breakOnRollingPartContact = false;
    bool breakOnCritterContact = false;
    bool breakNeighbours = false;
    managed::Ref<ZelvoEngine::ParticleSystem> breakParticles;
    bool fixedToWorld = false;
    bool freezeWhileBuilding = true;
    int32_t impactSoundSet = 0;
    bool playBreakSound = false;
    bool savedKinematic = false;
    ZelvoEngine::Vector3 savedLocalPosition;
    ZelvoEngine::Quaternion savedLocalRotation = ZelvoEngine::Quaternion::get_identity();
    float lastImpactSoundTime = 0;
    managed::Ref<ZelvoEngine::FixedJoint> worldJoint;
    managed::Ref<HingeSnapshot> hingeSnapshot;
    managed::Ref<ZelvoEngine::HingeJoint> hinge;
    managed::Ref<ZelvoEngine::Rigidbody> body;
    managed::Ref<ZelvoEngine::Transform> cachedTransform;
    managed::Ref<managed::List<managed::Ref<ZelvoEngine::Collider>>> proxySources;
    managed::Ref<managed::List<managed::Ref<ZelvoEngine::Transform>>> proxyTransforms;
    int32_t proxyLayer = 0;
    managed::Ref<ZelvoEngine::PhysicMaterial> proxyMaterial;
    bool broken = false;
    bool useProxyColliders = false;
    int32_t lastGameState = 0;
    bool started = false;

    void Awake();
    void Start();
    void OnDestroy();
    void OnCollisionEnter(managed::Ref<ZelvoEngine::Collision> collision);
    void OnTriggerEnter(managed::Ref<ZelvoEngine::Collider> other);
    void OnGameStateChanged(GameStateChange change);

    void TakeSnapshot();
    void StartReset();
    void Reset();
    void ResetBody();
    void RestorePose();
    void RestoreJoints();
    void ReattachParticles();
    void FitProxyColliders();
    void Break(float force);
    void PlayBreakSound();
    void PlayImpactSound(managed::Ref<ZelvoEngine::Collision> collision);

    // The largest normal speed over the contacts (never below 0) and the contact where it was found.
    static float ImpactSpeed(const managed::Ref<ZelvoEngine::Collision>& collision, ZelvoEngine::Vector3& point);

private:
    managed::IEnumerator ResetRoutine();
    bool PassesBreakGate(float force) const;
    void BreakNeighbours(float force);
    void CheckSettings();
};
}  // namespace Game
