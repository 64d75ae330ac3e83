#pragma once
// LevelGoal: the level's goal area. It tells the director which required part arrived and, once
// the director has every required kind, plays its finish effects, starts the level-complete
// sequence and switches itself off. Its visual's texture scrolls and its marker bobs meanwhile.
#include "Game/Levels/PartGoalTrigger.h"
#include "Game/Utility/ColliderSetup.h"
#include "ScriptApi/Math/Vector3.h"

namespace ZelvoEngine
{
class GameObject;
class Material;
class ParticleSystem;
}  // namespace ZelvoEngine

namespace Game
{
class LevelGoal : public PartGoalTrigger
{
    MANAGED_CLASS(LevelGoal, PartGoalTrigger)
public:
    bool reached = false;
    bool finished = false;
    managed::Ref<ZelvoEngine::Material> scrollMaterial;
    managed::Ref<ZelvoEngine::GameObject> visual;
    managed::Ref<ZelvoEngine::GameObject> marker;
    managed::Ref<ZelvoEngine::ParticleSystem> finishParticles;
    ZelvoEngine::Vector3 markerBasePosition;
    managed::Ref<ColliderSetup> sensor;

    bool IsReached() const { return reached; }
    bool IsFinished() const { return finished; }
    // The marker bobs around where it stands when it is given.
    void SetMarker(managed::Ref<ZelvoEngine::GameObject> value);

    void OnGoalPartReached(managed::Ref<PartBase> target) override;
    // Switches the goal off: its collider and its sensor.
    void Finish();

    void Start();
    void Update();

protected:
    // The visual's and the marker's animations, and the particles stopped.
    void PlayFinishEffects();
};
}  // namespace Game
