/*
 * Runs a sweep pass before Bullet integrates the bodies' transforms. integrateTransforms predicts
 * where a fast active body would end, SkeletonHitFraction sweeps the skeletons of its shapes
 * toward that pose, and SkeletonSweepCallback decides which hits count. Bodies cut short wait in
 * m_Stopped until the base class has moved all bodies, because its integration would overwrite a
 * transform set earlier.
 */
#include "Platform/Physics3D/Bullet/BulletDynamicsWorld.h"

#include <algorithm>

#include "Platform/Physics3D/Bullet/BulletPhysics.h"

namespace physics3d
{
namespace
{
// The first thing a shape's skeleton meets on its way that the shape collides
// with. Triggers never stop it; moving bodies stop it only when the shape
// asks for dynamic-versus-dynamic sweeps.
class SkeletonSweepCallback : public btCollisionWorld::ClosestConvexResultCallback
{
public:
    SkeletonSweepCallback(const BulletShape& shape, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), m_Shape(shape)
    {
        // The sweep takes over the body's own broadphase filter, so the base class test passes the
        // same groups as the body's ordinary contacts.
        const btBroadphaseProxy* proxy = shape.Owner().GetBody()->getBroadphaseHandle();
        m_collisionFilterGroup = proxy->m_collisionFilterGroup;
        m_collisionFilterMask = proxy->m_collisionFilterMask;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        if (!ClosestConvexResultCallback::needsCollision(proxy))
            return false;
        const btCollisionObject* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // The user pointer may be cast to an actor only when the user index marks the object as
        // one; other objects in the world never stop the sweep.
        if (object->getUserIndex() != kBulletActorObject)
            return false;
        const BulletActor& own = m_Shape.Owner();
        const BulletActor& other = *static_cast<const BulletActor*>(object->getUserPointer());
        // checkCollideWith is asked from both sides because each object keeps its own list of
        // objects to ignore, for instance those linked by a joint.
        if (!own.OwnerScene().ActorsMayCollide(own, other) || !own.GetBody()->checkCollideWith(object) ||
            !object->checkCollideWith(own.GetBody()))
            return false;
        return other.IsFixed() || m_Shape.getFlag(kShapeDynamicDynamicCCD);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
    {
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                           result.m_hitNormalLocal;
        // Touching something it moves along or away from does not stop it.
        if (normal.dot(m_convexToWorld - m_convexFromWorld) >= 0)
            return 1;
        const btCollisionWorld::LocalShapeInfo* info = result.m_localShapeInfo;
        BulletShape* hit = info != nullptr ? ResolveShape(result.m_hitCollisionObject, info->m_shapePart,
                                                          info->m_triangleIndex, FromBt(result.m_hitPointLocal))
                                           : nullptr;
        // Returning without calling the base class leaves the closest fraction as it was, so the
        // sweep goes on looking for other hits.
        if (hit == nullptr || !m_Shape.Owner().OwnerScene().ShapesMayCollide(m_Shape, *hit))
            return 1;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

private:
    const BulletShape& m_Shape;
};
}

BulletDynamicsWorld::BulletDynamicsWorld(BulletScene& scene, btDispatcher* dispatcher,
                                         btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                                         btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), m_Scene(scene)
{
}

// Each skeleton is swept separately and the smallest fraction wins, since the shapes are rigidly
// joined and the whole body must halt with the first one.
btScalar BulletDynamicsWorld::SkeletonHitFraction(const BulletActor& actor, const btTransform& target,
                                                  btScalar allowedPenetration)
{
    const btTransform& body = actor.GetBody()->getWorldTransform();
    btScalar fraction = 1;
    for (uint32_t i = 0; i < actor.getNbShapes(); ++i)
    {
        const BulletShape& shape = *static_cast<const BulletShape*>(actor.getShapes()[i]);
        const btConvexShape* skeleton = shape.SkeletonShape();
        if (skeleton == nullptr || shape.IsTrigger())
            continue;
        const btTransform child = actor.ChildTransform(shape.getLocalPose());
        // Going through the child transform on both ends lets a shape away from the centre of mass
        // also cover the distance it gains from the body's turning.
        const btTransform from = body * child;
        // The sweep keeps the shape's orientation, as Bullet's own does.
        const btTransform to(from.getBasis(), (target * child).getOrigin());
        SkeletonSweepCallback callback(shape, from.getOrigin(), to.getOrigin());
        convexSweepTest(skeleton, from, to, callback, allowedPenetration);
        if (callback.hasHit())
            fraction = std::min(fraction, callback.m_closestHitFraction);
    }
    return fraction;
}

void BulletDynamicsWorld::integrateTransforms(btScalar timeStep)
{
    const BulletPhysicsSDK& sdk = m_Scene.SDK();
    if (sdk.getParameter(kContinuousCD) != 0.0f)
    {
        const btScalar allowedPenetration = sdk.getParameter(kCCDEpsilon);
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
        {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->getUserIndex() != kBulletActorObject || !body->isActive() || body->isStaticOrKinematicObject())
                continue;
            const BulletActor& actor = *static_cast<const BulletActor*>(body->getUserPointer());
            // A threshold of 0.2 at 60 steps a second leaves a body at 10 units a second alone
            // (0.17 a step) but sweeps one at 30 (0.5 a step). Zero or less turns the sweep off
            // for the actor.
            const btScalar threshold = actor.CCDMotionThreshold();
            if (threshold <= 0)
                continue;
            btTransform target;
            body->predictIntegratedTransform(timeStep, target);
            if ((target.getOrigin() - body->getWorldTransform().getOrigin()).length2() <= threshold * threshold)
                continue;
            const btScalar fraction = SkeletonHitFraction(actor, target, allowedPenetration);
            if (fraction >= 1)
                continue;
            // Predicting again with a shorter time scales the turn along with the travel: a
            // fraction of 0.25 in a step of 1/60 moves the body as 1/240 would. The velocity is
            // not changed here.
            body->predictIntegratedTransform(timeStep * fraction, target);
            m_Stopped.emplace_back(body, target);
        }
    }
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
    for (const auto& [body, transform] : m_Stopped)
        body->proceedToTransform(transform);
    m_Stopped.clear();
}
}
