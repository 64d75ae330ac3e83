/*
 * Owns the fake's scenes, skeletons, meshes and height fields in vectors of unique_ptr, while
 * callers hold plain pointers to them. Creation logs the call and returns null for input that is
 * not valid; release finds the object by address and erases it. Cooked meshes go through the
 * CreateMesh and ReleaseMesh templates, and height fields share the latter, which keeps an object
 * as long as its reference count is not zero. A height field writes to the SDK's log through a
 * reference, so it must not outlive the SDK.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Platform/Physics3D/Fake/FakePhysics.h"
#include "Platform/Physics3D/SceneDesc.h"

namespace physics3d
{
namespace
{
FakePhysicsSDK* gLastSDK = nullptr;
}

FakePhysicsSDK::FakePhysicsSDK()
{
    // The array has no initializer, so it must be filled before getParameter can read it.
    for (int i = 0; i < kParameterCount; ++i)
        m_Parameters[i] = DefaultSDKParameter(i);
}

// Members are destroyed in reverse order of declaration, and m_Scenes is declared ahead of the
// mesh vectors; without the explicit clear the meshes would go first.
FakePhysicsSDK::~FakePhysicsSDK()
{
    // Shapes go before the meshes and height fields they use.
    m_Scenes.clear();
    if (gLastSDK == this)
        gLastSDK = nullptr;
}

PhysicsSDK* FakePhysicsSDK::Create(uint32_t version, UserAllocator*, UserOutputStream*, const PhysicsSDKDesc& desc)
{
    // A version mismatch creates nothing, and Last keeps answering the earlier SDK.
    if (version != kSDKVersion)
        return nullptr;
    FakePhysicsSDK* sdk = new FakePhysicsSDK();
    sdk->m_Log.Add("sdk", "create", std::to_string(desc.flags));
    gLastSDK = sdk;
    return sdk;
}

FakePhysicsSDK* FakePhysicsSDK::Last()
{
    return gLastSDK;
}

bool FakePhysicsSDK::setParameter(int parameter, float value)
{
    m_Log.Add("sdk", "setParameter", std::to_string(parameter) + ", " + FormatArg(value));
    // The range check guards the array index. A refused call is already in the log, but the stored
    // value stays as it was.
    if (parameter < 0 || parameter >= kParameterCount || std::isnan(value))
        return false;
    m_Parameters[parameter] = value;
    return true;
}

float FakePhysicsSDK::getParameter(int parameter) const
{
    // Zero here can mean a bad index as well as a stored zero; unlike setParameter, this call
    // leaves no log entry.
    if (parameter < 0 || parameter >= kParameterCount)
        return 0.0f;
    return m_Parameters[parameter];
}

Scene* FakePhysicsSDK::createScene(const SceneDesc& desc)
{
    m_Log.Add("sdk", "createScene");
    if (!desc.isValid())
        return nullptr;
    m_Scenes.push_back(std::make_unique<FakeScene>(*this, desc));
    return m_Scenes.back().get();
}

void FakePhysicsSDK::releaseScene(Scene& scene)
{
    FakeScene& fake = static_cast<FakeScene&>(scene);
    // The name has to be read before the erase below destroys the scene. A scene this SDK does not
    // own is logged but not erased.
    m_Log.Add("sdk", "releaseScene", fake.Name());
    auto found = std::find_if(m_Scenes.begin(), m_Scenes.end(),
                              [&](const std::unique_ptr<FakeScene>& s) { return s.get() == &scene; });
    if (found != m_Scenes.end())
        m_Scenes.erase(found);
}

CCDSkeleton* FakePhysicsSDK::createCCDSkeleton(const SimpleTriangleMesh& mesh)
{
    m_Log.Add("sdk", "createCCDSkeleton",
              std::to_string(mesh.numVertices) + ", " + std::to_string(mesh.numTriangles));
    if (!mesh.isValid())
        return nullptr;
    m_Skeletons.push_back(std::make_unique<FakeCCDSkeleton>(mesh));
    return m_Skeletons.back().get();
}

void FakePhysicsSDK::releaseCCDSkeleton(CCDSkeleton& skeleton)
{
    m_Log.Add("sdk", "releaseCCDSkeleton");
    auto found = std::find_if(m_Skeletons.begin(), m_Skeletons.end(),
                              [&](const std::unique_ptr<FakeCCDSkeleton>& s) { return s.get() == &skeleton; });
    if (found != m_Skeletons.end())
        m_Skeletons.erase(found);
}

namespace
{
template <class Mesh>
Mesh* CreateMesh(CallLog& log, const char* operation, CookedMeshKind kind, Stream& stream,
                 std::vector<std::unique_ptr<Mesh>>& meshes)
{
    CookedMesh data;
    // Reading comes before logging because the logged counts come from the data: 8 points and 36
    // indices give "8, 12".
    const bool read = ReadCookedMesh(stream, kind, data);
    log.Add("sdk", operation, read ? std::to_string(data.points.size()) + ", " + std::to_string(data.indices.size() / 3)
                                   : "invalid");
    if (!read)
        return nullptr;
    const char* kindName = kind == kCookedConvexMesh ? "convexMesh" : kind == kCookedClothMesh ? "clothMesh" : "triangleMesh";
    // The name is drawn only after a successful read, so a bad stream uses up no name.
    meshes.push_back(std::make_unique<Mesh>(log.NextName(kindName), std::move(data)));
    return meshes.back().get();
}

template <class Mesh, class Base>
void ReleaseMesh(CallLog& log, const char* operation, Base& mesh, std::vector<std::unique_ptr<Mesh>>& meshes)
{
    Mesh& fake = static_cast<Mesh&>(mesh);
    log.Add("sdk", operation, fake.Name());
    // A mesh still in use stays in its vector and keeps counting in the getNb methods. Nothing
    // here retries when the last reference goes, so the caller must release it again.
    if (fake.getReferenceCount() != 0)
        return;
    auto found = std::find_if(meshes.begin(), meshes.end(), [&](const std::unique_ptr<Mesh>& m) { return m.get() == &fake; });
    if (found != meshes.end())
        meshes.erase(found);
}
}

TriangleMesh* FakePhysicsSDK::createTriangleMesh(Stream& stream)
{
    return CreateMesh(m_Log, "createTriangleMesh", kCookedTriangleMesh, stream, m_TriangleMeshes);
}

void FakePhysicsSDK::releaseTriangleMesh(TriangleMesh& mesh)
{
    ReleaseMesh(m_Log, "releaseTriangleMesh", mesh, m_TriangleMeshes);
}

ConvexMesh* FakePhysicsSDK::createConvexMesh(Stream& stream)
{
    return CreateMesh(m_Log, "createConvexMesh", kCookedConvexMesh, stream, m_ConvexMeshes);
}

void FakePhysicsSDK::releaseConvexMesh(ConvexMesh& mesh)
{
    ReleaseMesh(m_Log, "releaseConvexMesh", mesh, m_ConvexMeshes);
}

ClothMesh* FakePhysicsSDK::createClothMesh(Stream& stream)
{
    return CreateMesh(m_Log, "createClothMesh", kCookedClothMesh, stream, m_ClothMeshes);
}

void FakePhysicsSDK::releaseClothMesh(ClothMesh& mesh)
{
    ReleaseMesh(m_Log, "releaseClothMesh", mesh, m_ClothMeshes);
}

HeightField* FakePhysicsSDK::createHeightField(const HeightFieldDesc& desc)
{
    m_Log.Add("sdk", "createHeightField",
              std::to_string(desc.nbRows) + ", " + std::to_string(desc.nbColumns) + ", " +
                  std::to_string(desc.format) + ", " + std::to_string(desc.sampleStride) + ", " +
                  FormatArg(desc.convexEdgeThreshold) + ", " + FormatArg(desc.verticalExtent) + ", " +
                  FormatArg(desc.thickness) + ", " + std::to_string(desc.flags));
    if (!desc.isValid())
        return nullptr;
    m_HeightFields.push_back(std::make_unique<FakeHeightField>(m_Log.NextName("heightField"), m_Log, desc));
    return m_HeightFields.back().get();
}

void FakePhysicsSDK::releaseHeightField(HeightField& heightField)
{
    ReleaseMesh(m_Log, "releaseHeightField", heightField, m_HeightFields);
}

FakeHeightField::FakeHeightField(std::string name, CallLog& log, const HeightFieldDesc& desc)
    : m_Name(std::move(name)), m_Log(log)
{
    Take(desc);
}

// Repacks the caller's samples into an own tight array, so the description stays usable after the
// caller's buffer is gone.
void FakeHeightField::Take(const HeightFieldDesc& desc)
{
    m_Desc = desc;
    m_Samples.resize(size_t(desc.nbRows) * size_t(desc.nbColumns));
    const uint8_t* bytes = static_cast<const uint8_t*>(desc.samples);
    // The stride lets samples sit inside larger records: with a stride of 8, sample 3 is read from
    // byte 24.
    for (size_t i = 0; i < m_Samples.size(); ++i)
        std::memcpy(&m_Samples[i], bytes + i * desc.sampleStride, sizeof(uint32_t));
    // Must follow the copy on each load: the assignment above brought in the caller's pointer and
    // stride, and the resize may have moved the array.
    m_Desc.samples = m_Samples.data();
    m_Desc.sampleStride = sizeof(uint32_t);
}

bool FakeHeightField::loadFromDesc(const HeightFieldDesc& desc)
{
    m_Log.Add(m_Name, "loadFromDesc", std::to_string(desc.nbRows) + ", " + std::to_string(desc.nbColumns));
    // Checked before Take, so a refused description leaves the earlier samples untouched.
    if (!desc.isValid())
        return false;
    Take(desc);
    return true;
}

uint32_t FakeHeightField::getSample(uint32_t row, uint32_t column) const
{
    if (row >= m_Desc.nbRows || column >= m_Desc.nbColumns)
        return 0;
    // Samples lie row by row: with 5 columns, row 2, column 3 is index 2 * 5 + 3 = 13. Without the
    // column check, column 5 of row 0 would read the first sample of row 1.
    return m_Samples[size_t(row) * m_Desc.nbColumns + column];
}

void FakePhysicsSDK::release()
{
    m_Scenes.clear();
    // Meshes, height fields and skeletons still held go with the SDK, whatever their reference
    // counts, so pointers to them end here too.
    delete this;
}

uint32_t FakePhysicsSDK::getNbScenes() const { return static_cast<uint32_t>(m_Scenes.size()); }
uint32_t FakePhysicsSDK::getNbTriangleMeshes() const { return static_cast<uint32_t>(m_TriangleMeshes.size()); }
uint32_t FakePhysicsSDK::getNbConvexMeshes() const { return static_cast<uint32_t>(m_ConvexMeshes.size()); }
uint32_t FakePhysicsSDK::getNbHeightFields() const { return static_cast<uint32_t>(m_HeightFields.size()); }
uint32_t FakePhysicsSDK::getNbClothMeshes() const { return static_cast<uint32_t>(m_ClothMeshes.size()); }

FakeCCDSkeleton::FakeCCDSkeleton(const SimpleTriangleMesh& mesh) : m_TriangleCount(mesh.numTriangles)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(mesh.points);
    // Copies the points at the caller's stride; of the triangles only the count is kept.
    for (uint32_t i = 0; i < mesh.numVertices; ++i)
    {
        const float* p = reinterpret_cast<const float*>(bytes + size_t(i) * mesh.pointStrideBytes);
        m_Points.push_back(Vec3(p[0], p[1], p[2]));
    }
}

float FakeCCDSkeleton::getBoundingRadius() const
{
    // Measured from the local origin, not from the middle of the points: (3, 4, 0) and (1, 0, 0)
    // give 5. With no points the radius is 0.
    float radius = 0.0f;
    for (const Vec3& p : m_Points)
        radius = std::max(radius, Length(p));
    return radius;
}
}
