#pragma once
// Cloth: a triangle mesh simulated as particles joined by stretching and
// bending links. A cloth mesh is cooked from a description into a stream
// and made by the SDK from it; a scene creates cloths over a cloth mesh,
// writing the particles back into the user's buffers after every step.

#include <cstdint>

#include "Platform/Physics3D/PhysicsMath.h"

namespace physics3d
{
class Scene;
class Shape;

// Cloth mesh flags.
enum ClothMeshFlag
{
    kClothMesh16BitIndices = 2,
    kClothMeshTearable = 0x100,
};

// Cloth flags.
enum ClothFlag
{
    kClothPressure = 0x1,
    kClothStatic = 0x2,
    kClothDisableCollision = 0x4,
    kClothSelfCollision = 0x8,
    kClothGravity = 0x20,
    kClothBending = 0x40,
    kClothDamping = 0x100,
    kClothCollisionTwoway = 0x200,
    kClothTearable = 0x1000,
};

// Attachment flags.
enum ClothAttachmentFlag
{
    kClothAttachmentTwoway = 1,
    kClothAttachmentTearable = 2,
};

// Mesh data flags.
enum MeshDataFlag
{
    kMeshData16BitIndices = 2,
};

// How far a particle may leave its constraint position (the skinned pose):
// passed through per particle.
struct ClothConstrainCoefficients
{
    float maxDistance = 0.0f;
    float maxDistanceBias = 0.0f;
    float collisionSphereRadius = 0.0f;
    float collisionSphereDistance = 0.0f;
};

struct ClothMeshDesc
{
    uint32_t numVertices = 0;
    uint32_t numTriangles = 0;
    uint32_t pointStrideBytes = 12;
    uint32_t triangleStrideBytes = 12;
    const void* points = nullptr;
    const void* triangles = nullptr; // 16-bit indices with kClothMesh16BitIndices, else 32-bit
    uint32_t flags = 0;

    // As for a triangle mesh: points and triangles present, indices in range, finite points.
    bool isValid() const;
};

class ClothMesh
{
public:
    virtual ~ClothMesh() = default;
    virtual uint32_t getNbVertices() const = 0;
    virtual uint32_t getNbTriangles() const = 0;
    virtual uint32_t getFlags() const = 0;
    // The cloths that use the mesh; the SDK refuses to release a mesh in use.
    virtual uint32_t getReferenceCount() const = 0;
};

// The user's buffers the kit writes the simulated mesh into, and the counters
// it sets. Index buffers are 16-bit with kMeshData16BitIndices, else 32-bit.
struct MeshData
{
    void* verticesPosBegin = nullptr;
    void* verticesNormalBegin = nullptr; // optional
    uint32_t verticesPosByteStride = 0;
    uint32_t verticesNormalByteStride = 0;
    uint32_t maxVertices = 0;
    uint32_t* numVerticesPtr = nullptr;
    void* indicesBegin = nullptr;
    uint32_t indicesByteStride = 0;
    uint32_t maxIndices = 0;
    uint32_t* numIndicesPtr = nullptr;
    void* parentIndicesBegin = nullptr; // optional: for each vertex the one it was torn from
    uint32_t parentIndicesByteStride = 0;
    uint32_t maxParentIndices = 0;
    uint32_t* numParentIndicesPtr = nullptr;
    uint32_t flags = 0;
};

struct ClothDesc
{
    ClothMesh* clothMesh = nullptr;
    Mat34 globalPose;
    float thickness = 0.01f;
    float selfCollisionThickness = 0.01f;
    float density = 1.0f;
    float bendingStiffness = 1.0f;
    float stretchingStiffness = 1.0f;
    float hardStretchLimitationFactor = 1.0f;
    float dampingCoefficient = 0.5f;
    float friction = 0.5f;
    float pressure = 1.0f;
    float tearFactor = 1.5f;
    float collisionResponseCoefficient = 0.2f;
    float attachmentResponseCoefficient = 0.2f;
    float attachmentTearFactor = 1.5f;
    float toFluidResponseCoefficient = 1.0f;
    float fromFluidResponseCoefficient = 1.0f;
    float minAdhereVelocity = 1.0f;
    uint32_t solverIterations = 5;
    uint32_t hierarchicalSolverIterations = 2;
    Vec3 externalAcceleration;
    float wakeUpCounter = 0.39999998f;
    float sleepLinearVelocity = -1.0f;
    MeshData meshData;
    uint16_t collisionGroup = 0;
    Bounds3 validBounds; // empty: no bounds
    float relativeGridSpacing = 0.25f;
    uint32_t flags = kClothGravity;
    void* userData = nullptr;

    // A cloth mesh, finite coefficients in their ranges (thickness and density
    // above 0, stiffnesses and coefficients within 0..1, tear factors above 1)
    // and mesh data whose position buffer and counters are present.
    bool isValid() const;
};

class Cloth
{
public:
    virtual ~Cloth() = default;

    virtual Scene& getScene() const = 0;
    virtual ClothMesh* getClothMesh() const = 0;

    virtual void setThickness(float thickness) = 0;
    virtual float getThickness() const = 0;
    virtual void setSelfCollisionThickness(float thickness) = 0;
    virtual void setBendingStiffness(float stiffness) = 0;
    virtual void setStretchingStiffness(float stiffness) = 0;
    virtual void setDampingCoefficient(float coefficient) = 0;
    virtual void setFriction(float friction) = 0;
    // Density is fixed at creation.
    virtual float getDensity() const = 0;
    virtual void setPressure(float pressure) = 0;
    virtual void setTearFactor(float factor) = 0;
    virtual void setCollisionResponseCoefficient(float coefficient) = 0;
    virtual void setAttachmentTearFactor(float factor) = 0;
    virtual void setAttachmentResponseCoefficient(float coefficient) = 0;
    virtual void setFlags(uint32_t flags) = 0;
    virtual uint32_t getFlags() const = 0;

    // Pins the particles inside the shape to it.
    virtual void attachToShape(const Shape* shape, uint32_t attachmentFlags) = 0;
    virtual void setExternalAcceleration(const Vec3& acceleration) = 0;
    virtual Vec3 getExternalAcceleration() const = 0;

    virtual void wakeUp(float wakeCounter) = 0;
    virtual void putToSleep() = 0;
    virtual bool isSleeping() const = 0;

    // Particle positions, stride 12 or more, getNbParticles of them.
    virtual uint32_t getNbParticles() const = 0;
    virtual void setPositions(const void* buffer, uint32_t byteStride) = 0;
    virtual void getPositions(void* buffer, uint32_t byteStride) const = 0;

    // Per-particle limits and the positions and normals they hold the
    // particles to, getNbParticles of each; copied.
    virtual void setConstrainCoefficients(const ClothConstrainCoefficients* coefficients, uint32_t byteStride) = 0;
    virtual void setConstrainPositions(const void* buffer, uint32_t byteStride) = 0;
    virtual void setConstrainNormals(const void* buffer, uint32_t byteStride) = 0;

    void* userData = nullptr;
};
}
