#pragma once
// A scene: the actors, materials and joints that simulate together, the
// collision filtering between them, the reports of a step and the queries.

#include <cstdint>

#include "Platform/Physics3D/Material.h"
#include "Platform/Physics3D/PhysicsMath.h"
#include "Platform/Physics3D/SceneDesc.h"

namespace physics3d
{
class Actor;
class Cloth;
class Joint;
class Shape;
class UserContactReport;
class UserEntityReport;
class UserNotify;
class UserRaycastReport;
class UserTriggerReport;
struct ActorDesc;
struct ClothDesc;
struct JointDesc;
struct RaycastHit;

// Which shapes a query looks at.
enum ShapesType
{
    kStaticShapes = 1,
    kDynamicShapes = 2,
    kAllShapes = 3,
};

// Shape pair flags.
enum ShapePairFlag
{
    kIgnorePair = 1,
};

// Status of fetchResults.
enum SimulationStatus
{
    kRigidBodyFinished = 1,
};

struct SweepQueryHit
{
    float t = 0.0f; // fraction of the motion
    Shape* hitShape = nullptr;
    uint32_t faceID = 0;
    Vec3 point;
    Vec3 normal;
};

// Sweep flags.
enum SweepFlag
{
    kSweepStatics = 1,
    kSweepDynamics = 2,
};

class Scene
{
public:
    virtual ~Scene() = default;

    virtual void saveToDesc(SceneDesc& desc) const = 0;
    virtual void setGravity(const Vec3& gravity) = 0;
    virtual Vec3 getGravity() const = 0;
    virtual void setTiming(float maxTimestep, uint32_t maxIter, int method) = 0;

    // ---- actors ----
    // Null when the description is invalid.
    virtual Actor* createActor(const ActorDesc& desc) = 0;
    // Also breaks the joints that hold the actor.
    virtual void releaseActor(Actor& actor) = 0;
    virtual uint32_t getNbActors() const = 0;
    virtual uint32_t getNbStaticShapes() const = 0;
    virtual uint32_t getNbDynamicShapes() const = 0;

    // ---- materials (index 0 is the default material) ----
    virtual Material* createMaterial(const MaterialDesc& desc) = 0;
    virtual void releaseMaterial(Material& material) = 0;
    // Null for an index without a material.
    virtual Material* getMaterialFromIndex(MaterialIndex index) const = 0;

    // ---- joints ----
    // Null when the description is invalid.
    virtual Joint* createJoint(const JointDesc& desc) = 0;
    virtual void releaseJoint(Joint& joint) = 0;
    virtual uint32_t getNbJoints() const = 0;

    // ---- cloths ----
    // Null when the description is invalid.
    virtual Cloth* createCloth(const ClothDesc& desc) = 0;
    virtual void releaseCloth(Cloth& cloth) = 0;
    virtual uint32_t getNbCloths() const = 0;

    // ---- filtering ----
    // Contact pair flags of two actor groups (below 0x10000).
    virtual void setActorGroupPairFlags(uint16_t group1, uint16_t group2, uint32_t flags) = 0;
    virtual uint32_t getActorGroupPairFlags(uint16_t group1, uint16_t group2) const = 0;
    // Whether two shape groups (0..31) collide.
    virtual void setGroupCollisionFlag(uint16_t group1, uint16_t group2, bool enable) = 0;
    virtual bool getGroupCollisionFlag(uint16_t group1, uint16_t group2) const = 0;
    virtual void setShapePairFlags(Shape& shapeA, Shape& shapeB, uint32_t flags) = 0;
    virtual uint32_t getShapePairFlags(Shape& shapeA, Shape& shapeB) const = 0;

    // ---- reports (none by default; the scene does not own them) ----
    virtual void setUserTriggerReport(UserTriggerReport* report) = 0;
    virtual UserTriggerReport* getUserTriggerReport() const = 0;
    virtual void setUserContactReport(UserContactReport* report) = 0;
    virtual UserContactReport* getUserContactReport() const = 0;
    virtual void setUserNotify(UserNotify* notify) = 0;
    virtual UserNotify* getUserNotify() const = 0;

    // ---- stepping ----
    // Runs the whole step on the calling thread; a time of 0 updates contacts only.
    virtual void simulate(float elapsedTime) = 0;
    virtual void flushStream() = 0;
    virtual void flushCaches() = 0;
    // Delivers the step's reports; true when the status has finished.
    virtual bool fetchResults(uint32_t status, bool block) = 0;

    // ---- queries; groups is a mask of shape groups ----
    virtual Shape* raycastClosestShape(const Ray& ray, int shapesType, RaycastHit& hit, uint32_t groups,
                                       float maxDistance, uint32_t hintFlags) const = 0;
    virtual uint32_t raycastAllShapes(const Ray& ray, UserRaycastReport& report, int shapesType, uint32_t groups,
                                      float maxDistance, uint32_t hintFlags) const = 0;
    // Overlap queries find the shapes whose world bounds overlap the volume,
    // or, with accurateCollision, the shapes themselves. Up to nbShapes of
    // them go into shapes (when given) and all of them to the report (when
    // given); the result is the number put into shapes, or found without an
    // array.
    virtual uint32_t overlapSphereShapes(const Sphere& sphere, int shapesType, uint32_t nbShapes, Shape** shapes,
                                         UserEntityReport* report, uint32_t groups,
                                         bool accurateCollision) const = 0;
    virtual uint32_t overlapAABBShapes(const Bounds3& worldBounds, int shapesType, uint32_t nbShapes,
                                       Shape** shapes, UserEntityReport* report, uint32_t groups,
                                       bool accurateCollision) const = 0;
    // Whether any shape reaches into the sphere.
    virtual bool checkOverlapSphere(const Sphere& sphere, int shapesType, uint32_t groups) const = 0;
    // At most one hit, the closest; returns the number of hits.
    virtual uint32_t linearCapsuleSweep(const Capsule& capsule, const Vec3& motion, uint32_t sweepFlags,
                                        SweepQueryHit& hit, uint32_t groups) const = 0;
};
}
