/*
 * Turns mesh descriptions into the cooked stream and reads that stream back. Each writer validates
 * its description first, so a refused one leaves the stream untouched, then stores a header, the
 * points, the indices where the kind has them, and an end tag. ReadCookedMesh consumes the fields
 * in exactly the order the writers store them, so a change on one side needs the same change on
 * the other and a new kFormatVersion. Caller arrays are reached only through a base pointer and a
 * stride, by PointAt and IndexAt.
 */
#include "Platform/Physics3D/CookedMesh.h"

#include <cmath>
#include <cstring>

#include "Platform/Physics3D/Cloth.h"
#include "Platform/Physics3D/CollisionMesh.h"
#include "Platform/Physics3D/Stream.h"
#include "Platform/Physics3D/UserOutputStream.h"

namespace physics3d
{
namespace
{
constexpr uint32_t kBeginTag = 0x4D43425Au; // "ZBCM"
constexpr uint32_t kEndTag = 0x444E455Au;   // "ZEND"
// Compared for equality when reading, so changing it makes every stream cooked before the change
// unreadable.
constexpr uint32_t kFormatVersion = 1;
// Header flag: the indices that follow are 16-bit.
constexpr uint32_t kStored16BitIndices = 1;

// A null output only drops the message; the writers return false either way.
void Refuse(UserOutputStream* output, const char* message)
{
    if (output != nullptr)
        output->reportError(kErrorInvalidParameter, message, "", 0);
}

// Copies the floats with memcpy because a caller's stride may leave them unaligned. The offset is
// computed as size_t, so with a 64-bit size_t a large index times a large stride does not wrap at
// 32 bits.
Vec3 PointAt(const void* points, uint32_t stride, uint32_t i)
{
    float p[3];
    std::memcpy(p, static_cast<const uint8_t*>(points) + size_t(i) * stride, sizeof p);
    return Vec3(p[0], p[1], p[2]);
}

// Writers and the reader share this rule, so a point that passed when cooked is not refused for
// its coordinates when read back.
bool UsablePoint(const Vec3& p)
{
    return IsFinite(p) && std::fabs(p.x) <= kMaxCookedCoordinate && std::fabs(p.y) <= kMaxCookedCoordinate &&
           std::fabs(p.z) <= kMaxCookedCoordinate;
}

bool UsablePoints(const void* points, uint32_t count, uint32_t stride)
{
    for (uint32_t i = 0; i < count; ++i)
        if (!UsablePoint(PointAt(points, stride, i)))
            return false;
    return true;
}

// Corners lie packed at the start of each row, whatever the stride. With 16-bit indices and a
// stride of 8, corner 1 of triangle 2 is at byte 2 * 8 + 1 * 2 = 18. The caller must have checked
// the stride.
uint32_t IndexAt(const void* triangles, uint32_t stride, bool sixteenBit, uint32_t triangle, int corner)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(triangles) + size_t(triangle) * stride;
    if (sixteenBit)
    {
        uint16_t index;
        std::memcpy(&index, bytes + corner * 2, sizeof index);
        return index;
    }
    uint32_t index;
    std::memcpy(&index, bytes + corner * 4, sizeof index);
    return index;
}

// A row must hold three indices: 6 bytes at 16 bits, 12 at 32 bits. Each index must be below
// vertexCount, so 4 vertices allow 0 to 3.
bool ValidTriangles(const void* triangles, uint32_t count, uint32_t stride, bool sixteenBit, uint32_t vertexCount)
{
    if (triangles == nullptr || stride < (sixteenBit ? 6u : 12u))
        return false;
    for (uint32_t t = 0; t < count; ++t)
        for (int corner = 0; corner < 3; ++corner)
            if (IndexAt(triangles, stride, sixteenBit, t, corner) >= vertexCount)
                return false;
    return true;
}

// Seven dwords. The description's own flags are kept for the user of the mesh, while storedFlags
// tells the reader the index width, so the reader need not know which flag bit means 16-bit for
// each kind.
void WriteHeader(Stream& stream, CookedMeshKind kind, uint32_t flags, uint32_t storedFlags, uint32_t points,
                 uint32_t triangles)
{
    stream.storeDword(kBeginTag).storeDword(kFormatVersion).storeDword(kind).storeDword(flags);
    stream.storeDword(storedFlags).storeDword(points).storeDword(triangles);
}

void WritePoints(Stream& stream, const void* points, uint32_t count, uint32_t stride)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        Vec3 p = PointAt(points, stride, i);
        stream.storeFloat(p.x).storeFloat(p.y).storeFloat(p.z);
    }
}
}

// The pointer, stride and count tests come first because the scans below dereference the arrays.
// The count cap is the one ReadCookedMesh applies, so an accepted mesh is not too large to read.
bool TriangleMeshDesc::isValid() const
{
    if (points == nullptr || numVertices == 0 || numTriangles == 0 || pointStrideBytes < 12)
        return false;
    if (numVertices > kMaxCookedElements || numTriangles > kMaxCookedElements)
        return false;
    if (!ValidTriangles(triangles, numTriangles, triangleStrideBytes, (flags & kMesh16BitIndices) != 0, numVertices))
        return false;
    return UsablePoints(points, numVertices, pointStrideBytes);
}

bool ConvexMeshDesc::isValid() const
{
    if (points == nullptr || numVertices == 0 || numVertices > kMaxCookedElements || pointStrideBytes < 12)
        return false;
    // With kConvexComputeConvex the triangle fields are ignored, even when set. Without it they
    // must describe valid triangles, although the writer stores none of them.
    if ((flags & kConvexComputeConvex) == 0 &&
        (numTriangles == 0 || numTriangles > kMaxCookedElements ||
         !ValidTriangles(triangles, numTriangles, triangleStrideBytes, (flags & kConvex16BitIndices) != 0,
                         numVertices)))
        return false;
    return UsablePoints(points, numVertices, pointStrideBytes);
}

bool ClothMeshDesc::isValid() const
{
    if (points == nullptr || numVertices == 0 || numTriangles == 0 || pointStrideBytes < 12)
        return false;
    if (numVertices > kMaxCookedElements || numTriangles > kMaxCookedElements)
        return false;
    if (!ValidTriangles(triangles, numTriangles, triangleStrideBytes, (flags & kClothMesh16BitIndices) != 0,
                        numVertices))
        return false;
    return UsablePoints(points, numVertices, pointStrideBytes);
}

bool WriteCookedTriangleMesh(const TriangleMeshDesc& desc, Stream& stream, UserOutputStream* output)
{
    if (!desc.isValid())
    {
        Refuse(output, "cookTriangleMesh: invalid triangle mesh description");
        return false;
    }
    const bool sixteenBit = (desc.flags & kMesh16BitIndices) != 0;
    const bool flip = (desc.flags & kMeshFlipNormals) != 0;
    WriteHeader(stream, kCookedTriangleMesh, desc.flags, sixteenBit ? kStored16BitIndices : 0, desc.numVertices,
                desc.numTriangles);
    WritePoints(stream, desc.points, desc.numVertices, desc.pointStrideBytes);
    // Flipping swaps the last two corners, which reverses the winding and keeps the first corner:
    // (4, 7, 9) is stored as 4, 9, 7.
    static const int kCorners[2][3] = {{0, 1, 2}, {0, 2, 1}};
    for (uint32_t t = 0; t < desc.numTriangles; ++t)
        for (int corner : kCorners[flip ? 1 : 0])
        {
            uint32_t index = IndexAt(desc.triangles, desc.triangleStrideBytes, sixteenBit, t, corner);
            // The narrowing loses nothing, since the index was itself read from 16 bits. The width
            // must agree with the stored flag in the header, or the reader loses its place in the
            // stream.
            if (sixteenBit)
                stream.storeWord(static_cast<uint16_t>(index));
            else
                stream.storeDword(index);
        }
    stream.storeDword(kEndTag);
    return true;
}

bool WriteCookedConvexMesh(const ConvexMeshDesc& desc, Stream& stream, UserOutputStream* output)
{
    if (!desc.isValid())
    {
        Refuse(output, "cookConvexMesh: invalid convex mesh description");
        return false;
    }
    // The hull is made of the points alone; triangles given with them add nothing.
    WriteHeader(stream, kCookedConvexMesh, desc.flags, 0, desc.numVertices, 0);
    WritePoints(stream, desc.points, desc.numVertices, desc.pointStrideBytes);
    stream.storeDword(kEndTag);
    return true;
}

// Laid out like the triangle mesh, but the corners keep the order given; there is no flip for
// cloth.
bool WriteCookedClothMesh(const ClothMeshDesc& desc, Stream& stream, UserOutputStream* output)
{
    if (!desc.isValid())
    {
        Refuse(output, "cookClothMesh: invalid cloth mesh description");
        return false;
    }
    const bool sixteenBit = (desc.flags & kClothMesh16BitIndices) != 0;
    WriteHeader(stream, kCookedClothMesh, desc.flags, sixteenBit ? kStored16BitIndices : 0, desc.numVertices,
                desc.numTriangles);
    WritePoints(stream, desc.points, desc.numVertices, desc.pointStrideBytes);
    for (uint32_t t = 0; t < desc.numTriangles; ++t)
        for (int corner = 0; corner < 3; ++corner)
        {
            uint32_t index = IndexAt(desc.triangles, desc.triangleStrideBytes, sixteenBit, t, corner);
            if (sixteenBit)
                stream.storeWord(static_cast<uint16_t>(index));
            else
                stream.storeDword(index);
        }
    stream.storeDword(kEndTag);
    return true;
}

bool ReadCookedMesh(Stream& stream, CookedMeshKind kind, CookedMesh& mesh)
{
    // Cleared at once and filled only at the very end, so each failing return leaves an empty
    // mesh. The stream stays wherever reading stopped.
    mesh = CookedMesh();
    if (stream.readDword() != kBeginTag || stream.readDword() != kFormatVersion || stream.readDword() != kind)
        return false;
    const uint32_t flags = stream.readDword();
    const uint32_t storedFlags = stream.readDword();
    const uint32_t pointCount = stream.readDword();
    const uint32_t triangleCount = stream.readDword();
    // Tested before the vectors are sized, so a damaged count cannot request more than 1048576
    // points or triangles.
    if (pointCount == 0 || pointCount > kMaxCookedElements || triangleCount > kMaxCookedElements)
        return false;
    // Triangle and cloth meshes must have triangles and a convex mesh must have none. The two
    // sides differ exactly when that is broken: a convex mesh with 5 triangles gives false !=
    // true, a cloth with 0 gives true != false.
    if ((kind != kCookedConvexMesh) != (triangleCount != 0))
        return false;

    CookedMesh result;
    result.kind = kind;
    result.flags = flags;
    result.points.resize(pointCount);
    for (Vec3& p : result.points)
    {
        p.x = stream.readFloat();
        p.y = stream.readFloat();
        p.z = stream.readFloat();
        if (!UsablePoint(p))
            return false;
    }
    result.indices.resize(size_t(triangleCount) * 3);
    const bool sixteenBit = (storedFlags & kStored16BitIndices) != 0;
    for (uint32_t& index : result.indices)
    {
        index = sixteenBit ? stream.readWord() : stream.readDword();
        // Users of the mesh can index points without a test of their own, because an index equal
        // to pointCount or above ends the read here.
        if (index >= pointCount)
            return false;
    }
    // A stream cut short reads zeros, which the end tag catches.
    if (stream.readDword() != kEndTag)
        return false;
    mesh = std::move(result);
    return true;
}

// Solves the 2x2 system of dot products by Cramer's rule. For a = (0,0,0), b = (2,0,0), c =
// (0,4,0) and p = (1,1,0) the denominator is 4 * 16 - 0 = 64, u = 16 * 2 / 64 = 0.5 and v = 4 * 4
// / 64 = 0.25. A point off the plane gets the coordinates of its projection; one outside the
// triangle gets values that are negative or sum to more than 1.
void Barycentric(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& p, float& u, float& v)
{
    const Vec3 e1 = b - a, e2 = c - a, d = p - a;
    const float d11 = Dot(e1, e1), d12 = Dot(e1, e2), d22 = Dot(e2, e2);
    const float d1p = Dot(d, e1), d2p = Dot(d, e2);
    const float denominator = d11 * d22 - d12 * d12;
    // A triangle without area has no unique solution; u = v = 0 then stands for corner a and keeps
    // the division from producing NaN or infinity.
    if (denominator == 0.0f || !std::isfinite(denominator))
    {
        u = v = 0.0f;
        return;
    }
    u = (d22 * d1p - d12 * d2p) / denominator;
    v = (d11 * d2p - d12 * d1p) / denominator;
}
}
