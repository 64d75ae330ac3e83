#pragma once
// The cooking library: turns mesh descriptions into the stream the SDK makes
// collision meshes from. Cooking touches no SDK state, so it may run on any
// thread while a scene steps. A backend is installed as the factory behind
// InitCooking.

#include <cstdint>

namespace physics3d
{
class Stream;
class UserAllocator;
class UserOutputStream;
struct ClothMeshDesc;
struct ConvexMeshDesc;
struct TriangleMeshDesc;

class Cooking
{
public:
    virtual ~Cooking() = default;
    // False (with an error on the output stream) for an invalid description;
    // the stream may then hold part of the data.
    virtual bool cookTriangleMesh(const TriangleMeshDesc& desc, Stream& stream) = 0;
    virtual bool cookConvexMesh(const ConvexMeshDesc& desc, Stream& stream) = 0;
    virtual bool cookClothMesh(const ClothMeshDesc& desc, Stream& stream) = 0;
    virtual void release() = 0;
};

typedef Cooking* (*CookingFactory)(UserAllocator* allocator, UserOutputStream* output);

// Null uninstalls. Without a factory InitCooking returns null.
void SetCookingFactory(CookingFactory factory);
CookingFactory GetCookingFactory();
Cooking* InitCooking(UserAllocator* allocator, UserOutputStream* output);
}
