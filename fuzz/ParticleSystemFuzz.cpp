// Feeds arbitrary bytes as the stored fields of three particle systems (every module, after each
// game object reference) with their renderers, wires sub-emitters among them as further bytes say
// (cycles and self references included), and reads a legacy emitter, animator and renderer from
// what is left. Then plays everything through a few fixed-delta frames with the jobs run inline and
// a scripted raycast service (a floor at y = 0), simulates, emits, and builds the quads of both
// renderers. The last six bytes steer a small mesh (triangles, a strip or lines): which renderers
// draw it as mesh particles in which slots, which shapes emit from it and how, whether it is edited or
// destroyed between frames, and the channels the drawing pass reads. Any crash, hang or sanitizer
// report is a finding.

#include <cstdarg>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshClasses.h"
#include "Runtime/Modules/IRaycast.h"
#include "Runtime/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Particles/EllipsoidParticleEmitter.h"
#include "Runtime/Particles/ParticleAnimator.h"
#include "Runtime/Particles/ParticleGeometry.h"
#include "Runtime/Particles/ParticleRenderer.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Particles/ParticlesEngineModule.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "TestSupport/GfxDevice/RecordingGfxDevice.h"

namespace
{
int Quiet(int, const char*, va_list) { return 0; }

// A floor at y = 0 facing up, hit by every segment that crosses it.
class FloorRaycast final : public IRaycast
{
public:
    size_t CastSegments(const RaycastSegment* segments, size_t count, std::vector<RaycastSegmentHit>& hits, uint32_t,
                        bool) override
    {
        size_t found = 0;
        for (size_t i = 0; i < count; ++i)
        {
            const Vector3f a = segments[i].start, b = segments[i].end;
            if (!(a.y > 0.0f && b.y <= 0.0f))
                continue;
            RaycastSegmentHit hit;
            hit.segmentIndex = static_cast<int32_t>(i);
            const float t = a.y / (a.y - b.y);
            hit.hit.point = a + (b - a) * t;
            hit.hit.normal = Vector3f(0, 1, 0);
            hit.hit.colliderInstanceID = hit.hit.bodyInstanceID = 2;
            hits.push_back(hit);
            ++found;
        }
        return found;
    }
    bool Raycast(const ::Ray&, float, uint32_t, RaycastServiceHit&) override { return false; }
};

bool Start()
{
    SetMainThreadID();
    SetConsolePrintHook(Quiet);
    RegisterObjectModelClasses();
    RegisterCameraClasses();
    RegisterMeshClasses();
    GetParticlesEngineModule().registerClasses();
    CallClassRegisterCallbacks();
    CallClassInitCallbacks();
    ParticleSystem::SetJobScheduler(nullptr);
    static FloorRaycast s_Raycast;
    SetIRaycast(&s_Raycast);
    return true;
}

// Reads from the cursor; returns how many of the bytes the read took.
struct Bytes
{
    const uint8_t* data;
    size_t size;
    size_t used = 0;

    uint8_t Next() { return used < size ? data[used++] : 0; }

    void ReadFields(Object& object)
    {
        constexpr size_t kGameObjectReferenceSize = 8;
        std::vector<uint8_t> stored;
        MemoryCacheWriter sink(stored);
        BinaryWriteTransfer writer;
        writer.GetCachedWriter().Init(sink);
        object.TransferWrite(writer);
        writer.GetCachedWriter().CompleteWriting();
        stored.resize(kGameObjectReferenceSize);
        stored.insert(stored.end(), data + used, data + size);
        MemoryCacheReader source(stored);
        BinaryReadTransfer reader;
        reader.GetCachedReader().Init(source, 0, stored.size());
        object.TransferRead(reader);
        const size_t end = static_cast<size_t>(reader.GetCachedReader().GetPosition());
        used += end > kGameObjectReferenceSize ? std::min(end - kGameObjectReferenceSize, size - used) : 0;
    }
};

// Grants every chunk room for the widest vertex and the indices asked for.
class GrantingVBO final : public DynamicVBO
{
public:
    bool GetChunk(uint32_t, uint32_t maxVertices, uint32_t maxIndices, int, void** outVertices,
                  void** outIndices) override
    {
        vertices.assign(size_t(maxVertices) * 52, 0);
        indices.assign(maxIndices, 0);
        *outVertices = vertices.data();
        *outIndices = indices.data();
        return true;
    }
    void ReleaseChunk(uint32_t, uint32_t) override {}
    void DrawChunk(const VertexChannelBinding&) override {}

    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;
};

class GrantingDevice final : public RecordingGfxDevice
{
public:
    DynamicVBO& GetDynamicVBO() override { return vbo; }
    GrantingVBO vbo;
};

void DrawSystem(ParticleSystem& system, uint8_t channels)
{
    ParticleSystemRenderer* renderer = GetParticleSystemRenderer(system);
    if (renderer == nullptr)
        return;
    static GrantingDevice s_Device;
    const size_t total = std::min<size_t>(CountRenderedParticles(system, true), 20000);
    std::vector<ParticleQuadVertex> quads(total * 4);
    VertexChannelBinding binding;
    for (int channel = 0; channel < kVertexChannelCount; ++channel)
        if (channels & (1u << channel))
            binding.Bind(channel, channel + 1);
    GenerateAndDrawParticles(s_Device, 1.0f, 0.0f, system, *renderer, binding, quads.data(), total);
    GenerateAndDrawParticles(s_Device, 0.0f, -0.1f, system, *renderer, binding, nullptr, total);
}

// Four vertices with normals and colours; two triangles, a strip or lines as the byte says.
Mesh* MakeMesh(uint8_t shape)
{
    Mesh* mesh = CreateMeshObject();
    const Vector3f positions[4] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 1)};
    mesh->SetVertices(positions, 4);
    const Vector3f normals[4] = {Vector3f(0, 0, 1), Vector3f(0, 0, 1), Vector3f(0, 1, 0), Vector3f(1, 0, 0)};
    mesh->SetNormals(normals, 4);
    if (shape & 4)
    {
        const float colors[16] = {1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1, 1, 1, 1, 0};
        mesh->SetColors(colors, 4);
    }
    const uint16_t list[6] = {0, 1, 2, 2, 1, 3};
    const uint16_t strip[4] = {0, 1, 2, 3};
    switch (shape & 3)
    {
    case 0:
        mesh->SetTriangles(list, 6, 0, kPrimitiveTriangles, kSetTriangles16BitIndices);
        break;
    case 1:
        mesh->SetTriangles(strip, 4, 0, kPrimitiveTriangleStrip, kSetTriangles16BitIndices);
        break;
    default:
        mesh->SetTriangles(strip, 4, 0, kPrimitiveLines, kSetTriangles16BitIndices);
        break;
    }
    return mesh;
}

void DrawLegacy(ParticleRenderer& renderer, ParticleEmitter& emitter)
{
    EmitterParticleArray& particles = emitter.GetParticles();
    LegacyQuadSettings settings;
    settings.mode = renderer.stretchParticles;
    settings.velocityScale = renderer.velocityScale;
    settings.lengthScale = renderer.lengthScale;
    settings.sizeSlope = -renderer.maxParticleSize;
    settings.right = Vector3f(1, 0, 0);
    settings.up = Vector3f(0, 0, 1);
    settings.frameCount = renderer.GetFrameCount();
    settings.frames = settings.frameCount > 0 ? renderer.GetFrame(0) : nullptr;
    settings.cycles = renderer.cycles;
    std::vector<float> depths(particles.size());
    for (size_t i = 0; i < particles.size(); ++i)
        depths[i] = particles[i].position.z;
    SortLegacyParticlesByDepth(particles.data(), depths.data(), particles.size());
    std::vector<LegacyQuadVertex> quads(particles.size() * 4);
    WriteLegacyQuads(settings, particles.data(), particles.size(), quads.data());
    renderer.UpdateTransformInfo();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool s_Started = Start();
    (void)s_Started;
    constexpr size_t kMeshControls = 6;
    uint8_t controls[kMeshControls] = {};
    if (size >= kMeshControls)
    {
        size -= kMeshControls;
        std::copy(data + size, data + size + kMeshControls, controls);
    }
    Bytes bytes{data, size};

    constexpr int kSystems = 3;
    GameObject* objects[kSystems];
    ParticleSystem* systems[kSystems];
    for (int i = 0; i < kSystems; ++i)
    {
        objects[i] = &CreateGameObjectWithComponents("effect", {"Transform", "ParticleSystem"});
        systems[i] = static_cast<ParticleSystem*>(objects[i]->QueryComponentExactClass(kParticleSystemClassID));
        bytes.ReadFields(*systems[i]);
        if (ParticleSystemRenderer* renderer = GetParticleSystemRenderer(*systems[i]))
            bytes.ReadFields(*renderer);
    }
    // The mesh fills the mesh slots and emission shapes that a control byte per system chooses.
    Mesh* mesh = MakeMesh(controls[0]);
    for (int i = 0; i < kSystems; ++i)
    {
        const uint8_t pick = controls[1 + i];
        ShapeModule& shape = systems[i]->GetShapeModule();
        if (pick & 0x10)
            shape.meshInstanceID = mesh->GetInstanceID();
        if (pick & 0x20)
        {
            shape.type = kShapeMesh;
            shape.placementMode = (pick >> 6) % 3;
        }
        if (ParticleSystemRenderer* renderer = GetParticleSystemRenderer(*systems[i]))
        {
            for (int slot = 0; slot < ParticleSystemRenderer::kMeshSlots; ++slot)
                if (pick & (1u << slot))
                    renderer->meshIDs[slot] = mesh->GetInstanceID();
            if (pick & 0x0F)
                renderer->renderMode = kParticleRenderMesh;
            renderer->AwakeFromLoad(kSceneLoadAwakeFromLoad);
        }
    }
    // Sub-emitter slots name one of the three systems (themselves included) or nothing.
    for (ParticleSystem* system : systems)
        for (int32_t& target : system->GetSubModule().targets)
        {
            const uint8_t pick = bytes.Next() % (kSystems + 1);
            target = pick < kSystems ? systems[pick]->GetInstanceID() : 0;
        }

    GameObject& legacy = CreateGameObjectWithComponents(
        "legacy", {"Transform", "EllipsoidParticleEmitter", "ParticleAnimator", "ParticleRenderer"});
    auto* emitter = static_cast<ParticleEmitter*>(legacy.QueryComponentDerivedFrom(kParticleEmitterClassID));
    auto* animator = static_cast<ParticleAnimator*>(legacy.QueryComponentDerivedFrom(kParticleAnimatorClassID));
    auto* renderer = static_cast<ParticleRenderer*>(legacy.QueryComponentDerivedFrom(kParticleRendererClassID));
    bytes.ReadFields(*emitter);
    bytes.ReadFields(*animator);
    bytes.ReadFields(*renderer);
    renderer->CheckConsistency();

    for (ParticleSystem* system : systems)
    {
        system->AwakeFromLoad(kSceneLoadAwakeFromLoad);
        system->Play();
    }
    emitter->AwakeFromLoad(kSceneLoadAwakeFromLoad);
    renderer->AwakeFromLoad(kSceneLoadAwakeFromLoad);
    for (int frame = 0; frame < 4; ++frame)
    {
        ParticleSystem::BeginUpdateAll(0.02f);
        ParticleEmitter::UpdateAllEmitters(0.02f);
        ParticleSystem::EndUpdateAll();
    }
    // The mesh changes, or goes, between frames.
    const uint8_t meshFate = controls[4];
    if (meshFate & 1)
    {
        DestroyObjectHighLevel(mesh, false);
        mesh = nullptr;
    }
    else if (meshFate & 2)
    {
        const Vector3f moved[3] = {Vector3f(2, 0, 0), Vector3f(0, 2, 0), Vector3f(0, 0, 2)};
        mesh->SetVertices(moved, 3);
    }
    systems[0]->Emit(size > 0 ? data[0] : 1);
    systems[1]->Simulate(true, 0.1f);
    systems[2]->Stop();
    ParticleSystem::BeginUpdateAll(0.05f);
    ParticleEmitter::UpdateAllEmitters(0.05f);
    ParticleSystem::EndUpdateAll();
    const uint8_t channels = controls[5];
    for (ParticleSystem* system : systems)
        DrawSystem(*system, channels);
    DrawLegacy(*renderer, *emitter);

    DestroyGameObjectHierarchy(legacy);
    for (GameObject* object : objects)
        DestroyGameObjectHierarchy(*object);
    if (mesh != nullptr)
        DestroyObjectHighLevel(mesh, false);
    return 0;
}
