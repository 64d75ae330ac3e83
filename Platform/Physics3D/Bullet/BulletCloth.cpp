/*
 * Simulates cloths as Bullet soft bodies and mirrors them into the user's mesh buffers. The
 * constructor turns a cooked mesh into nodes, faces and links; from then on the soft body holds
 * the moving state, while m_Desc holds the settings and the output pointers. A step predicts
 * motion, gathers contacts, solves, corrects positions, tears, and ends by copying the nodes out,
 * so the buffers must stay valid as long as the cloth is stepped. Setters store into m_Desc, and
 * some also push the value into the body. The scene owns the cloths and creates, steps and
 * releases them.
 */
#include "Platform/Physics3D/Bullet/BulletCloth.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>

#include "Platform/Physics3D/Bullet/BulletPhysics.h"
#include "Platform/Physics3D/MeshDataIndices.h"
#include "Platform/Physics3D/UserOutputStream.h"

namespace physics3d
{
namespace
{
// Copies bytes because a user stride need not keep elements aligned for float. Twelve bytes are
// written per element whatever the stride: with stride 32, i = 2 fills bytes 64 to 75 and leaves
// the rest alone.
void StoreVec3(void* begin, uint32_t stride, int i, const btVector3& v)
{
    const float value[3] = {float(v.x()), float(v.y()), float(v.z())};
    std::memcpy(static_cast<uint8_t*>(begin) + size_t(i) * stride, value, sizeof value);
}

btVector3 LoadVec3(const void* begin, uint32_t stride, int i)
{
    float value[3];
    std::memcpy(value, static_cast<const uint8_t*>(begin) + size_t(i) * stride, sizeof value);
    return btVector3(value[0], value[1], value[2]);
}


// Tests against the box grown by margin on each side, borders included: with max.x = 1 and margin
// 0.1, x = 1.05 is inside and x = 1.2 is not.
bool Inside(const Bounds3& bounds, const btVector3& p, float margin)
{
    return p.x() >= bounds.min.x - margin && p.x() <= bounds.max.x + margin && p.y() >= bounds.min.y - margin &&
           p.y() <= bounds.max.y + margin && p.z() >= bounds.min.z - margin && p.z() <= bounds.max.z + margin;
}
}

BulletCloth::BulletCloth(BulletScene& scene, const ClothDesc& desc) : m_Scene(scene), m_Desc(desc)
{
    BulletClothMesh& mesh = static_cast<BulletClothMesh&>(*desc.clothMesh);
    // Held until the destructor, so the mesh cannot go away while m_Desc points at it.
    mesh.AddReference();
    const CookedMesh& cooked = mesh.Data();
    const int nodes = static_cast<int>(cooked.points.size());
    std::vector<btVector3> positions(static_cast<size_t>(nodes));
    // The pose is baked in here: nodes and rest positions are in world space.
    for (int i = 0; i < nodes; ++i)
        positions[size_t(i)] = ToBt(desc.globalPose.Transform(cooked.points[size_t(i)]));
    // Equal weights for now; setTotalMass scales them once the area is known.
    std::vector<btScalar> masses(static_cast<size_t>(nodes), 1.0f);
    m_WorldInfo.m_sparsesdf.Initialize();
    m_Body = std::make_unique<btSoftBody>(&m_WorldInfo, nodes, positions.data(), masses.data());
    m_RestPositions = positions;
    // Each particle starts as its own parent.
    for (int i = 0; i < nodes; ++i)
        m_Parents.push_back(static_cast<uint32_t>(i));
    float area = 0.0f;
    // The bound skips an incomplete trailing triple. Half the cross product's length is the
    // triangle's area: legs of 2 and 1 at a right angle add 1.
    for (size_t t = 0; t + 2 < cooked.indices.size(); t += 3)
    {
        const int a = int(cooked.indices[t]), b = int(cooked.indices[t + 1]), c = int(cooked.indices[t + 2]);
        m_Faces.push_back({a, b, c});
        area += 0.5f * float((positions[size_t(b)] - positions[size_t(a)])
                                 .cross(positions[size_t(c)] - positions[size_t(a)])
                                 .length());
    }
    // Needs m_Faces and m_RestPositions filled, and must come before the link lengths are averaged
    // below.
    BuildLinks();
    m_Body->getCollisionShape()->setMargin(desc.thickness);
    // The distance cache is as fine as the cloth's links (curved shapes are
    // then met within a fraction of a link).
    float linkLength = 0.0f;
    for (int i = 0; i < m_Body->m_links.size(); ++i)
        linkLength += float(m_Body->m_links[i].m_rl);
    // Mean rest length, or 0.25 when there are no links to divide by. The clamp then turns a mean
    // of 0.02 into cells of 0.05 and leaves 0.1 as it is.
    linkLength = m_Body->m_links.size() > 0 ? linkLength / float(m_Body->m_links.size()) : 0.25f;
    m_WorldInfo.m_sparsesdf.setDefaultVoxelsz(std::clamp(linkLength, 0.05f, 0.25f));
    // A new default cell size takes hold only on a reset.
    m_WorldInfo.m_sparsesdf.Reset();
    m_Body->m_cfg.piterations = static_cast<int>(desc.solverIterations);
    m_Body->m_cfg.kDP = (desc.flags & kClothDamping) ? desc.dampingCoefficient : 0.0f;
    m_Body->m_cfg.kDF = desc.friction;
    m_Body->m_cfg.kAHR = desc.attachmentResponseCoefficient;
    // Contacts with still shapes as firm as those with moving ones.
    m_Body->m_cfg.kKHR = m_Body->m_cfg.kCHR;
    // Total mass is density times area, shared equally since the masses were equal: density 0.2
    // over area 10 with 100 nodes gives 0.02 each. A mesh without area counts as area 1, so the
    // mass does not collapse to zero.
    m_Body->setTotalMass(btScalar(desc.density * (area > 0.0f ? area : 1.0f)), false);
    UpdateGravity();

    MeshData& data = m_Desc.meshData;
    *data.numVerticesPtr = static_cast<uint32_t>(nodes);
    // Filled during construction, so the buffers show the starting pose before any step.
    WriteTopology();
    WriteBack();
}

BulletCloth::~BulletCloth()
{
    // The body points at m_WorldInfo, so it goes while that member is still alive.
    m_Body.reset();
    static_cast<BulletClothMesh*>(m_Desc.clothMesh)->RemoveReference();
}

Scene& BulletCloth::getScene() const
{
    return m_Scene;
}

// Takes a snapshot: a change of the scene's gravity or of the flag reaches the cloth only when
// this runs again.
void BulletCloth::UpdateGravity()
{
    m_WorldInfo.m_gravity = (m_Desc.flags & kClothGravity) ? ToBt(m_Scene.getGravity()) : btVector3(0, 0, 0);
}

void BulletCloth::setThickness(float thickness)
{
    m_Desc.thickness = thickness;
    m_Body->getCollisionShape()->setMargin(thickness);
}

void BulletCloth::setBendingStiffness(float stiffness)
{
    m_Desc.bendingStiffness = stiffness;
    // Without a bending material the value is only kept in m_Desc.
    if (m_BendingMaterial != nullptr)
        m_BendingMaterial->m_kLST = stiffness;
}

void BulletCloth::setStretchingStiffness(float stiffness)
{
    m_Desc.stretchingStiffness = stiffness;
    // Material 0 is the default one Bullet creates along with a soft body.
    m_Body->m_materials[0]->m_kLST = stiffness;
}

void BulletCloth::setDampingCoefficient(float coefficient)
{
    m_Desc.dampingCoefficient = coefficient;
    // With damping off the value is just remembered; setFlags applies it when the flag is raised.
    if (m_Desc.flags & kClothDamping)
        m_Body->m_cfg.kDP = coefficient;
}

void BulletCloth::setFriction(float friction)
{
    m_Desc.friction = friction;
    m_Body->m_cfg.kDF = friction;
}

void BulletCloth::setAttachmentResponseCoefficient(float coefficient)
{
    m_Desc.attachmentResponseCoefficient = coefficient;
    m_Body->m_cfg.kAHR = coefficient;
}

void BulletCloth::setFlags(uint32_t flags)
{
    // Stored first, because UpdateGravity reads the flags from m_Desc.
    m_Desc.flags = flags;
    m_Body->m_cfg.kDP = (flags & kClothDamping) ? m_Desc.dampingCoefficient : 0.0f;
    UpdateGravity();
}

// Holds the particles that lie in the shape's world bounds at the time of the call. The test uses
// the bounding box, not the exact shape, so particles near a round shape's box corners are held
// too.
void BulletCloth::attachToShape(const Shape* shape, uint32_t attachmentFlags)
{
    if (shape == nullptr)
        return;
    const BulletShape& bulletShape = static_cast<const BulletShape&>(*shape);
    // Recorded even when no particle falls within the bounds.
    m_AttachedShapes.insert(bulletShape.Serial());
    btRigidBody* body = bulletShape.Owner().GetBody();
    const Bounds3 bounds = shape->getWorldBounds();
    const float margin = m_Desc.thickness;
    for (int i = 0; i < m_Body->m_nodes.size(); ++i)
    {
        if (!Inside(bounds, m_Body->m_nodes[i].m_x, margin))
            continue;
        // An anchor makes the particle follow the body, and the true argument turns off collision
        // between the two. Without a body there is nothing to follow, so zero mass pins the
        // particle where it is.
        if (body != nullptr)
            m_Body->appendAnchor(i, body, true, 1.0f);
        else
            m_Body->setMass(i, 0.0f);
        // Pinned particles have no anchor to let go of, so they are left out.
        if (body != nullptr && (attachmentFlags & kClothAttachmentTearable))
            m_TearableAnchors.insert(i);
    }
}

void BulletCloth::wakeUp(float)
{
    m_Sleeping = false;
}

uint32_t BulletCloth::getNbParticles() const
{
    return static_cast<uint32_t>(m_Body->m_nodes.size());
}

void BulletCloth::setPositions(const void* buffer, uint32_t byteStride)
{
    for (int i = 0; i < m_Body->m_nodes.size(); ++i)
    {
        btSoftBody::Node& node = m_Body->m_nodes[i];
        // m_q is the previous position; setting both keeps the jump from being taken for motion.
        node.m_x = node.m_q = LoadVec3(buffer, byteStride, i);
        node.m_v = btVector3(0, 0, 0);
    }
    WriteBack();
}

void BulletCloth::getPositions(void* buffer, uint32_t byteStride) const
{
    for (int i = 0; i < m_Body->m_nodes.size(); ++i)
        StoreVec3(buffer, byteStride, i, m_Body->m_nodes[i].m_x);
}

void BulletCloth::Step(float elapsedTime)
{
    if (m_Sleeping || elapsedTime <= 0.0f)
        return;
    const btVector3 acceleration = ToBt(m_Desc.externalAcceleration);
    // Acceleration times time is the velocity gained: 5 over a step of 0.02 adds 0.1. Nodes of
    // zero mass are not affected.
    if (!acceleration.isZero())
        m_Body->addVelocity(acceleration * elapsedTime);
    // Prediction empties the body's contact lists, so contacts must be gathered after it and
    // before the solve.
    m_Body->predictMotion(elapsedTime);
    const bool collides = CollidesWithScene();
    if (collides)
    {
        m_WorldInfo.m_sparsesdf.GarbageCollect();
        CollideWithSolids(ShapesNearby());
    }
    m_Body->solveConstraints();
    m_Body->integrateMotion();
    if (collides)
        PushOutOfSurfaces();
    // Runs after the solver and the surface push, so the distance limit overrides both.
    ApplyConstraints();
    TearAttachmentOnce();
    // The index buffers are rewritten only after a tear, as plain motion leaves the faces alone.
    if (IsTearable() && TearOnce())
        WriteTopology();
    WriteBack();
}

void BulletCloth::WriteTopology()
{
    const MeshData& data = m_Desc.meshData;
    // Capacity is rounded down to whole triangles: with maxIndices = 100 and 40 faces, 99 of the
    // 120 indices are written. Index 7 is then corner 1 of face 2.
    const uint32_t indices = std::min<uint32_t>(static_cast<uint32_t>(m_Faces.size() * 3), data.maxIndices / 3 * 3);
    for (uint32_t i = 0; data.indicesBegin != nullptr && i < indices; ++i)
        StoreMeshIndex(data, i, static_cast<uint32_t>(m_Faces[i / 3][i % 3]));
    // Without an index buffer the count reads 0, so a reader does not look for data that was never
    // written.
    if (data.numIndicesPtr != nullptr)
        *data.numIndicesPtr = data.indicesBegin != nullptr ? indices : 0;
    const uint32_t parents = std::min(static_cast<uint32_t>(m_Parents.size()), data.maxParentIndices);
    for (uint32_t i = 0; data.parentIndicesBegin != nullptr && i < parents; ++i)
        StoreMeshParentIndex(data, i, m_Parents[i]);
    if (data.numParentIndicesPtr != nullptr)
        *data.numParentIndicesPtr = data.parentIndicesBegin != nullptr ? parents : 0;
}

void BulletCloth::setConstrainCoefficients(const ClothConstrainCoefficients* coefficients, uint32_t byteStride)
{
    const int nodes = m_Body->m_nodes.size();
    // A negative distance means no limit. Starting from -1 makes a null pointer lift every limit.
    m_MaxDistances.assign(size_t(nodes), -1.0f);
    const uint8_t* source = reinterpret_cast<const uint8_t*>(coefficients);
    for (int i = 0; i < nodes && source != nullptr; ++i)
    {
        ClothConstrainCoefficients c;
        std::memcpy(&c, source + size_t(i) * byteStride, sizeof c);
        // An infinite or NaN distance also becomes "no limit", which keeps it out of the
        // arithmetic in ApplyConstraints.
        m_MaxDistances[size_t(i)] = std::isfinite(c.maxDistance) ? c.maxDistance : -1.0f;
    }
}

void BulletCloth::setConstrainPositions(const void* buffer, uint32_t byteStride)
{
    const int nodes = m_Body->m_nodes.size();
    m_ConstrainPositions.resize(size_t(nodes));
    const uint8_t* source = static_cast<const uint8_t*>(buffer);
    for (int i = 0; i < nodes && source != nullptr; ++i)
    {
        float p[3];
        std::memcpy(p, source + size_t(i) * byteStride, sizeof p);
        m_ConstrainPositions[size_t(i)] = btVector3(p[0], p[1], p[2]);
    }
}

void BulletCloth::ApplyConstraints()
{
    // Zero until both distances and positions have been given. A particle past the end of either
    // array moves freely.
    const size_t count = std::min({m_MaxDistances.size(), m_ConstrainPositions.size(), size_t(m_Body->m_nodes.size())});
    for (size_t i = 0; i < count; ++i)
    {
        const float reach = m_MaxDistances[i];
        if (reach < 0.0f)
            continue;
        btSoftBody::Node& node = m_Body->m_nodes[int(i)];
        const btVector3 away = node.m_x - m_ConstrainPositions[i];
        const btScalar distance = away.length();
        if (distance <= reach)
            continue;
        // Pulls the particle back along its own direction onto the sphere: at distance 5 with
        // reach 2, the offset is scaled by 0.4. A reach of 0 puts it exactly on the constraint
        // position.
        node.m_x = m_ConstrainPositions[i] + (distance > 0 ? away * (reach / distance) : btVector3(0, 0, 0));
        node.m_q = node.m_x;
        // Otherwise the old velocity would carry it outward again in the next step.
        node.m_v.setZero();
    }
}

void BulletCloth::WriteBack()
{
    // Positions have just changed, so the normals are recomputed before they are copied.
    m_Body->updateNormals();
    const MeshData& data = m_Desc.meshData;
    // Nodes beyond the user's capacity are still simulated but not written.
    const int nodes = std::min(m_Body->m_nodes.size(), static_cast<int>(data.maxVertices));
    // The counter tells the reader there is new output; it clears it once taken.
    *data.numVerticesPtr = static_cast<uint32_t>(nodes);
    for (int i = 0; i < nodes; ++i)
    {
        StoreVec3(data.verticesPosBegin, data.verticesPosByteStride, i, m_Body->m_nodes[i].m_x);
        if (data.verticesNormalBegin != nullptr)
            StoreVec3(data.verticesNormalBegin, data.verticesNormalByteStride, i, m_Body->m_nodes[i].m_n);
    }
}

ClothMesh* BulletCloth::getClothMesh() const { return m_Desc.clothMesh; }
float BulletCloth::getThickness() const { return m_Desc.thickness; }
void BulletCloth::setSelfCollisionThickness(float thickness) { m_Desc.selfCollisionThickness = thickness; }
float BulletCloth::getDensity() const { return m_Desc.density; }
void BulletCloth::setPressure(float pressure) { m_Desc.pressure = pressure; }
void BulletCloth::setTearFactor(float factor) { m_Desc.tearFactor = factor; }
void BulletCloth::setCollisionResponseCoefficient(float coefficient)
{
    m_Desc.collisionResponseCoefficient = coefficient;
}
void BulletCloth::setAttachmentTearFactor(float factor) { m_Desc.attachmentTearFactor = factor; }
uint32_t BulletCloth::getFlags() const { return m_Desc.flags; }
void BulletCloth::setExternalAcceleration(const Vec3& acceleration) { m_Desc.externalAcceleration = acceleration; }
Vec3 BulletCloth::getExternalAcceleration() const { return m_Desc.externalAcceleration; }
// While asleep, Step returns at once: nodes, velocities and buffers keep their last values.
void BulletCloth::putToSleep() { m_Sleeping = true; }
bool BulletCloth::isSleeping() const { return m_Sleeping; }
void BulletCloth::setConstrainNormals(const void*, uint32_t) {}

// The scene keeps ownership and the caller gets a plain pointer. It stays valid as m_Cloths grows,
// since the vector moves only the unique_ptrs. An invalid description is reported and yields null.
Cloth* BulletScene::createCloth(const ClothDesc& desc)
{
    if (!desc.isValid())
    {
        SDK().ReportError(kErrorInvalidParameter, "createCloth: invalid cloth description");
        return nullptr;
    }
    m_Cloths.push_back(std::make_unique<BulletCloth>(*this, desc));
    return m_Cloths.back().get();
}

// Destroys the cloth, so the caller's reference is dead afterwards. A cloth that is not in this
// scene's list is ignored.
void BulletScene::releaseCloth(Cloth& cloth)
{
    auto found = std::find_if(m_Cloths.begin(), m_Cloths.end(),
                              [&](const std::unique_ptr<BulletCloth>& c) { return c.get() == &cloth; });
    if (found != m_Cloths.end())
        m_Cloths.erase(found);
}

// Each cloth has its own distance cache, so all of them have to be told.
void BulletScene::ForgetCollisionShape(const btCollisionShape* shape)
{
    for (const std::unique_ptr<BulletCloth>& cloth : m_Cloths)
        cloth->ForgetCollisionShape(shape);
}

void BulletScene::StepCloths(float elapsedTime)
{
    for (const std::unique_ptr<BulletCloth>& cloth : m_Cloths)
        cloth->Step(elapsedTime);
}
}
