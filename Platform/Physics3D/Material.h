#pragma once
// Surface materials, kept by the scene in a table and named by index. Index 0
// is the scene's default material; it always exists and cannot be released.

#include <cstdint>

#include "Platform/Physics3D/PhysicsMath.h"

namespace physics3d
{
typedef uint16_t MaterialIndex;

// How the values of two touching materials combine. When the two materials
// ask for different modes the larger mode number wins.
enum CombineMode
{
    kCombineAverage = 0,
    kCombineMin = 1,
    kCombineMultiply = 2,
    kCombineMax = 3,
};

enum MaterialFlag
{
    kMaterialAnisotropic = 1,
    kMaterialDisableFriction = 16,
    kMaterialDisableStrongFriction = 32,
};

struct MaterialDesc
{
    float dynamicFriction = 0.0f;
    float staticFriction = 0.0f;
    float restitution = 0.0f;
    float dynamicFrictionV = 0.0f; // along the anisotropy direction
    float staticFrictionV = 0.0f;
    Vec3 dirOfAnisotropy = Vec3(1, 0, 0);
    uint32_t flags = 0;
    int frictionCombineMode = kCombineAverage;
    int restitutionCombineMode = kCombineAverage;

    // Frictions finite and not negative, restitution in [0, 1], known combine
    // modes, and a unit anisotropy direction when the anisotropic flag is set.
    bool isValid() const;
};

class Material
{
public:
    virtual ~Material() = default;
    virtual MaterialIndex getMaterialIndex() const = 0;
    // An invalid description is ignored.
    virtual void loadFromDesc(const MaterialDesc& desc) = 0;
    virtual void saveToDesc(MaterialDesc& desc) const = 0;
    virtual void setDirOfAnisotropy(const Vec3& direction) = 0;
    virtual Vec3 getDirOfAnisotropy() const = 0;
    virtual void setFlags(uint32_t flags) = 0;
    virtual uint32_t getFlags() const = 0;
};
}
