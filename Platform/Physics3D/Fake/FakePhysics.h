#pragma once
// A recording stand-in for the physics kit, for tests that check exact call
// sequences and descriptors. It keeps the state that calls set (so getters
// answer what was set), applies the kit's validity rules, never simulates,
// and delivers at fetchResults the reports a test queued.

#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "Platform/Physics3D/Actor.h"
#include "Platform/Physics3D/CCDSkeleton.h"
#include "Platform/Physics3D/Cloth.h"
#include "Platform/Physics3D/CollisionMesh.h"
#include "Platform/Physics3D/Cooking.h"
#include "Platform/Physics3D/CookedMesh.h"
#include "Platform/Physics3D/Controller.h"
#include "Platform/Physics3D/ControllerManager.h"
#include "Platform/Physics3D/Fake/CallLog.h"
#include "Platform/Physics3D/GroupCollisionMatrix.h"
#include "Platform/Physics3D/HeightField.h"
#include "Platform/Physics3D/Joint.h"
#include "Platform/Physics3D/Material.h"
#include "Platform/Physics3D/PhysicsSDK.h"
#include "Platform/Physics3D/Reports.h"
#include "Platform/Physics3D/Scene.h"
#include "Platform/Physics3D/Shape.h"
#include "Platform/Physics3D/WheelShape.h"

namespace physics3d
{
class FakeScene;
class FakeActor;

class FakeMaterial : public Material
{
public:
    FakeMaterial(FakeScene& scene, MaterialIndex index, const MaterialDesc& desc);
    #include "Platform/Physics3D/MaterialCalls.inc"

    const std::string& Name() const { return m_Name; }

private:
    FakeScene& m_Scene;
    MaterialIndex m_Index;
    MaterialDesc m_Desc;
    std::string m_Name;
};

class FakeShape : public Shape, public WheelShape
{
public:
    FakeShape(FakeActor& actor, const ShapeDesc& desc);
    ~FakeShape() override;
    #include "Platform/Physics3D/ShapeCalls.inc"
    WheelShape* isWheel() override { return m_Type == kShapeWheel ? this : nullptr; }
    #include "Platform/Physics3D/WheelShapeCalls.inc"

    const std::string& Name() const { return m_Name; }
    // The description a wheel shape was made with, with the values set since.
    const WheelShapeDesc& WheelDescForTest() const { return m_Wheel; }
    // The description a height-field shape was made with (its height field included).
    const HeightFieldShapeDesc& HeightFieldDescForTest() const { return m_HeightFieldDesc; }
    // What raycast answers: a hit at the given distance (normal and point
    // from the ray), or none with a negative distance.
    void SetRaycastDistanceForTest(float distance) { m_RaycastDistance = distance; }
    void SetOverlapsSphereForTest(bool overlaps) { m_OverlapsSphere = overlaps; }

private:
    FakeActor& m_Actor;
    std::string m_Name;
    ShapeType m_Type;
    uint32_t m_Flags;
    uint16_t m_Group;
    MaterialIndex m_Material;
    Mat34 m_LocalPose;
    CCDSkeleton* m_Skeleton;
    Vec3 m_Dimensions;
    float m_Radius = 0.0f;
    float m_Height = 0.0f;
    ConvexMesh* m_ConvexMesh = nullptr;
    TriangleMesh* m_TriangleMesh = nullptr;
    uint32_t m_MeshFlags = 0;
    HeightField* m_HeightField = nullptr;
    HeightFieldShapeDesc m_HeightFieldDesc;
    WheelShapeDesc m_Wheel;
    float m_RaycastDistance = -1.0f;
    bool m_OverlapsSphere = true;
};

class FakeActor : public Actor
{
public:
    FakeActor(FakeScene& scene, const ActorDesc& desc);
    ~FakeActor() override;

    #include "Platform/Physics3D/ActorCalls.inc"

    const std::string& Name() const { return m_Name; }
    CallLog& Log() const;
    // For tests: the sleep state without a logged call.
    void SetSleepingForTest(bool sleeping) { m_Sleeping = sleeping; }
    const ActorDesc& CreationDesc() const { return m_CreationDesc; }

private:
    void AddForceCall(const char* operation, const Vec3& vector, int mode, bool wakeup);

    FakeScene& m_Scene;
    std::string m_Name;
    bool m_IsDynamic;
    Mat34 m_Pose;
    BodyDesc m_Body;
    ActorDesc m_CreationDesc;
    uint16_t m_Group;
    uint32_t m_ActorFlags;
    bool m_Sleeping = false;
    std::vector<std::unique_ptr<FakeShape>> m_Shapes;
    std::vector<Shape*> m_ShapeList;
};

class FakeJoint : public Joint
{
public:
    FakeJoint(FakeScene& scene, const JointDesc& desc);
    #include "Platform/Physics3D/JointCalls.inc"

    const std::string& Name() const { return m_Name; }
    // The description of the joint's kind, as last created or loaded.
    const D6JointDesc& Desc() const { return m_D6; }
    const RevoluteJointDesc& RevoluteDesc() const { return m_Revolute; }
    const DistanceJointDesc& DistanceDesc() const { return m_Distance; }
    void SetStateForTest(JointState state) { m_State = state; }
    void SetAngleForTest(float radians) { m_Angle = radians; }

private:
    // The common part of the description of the joint's kind.
    const JointDesc& Common() const;
    bool IsRevolute() const;

    FakeScene& m_Scene;
    std::string m_Name;
    JointType m_Type;
    D6JointDesc m_D6;
    RevoluteJointDesc m_Revolute;
    DistanceJointDesc m_Distance;
    JointState m_State = kJointSimulating;
    float m_Angle = 0.0f;
};

// A cloth mesh as the fake made it from a cooked stream.
class FakeClothMesh : public ClothMesh
{
public:
    FakeClothMesh(std::string name, CookedMesh data) : m_Name(std::move(name)), m_Data(std::move(data)) {}
    uint32_t getNbVertices() const override { return static_cast<uint32_t>(m_Data.points.size()); }
    uint32_t getNbTriangles() const override { return static_cast<uint32_t>(m_Data.indices.size() / 3); }
    uint32_t getFlags() const override { return m_Data.flags; }
    uint32_t getReferenceCount() const override { return m_References; }

    const std::string& Name() const { return m_Name; }
    const CookedMesh& Data() const { return m_Data; }
    void AddReference() { ++m_References; }
    void RemoveReference() { --m_References; }

private:
    std::string m_Name;
    CookedMesh m_Data;
    uint32_t m_References = 0;
};

// A cloth that never moves: at creation it writes the mesh's points and
// triangles into the user's buffers and sets the counters; tests tear it
// by hand.
class FakeCloth : public Cloth
{
public:
    FakeCloth(FakeScene& scene, const ClothDesc& desc);
    ~FakeCloth() override;
    #include "Platform/Physics3D/ClothCalls.inc"

    const std::string& Name() const { return m_Name; }
    CallLog& Log() const;
    const std::vector<ClothConstrainCoefficients>& ConstrainCoefficients() const { return m_Coefficients; }
    const std::vector<Vec3>& ConstrainPositions() const { return m_ConstrainPositions; }
    const std::vector<Vec3>& ConstrainNormals() const { return m_ConstrainNormals; }
    // The description as created, with the values the setters changed since.
    const ClothDesc& Desc() const { return m_Desc; }
    void SetSleepingForTest(bool sleeping) { m_Sleeping = sleeping; }
    // Appends a copy of particle parent (and, with room, a triangle of it and
    // two neighbours given), as the kit does when a link tears. False when
    // the buffers are full.
    bool TearForTest(uint32_t parent, uint32_t neighbour1, uint32_t neighbour2);

private:
    void Set(const char* operation, float& field, float value);

    FakeScene& m_Scene;
    std::string m_Name;
    ClothDesc m_Desc;
    bool m_Sleeping = false;
    std::vector<ClothConstrainCoefficients> m_Coefficients;
    std::vector<Vec3> m_ConstrainPositions;
    std::vector<Vec3> m_ConstrainNormals;
};

class FakeScene : public Scene
{
public:
    FakeScene(class FakePhysicsSDK& sdk, const SceneDesc& desc);
    ~FakeScene() override;

    #include "Platform/Physics3D/SceneCalls.inc"

    // ---- for tests ----
    const std::string& Name() const { return m_Name; }
    CallLog& Log() const;
    // Delivered, in this order and kind by kind, at the next fetchResults.
    void QueueTrigger(Shape& trigger, Shape& other, uint32_t status);
    void QueueContact(const ContactPair& pair, uint32_t events);
    void QueueJointBreak(Joint& joint, float force);
    // What the next queries answer: the ray hit (none when shape is null) and
    // the shapes an overlap finds.
    void SetQueryResults(const RaycastHit& rayHit, std::vector<Shape*> overlapShapes);
    const std::vector<std::unique_ptr<FakeActor>>& Actors() const { return m_Actors; }
    const std::vector<std::unique_ptr<FakeJoint>>& Joints() const { return m_Joints; }
    const std::vector<std::unique_ptr<FakeCloth>>& Cloths() const { return m_Cloths; }
    int SimulateCount() const { return m_SimulateCount; }

private:
    void ReleaseJointsOf(Actor& actor);
    uint32_t ReportOverlaps(uint32_t nbShapes, Shape** shapes, UserEntityReport* report) const;

    FakePhysicsSDK& m_SDK;
    std::string m_Name;
    SceneDesc m_Desc;
    std::vector<std::unique_ptr<FakeActor>> m_Actors;
    std::vector<std::unique_ptr<FakeJoint>> m_Joints;
    std::vector<std::unique_ptr<FakeCloth>> m_Cloths;
    std::map<MaterialIndex, std::unique_ptr<FakeMaterial>> m_Materials;
    std::map<std::pair<uint16_t, uint16_t>, uint32_t> m_ActorGroupPairFlags;
    GroupCollisionMatrix m_GroupCollision;
    std::map<std::pair<const Shape*, const Shape*>, uint32_t> m_ShapePairFlags;
    UserTriggerReport* m_TriggerReport = nullptr;
    UserContactReport* m_ContactReport = nullptr;
    UserNotify* m_Notify = nullptr;
    struct QueuedTrigger
    {
        Shape* trigger;
        Shape* other;
        uint32_t status;
    };
    std::vector<QueuedTrigger> m_QueuedTriggers;
    std::vector<std::pair<ContactPair, uint32_t>> m_QueuedContacts;
    std::vector<std::pair<Joint*, float>> m_QueuedBreaks;
    RaycastHit m_RayHit;
    std::vector<Shape*> m_OverlapShapes;
    int m_SimulateCount = 0;
};

class FakeControllerManager;

// A controller that moves by exactly the displacement it is given: it never
// collides. A move delivers the hits and answers the flags a test queued.
class FakeController : public CapsuleController
{
public:
    FakeController(FakeControllerManager& manager, FakeScene& scene, Actor& actor, const CapsuleControllerDesc& desc);
    ~FakeController() override;
    #include "Platform/Physics3D/CapsuleControllerCalls.inc"

    const std::string& Name() const { return m_Name; }
    // The description as created, with the values set since.
    const CapsuleControllerDesc& Desc() const { return m_Desc; }
    FakeScene& OwnerScene() const { return m_Scene; }
    bool CollisionEnabled() const { return m_Collision; }
    // The next move reports these hits (their controller filled in) and returns flags.
    void QueueMoveResult(std::vector<ControllerShapeHit> hits, uint32_t flags);

private:
    FakeControllerManager& m_Manager;
    FakeScene& m_Scene;
    Actor& m_Actor;
    std::string m_Name;
    CapsuleControllerDesc m_Desc;
    bool m_Collision = true;
    std::vector<ControllerShapeHit> m_QueuedHits;
    uint32_t m_QueuedFlags = 0;
};

class FakeControllerManager : public ControllerManager
{
public:
    explicit FakeControllerManager(class FakePhysicsSDK& sdk) : m_SDK(sdk) {}
    ~FakeControllerManager() override;
    CapsuleController* createController(Scene& scene, const CapsuleControllerDesc& desc) override;
    void releaseController(Controller& controller) override;
    uint32_t getNbControllers() const override { return static_cast<uint32_t>(m_Controllers.size()); }
    void release() override;

    CallLog& Log() const;
    const std::vector<std::unique_ptr<FakeController>>& Controllers() const { return m_Controllers; }

private:
    FakePhysicsSDK& m_SDK;
    std::vector<std::unique_ptr<FakeController>> m_Controllers;
};

class FakeCCDSkeleton : public CCDSkeleton
{
public:
    explicit FakeCCDSkeleton(const SimpleTriangleMesh& mesh);
    uint32_t getNbVertices() const override { return static_cast<uint32_t>(m_Points.size()); }
    uint32_t getNbTriangles() const override { return m_TriangleCount; }
    float getBoundingRadius() const override;
    const std::vector<Vec3>& Points() const { return m_Points; }

private:
    std::vector<Vec3> m_Points;
    uint32_t m_TriangleCount;
};

// A collision mesh as the fake made it from a cooked stream.
template <class Base>
class FakeCollisionMesh : public Base
{
public:
    FakeCollisionMesh(std::string name, CookedMesh data) : m_Name(std::move(name)), m_Data(std::move(data)) {}
    uint32_t getNbVertices() const override { return static_cast<uint32_t>(m_Data.points.size()); }
    uint32_t getNbTriangles() const override { return static_cast<uint32_t>(m_Data.indices.size() / 3); }
    uint32_t getReferenceCount() const override { return m_References; }

    const std::string& Name() const { return m_Name; }
    const CookedMesh& Data() const { return m_Data; }
    void AddReference() { ++m_References; }
    void RemoveReference() { --m_References; }

private:
    std::string m_Name;
    CookedMesh m_Data;
    uint32_t m_References = 0;
};
typedef FakeCollisionMesh<TriangleMesh> FakeTriangleMesh;

// A height field as the fake made it: the description's values and a copy of its samples.
class FakeHeightField : public HeightField
{
public:
    FakeHeightField(std::string name, CallLog& log, const HeightFieldDesc& desc);
    uint32_t getNbRows() const override { return m_Desc.nbRows; }
    uint32_t getNbColumns() const override { return m_Desc.nbColumns; }
    bool loadFromDesc(const HeightFieldDesc& desc) override;
    uint32_t getSample(uint32_t row, uint32_t column) const override;
    uint32_t getReferenceCount() const override { return m_References; }

    const std::string& Name() const { return m_Name; }
    // The last description taken, with samples pointing at the fake's own copy.
    const HeightFieldDesc& Desc() const { return m_Desc; }
    const std::vector<uint32_t>& Samples() const { return m_Samples; }
    void AddReference() { ++m_References; }
    void RemoveReference() { --m_References; }

private:
    void Take(const HeightFieldDesc& desc);

    std::string m_Name;
    CallLog& m_Log;
    HeightFieldDesc m_Desc;
    std::vector<uint32_t> m_Samples;
    uint32_t m_References = 0;
};
typedef FakeCollisionMesh<ConvexMesh> FakeConvexMesh;

class FakePhysicsSDK : public PhysicsSDK
{
public:
    FakePhysicsSDK();
    ~FakePhysicsSDK() override;

    #include "Platform/Physics3D/PhysicsSDKCalls.inc"

    CallLog& Log() { return m_Log; }
    // The controller manager made last, null after it is released.
    FakeControllerManager* ControllerManagerForTest() const { return m_ControllerManager; }
    void ForgetControllerManager(FakeControllerManager* manager);
    const std::vector<std::unique_ptr<FakeScene>>& Scenes() const { return m_Scenes; }

    // The factory for SetPhysicsSDKFactory: creates one SDK and remembers it
    // as the last one made (null after it is released).
    static PhysicsSDK* Create(uint32_t version, UserAllocator* allocator, UserOutputStream* output,
                              const PhysicsSDKDesc& desc);
    static FakePhysicsSDK* Last();

private:
    CallLog m_Log;
    float m_Parameters[kParameterCount];
    std::vector<std::unique_ptr<FakeScene>> m_Scenes;
    std::vector<std::unique_ptr<FakeCCDSkeleton>> m_Skeletons;
    std::vector<std::unique_ptr<FakeTriangleMesh>> m_TriangleMeshes;
    std::vector<std::unique_ptr<FakeConvexMesh>> m_ConvexMeshes;
    std::vector<std::unique_ptr<FakeHeightField>> m_HeightFields;
    std::vector<std::unique_ptr<FakeClothMesh>> m_ClothMeshes;
    FakeControllerManager* m_ControllerManager = nullptr;
};

// The recording stand-in of the cooking library: it records each cooking
// with the description's values, keeps copies of the last description's
// points and indices, and writes the same cooked form as every backend. Its
// calls may come from any thread.
class FakeCooking : public Cooking
{
public:
    explicit FakeCooking(UserOutputStream* output) : m_Output(output) {}
    ~FakeCooking() override;
    bool cookTriangleMesh(const TriangleMeshDesc& desc, Stream& stream) override;
    bool cookConvexMesh(const ConvexMeshDesc& desc, Stream& stream) override;
    bool cookClothMesh(const ClothMeshDesc& desc, Stream& stream) override;
    void release() override;

    std::vector<std::string> Calls() const;
    void ClearCalls();
    // The points and the indices of the last description, as given.
    std::vector<Vec3> LastPoints() const;
    std::vector<uint32_t> LastIndices() const;

    // The factory for SetCookingFactory, and the last cooking it made (null
    // after it is released).
    static Cooking* Create(UserAllocator* allocator, UserOutputStream* output);
    static FakeCooking* Last();

private:
    void Record(const std::string& call, bool valid, const void* points, uint32_t pointCount, uint32_t pointStride,
                const void* triangles, uint32_t triangleCount, uint32_t triangleStride, bool sixteenBit);

    UserOutputStream* m_Output;
    mutable std::mutex m_Mutex;
    std::vector<std::string> m_Calls;
    std::vector<Vec3> m_LastPoints;
    std::vector<uint32_t> m_LastIndices;
};
}
