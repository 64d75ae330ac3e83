/*
 * Checks a cloth description field by field, refusing at the first failed test; the user's buffers
 * are judged by pointer, stride and capacity, and their contents are not read.
 */
#include <cmath>

#include "Platform/Physics3D/Cloth.h"

namespace physics3d
{
namespace
{
bool InUnitRange(float value)
{
    return std::isfinite(value) && value >= 0.0f && value <= 1.0f;
}

bool Positive(float value)
{
    // Infinity is above 0 too, so the finite test is what refuses it.
    return std::isfinite(value) && value > 0.0f;
}
}

bool ClothDesc::isValid() const
{
    if (clothMesh == nullptr)
        return false;
    if (!Positive(thickness) || !Positive(selfCollisionThickness) || !Positive(density))
        return false;
    if (!InUnitRange(bendingStiffness) || !InUnitRange(stretchingStiffness) || !InUnitRange(dampingCoefficient) ||
        !InUnitRange(friction) || !InUnitRange(attachmentResponseCoefficient))
        return false;
    // These two have no upper limit; NaN compares false with 0, so only the finite tests stop it.
    if (!std::isfinite(pressure) || pressure < 0.0f || !std::isfinite(collisionResponseCoefficient) ||
        collisionResponseCoefficient < 0.0f)
        return false;
    if (!std::isfinite(tearFactor) || tearFactor <= 1.0f || !std::isfinite(attachmentTearFactor) ||
        attachmentTearFactor <= 1.0f)
        return false;
    if (!IsFinite(externalAcceleration) || solverIterations == 0)
        return false;
    const MeshData& data = meshData;
    if (data.verticesPosBegin == nullptr || data.verticesPosByteStride < 12 || data.numVerticesPtr == nullptr)
        return false;
    // Normals are optional, so their stride counts only when a buffer is given.
    if (data.verticesNormalBegin != nullptr && data.verticesNormalByteStride < 12)
        return false;
    if (data.indicesBegin != nullptr && data.numIndicesPtr == nullptr)
        return false;
    // Relies on the null test at the top; a mesh of 100 vertices needs maxVertices of at least
    // 100.
    return data.maxVertices >= clothMesh->getNbVertices();
}
}
