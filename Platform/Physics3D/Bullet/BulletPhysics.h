#pragma once
// The physics kit over Bullet. Every actor is one rigid body whose collision
// shape is a compound with one child per solid shape; the body's frame is the
// actor's centre of mass, so poses are converted on every get and set.
// Trigger shapes are separate non-responding objects that follow their actor.
// Reports are built after each step from the contact manifolds, compared with
// those of the step before; joints break from their feedback after the step.
// Internal to the backend: callers use the interface headers.

#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "Platform/Physics3D/Actor.h"
#include "Platform/Physics3D/Bullet/BulletDynamicsWorld.h"
#include "Platform/Physics3D/CCDSkeleton.h"
#include "Platform/Physics3D/Cloth.h"
#include "Platform/Physics3D/CollisionMesh.h"
#include "Platform/Physics3D/Cooking.h"
#include "Platform/Physics3D/CookedMesh.h"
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
class BulletActor;
class BulletCloth;
class BulletDistanceConstraint;
class BulletJoint;
class BulletPhysicsSDK;
class BulletScene;
class BulletShape;

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBt(const btVector3& v) { return Vec3(float(v.x()), float(v.y()), float(v.z())); }
btTransform ToBt(const Mat34& pose);
Mat34 FromBt(const btTransform& transform);
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }

// The shape of a contact or query hit on one of the backend's objects: a
// trigger object's shape, or an actor's child shape by its part and index.
BulletShape* ResolveShape(const btCollisionObject* object, int part, int index, const Vec3& point);

// User index of the collision objects the backend makes.
enum BulletObjectKind
{
    kBulletActorObject = 1,
    kBulletTriggerObject = 2,
};

class BulletMaterial : public Material
{
public:
    BulletMaterial(MaterialIndex index, const MaterialDesc& desc) : m_Index(index), m_Desc(desc) {}
    #include "Platform/Physics3D/MaterialCalls.inc"
    const MaterialDesc& Desc() const { return m_Desc; }

private:
    MaterialIndex m_Index;
    MaterialDesc m_Desc;
};

// A cloth mesh: the cooked points and triangles.
class BulletClothMesh : public ClothMesh
{
public:
    explicit BulletClothMesh(CookedMesh data) : m_Data(std::move(data)) {}
    uint32_t getNbVertices() const override { return static_cast<uint32_t>(m_Data.points.size()); }
    uint32_t getNbTriangles() const override { return static_cast<uint32_t>(m_Data.indices.size() / 3); }
    uint32_t getFlags() const override { return m_Data.flags; }
    uint32_t getReferenceCount() const override { return m_References; }

    const CookedMesh& Data() const { return m_Data; }
    void AddReference() { ++m_References; }
    void RemoveReference() { --m_References; }

private:
    CookedMesh m_Data;
    uint32_t m_References = 0;
};

// A triangle mesh: the cooked points and triangles, and one shared BVH over
// them that every shape using the mesh wraps.
class BulletTriangleMesh : public TriangleMesh
{
public:
    explicit BulletTriangleMesh(CookedMesh data);
    ~BulletTriangleMesh() override;
    uint32_t getNbVertices() const override { return static_cast<uint32_t>(m_Data.points.size()); }
    uint32_t getNbTriangles() const override { return static_cast<uint32_t>(m_Data.indices.size() / 3); }
    uint32_t getReferenceCount() const override { return m_References; }

    btBvhTriangleMeshShape* BvhShape() const { return m_Shape.get(); }
    const CookedMesh& Data() const { return m_Data; }
    void AddReference() { ++m_References; }
    void RemoveReference() { --m_References; }

private:
    CookedMesh m_Data;
    std::vector<int> m_Indices;
    std::unique_ptr<btTriangleIndexVertexArray> m_Array;
    std::unique_ptr<btBvhTriangleMeshShape> m_Shape;
    uint32_t m_References = 0;
};

// A convex mesh: the hull of the cooked points.
class BulletConvexMesh : public ConvexMesh
{
public:
    explicit BulletConvexMesh(const CookedMesh& data);
    uint32_t getNbVertices() const override { return static_cast<uint32_t>(m_HullPoints.size()); }
    uint32_t getNbTriangles() const override { return m_TriangleCount; }
    uint32_t getReferenceCount() const override { return m_References; }

    const std::vector<btVector3>& HullPoints() const { return m_HullPoints; }
    void AddReference() { ++m_References; }
    void RemoveReference() { --m_References; }

private:
    std::vector<btVector3> m_HullPoints;
    uint32_t m_TriangleCount = 0;
    uint32_t m_References = 0;
};

// A height field: the samples, and their heights transposed into the order
// Bullet's height-field shape reads (x fastest), shared by every shape over it.
// Reloading rebuilds the shapes that use it.
class BulletHeightField : public HeightField
{
public:
    explicit BulletHeightField(const HeightFieldDesc& desc) { Take(desc); }
    uint32_t getNbRows() const override { return m_Rows; }
    uint32_t getNbColumns() const override { return m_Columns; }
    bool loadFromDesc(const HeightFieldDesc& desc) override;
    uint32_t getSample(uint32_t row, uint32_t column) const override;
    uint32_t getReferenceCount() const override { return static_cast<uint32_t>(m_Users.size()); }

    const float* Heights() const { return m_Heights.data(); }
    float MinimumHeight() const { return m_Minimum; }
    float MaximumHeight() const { return m_Maximum; }
    void AddUser(BulletShape* shape) { m_Users.push_back(shape); }
    void RemoveUser(BulletShape* shape);

private:
    void Take(const HeightFieldDesc& desc);

    uint32_t m_Rows = 0;
    uint32_t m_Columns = 0;
    std::vector<uint32_t> m_Samples;
    std::vector<float> m_Heights;
    float m_Minimum = 0.0f;
    float m_Maximum = 0.0f;
    std::vector<BulletShape*> m_Users;
};

class BulletShape : public Shape
{
public:
    BulletShape(BulletActor& actor, const ShapeDesc& desc, uint64_t serial);
    ~BulletShape() override;

    #include "Platform/Physics3D/ShapeCalls.inc"

    // The material contacts combine: a height field's from its samples (one per shape).
    MaterialIndex ContactMaterial() const;
    // Rebuilds the Bullet shape after its height field took new samples.
    void HeightFieldChanged();
    // Whether the shape is a surface that reports the part and triangle of its hits.
    bool IsConcave() const { return m_Type == kShapeMesh || m_Type == kShapeHeightField; }
    // The face ID and barycentric coordinates of a hit on a triangle of a mesh shape.
    void FillTriangleHit(int triangle, RaycastHit& hit) const;
    // Spheres and capsules answer rays in closed form rather than through Bullet.
    bool HasExactRaycast() const { return m_Type == kShapeSphere || m_Type == kShapeCapsule; }
    bool RaycastExactly(const Ray& ray, float maxDistance, RaycastHit& hit) const;
    bool IsTrigger() const { return (m_Flags & kShapeTriggerEnable) != 0; }
    btCollisionShape* GetBtShape() const { return m_BtShape.get(); }
    // The shape's continuous-collision skeleton as Bullet sweeps it; null without one.
    const btConvexShape* SkeletonShape() const { return m_SkeletonShape.get(); }
    float SkeletonRadius() const { return m_SkeletonRadius; }
    // The separate object of a trigger shape; null for a solid shape.
    btCollisionObject* GetTriggerObject() const { return m_TriggerObject.get(); }
    uint64_t Serial() const { return m_Serial; }
    BulletActor& Owner() const { return m_Actor; }
    // Volume for the mass distribution.
    float Volume() const;
    // Puts the shape into its actor's compound or into its own trigger object.
    void Attach();
    void Detach();
    void UpdateTriggerTransform();

protected:
    // A wheel's radius: its bounds follow it.
    void SetWheelRadius(float radius);

private:
    void RebuildBtShape();
    void RebuildSkeletonShape();

    BulletActor& m_Actor;
    uint64_t m_Serial;
    ShapeType m_Type;
    uint32_t m_Flags;
    uint16_t m_Group;
    MaterialIndex m_Material;
    Mat34 m_LocalPose;
    CCDSkeleton* m_Skeleton;
    // Copied from the skeleton, which its owner may release before the shape.
    std::unique_ptr<btConvexHullShape> m_SkeletonShape;
    float m_SkeletonRadius = 0.0f;
    Vec3 m_Dimensions;
    float m_Radius = 0.0f;
    float m_Height = 0.0f;
    BulletConvexMesh* m_ConvexMesh = nullptr;
    BulletTriangleMesh* m_TriangleMesh = nullptr;
    uint32_t m_MeshFlags = 0;
    BulletHeightField* m_HeightField = nullptr;
    HeightFieldShapeDesc m_HeightFieldDesc;
    // Inside m_BtShape (a compound that moves sample (0, 0) at height 0 to the shape's origin).
    std::unique_ptr<btCollisionShape> m_HeightFieldBtShape;
    std::unique_ptr<btCollisionShape> m_BtShape;
    std::unique_ptr<btCollisionObject> m_TriggerObject;
    bool m_Attached = false;
};

class BulletActor : public Actor
{
public:
    BulletActor(BulletScene& scene, const ActorDesc& desc, uint64_t serial);
    ~BulletActor() override;

    #include "Platform/Physics3D/ActorCalls.inc"

    btRigidBody* GetBody() const { return m_Body.get(); }
    btCompoundShape* GetCompound() const { return m_Compound.get(); }
    BulletScene& OwnerScene() const { return m_Scene; }
    uint64_t Serial() const { return m_Serial; }
    bool IsKinematic() const { return m_IsDynamic && (m_BodyFlags & kBodyKinematic) != 0; }
    // Static, or kinematic: never pushed by contacts.
    bool IsFixed() const { return !m_IsDynamic || IsKinematic(); }
    // The compound child transform of a shape with the given local pose.
    btTransform ChildTransform(const Mat34& localPose) const;
    void ShapeGeometryChanged();
    void RefreshChildTransforms();
    // Before a step: kinematic targets, velocity limits, sleep thresholds.
    void PrepareStep(float elapsedTime);
    void AfterStep();
    // The linear velocity as the step began, kept for the contact reports:
    // by the time they are sent the solver has already resolved the contacts.
    void RememberVelocityBeforeStep() { m_VelocityBeforeStep = getLinearVelocity(); }
    Vec3 VelocityBeforeStep() const { return m_VelocityBeforeStep; }
    float SleepLinearThreshold() const;
    float SleepAngularThreshold() const;
    // The motion in a step above which the actor's skeletons are swept: the
    // smallest radius among the skeletons of its solid shapes; 0 when none
    // has one.
    float CCDMotionThreshold() const;

private:
    void ApplyMassProperties();
    void ApplyFactors();
    void SetBodyTransformFromPose(const Mat34& actorPose);
    Vec3 WorldInertiaTimes(const Vec3& vector) const;

    BulletScene& m_Scene;
    uint64_t m_Serial;
    bool m_IsDynamic;
    uint16_t m_Group;
    uint32_t m_ActorFlags;
    uint32_t m_BodyFlags = 0;
    float m_Mass = 1.0f;
    Vec3 m_Inertia = Vec3(1, 1, 1);
    Mat34 m_CMassLocal;
    float m_LinearDamping = 0.0f;
    float m_AngularDamping = 0.0f;
    float m_MaxAngularVelocity = -1.0f;
    float m_SleepLinearVelocity = -1.0f;
    Vec3 m_VelocityBeforeStep;
    float m_SleepAngularVelocity = -1.0f;
    uint32_t m_SolverIterations = 4;
    bool m_HasMoveTarget = false;
    Mat34 m_MoveTarget;
    std::unique_ptr<btCompoundShape> m_Compound;
    std::unique_ptr<btRigidBody> m_Body;
    std::vector<std::unique_ptr<BulletShape>> m_Shapes;
    std::vector<Shape*> m_ShapeList;
};

// A joint over one Bullet constraint: a six-degree-of-freedom spring
// constraint for D6 and revolute joints (a revolute joint is a D6 joint free
// or limited about its axis only, with a motor and a spring there), and a
// constraint of our own for distance joints.
class BulletJoint : public Joint
{
public:
    BulletJoint(BulletScene& scene, const JointDesc& desc);
    ~BulletJoint() override;

    #include "Platform/Physics3D/JointCalls.inc"

    bool Involves(const Actor* actor) const { return Common().actor[0] == actor || Common().actor[1] == actor; }
    bool CollisionEnabled() const { return (Common().jointFlags & kJointCollisionEnabled) != 0; }
    // Marks the joint broken and takes its constraint out of the world.
    void Break();
    // Before a step: the free-spinning motor, the distance spring and a soft linear limit's spring.
    void PrepareStep();
    // Reads the feedback of the last step; true when a maximum was exceeded.
    bool ExceedsBreakLimits(float& force) const;
    void ClearFeedback();
    // The actors' centre-of-mass frames changed: rebuild the constraint frames.
    void RefreshFrames();

private:
    const JointDesc& Common() const;
    // Breakable: a break force or torque below the largest float.
    bool IsBreakable() const;
    btTypedConstraint* Constraint() const;
    // The solver reports forces to breakable joints only.
    void UpdateFeedback();
    void BuildConstraint();
    void BuildSixDofConstraint(const D6JointDesc& desc);
    void BuildDistanceConstraint();
    void DestroyConstraint();
    void ApplyDrives();
    void ApplyRevoluteDrive();
    void ApplySoftLinearLimit();
    // The joint's frame at end i in the frame of that end's body (or the world).
    btTransform BodyFrame(int i, btRigidBody*& body) const;
    void AddToWorld(btTypedConstraint& constraint);

    BulletScene& m_Scene;
    JointType m_Type;
    D6JointDesc m_D6;
    RevoluteJointDesc m_Revolute;
    DistanceJointDesc m_Distance;
    JointState m_State = kJointSimulating;
    std::unique_ptr<btGeneric6DofSpring2Constraint> m_Constraint;
    std::unique_ptr<BulletDistanceConstraint> m_DistanceConstraint;
    btJointFeedback m_Feedback;
    float m_SpringForce = 0.0f;
};

class BulletScene : public Scene
{
public:
    BulletScene(BulletPhysicsSDK& sdk, const SceneDesc& desc);
    ~BulletScene() override;

    #include "Platform/Physics3D/SceneCalls.inc"

    btDiscreteDynamicsWorld& World() { return *m_World; }
    BulletPhysicsSDK& SDK() const { return m_SDK; }
    // Before the rigid step: suspension and tire forces.
    void StepWheels(float elapsedTime);
    // After the rigid step.
    void StepCloths(float elapsedTime);
    // A Bullet shape is about to go: the cloths forget it.
    void ForgetCollisionShape(const btCollisionShape* shape);
    uint64_t NextSerial() { return m_NextSerial++; }
    // Whether two shapes may touch: groups, ignored pairs, triggers.
    bool ShapesMayCollide(const BulletShape& a, const BulletShape& b) const;
    bool ActorsMayCollide(const BulletActor& a, const BulletActor& b) const;
    // Drops the cached pairs of an actor so that new filter settings apply.
    void RefreshFiltering(BulletActor& actor);
    void RefreshAllFiltering();
    void ForgetShape(const BulletShape& shape);
    float SkinWidth() const;
    void RefreshJointFramesOf(const BulletActor& actor);
    bool PassesQueryFilterPublic(const BulletShape* shape, int shapesType, uint32_t groups) const
    {
        return PassesQueryFilter(shape, shapesType, groups, false);
    }
    bool PassesRaycastFilter(const BulletShape* shape, int shapesType, uint32_t groups) const;
    // The shapes that pass the filter and whose world bounds overlap the box.
    std::vector<BulletShape*> ShapesInBounds(const Bounds3& bounds, int shapesType, uint32_t groups) const;

private:
    struct TouchKey
    {
        uint64_t first, second;
        bool operator<(const TouchKey& o) const { return first != o.first ? first < o.first : second < o.second; }
    };
    struct TriggerTouch
    {
        BulletShape* trigger;
        BulletShape* other;
    };
    struct ActorTouch
    {
        BulletActor* actors[2];
        ContactPair pair;
    };

    void CollectTouches(std::map<TouchKey, TriggerTouch>& triggers, std::map<TouchKey, ActorTouch>& actors);
    void ReportTriggers(std::map<TouchKey, TriggerTouch>& current);
    void ReportContacts(std::map<TouchKey, ActorTouch>& current);
    void ReportJointBreaks();
    bool PassesQueryFilter(const BulletShape* shape, int shapesType, uint32_t groups, bool forRaycast) const;

    BulletPhysicsSDK& m_SDK;
    SceneDesc m_Desc;
    std::unique_ptr<btDefaultCollisionConfiguration> m_Configuration;
    std::unique_ptr<btCollisionDispatcher> m_Dispatcher;
    std::unique_ptr<btBroadphaseInterface> m_Broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_Solver;
    std::unique_ptr<btOverlapFilterCallback> m_Filter;
    std::unique_ptr<BulletDynamicsWorld> m_World;
    std::vector<std::unique_ptr<BulletActor>> m_Actors;
    std::vector<std::unique_ptr<BulletJoint>> m_Joints;
    std::vector<std::unique_ptr<BulletCloth>> m_Cloths;
    std::map<MaterialIndex, std::unique_ptr<BulletMaterial>> m_Materials;
    std::map<std::pair<uint16_t, uint16_t>, uint32_t> m_ActorGroupPairFlags;
    GroupCollisionMatrix m_GroupCollision;
    std::set<std::pair<uint64_t, uint64_t>> m_IgnoredShapePairs;
    UserTriggerReport* m_TriggerReport = nullptr;
    UserContactReport* m_ContactReport = nullptr;
    UserNotify* m_Notify = nullptr;
    std::map<TouchKey, TriggerTouch> m_PreviousTriggers;
    std::set<TouchKey> m_PreviousActorTouches;
    std::map<TouchKey, ActorTouch> m_PendingEnds;
    float m_LastStep = 0.0f;
    bool m_Stepped = false;
    uint64_t m_NextSerial = 1;
};

class BulletCCDSkeleton : public CCDSkeleton
{
public:
    explicit BulletCCDSkeleton(const SimpleTriangleMesh& mesh);
    uint32_t getNbVertices() const override { return m_VertexCount; }
    uint32_t getNbTriangles() const override { return m_TriangleCount; }
    float getBoundingRadius() const override { return m_Radius; }
    // The finite points.
    const std::vector<btVector3>& Points() const { return m_Points; }

private:
    std::vector<btVector3> m_Points;
    uint32_t m_VertexCount;
    uint32_t m_TriangleCount;
    float m_Radius = 0.0f;
};

class BulletPhysicsSDK : public PhysicsSDK
{
public:
    BulletPhysicsSDK(UserAllocator* allocator, UserOutputStream* output);
    ~BulletPhysicsSDK() override;

    #include "Platform/Physics3D/PhysicsSDKCalls.inc"

    void ReportError(int code, const char* message) const;
    UserAllocator* Allocator() const { return m_Allocator; }

private:
    UserAllocator* m_Allocator;
    UserOutputStream* m_Output;
    float m_Parameters[kParameterCount];
    std::vector<std::unique_ptr<BulletScene>> m_Scenes;
    std::vector<std::unique_ptr<BulletCCDSkeleton>> m_Skeletons;
    std::vector<std::unique_ptr<BulletTriangleMesh>> m_TriangleMeshes;
    std::vector<std::unique_ptr<BulletConvexMesh>> m_ConvexMeshes;
    std::vector<std::unique_ptr<BulletHeightField>> m_HeightFields;
    std::vector<std::unique_ptr<BulletClothMesh>> m_ClothMeshes;
};

// The cooking library: the shared cooked form, nothing of Bullet's.
class BulletCooking : public Cooking
{
public:
    explicit BulletCooking(UserOutputStream* output) : m_Output(output) {}
    bool cookTriangleMesh(const TriangleMeshDesc& desc, Stream& stream) override;
    bool cookConvexMesh(const ConvexMeshDesc& desc, Stream& stream) override;
    bool cookClothMesh(const ClothMeshDesc& desc, Stream& stream) override;
    void release() override { delete this; }

private:
    UserOutputStream* m_Output;
};

// The Bullet shape of a height-field shape description; inner receives the height-field shape inside it.
std::unique_ptr<btCollisionShape> MakeHeightFieldShape(const BulletHeightField& field,
                                                       const HeightFieldShapeDesc& desc,
                                                       std::unique_ptr<btCollisionShape>& inner);

// The factories for SetPhysicsSDKFactory and SetCookingFactory.
PhysicsSDK* CreateBulletPhysicsSDK(uint32_t version, UserAllocator* allocator, UserOutputStream* output,
                                   const PhysicsSDKDesc& desc);
Cooking* CreateBulletCooking(UserAllocator* allocator, UserOutputStream* output);

// Routes Bullet's allocations to the allocator of the most recently created
// live SDK (or to the C heap when there is none). Each block remembers where
// it came from, so it is freed there.
void InstallBulletAllocator(UserAllocator* allocator);
void UninstallBulletAllocator(UserAllocator* allocator);
}
