#pragma once
// The backend's dynamics world. Bullet clamps the motion of a fast body only
// when the body's collision shape is a single convex shape, and every actor
// here is a compound of its shapes; so this world does the continuous
// collision detection itself: it sweeps the skeleton of each solid shape that
// has one along the body's motion in the step, and stops the body where the
// first skeleton meets something it collides with. The contact there is
// solved in the next step. Bodies moving less than their smallest skeleton's
// radius in a step are left to the discrete contacts.
// Internal to the backend.

#include <btBulletDynamicsCommon.h>

#include <utility>
#include <vector>

namespace physics3d
{
class BulletActor;
class BulletScene;

class BulletDynamicsWorld : public btDiscreteDynamicsWorld
{
public:
    BulletDynamicsWorld(BulletScene& scene, btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                        btConstraintSolver* solver, btCollisionConfiguration* configuration);

protected:
    void integrateTransforms(btScalar timeStep) override;

private:
    // The part of the motion from the body's transform to the target that
    // the skeletons of the actor's shapes can travel; 1 when nothing is met.
    btScalar SkeletonHitFraction(const BulletActor& actor, const btTransform& target, btScalar allowedPenetration);

    BulletScene& m_Scene;
    std::vector<std::pair<btRigidBody*, btTransform>> m_Stopped;
};
}
