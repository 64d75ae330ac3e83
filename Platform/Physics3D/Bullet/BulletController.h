#pragma once
// Character controllers over Bullet's kinematic character controller: a ghost
// capsule that sweeps through the scene's collision world on each move, with
// a kinematic kit actor of the same capsule that follows it, so queries and
// bodies meet the controller. A move is one step of Bullet's controller with
// the displacement as its walk and fall; the hits and the collision flags come
// from the contacts of a capsule a skin wider than the controller's at the
// end of the move. The sweeps meet every solid shape whatever its group; the
// active groups only choose the hits reported.
// Internal to the backend.

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>

#include <memory>
#include <vector>

#include "Platform/Physics3D/Controller.h"
#include "Platform/Physics3D/ControllerManager.h"

namespace physics3d
{
class BulletActor;
class BulletScene;
class BulletControllerManager;

class BulletController : public CapsuleController
{
public:
    // The description must be valid.
    BulletController(BulletScene& scene, BulletActor& actor, const CapsuleControllerDesc& desc);
    ~BulletController() override;

    #include "Platform/Physics3D/CapsuleControllerCalls.inc"

    BulletScene& OwnerScene() const { return m_Scene; }

private:
    class Character;
    void BuildCharacter();
    void PlaceAt(const btVector3& centre);
    std::vector<btBroadphaseProxy*> PairWithReach(const Vec3& displacement);
    uint32_t ReportContacts(const Vec3& displacement, uint32_t activeGroups);

    BulletScene& m_Scene;
    BulletActor& m_Actor;
    CapsuleControllerDesc m_Desc;
    ExtendedVec3 m_Filtered;
    std::unique_ptr<btCapsuleShape> m_Shape;
    std::unique_ptr<btPairCachingGhostObject> m_Ghost;
    std::unique_ptr<Character> m_Character;
};

class BulletControllerManager : public ControllerManager
{
public:
    ~BulletControllerManager() override;
    CapsuleController* createController(Scene& scene, const CapsuleControllerDesc& desc) override;
    void releaseController(Controller& controller) override;
    uint32_t getNbControllers() const override { return static_cast<uint32_t>(m_Controllers.size()); }
    void release() override { delete this; }

private:
    std::vector<std::unique_ptr<BulletController>> m_Controllers;
};
}
