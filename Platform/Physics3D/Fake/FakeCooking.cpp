/*
 * Turns each cooking request into one log line plus a copy of its points and indices, and leaves
 * the real output to the shared WriteCooked functions. The three cook methods format their
 * description and hand it to Record, which stores everything under the object's own mutex; the
 * getters copy it out under the same mutex. A second, file-level mutex guards the pointer to the
 * latest cooking, which Create sets, Last reads and the destructor clears.
 */
#include <cstring>

#include "Platform/Physics3D/Fake/FakePhysics.h"

namespace physics3d
{
namespace
{
FakeCooking* gLastCooking = nullptr;
std::mutex gLastCookingMutex;

std::string Flag(bool set)
{
    return set ? "true" : "false";
}
}

FakeCooking::~FakeCooking()
{
    // Clears the pointer only if it still refers to this object: after creating A and then B,
    // releasing A leaves Last answering B, and releasing B makes it null rather than A.
    std::lock_guard<std::mutex> lock(gLastCookingMutex);
    if (gLastCooking == this)
        gLastCooking = nullptr;
}

Cooking* FakeCooking::Create(UserAllocator*, UserOutputStream* output)
{
    FakeCooking* cooking = new FakeCooking(output);
    std::lock_guard<std::mutex> lock(gLastCookingMutex);
    gLastCooking = cooking;
    return cooking;
}

FakeCooking* FakeCooking::Last()
{
    std::lock_guard<std::mutex> lock(gLastCookingMutex);
    return gLastCooking;
}

void FakeCooking::release()
{
    // Requires an object made with new, as Create does.
    delete this;
}

void FakeCooking::Record(const std::string& call, bool valid, const void* points, uint32_t pointCount, uint32_t pointStride,
                         const void* triangles, uint32_t triangleCount, uint32_t triangleStride, bool sixteenBit)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Logged before the validity check, so a refused description still appears in Calls while both
    // geometry copies end up empty.
    m_Calls.push_back(call);
    m_LastPoints.clear();
    m_LastIndices.clear();
    // An invalid description's arrays may not hold what its counts claim.
    if (!valid)
        return;
    // Three floats take 12 bytes, so a shorter stride copies no points. With a stride of 16, point
    // 2 is read from byte 32.
    for (uint32_t i = 0; points != nullptr && pointStride >= 12 && i < pointCount; ++i)
    {
        float p[3];
        std::memcpy(p, static_cast<const uint8_t*>(points) + size_t(i) * pointStride, sizeof p);
        m_LastPoints.push_back(Vec3(p[0], p[1], p[2]));
    }
    // Three indices sit packed at the start of each stride: with 16-bit indices and a stride of 6,
    // corner 2 of triangle 1 is at byte 6 + 4 = 10.
    for (uint32_t t = 0; triangles != nullptr && t < triangleCount; ++t)
        for (uint32_t corner = 0; corner < 3; ++corner)
        {
            const uint8_t* bytes = static_cast<const uint8_t*>(triangles) + size_t(t) * triangleStride;
            if (sixteenBit)
            {
                uint16_t index;
                std::memcpy(&index, bytes + corner * 2, sizeof index);
                m_LastIndices.push_back(index);
            }
            else
            {
                uint32_t index;
                std::memcpy(&index, bytes + corner * 4, sizeof index);
                m_LastIndices.push_back(index);
            }
        }
}

bool FakeCooking::cookTriangleMesh(const TriangleMeshDesc& desc, Stream& stream)
{
    // Recording comes before writing, so a cooking that the writer then fails is logged too.
    Record("cookTriangleMesh(" + std::to_string(desc.numVertices) + ", " + std::to_string(desc.numTriangles) + ", " +
               std::to_string(desc.pointStrideBytes) + ", " + std::to_string(desc.triangleStrideBytes) + ", " +
               std::to_string(desc.flags) + ", " + std::to_string(desc.materialIndexStride) + ", " +
               Flag(desc.materialIndices != nullptr) + ", " + std::to_string(desc.heightFieldVerticalAxis) + ", " +
               FormatArg(desc.heightFieldVerticalExtent) + ", " + Flag(desc.pmap != nullptr) + ", " +
               FormatArg(desc.convexEdgeThreshold) + ")",
           desc.isValid(), desc.points, desc.numVertices, desc.pointStrideBytes, desc.triangles, desc.numTriangles,
           desc.triangleStrideBytes, (desc.flags & kMesh16BitIndices) != 0);
    return WriteCookedTriangleMesh(desc, stream, m_Output);
}

bool FakeCooking::cookConvexMesh(const ConvexMeshDesc& desc, Stream& stream)
{
    // With kConvexComputeConvex set, Record gets null triangles and LastIndices stays empty,
    // though the log still tells whether a triangle pointer was given.
    Record("cookConvexMesh(" + std::to_string(desc.numVertices) + ", " + std::to_string(desc.numTriangles) + ", " +
               std::to_string(desc.pointStrideBytes) + ", " + Flag(desc.triangles != nullptr) + ", " +
               std::to_string(desc.flags) + ")",
           desc.isValid(), desc.points, desc.numVertices, desc.pointStrideBytes,
           (desc.flags & kConvexComputeConvex) ? nullptr : desc.triangles, desc.numTriangles,
           desc.triangleStrideBytes, (desc.flags & kConvex16BitIndices) != 0);
    return WriteCookedConvexMesh(desc, stream, m_Output);
}

bool FakeCooking::cookClothMesh(const ClothMeshDesc& desc, Stream& stream)
{
    Record("cookClothMesh(" + std::to_string(desc.numVertices) + ", " + std::to_string(desc.numTriangles) + ", " +
               std::to_string(desc.pointStrideBytes) + ", " + std::to_string(desc.triangleStrideBytes) + ", " +
               std::to_string(desc.flags) + ")",
           desc.isValid(), desc.points, desc.numVertices, desc.pointStrideBytes, desc.triangles, desc.numTriangles,
           desc.triangleStrideBytes, (desc.flags & kClothMesh16BitIndices) != 0);
    return WriteCookedClothMesh(desc, stream, m_Output);
}

std::vector<std::string> FakeCooking::Calls() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Calls;
}

void FakeCooking::ClearCalls()
{
    // Leaves the last points and indices in place; the next Record replaces those.
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Calls.clear();
}

std::vector<Vec3> FakeCooking::LastPoints() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_LastPoints;
}

std::vector<uint32_t> FakeCooking::LastIndices() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_LastIndices;
}
}
