/*
 * Converts poses between the engine's types and Bullet's, and implements the SDK object that owns
 * scenes, skeletons and a table of parameters, along with small skeleton and material methods.
 * Scenes and skeletons are kept in vectors of unique_ptr and handed out as raw pointers, so they
 * live until the matching release call or the end of the SDK. Rejected input is reported through
 * the optional output stream and answered with null or false. Scenes read their parameters back
 * from the SDK, so it has to outlive them.
 */
#include <algorithm>
#include <cmath>

#include "Platform/Physics3D/Bullet/BulletPhysics.h"
#include "Platform/Physics3D/SceneDesc.h"
#include "Platform/Physics3D/UserOutputStream.h"

namespace physics3d
{
btTransform ToBt(const Mat34& pose)
{
    // Both matrix types are filled row by row here, so the nine elements cross over untransposed.
    // FromBt reads them back in the same order.
    btMatrix3x3 basis(pose.M.m[0][0], pose.M.m[0][1], pose.M.m[0][2], pose.M.m[1][0], pose.M.m[1][1],
                      pose.M.m[1][2], pose.M.m[2][0], pose.M.m[2][1], pose.M.m[2][2]);
    return btTransform(basis, ToBt(pose.t));
}

Mat34 FromBt(const btTransform& transform)
{
    Mat34 pose;
    const btMatrix3x3& basis = transform.getBasis();
    // btScalar is double when Bullet is built for double precision, hence the explicit narrowing
    // to float.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            pose.M.m[r][c] = float(basis[r][c]);
    pose.t = FromBt(transform.getOrigin());
    return pose;
}

PhysicsSDK* CreateBulletPhysicsSDK(uint32_t version, UserAllocator* allocator, UserOutputStream* output,
                                   const PhysicsSDKDesc&)
{
    // Tested before anything is created, so a caller with the wrong version gets null and Bullet's
    // allocator stays as it was.
    if (version != kSDKVersion)
    {
        if (output)
            output->reportError(kErrorInvalidParameter, "Wrong SDK version", "", 0);
        return nullptr;
    }
    return new BulletPhysicsSDK(allocator, output);
}

BulletPhysicsSDK::BulletPhysicsSDK(UserAllocator* allocator, UserOutputStream* output)
    : m_Allocator(allocator), m_Output(output)
{
    InstallBulletAllocator(allocator);
    // The table must be full before a scene is made, because a scene's constructor reads the
    // bounce threshold from it.
    for (int i = 0; i < kParameterCount; ++i)
        m_Parameters[i] = DefaultSDKParameter(i);
    // Bodies go to sleep after this long at rest (the wake-up counter's default).
    gDeactivationTime = 0.4f;
}

BulletPhysicsSDK::~BulletPhysicsSDK()
{
    // Shapes go before the meshes they use, and everything before the allocator.
    m_Scenes.clear();
    m_Skeletons.clear();
    m_TriangleMeshes.clear();
    m_ConvexMeshes.clear();
    m_HeightFields.clear();
    UninstallBulletAllocator(m_Allocator);
}

void BulletPhysicsSDK::ReportError(int code, const char* message) const
{
    if (m_Output)
        m_Output->reportError(code, message, "", 0);
}

bool BulletPhysicsSDK::setParameter(int parameter, float value)
{
    // isfinite also turns away NaN, which would slip through the sign test below because a
    // comparison with NaN is false.
    if (parameter < 0 || parameter >= kParameterCount || !std::isfinite(value))
    {
        ReportError(kErrorInvalidParameter, "setParameter: unknown parameter or value not finite");
        return false;
    }
    if ((parameter == kSkinWidth || parameter == kDefaultSleepLinVelSquared ||
         parameter == kDefaultSleepAngVelSquared || parameter == kMaxAngularVelocity) &&
        value < 0.0f)
    {
        ReportError(kErrorInvalidParameter, "setParameter: value must not be negative");
        return false;
    }
    m_Parameters[parameter] = value;
    // Each scene copied the negated threshold into its solver when it was built, so a change has
    // to be pushed to the live worlds. A value of -2 becomes 2 there.
    if (parameter == kBounceThreshold)
        for (const std::unique_ptr<BulletScene>& scene : m_Scenes)
            scene->World().getSolverInfo().m_restitutionVelocityThreshold = -value;
    return true;
}

float BulletPhysicsSDK::getParameter(int parameter) const
{
    // An unknown index reads as 0, which a caller can't tell from a parameter that is set to 0.
    if (parameter < 0 || parameter >= kParameterCount)
        return 0.0f;
    return m_Parameters[parameter];
}

Scene* BulletPhysicsSDK::createScene(const SceneDesc& desc)
{
    if (!desc.isValid())
    {
        ReportError(kErrorInvalidParameter, "createScene: invalid scene description");
        return nullptr;
    }
    // When the vector grows it moves the unique_ptrs and not the scenes, so pointers returned
    // earlier stay valid.
    m_Scenes.push_back(std::make_unique<BulletScene>(*this, desc));
    return m_Scenes.back().get();
}

void BulletPhysicsSDK::releaseScene(Scene& scene)
{
    // Matched by address. A scene this SDK doesn't own is left alone.
    auto found = std::find_if(m_Scenes.begin(), m_Scenes.end(),
                              [&](const std::unique_ptr<BulletScene>& s) { return s.get() == &scene; });
    if (found != m_Scenes.end())
        m_Scenes.erase(found);
}

CCDSkeleton* BulletPhysicsSDK::createCCDSkeleton(const SimpleTriangleMesh& mesh)
{
    if (!mesh.isValid())
    {
        ReportError(kErrorInvalidParameter, "createCCDSkeleton: invalid mesh");
        return nullptr;
    }
    m_Skeletons.push_back(std::make_unique<BulletCCDSkeleton>(mesh));
    return m_Skeletons.back().get();
}

void BulletPhysicsSDK::releaseCCDSkeleton(CCDSkeleton& skeleton)
{
    auto found = std::find_if(m_Skeletons.begin(), m_Skeletons.end(),
                              [&](const std::unique_ptr<BulletCCDSkeleton>& s) { return s.get() == &skeleton; });
    if (found != m_Skeletons.end())
        m_Skeletons.erase(found);
}

void BulletPhysicsSDK::release()
{
    // Needs an object made with new, as CreateBulletPhysicsSDK does. Its scenes and skeletons go
    // with it.
    delete this;
}

uint32_t BulletPhysicsSDK::getNbScenes() const { return static_cast<uint32_t>(m_Scenes.size()); }
uint32_t BulletPhysicsSDK::getNbTriangleMeshes() const { return static_cast<uint32_t>(m_TriangleMeshes.size()); }
uint32_t BulletPhysicsSDK::getNbConvexMeshes() const { return static_cast<uint32_t>(m_ConvexMeshes.size()); }
uint32_t BulletPhysicsSDK::getNbHeightFields() const { return static_cast<uint32_t>(m_HeightFields.size()); }
uint32_t BulletPhysicsSDK::getNbClothMeshes() const { return static_cast<uint32_t>(m_ClothMeshes.size()); }

// Copies the finite vertices and widens the radius to the farthest one from the local origin; a
// vertex at (3, 4, 0) brings it to at least 5. The counts are the mesh's own totals, so m_Points
// is shorter than m_VertexCount when vertices are skipped.
BulletCCDSkeleton::BulletCCDSkeleton(const SimpleTriangleMesh& mesh)
    : m_VertexCount(mesh.numVertices), m_TriangleCount(mesh.numTriangles)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(mesh.points);
    for (uint32_t i = 0; i < mesh.numVertices; ++i)
    {
        // The stride is in bytes, so positions may sit inside larger vertices: with a stride of
        // 32, vertex 3 starts at byte 96.
        const float* p = reinterpret_cast<const float*>(bytes + size_t(i) * mesh.pointStrideBytes);
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
            continue;
        m_Points.emplace_back(p[0], p[1], p[2]);
        m_Radius = std::max(m_Radius, Length(Vec3(p[0], p[1], p[2])));
    }
}

void BulletMaterial::loadFromDesc(const MaterialDesc& desc)
{
    // An invalid description is dropped without a report and the old values stay.
    if (desc.isValid())
        m_Desc = desc;
}

MaterialIndex BulletMaterial::getMaterialIndex() const { return m_Index; }
void BulletMaterial::saveToDesc(MaterialDesc& desc) const { desc = m_Desc; }
void BulletMaterial::setDirOfAnisotropy(const Vec3& direction) { m_Desc.dirOfAnisotropy = direction; }
Vec3 BulletMaterial::getDirOfAnisotropy() const { return m_Desc.dirOfAnisotropy; }
void BulletMaterial::setFlags(uint32_t flags) { m_Desc.flags = flags; }
uint32_t BulletMaterial::getFlags() const { return m_Desc.flags; }
}
