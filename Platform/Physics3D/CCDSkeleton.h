#pragma once
// A closed mesh that the kit uses for continuous collision detection of a
// shape, made by the SDK from a simple triangle mesh.

#include <cstdint>

#include "Platform/Physics3D/PhysicsMath.h"

namespace physics3d
{
struct SimpleTriangleMesh
{
    uint32_t numVertices = 0;
    uint32_t numTriangles = 0;
    uint32_t pointStrideBytes = 12;
    uint32_t triangleStrideBytes = 12;
    const void* points = nullptr;    // 32-bit floats
    const void* triangles = nullptr; // 32-bit indices
    uint32_t flags = 0;

    // Points and triangles present, strides that hold them, and every index in range.
    bool isValid() const;
};

class CCDSkeleton
{
public:
    virtual ~CCDSkeleton() = default;
    virtual uint32_t getNbVertices() const = 0;
    virtual uint32_t getNbTriangles() const = 0;
    // The radius of the sphere around the origin that holds every point.
    virtual float getBoundingRadius() const = 0;
};
}
