/*
 * Transforms vertices into a tightly packed batch layout by one of two routes.
 * TransformVertexChannels asks FindKernel whether the source layout fits a vectorised kernel, and
 * otherwise falls back to TransformScalar, which handles each channel on its own. Both routes
 * write the present channels in channel order, so the destination layout does not depend on the
 * route. Sprites have a fixed source layout and go straight to their own kernels.
 */
#include "Runtime/GfxDevice/BatchVertexTransforms.h"

#include <cmath>
#include <cstring>

#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/TransformVertexKernels.h"

namespace batchvertextransforms
{
// Bytes per channel that are copied unchanged, indexed by channel. The zeros belong to position,
// normal and tangent, which have their own branches.
const int kCopiedChannelSizes[kVertexChannelCount] = {0, 0, 4, 8, 8, 0};

// Copying by bytes lets p have any alignment.
Vector3f ReadVector3(const uint8_t* p)
{
    Vector3f v;
    std::memcpy(&v.x, p, 4);
    std::memcpy(&v.y, p + 4, 4);
    std::memcpy(&v.z, p + 8, 4);
    return v;
}

uint8_t* WriteVector3(uint8_t* out, const Vector3f& v)
{
    std::memcpy(out, &v.x, 4);
    std::memcpy(out + 4, &v.y, 4);
    std::memcpy(out + 8, &v.z, 4);
    return out + 12;
}

// The vectorised kernels read the normal right after the position and copy colour and
// texture coordinates as one block; any other layout takes the scalar path.
bool FindKernel(const StrideIterator* sources, bool multiStream, int& kernelIndex, const uint8_t*& copySource)
{
    const StrideIterator& position = sources[kVertexChannelVertex];
    if (multiStream || position.pointer == nullptr || position.stride <= 0)
        return false;
    // A kernel receives a single stride, so each channel present must step like the position.
    for (int channel = 0; channel < kVertexChannelCount; ++channel)
    {
        if (sources[channel].pointer != nullptr && sources[channel].stride != position.stride)
            return false;
    }
    bool normals = sources[kVertexChannelNormal].pointer != nullptr;
    bool tangents = sources[kVertexChannelTangent].pointer != nullptr;
    if (normals && sources[kVertexChannelNormal].pointer != position.pointer + 12)
        return false;
    if (tangents && !normals)
        return false;

    copySource = nullptr;
    const uint8_t* expectedNext = nullptr;
    int copiedBytes = 0;
    // Colour and texture coordinates must touch each other: colour at 24, then coordinates at 28
    // and 36 give one 20-byte block starting at 24. If the first coordinates are absent between
    // two present channels, expectedNext is null and the layout is refused.
    for (int channel = kVertexChannelColor; channel <= kVertexChannelTexCoord1; ++channel)
    {
        const uint8_t* data = sources[channel].pointer;
        if (data == nullptr)
        {
            if (copySource != nullptr)
                expectedNext = nullptr; // a gap: later channels cannot follow on
            continue;
        }
        if (copySource == nullptr)
            copySource = data;
        else if (data != expectedNext)
            return false;
        copiedBytes += kCopiedChannelSizes[channel];
        expectedNext = data + kCopiedChannelSizes[channel];
    }
    // The byte count is enough to choose the copy: 8 bytes may be either texture coordinate set,
    // but the block is copied the same way.
    kernelIndex = TransformVertexKernelIndex(normals, tangents, copiedBytes);
    return true;
}

// Normals and tangents lose the matrix's scale by the length of its first
// column, so a uniformly scaled object keeps unit normals; no renormalising.
Matrix4x4f DirectionMatrix(const Matrix4x4f& matrix)
{
    const float length = std::sqrt(matrix[0] * matrix[0] + matrix[1] * matrix[1] + matrix[2] * matrix[2]);
    Matrix4x4f directions = matrix;
    // Guards against dividing by zero for a collapsed first column. With a uniform scale of 2 a
    // unit normal stays at length 1; with scales (2, 1, 1) a normal along y shrinks to 0.5.
    if (length > 0.000001f)
        for (int i = 0; i < 12; ++i)
            directions[i] = matrix[i] / length;
    return directions;
}

void TransformScalar(const StrideIterator* sources, uint8_t* out, const Matrix4x4f& matrix, int vertexCount)
{
    const Matrix4x4f directions = DirectionMatrix(matrix);
    for (int v = 0; v < vertexCount; ++v)
    {
        // out is never reset, so absent channels take no room and the next vertex starts right
        // after the last channel written.
        for (int channel = 0; channel < kVertexChannelCount; ++channel)
        {
            const StrideIterator& source = sources[channel];
            if (source.pointer == nullptr)
                continue;
            const uint8_t* in = source.pointer + size_t(v) * size_t(source.stride);
            if (channel == kVertexChannelVertex)
                out = WriteVector3(out, matrix.MultiplyPoint3(ReadVector3(in)));
            else if (channel == kVertexChannelNormal)
                out = WriteVector3(out, directions.MultiplyVector3(ReadVector3(in)));
            else if (channel == kVertexChannelTangent)
            {
                out = WriteVector3(out, directions.MultiplyVector3(ReadVector3(in)));
                // The tangent's fourth component is not part of the direction, so it is carried
                // over untransformed.
                std::memcpy(out, in + 12, 4);
                out += 4;
            }
            else
            {
                std::memcpy(out, in, kCopiedChannelSizes[channel]);
                out += kCopiedChannelSizes[channel];
            }
        }
    }
}
} // namespace batchvertextransforms

using namespace batchvertextransforms;

void TransformVertexChannels(const StrideIterator sources[kVertexChannelCount], void* destination,
                              const Matrix4x4f& matrix, int vertexCount, bool multiStream)
{
    if (vertexCount <= 0)
        return;
    int kernelIndex = 0;
    const uint8_t* copySource = nullptr;
    if (FindKernel(sources, multiStream, kernelIndex, copySource))
    {
        const StrideIterator& position = sources[kVertexChannelVertex];
        // One stride past the last vertex; the kernel takes its range as begin and end instead of
        // a count.
        const uint8_t* end = position.pointer + size_t(vertexCount) * size_t(position.stride);
        TransformVertexKernels[kernelIndex](position.pointer, end, copySource, matrix, destination, position.stride,
                                            sources[kVertexChannelTangent].pointer);
        return;
    }
    TransformScalar(sources, static_cast<uint8_t*>(destination), matrix, vertexCount);
}

void TransformSpriteVertices(const Matrix4x4f& matrix, const void* sourceVertices, int sourceByteCount, void* destination,
                             uint32_t color, bool withNormals, bool withTangents)
{
    if (sourceByteCount <= 0)
        return;
    const uint8_t* begin = static_cast<const uint8_t*>(sourceVertices);
    // Rounds down to whole vertices: 50 bytes give 40, which is two vertices.
    const uint8_t* end = begin + (sourceByteCount / 20) * 20;
    // Tangents without normals fall through to the plain variant. The last call is the
    // five-argument overload, not a recursion.
    if (withNormals && withTangents)
        TransformSpriteVerticesWithTangents(begin, end, matrix, destination, color);
    else if (withNormals)
        TransformSpriteVerticesWithNormals(begin, end, matrix, destination, color);
    else
        TransformSpriteVertices(begin, end, matrix, destination, color);
}
