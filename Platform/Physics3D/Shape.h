#pragma once
// A shape on an actor. Its pose is kept relative to the actor; the world pose
// follows the actor.

#include <cstdint>

#include "Platform/Physics3D/PhysicsMath.h"
#include "Platform/Physics3D/ShapeDesc.h"

namespace physics3d
{
class Actor;
class CCDSkeleton;
class ConvexMesh;
class HeightField;
class TriangleMesh;
class WheelShape;

// Hints of a ray hit: which parts of the hit record to fill.
enum RaycastBit
{
    kRaycastShape = 1,
    kRaycastImpact = 2,
    kRaycastNormal = 4,
    kRaycastFaceIndex = 8,
    kRaycastDistance = 16,
    kRaycastUV = 32,
    kRaycastAll = 0xFFFFFFFF,
};

struct RaycastHit
{
    class Shape* shape = nullptr;
    Vec3 worldImpact;
    Vec3 worldNormal;
    uint32_t faceID = 0;
    float distance = 0.0f;
    float u = 0.0f, v = 0.0f;
};

class Shape
{
public:
    virtual ~Shape() = default;

    virtual ShapeType getType() const = 0;
    virtual Actor& getActor() const = 0;

    void* userData = nullptr;

    virtual void setFlag(uint32_t flag, bool value) = 0;
    // True when every bit of flag is set.
    virtual bool getFlag(uint32_t flag) const = 0;
    virtual uint32_t getFlags() const = 0;
    virtual void setGroup(uint16_t group) = 0;
    virtual uint16_t getGroup() const = 0;
    virtual void setMaterial(MaterialIndex index) = 0;
    virtual MaterialIndex getMaterial() const = 0;

    virtual void setLocalPose(const Mat34& pose) = 0;
    virtual Mat34 getLocalPose() const = 0;
    // Moves the shape so that its world pose is the given one: on a static
    // actor the actor stays and the local pose changes.
    virtual void setGlobalPose(const Mat34& pose) = 0;
    virtual Mat34 getGlobalPose() const = 0;
    virtual Bounds3 getWorldBounds() const = 0;

    virtual void setCCDSkeleton(CCDSkeleton* skeleton) = 0;
    virtual CCDSkeleton* getCCDSkeleton() const = 0;

    // This shape alone against a ray; false without a hit closer than maxDistance.
    // A mesh hit gives the triangle as face ID and its barycentric (u, v).
    virtual bool raycast(const Ray& ray, float maxDistance, uint32_t hintFlags, RaycastHit& hit,
                         bool firstHit) const = 0;
    // Whether this shape itself (not its bounds) reaches into the sphere.
    virtual bool checkOverlapSphere(const Sphere& sphere) const = 0;

    // Sizes; each applies to its own type only and is ignored on others.
    virtual void setDimensions(const Vec3& halfExtents) = 0; // box
    virtual Vec3 getDimensions() const = 0;
    virtual void setRadius(float radius) = 0; // sphere, capsule
    virtual float getRadius() const = 0;
    virtual void setHeight(float height) = 0; // capsule
    virtual float getHeight() const = 0;
    // Convex and triangle-mesh shapes; null and 0 on others.
    virtual ConvexMesh* getConvexMesh() const = 0;
    virtual TriangleMesh* getTriangleMesh() const = 0;
    virtual uint32_t getMeshFlags() const = 0;
    // Height-field shapes; null on others.
    virtual HeightField* getHeightField() const = 0;
    // Wheel shapes; null on others.
    virtual WheelShape* isWheel() { return nullptr; }
};
}
