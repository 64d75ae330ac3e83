/*
 * Hides the overlap of bouncing contacts while Bullet builds its constraints, then restores it.
 * For each overlapping point, convertContacts asks Bounces, which compares the surface velocities
 * from PointVelocity by Bullet's own restitution curve. The altered distances last only for the
 * base call.
 */
#include "Platform/Physics3D/Bullet/BulletContactSolver.h"

#include <utility>
#include <vector>

namespace physics3d
{
namespace
{
// Objects that are not rigid bodies count as still. Spin is included, so the result depends on the
// point.
btVector3 PointVelocity(const btCollisionObject* object, const btVector3& worldPoint)
{
    const btRigidBody* body = btRigidBody::upcast(object);
    if (body == nullptr)
        return btVector3(0, 0, 0);
    return body->getVelocityInLocalPoint(worldPoint - body->getCenterOfMassPosition());
}
}

bool BulletContactSolver::Bounces(const btPersistentManifold& manifold, const btManifoldPoint& point,
                                  const btContactSolverInfo& info)
{
    // The relative velocity the solver takes its restitution from.
    const btVector3 velocity = PointVelocity(manifold.getBody0(), point.getPositionWorldOnA()) -
                               PointVelocity(manifold.getBody1(), point.getPositionWorldOnB());
    // Negative while closing. Above the threshold speed, an approach of -4 with restitution 0.5
    // gives 2, so the point bounces.
    const btScalar approach = point.m_normalWorldOnB.dot(velocity);
    return restitutionCurve(approach, point.m_combinedRestitution, info.m_restitutionVelocityThreshold) > 0;
}

void BulletContactSolver::convertContacts(btPersistentManifold** manifolds, int count, const btContactSolverInfo& info)
{
    // The overlaps of bouncing points, put back once the constraints are built.
    std::vector<std::pair<btManifoldPoint*, btScalar>> held;
    for (int m = 0; m < count; ++m)
    {
        btPersistentManifold& manifold = *manifolds[m];
        for (int p = 0; p < manifold.getNumContacts(); ++p)
        {
            btManifoldPoint& point = manifold.getContactPoint(p);
            if (point.getDistance() >= 0 || !Bounces(manifold, point, info))
                continue;
            // The pointers stay good because the base call adds and removes no manifold points.
            held.emplace_back(&point, point.m_distance1);
            point.m_distance1 = 0;
        }
    }
    btSequentialImpulseConstraintSolver::convertContacts(manifolds, count, info);
    for (const auto& [point, distance] : held)
        point->m_distance1 = distance;
}
}
