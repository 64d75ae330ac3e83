#pragma once
// Descriptions of the shapes an actor carries: box, sphere, capsule, and
// convex or triangle-mesh shapes over a collision mesh.

#include <cstdint>

#include "Platform/Physics3D/Material.h"
#include "Platform/Physics3D/PhysicsMath.h"

namespace physics3d
{
class CCDSkeleton;
class ConvexMesh;
class HeightField;
class TriangleMesh;

enum ShapeType
{
    kShapeSphere = 1,
    kShapeBox = 2,
    kShapeCapsule = 3,
    kShapeConvex = 5,
    kShapeMesh = 6,
    kShapeHeightField = 7,
    kShapeWheel = 8,
};

// Shape flags.
enum ShapeFlag
{
    kShapeTriggerOnEnter = 1,
    kShapeTriggerOnLeave = 2,
    kShapeTriggerOnStay = 4,
    kShapeTriggerEnable = 7,
    kShapeDisableRaycasting = 0x40,
    kShapeDynamicDynamicCCD = 0x2000,
};

// Mesh shape flags (convex and triangle-mesh shapes).
enum MeshShapeFlag
{
    kMeshSmoothSphereCollisions = 1,
};

// Capsule flags.
enum CapsuleFlag
{
    kCapsuleSweptShape = 1,
};

struct ShapeDesc
{
    explicit ShapeDesc(ShapeType shapeType) : type(shapeType) {}
    virtual ~ShapeDesc() = default;

    ShapeType type;
    Mat34 localPose;      // relative to the actor
    uint32_t shapeFlags = 0;
    uint16_t group = 0;   // collision group, 0..31
    MaterialIndex materialIndex = 0;
    CCDSkeleton* ccdSkeleton = nullptr;
    void* userData = nullptr;

    // A finite pose with a rotation, a group below 32, and the shape's sizes.
    virtual bool isValid() const;
};

struct BoxShapeDesc : ShapeDesc
{
    BoxShapeDesc() : ShapeDesc(kShapeBox) {}
    Vec3 dimensions; // half extents, none negative
    bool isValid() const override;
};

struct SphereShapeDesc : ShapeDesc
{
    SphereShapeDesc() : ShapeDesc(kShapeSphere) {}
    float radius = 1.0f; // positive
    bool isValid() const override;
};

// Along the local Y axis; height is the distance between the cap centres.
struct CapsuleShapeDesc : ShapeDesc
{
    CapsuleShapeDesc() : ShapeDesc(kShapeCapsule) {}
    float radius = 1.0f; // positive
    float height = 1.0f; // not negative
    uint32_t flags = 0;
    bool isValid() const override;
};

// The shapes share the mesh; it must outlive them.
struct ConvexShapeDesc : ShapeDesc
{
    ConvexShapeDesc() : ShapeDesc(kShapeConvex) {}
    ConvexMesh* meshData = nullptr;
    uint32_t meshFlags = 0;
    bool isValid() const override;
};

struct TriangleMeshShapeDesc : ShapeDesc
{
    TriangleMeshShapeDesc() : ShapeDesc(kShapeMesh) {}
    TriangleMesh* meshData = nullptr;
    uint32_t meshFlags = 0;
    bool isValid() const override;
};

// A height field placed with sample (0, 0) at height 0 on the shape's origin:
// sample (r, c) of height h lies at (r * rowScale, h * heightScale, c * columnScale).
// Every sample's low material bits are combined with materialIndexHighBits.
struct HeightFieldShapeDesc : ShapeDesc
{
    HeightFieldShapeDesc() : ShapeDesc(kShapeHeightField) {}
    HeightField* heightField = nullptr;
    float heightScale = 1.0f;
    float rowScale = 1.0f;
    float columnScale = 1.0f;
    MaterialIndex materialIndexHighBits = 0;
    MaterialIndex holeMaterial = 0;
    uint32_t meshFlags = 0;
    // A height field, finite positive scales.
    bool isValid() const override;
};
}
