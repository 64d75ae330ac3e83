#pragma once
// The physics kit's root: SDK parameters, scenes and continuous-collision
// skeletons. A backend is installed as the factory behind CreatePhysicsSDK.

#include <cstdint>

namespace physics3d
{
class CCDSkeleton;
class ClothMesh;
class ControllerManager;
class ConvexMesh;
class HeightField;
class Scene;
class Stream;
class TriangleMesh;
class UserAllocator;
class UserOutputStream;
struct HeightFieldDesc;
struct SceneDesc;
struct SimpleTriangleMesh;

constexpr uint32_t kSDKVersion = 0x02080300;

// SDK parameters by index.
enum SDKParameter
{
    kSkinWidth = 1,
    kDefaultSleepLinVelSquared = 2,
    kDefaultSleepAngVelSquared = 3,
    kBounceThreshold = 4,
    kMaxAngularVelocity = 7,
    kContinuousCD = 8,
    kCCDEpsilon = 73,
    kAdaptiveForce = 98,
    kParameterCount = 128,
};

struct PhysicsSDKDesc
{
    uint32_t hwPageSize = 65536;
    uint32_t hwPageMax = 256;
    uint32_t hwConvexMax = 2048;
    uint32_t cookerThreadMask = 0;
    uint32_t flags = 0;
    uint32_t gpuHeapSize = 128;
    uint32_t meshCacheSize = 0xFFFFFFFF;
};

class PhysicsSDK
{
public:
    virtual ~PhysicsSDK() = default;

    // Unknown parameters, and values the parameter cannot take, are refused (false).
    virtual bool setParameter(int parameter, float value) = 0;
    virtual float getParameter(int parameter) const = 0;

    // Null when the description is invalid.
    virtual Scene* createScene(const SceneDesc& desc) = 0;
    virtual void releaseScene(Scene& scene) = 0;
    virtual uint32_t getNbScenes() const = 0;

    virtual CCDSkeleton* createCCDSkeleton(const SimpleTriangleMesh& mesh) = 0;
    virtual void releaseCCDSkeleton(CCDSkeleton& skeleton) = 0;

    // Collision meshes from a cooked stream, read from its current position;
    // null for a stream that holds no valid cooked mesh of that kind. A mesh
    // that a shape still uses is not released (an error is reported).
    virtual TriangleMesh* createTriangleMesh(Stream& stream) = 0;
    virtual void releaseTriangleMesh(TriangleMesh& mesh) = 0;
    virtual uint32_t getNbTriangleMeshes() const = 0;
    virtual ConvexMesh* createConvexMesh(Stream& stream) = 0;
    virtual void releaseConvexMesh(ConvexMesh& mesh) = 0;
    virtual uint32_t getNbConvexMeshes() const = 0;
    // A height field of the description's samples (copied); null for an
    // invalid description. One that a shape still uses is not released (an
    // error is reported).
    virtual HeightField* createHeightField(const HeightFieldDesc& desc) = 0;
    virtual void releaseHeightField(HeightField& heightField) = 0;
    virtual uint32_t getNbHeightFields() const = 0;
    // A cloth mesh from a cooked stream; null for a stream that holds none.
    // One that a cloth still uses is not released (an error is reported).
    virtual ClothMesh* createClothMesh(Stream& stream) = 0;
    virtual void releaseClothMesh(ClothMesh& mesh) = 0;
    virtual uint32_t getNbClothMeshes() const = 0;

    // The character-controller library over this SDK's scenes, with its own
    // allocator; null when the backend has none. Release it before the SDK.
    virtual ControllerManager* createControllerManager(UserAllocator* allocator) = 0;

    // Releases every scene still alive and the SDK itself.
    virtual void release() = 0;
};

// Makes an SDK; null on failure (for example an unknown version).
typedef PhysicsSDK* (*PhysicsSDKFactory)(uint32_t version, UserAllocator* allocator, UserOutputStream* output,
                                         const PhysicsSDKDesc& desc);

// Null uninstalls. Without a factory CreatePhysicsSDK returns null.
void SetPhysicsSDKFactory(PhysicsSDKFactory factory);
PhysicsSDKFactory GetPhysicsSDKFactory();
PhysicsSDK* CreatePhysicsSDK(uint32_t version, UserAllocator* allocator, UserOutputStream* output,
                             const PhysicsSDKDesc& desc);

// The default values of the SDK parameters, shared by the backends.
float DefaultSDKParameter(int parameter);
}
