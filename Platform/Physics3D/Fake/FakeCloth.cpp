/*
 * Stands in for a cloth by writing its particles straight into the buffers the creator describes
 * in the descriptor's mesh data, with no simulation step in these methods. Construction fills
 * those buffers from the cooked mesh, and later position calls read and write the same memory. The
 * particle count lives behind the descriptor's vertex count pointer, so the buffers and counters
 * must outlive the cloth. Setters record the call in the scene's log first and then update the
 * stored descriptor or sleep flag. Tearing appends to the same buffers, and the count used by the
 * other methods grows with it.
 */
#include <algorithm>
#include <cstring>

#include "Platform/Physics3D/Fake/FakePhysics.h"
#include "Platform/Physics3D/MeshDataIndices.h"

namespace physics3d
{
namespace
{
// Positions may be interleaved with other data, so the step is in bytes: with a stride of 16,
// vertex 3 starts at byte 48. Widening to size_t before multiplying keeps a 32-bit product from
// wrapping where size_t is larger.
float* PositionAt(const MeshData& data, uint32_t i)
{
    return reinterpret_cast<float*>(static_cast<uint8_t*>(data.verticesPosBegin) + size_t(i) * data.verticesPosByteStride);
}
}

FakeCloth::FakeCloth(FakeScene& scene, const ClothDesc& desc)
    : m_Scene(scene), m_Name(scene.Log().NextName("cloth")), m_Desc(desc)
{
    FakeClothMesh& mesh = static_cast<FakeClothMesh&>(*desc.clothMesh);
    // Holds the mesh for the cloth's whole life; the destructor drops this reference, so the two
    // calls must stay paired.
    mesh.AddReference();
    const MeshData& data = m_Desc.meshData;
    const CookedMesh& cooked = mesh.Data();
    const uint32_t vertices = static_cast<uint32_t>(cooked.points.size());
    for (uint32_t i = 0; i < vertices; ++i)
    {
        // Cooked points are in mesh space, while the output buffer holds them with the global pose
        // already applied.
        const Vec3 p = desc.globalPose.Transform(cooked.points[i]);
        float* target = PositionAt(data, i);
        target[0] = p.x;
        target[1] = p.y;
        target[2] = p.z;
    }
    *data.numVerticesPtr = vertices;
    // Extra indices are dropped rather than written past the buffer: 600 cooked indices with room
    // for 300 store 300, and 300 is the count reported.
    const uint32_t indices = std::min<uint32_t>(static_cast<uint32_t>(cooked.indices.size()), data.maxIndices);
    // The null test sits in the loop condition, so a creator that supplies no index buffer skips
    // the copy and gets a count of 0 below.
    for (uint32_t i = 0; data.indicesBegin != nullptr && i < indices; ++i)
        StoreMeshIndex(data, i, cooked.indices[i]);
    if (data.numIndicesPtr != nullptr)
        *data.numIndicesPtr = data.indicesBegin != nullptr ? indices : 0;
    // Before any tear each vertex is its own parent, so entry i holds i. TearForTest later appends
    // entries that point back to the vertex that was split.
    const uint32_t parents = std::min(vertices, data.maxParentIndices);
    for (uint32_t i = 0; data.parentIndicesBegin != nullptr && i < parents; ++i)
        StoreMeshParentIndex(data, i, i);
    if (data.numParentIndicesPtr != nullptr)
        *data.numParentIndicesPtr = data.parentIndicesBegin != nullptr ? parents : 0;
}

FakeCloth::~FakeCloth()
{
    static_cast<FakeClothMesh*>(m_Desc.clothMesh)->RemoveReference();
}

Scene& FakeCloth::getScene() const
{
    return m_Scene;
}

CallLog& FakeCloth::Log() const
{
    return m_Scene.Log();
}

// Shared path of the float setters: the value is logged and stored exactly as passed, with no
// clamping. The field reference must refer to a member of m_Desc for the getters to see the
// change.
void FakeCloth::Set(const char* operation, float& field, float value)
{
    Log().Add(m_Name, operation, FormatArg(value));
    field = value;
}

void FakeCloth::setThickness(float thickness) { Set("setThickness", m_Desc.thickness, thickness); }
void FakeCloth::setSelfCollisionThickness(float thickness)
{
    Set("setSelfCollisionThickness", m_Desc.selfCollisionThickness, thickness);
}
void FakeCloth::setBendingStiffness(float stiffness) { Set("setBendingStiffness", m_Desc.bendingStiffness, stiffness); }
void FakeCloth::setStretchingStiffness(float stiffness)
{
    Set("setStretchingStiffness", m_Desc.stretchingStiffness, stiffness);
}
void FakeCloth::setDampingCoefficient(float coefficient)
{
    Set("setDampingCoefficient", m_Desc.dampingCoefficient, coefficient);
}
void FakeCloth::setFriction(float friction) { Set("setFriction", m_Desc.friction, friction); }
void FakeCloth::setPressure(float pressure) { Set("setPressure", m_Desc.pressure, pressure); }
void FakeCloth::setTearFactor(float factor) { Set("setTearFactor", m_Desc.tearFactor, factor); }
void FakeCloth::setCollisionResponseCoefficient(float coefficient)
{
    Set("setCollisionResponseCoefficient", m_Desc.collisionResponseCoefficient, coefficient);
}
void FakeCloth::setAttachmentTearFactor(float factor)
{
    Set("setAttachmentTearFactor", m_Desc.attachmentTearFactor, factor);
}
void FakeCloth::setAttachmentResponseCoefficient(float coefficient)
{
    Set("setAttachmentResponseCoefficient", m_Desc.attachmentResponseCoefficient, coefficient);
}

void FakeCloth::setFlags(uint32_t flags)
{
    Log().Add(m_Name, "setFlags", std::to_string(flags));
    m_Desc.flags = flags;
}

// Leaves only a log entry; no attachment is kept in the cloth. A null shape is accepted and logged
// as "null".
void FakeCloth::attachToShape(const Shape* shape, uint32_t attachmentFlags)
{
    const FakeShape* fake = static_cast<const FakeShape*>(shape);
    Log().Add(m_Name, "attachToShape",
              (fake != nullptr ? fake->Name() : std::string("null")) + ", " + std::to_string(attachmentFlags));
}

void FakeCloth::setExternalAcceleration(const Vec3& acceleration)
{
    Log().Add(m_Name, "setExternalAcceleration", FormatArg(acceleration));
    m_Desc.externalAcceleration = acceleration;
}

// The counter is logged but not stored, so the cloth stays awake until putToSleep is called.
void FakeCloth::wakeUp(float wakeCounter)
{
    Log().Add(m_Name, "wakeUp", FormatArg(wakeCounter));
    m_Sleeping = false;
}

void FakeCloth::putToSleep()
{
    Log().Add(m_Name, "putToSleep");
    m_Sleeping = true;
}

// Reads the shared counter each time instead of caching it, so vertices added by a tear are
// included at once.
uint32_t FakeCloth::getNbParticles() const
{
    return *m_Desc.meshData.numVerticesPtr;
}

// Copies 12 bytes per particle, the three floats x, y and z, and leaves any other bytes within the
// stride untouched. The source must hold an entry for each current particle, including those added
// by tears.
void FakeCloth::setPositions(const void* buffer, uint32_t byteStride)
{
    Log().Add(m_Name, "setPositions", std::to_string(byteStride));
    const uint8_t* source = static_cast<const uint8_t*>(buffer);
    for (uint32_t i = 0; i < getNbParticles(); ++i)
        std::memcpy(PositionAt(m_Desc.meshData, i), source + size_t(i) * byteStride, 12);
}

void FakeCloth::getPositions(void* buffer, uint32_t byteStride) const
{
    uint8_t* target = static_cast<uint8_t*>(buffer);
    for (uint32_t i = 0; i < getNbParticles(); ++i)
        std::memcpy(target + size_t(i) * byteStride, PositionAt(m_Desc.meshData, i), 12);
}

namespace
{
// The result has count elements whatever the input; a null buffer leaves them value-initialised.
// The 12-byte copy relies on Vec3 starting with three packed floats.
std::vector<Vec3> CopyStridedVectors(const void* buffer, uint32_t byteStride, uint32_t count)
{
    std::vector<Vec3> copy(count);
    const uint8_t* source = static_cast<const uint8_t*>(buffer);
    for (uint32_t i = 0; i < count && source != nullptr; ++i)
        std::memcpy(&copy[i], source + size_t(i) * byteStride, 12);
    return copy;
}
}

void FakeCloth::setConstrainCoefficients(const ClothConstrainCoefficients* coefficients, uint32_t byteStride)
{
    Log().Add(m_Name, "setConstrainCoefficients", std::to_string(byteStride));
    // Resetting to defaults first means a null source clears earlier coefficients instead of
    // keeping them. The size is the particle count at this call, and a later tear does not extend
    // it.
    m_Coefficients.assign(getNbParticles(), ClothConstrainCoefficients());
    const uint8_t* source = reinterpret_cast<const uint8_t*>(coefficients);
    for (uint32_t i = 0; i < getNbParticles() && source != nullptr; ++i)
        std::memcpy(&m_Coefficients[i], source + size_t(i) * byteStride, sizeof(ClothConstrainCoefficients));
}

void FakeCloth::setConstrainPositions(const void* buffer, uint32_t byteStride)
{
    Log().Add(m_Name, "setConstrainPositions", std::to_string(byteStride));
    m_ConstrainPositions = CopyStridedVectors(buffer, byteStride, getNbParticles());
}

void FakeCloth::setConstrainNormals(const void* buffer, uint32_t byteStride)
{
    Log().Add(m_Name, "setConstrainNormals", std::to_string(byteStride));
    m_ConstrainNormals = CopyStridedVectors(buffer, byteStride, getNbParticles());
}

// Splits a vertex by appending a copy of it. With 4 vertices and parent 1, the copy becomes vertex
// 4, the count becomes 5, parent entry 4 holds 1, and the triangle (4, neighbour1, neighbour2) is
// appended. Returns false, changing nothing, when the vertex buffer is full or the parent does not
// exist.
bool FakeCloth::TearForTest(uint32_t parent, uint32_t neighbour1, uint32_t neighbour2)
{
    const MeshData& data = m_Desc.meshData;
    const uint32_t vertex = *data.numVerticesPtr;
    if (vertex >= data.maxVertices || parent >= vertex)
        return false;
    std::memcpy(PositionAt(data, vertex), PositionAt(data, parent), 12);
    *data.numVerticesPtr = vertex + 1;
    if (data.parentIndicesBegin != nullptr && vertex < data.maxParentIndices)
    {
        StoreMeshParentIndex(data, vertex, parent);
        *data.numParentIndicesPtr = vertex + 1;
    }
    // The triangle is written whole or not at all: with 9 indices used and room for 12 it fits,
    // but the next one does not. The tear still returns true when the triangle is left out.
    if (data.indicesBegin != nullptr && *data.numIndicesPtr + 3 <= data.maxIndices)
    {
        const uint32_t slot = *data.numIndicesPtr;
        StoreMeshIndex(data, slot, vertex);
        StoreMeshIndex(data, slot + 1, neighbour1);
        StoreMeshIndex(data, slot + 2, neighbour2);
        *data.numIndicesPtr = slot + 3;
    }
    return true;
}

ClothMesh* FakeCloth::getClothMesh() const { return m_Desc.clothMesh; }
float FakeCloth::getThickness() const { return m_Desc.thickness; }
float FakeCloth::getDensity() const { return m_Desc.density; }
uint32_t FakeCloth::getFlags() const { return m_Desc.flags; }
Vec3 FakeCloth::getExternalAcceleration() const { return m_Desc.externalAcceleration; }
bool FakeCloth::isSleeping() const { return m_Sleeping; }
}
