#pragma once
// The backend's contact solver. A contact that bounces in a step takes its
// restitution velocity alone: the overlap found on arrival is not also pushed
// out through the body's velocity, which would send it back higher than it
// fell (the more so the shorter the step). Such an overlap goes with the
// bounce itself; resting contacts keep the usual correction.
// Internal to the backend.

#include <btBulletDynamicsCommon.h>

namespace physics3d
{
class BulletContactSolver : public btSequentialImpulseConstraintSolver
{
protected:
    void convertContacts(btPersistentManifold** manifolds, int count, const btContactSolverInfo& info) override;

private:
    // Whether the solver gives the point a restitution velocity in this step.
    bool Bounces(const btPersistentManifold& manifold, const btManifoldPoint& point, const btContactSolverInfo& info);
};
}
