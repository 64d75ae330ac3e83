// One fixed step (0.02 s) and one draw of a 32 × 32 quad cloth hanging from a
// static bar along its top edge, built twice in one run:
// - through the engine: an interactive cloth with its cloth renderer, stepped
//   by the physics manager and drawn into a vertex buffer that keeps a copy
//   of what it is given;
// - through raw Bullet: the same soft body as the kit builds it (nodes, links,
//   faces, settings, and anchors for the nodes within the cloth's thickness of
//   the bar), stepped, its normals updated and its positions and normals
//   copied into a buffer, which is then copied once more as the upload.
// EngineAgainstRawBullet alternates an engine step and a raw step in every
// iteration, so that the load of a shared machine weighs on both alike, and
// reports their ratio (aim: at most 1.3).

#include <benchmark/benchmark.h>

#include <BulletSoftBody/btSoftBody.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "Platform/Physics3D/Bullet/BulletPhysics.h"
#include "Platform/Physics3D/Cloth.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshClasses.h"
#include "Runtime/MeshRenderer/ClothRenderer.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/InteractiveCloth.h"
#include "Runtime/Physics/PhysicsClasses.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "TestSupport/GfxDevice/NullGfxDevice.h"

namespace
{
// 32 quads a side need 33 nodes a side, 1,089 in all. At 0.05 apart they span 1.6 by 1.6, from y =
// 5 down to 3.4.
constexpr int kQuads = 32;
constexpr int kSide = kQuads + 1;
constexpr int kNodes = kSide * kSide;
constexpr float kSpacing = 0.05f;
constexpr float kTop = 5.0f;
constexpr float kStep = 0.02f;
// One second of simulated time, run by both constructors, so that the timed steps start with the
// cloth already falling into its hang and the buffers at their full size.
constexpr int kWarmUpSteps = 50;
// The bar holding the top edge: a thin box centred on it.
constexpr float kBarHalfHeight = 0.01f;
// The engine cloth's own defaults, which the raw body copies.
constexpr float kThickness = 0.2f;
// These values go into the raw body's material and configuration. If the engine cloth's defaults
// change, they have to follow, or the two sides no longer simulate the same cloth.
constexpr float kStretchingStiffness = 1.0f;
constexpr float kFriction = 0.5f;
constexpr float kDensity = 1.0f;
constexpr float kAttachmentResponse = 0.2f;
constexpr int kSolverIterations = 5;

// Row by row from the top edge: node 34 is column 1 of row 1, at (0.05, 4.95, 0). Both cloths take
// their nodes from here.
Vector3f NodePosition(int i)
{
    return Vector3f(float(i % kSide) * kSpacing, kTop - float(i / kSide) * kSpacing, 0.0f);
}

std::vector<int> GridTriangles()
{
    std::vector<int> triangles;
    for (int y = 0; y < kQuads; ++y)
        for (int x = 0; x < kQuads; ++x)
        {
            // For the first quad a, b, c, d are 0, 1, 33, 34, giving the triangles (0, 33, 1) and
            // (1, 33, 34). They share the diagonal 1–33 and wind the same way.
            const int a = y * kSide + x, b = a + 1, c = a + kSide, d = c + 1;
            triangles.insert(triangles.end(), {a, c, b, b, c, d});
        }
    return triangles;
}

// ---- the engine ----

// Keeps a copy of each upload, as a driver copies the data it is given.
class CopyingVBO : public VBO
{
public:
    // Once the vector has grown to the size of the data, assign reuses its memory, so later
    // uploads cost a copy and no allocation.
    void UpdateVertexData(const VertexData& data) override
    {
        m_Bytes.assign(data.GetDataPtr(), data.GetDataPtr() + data.GetDataSize());
    }
    void UpdateIndexData(const IndexBufferData&) override {}
    void DrawVBO(const VertexChannelBinding&, uint32_t, uint32_t, int, uint32_t, uint32_t) override { ++draws; }
    void DrawCustomIndexed(const VertexChannelBinding&, const uint16_t*, uint32_t, int, uint32_t, uint32_t,
                           uint32_t) override
    {
    }
    // Mapping is refused, so UpdateVertexData is the one way for data to reach m_Bytes.
    bool MapVertexStream(VertexStreamMapping&, int) override { return false; }
    void UnmapVertexStream(int) override {}
    bool IsVertexBufferLost() const override { return false; }
    int GetRuntimeMemorySize() const override { return int(m_Bytes.size()); }
    int draws = 0;

private:
    std::vector<uint8_t> m_Bytes;
};

// Hands out buffers and keeps owning them: DeleteVBO does nothing, so a buffer lives as long as
// the device, whoever has stopped using it. Since CreateVBO makes nothing but CopyingVBO,
// EngineCloth::Draws can cast back to that type.
class ClothBenchDevice : public NullGfxDevice
{
public:
    VBO* CreateVBO() override
    {
        m_VBOs.push_back(std::make_unique<CopyingVBO>());
        return m_VBOs.back().get();
    }
    void DeleteVBO(VBO*) override {}

private:
    std::vector<std::unique_ptr<CopyingVBO>> m_VBOs;
};

// Discards the message, so that logging does not add console output to a timed step.
int QuietLog(int, const char*, va_list)
{
    return 0;
}

// Both the benchmark and the EngineCloth constructor call this, and repetitions call it again; the
// flag lets the set-up run once. The order matters: classes are registered before their callbacks
// run, and the Bullet factories are in place before the class init callbacks.
void StartEngine()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    SetMainThreadID();
    SetConsolePrintHook(QuietLog);
    RegisterObjectModelClasses();
    RegisterSceneServiceClasses();
    RegisterCameraClasses();
    RegisterMeshClasses();
    RegisterPhysicsClasses();
    RegisterClothRendererClass();
    CallClassRegisterCallbacks();
    GetManagerContext().InitializeClassIDs();
    InitComponentMessages();
    CreateMessageHandlerTable();
    physics3d::SetPhysicsSDKFactory(physics3d::CreateBulletPhysicsSDK);
    physics3d::SetCookingFactory(physics3d::CreateBulletCooking);
    CallClassInitCallbacks();
    CallClassPostInitCallbacks();
    BuildMessageHandlerTable();
    Renderer::PostInitializeClass();
    // Static because SetGfxDevice is given just its address, and the device has to outlive this
    // call.
    static ClothBenchDevice device;
    SetGfxDevice(&device);
}

// The same grid as the raw body uses, flat in the z = 0 plane, so a single normal serves all
// vertices. The caller destroys the mesh.
Mesh* GridMesh()
{
    Mesh* mesh = CreateMeshObject();
    std::vector<Vector3f> positions, normals;
    for (int i = 0; i < kNodes; ++i)
    {
        positions.push_back(NodePosition(i));
        normals.push_back(Vector3f(0, 0, -1));
    }
    mesh->SetVertices(positions.data(), positions.size());
    mesh->SetNormals(normals.data(), normals.size());
    const std::vector<int> triangles = GridTriangles();
    std::vector<int32_t> indices(triangles.begin(), triangles.end());
    mesh->SetTrianglesInt32(indices.data(), uint32_t(indices.size()), 0, kPrimitiveTriangles);
    return mesh;
}

class EngineCloth
{
public:
    EngineCloth()
    {
        StartEngine();
        m_Manager = static_cast<PhysicsManager*>(CreateManagerFromCode(kPhysicsManagerClassID));
        // The manager goes into the context before the collider and the cloth are created.
        SetManagerInContext(ManagerContext::kPhysicsManager, m_Manager);
        m_Mesh = GridMesh();

        m_Bar = &CreateGameObjectWithHideFlags("bar", true, 0, {"Transform", "BoxCollider"});
        // Centred on the top edge at (0.8, 5, 0).
        static_cast<Transform*>(m_Bar->QueryTransform())
            ->SetPosition(Vector3f(kQuads * kSpacing * 0.5f, kTop, 0));
        auto* box = static_cast<BoxCollider*>(m_Bar->QueryComponentExactClass(kBoxColliderClassID));
        // 1.7 × 0.02 × 0.1, which reaches 0.05 past the cloth at either end. SetSize takes full
        // lengths, while RawCloth gives btBoxShape the halves of the same numbers: 0.85, 0.01 and
        // 0.05.
        box->SetSize(Vector3f(kQuads * kSpacing + 0.1f, 2 * kBarHalfHeight, 0.1f));

        m_Banner = &CreateGameObjectWithHideFlags("cloth", true, 0, {"Transform", "InteractiveCloth", "ClothRenderer"});
        m_Cloth = static_cast<InteractiveCloth*>(m_Banner->QueryComponentDerivedFrom(kInteractiveClothClassID));
        m_Renderer = static_cast<ClothRenderer*>(m_Banner->QueryComponentDerivedFrom(kClothRendererClassID));
        ClothAttachment attachment;
        attachment.collider = box;
        m_Cloth->SetAttachments({attachment});
        m_Cloth->SetMesh(m_Mesh);
        if (m_Cloth == nullptr || m_Renderer == nullptr || m_Renderer->GetVBO() == nullptr)
        {
            std::fprintf(stderr, "the cloth or its renderer was not made (%p %p)\n", (void*)m_Cloth, (void*)m_Renderer);
            std::abort();
        }
        m_Binding.Bind(kVertexChannelVertex, 1);
        m_Binding.Bind(kVertexChannelNormal, 2);
        for (int i = 0; i < kWarmUpSteps; ++i)
            StepAndDraw();
    }
    // The cloth goes first, as its attachment refers to the bar's collider and it uses the mesh.
    // The manager is taken out of the context before it is destroyed, so the context is not left
    // with a dangling pointer.
    ~EngineCloth()
    {
        DestroyGameObjectHierarchy(*m_Banner);
        DestroyGameObjectHierarchy(*m_Bar);
        DestroySingleObject(m_Mesh);
        SetManagerInContext(ManagerContext::kPhysicsManager, nullptr);
        DestroySingleObject(m_Manager);
    }
    // One fixed frame: fixed behaviours, physics, then the renderer, which takes up the transform
    // before it draws. Drawing after the step means that it shows the nodes as just moved.
    void StepAndDraw()
    {
        GetFixedBehaviourManager().Update();
        m_Manager->FixedUpdate(kStep);
        m_Renderer->UpdateTransformInfo();
        m_Renderer->Render(0, m_Binding);
    }
    int Particles() const { return int(m_Cloth->GetProcessedVertexCount()); }
    int Draws() const { return static_cast<CopyingVBO*>(m_Renderer->GetVBO())->draws; }

private:
    PhysicsManager* m_Manager = nullptr;
    Mesh* m_Mesh = nullptr;
    GameObject* m_Bar = nullptr;
    GameObject* m_Banner = nullptr;
    InteractiveCloth* m_Cloth = nullptr;
    ClothRenderer* m_Renderer = nullptr;
    VertexChannelBinding m_Binding;
};

// ---- raw Bullet ----

class RawCloth
{
public:
    RawCloth() : m_Bar(btVector3(kQuads * kSpacing * 0.5f + 0.05f, kBarHalfHeight, 0.05f))
    {
        // Mass 0 makes the body static in Bullet. It is added to no world; it serves as the fixed
        // end of the anchors.
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &m_Bar);
        info.m_startWorldTransform.setOrigin(btVector3(kQuads * kSpacing * 0.5f, kTop, 0));
        m_BarBody = std::make_unique<btRigidBody>(info);

        std::vector<btVector3> positions;
        for (int i = 0; i < kNodes; ++i)
        {
            const Vector3f p = NodePosition(i);
            positions.push_back(btVector3(p.x, p.y, p.z));
        }
        // Equal masses that set just the proportions; setTotalMass below scales them to the real
        // total.
        std::vector<btScalar> masses(kNodes, 1.0f);
        m_WorldInfo.m_sparsesdf.Initialize();
        // No dynamics world is involved, so the soft body gets its gravity from this structure.
        m_WorldInfo.m_gravity = btVector3(0, -9.81f, 0);
        m_Body = std::make_unique<btSoftBody>(&m_WorldInfo, kNodes, positions.data(), masses.data());
        const std::vector<int> triangles = GridTriangles();
        // Edges that already have a link. Neighbouring triangles share edges, and a second link on
        // one would make it stiffer than the rest.
        std::set<std::pair<int, int>> edges;
        float area = 0.0f;
        for (size_t t = 0; t < triangles.size(); t += 3)
        {
            const int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
            m_Body->appendFace(a, b, c);
            // Half the length of the cross product of two sides: 0.00125 for each triangle, 2.56
            // for all 2,048.
            area += 0.5f * float((positions[size_t(b)] - positions[size_t(a)])
                                     .cross(positions[size_t(c)] - positions[size_t(a)])
                                     .length());
            for (std::pair<int, int> edge : {std::make_pair(a, b), std::make_pair(b, c), std::make_pair(c, a)})
            {
                // Smaller index first, so that both directions count as one edge: the diagonal of
                // the first quad comes as (33, 1) and then as (1, 33), and gets one link. The grid
                // ends up with 3,136 links.
                if (edge.first > edge.second)
                    std::swap(edge.first, edge.second);
                if (edges.insert(edge).second)
                    m_Body->appendLink(edge.first, edge.second);
            }
        }
        // Stretching stiffness of the one material that the links use, then the solver's position
        // iterations, damping, friction and the hardness of the anchors.
        m_Body->m_materials[0]->m_kLST = kStretchingStiffness;
        m_Body->m_cfg.piterations = kSolverIterations;
        m_Body->m_cfg.kDP = 0.0f;
        m_Body->m_cfg.kDF = kFriction;
        m_Body->m_cfg.kAHR = kAttachmentResponse;
        // Density times area gives 2.56. With false, Bullet keeps the nodes' proportions instead
        // of weighting them by face area, so each gets 2.56 / 1,089.
        m_Body->setTotalMass(btScalar(kDensity * area), false);
        btVector3 low, high;
        m_BarBody->getCollisionShape()->getAabb(m_BarBody->getWorldTransform(), low, high);
        // Anchors the nodes inside the bar's bounding box grown by the thickness. The box starts
        // at y = 4.99, so the limit is 4.79: the rows from 5.00 to 4.80 pass, five in all, and
        // with the full width inside the box that makes 165 anchors.
        for (int i = 0; i < kNodes; ++i)
        {
            const btVector3& p = m_Body->m_nodes[i].m_x;
            if (p.x() >= low.x() - kThickness && p.x() <= high.x() + kThickness && p.y() >= low.y() - kThickness &&
                p.y() <= high.y() + kThickness && p.z() >= low.z() - kThickness && p.z() <= high.z() + kThickness)
                m_Body->appendAnchor(i, m_BarBody.get(), true, 1.0f);
        }
        // Positions, normals and colours, as the cloth renderer lays out its buffer.
        m_Buffer.resize(size_t(kNodes) * kStride);
        // The buffer has to be sized by now, as StepAndCopy writes straight into it. The engine
        // cloth runs the same number of steps.
        for (int i = 0; i < kWarmUpSteps; ++i)
            StepAndCopy();
    }
    // Calls the phases of a soft-body step in the order in which they depend on each other:
    // predict, solve, integrate. Normals follow once the nodes are in place, and then the copies.
    void StepAndCopy()
    {
        m_Body->predictMotion(kStep);
        m_Body->solveConstraints();
        m_Body->integrateMotion();
        m_Body->updateNormals();
        for (int i = 0; i < kNodes; ++i)
        {
            const btSoftBody::Node& node = m_Body->m_nodes[i];
            // Cast to float because btScalar is double in a double-precision build of Bullet; the
            // buffer layout stays the same.
            const float values[6] = {float(node.m_x.x()), float(node.m_x.y()), float(node.m_x.z()),
                                     float(node.m_n.x()), float(node.m_n.y()), float(node.m_n.z())};
            std::memcpy(m_Buffer.data() + size_t(i) * kStride, values, sizeof values);
        }
        // Stands for the copy that CopyingVBO makes on the engine side.
        m_Upload.assign(m_Buffer.begin(), m_Buffer.end());
    }
    int Anchors() const { return m_Body->m_anchors.size(); }

private:
    // 24 bytes a node, so node 2 starts at byte 48 and the whole buffer takes 26,136.
    static constexpr size_t kStride = 6 * sizeof(float);
    // Declared in order of dependence: the body points to the shape, and the soft body to the
    // world info and, through its anchors, to the bar's body. Members are destroyed in reverse, so
    // whatever is pointed to goes last.
    btBoxShape m_Bar;
    std::unique_ptr<btRigidBody> m_BarBody;
    btSoftBodyWorldInfo m_WorldInfo;
    std::unique_ptr<btSoftBody> m_Body;
    std::vector<uint8_t> m_Buffer, m_Upload;
};

// ---- benchmarks ----

void EngineAgainstRawBullet(benchmark::State& state)
{
    StartEngine();
    // Both constructors run their warm-up here, outside the timed loop.
    EngineCloth engine;
    RawCloth raw;
    using Clock = std::chrono::steady_clock;
    Clock::duration engineTime{}, rawTime{};
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        engine.StepAndDraw();
        // One reading ends the engine's share and starts the raw one, so the two add up exactly to
        // the iteration time.
        const Clock::time_point middle = Clock::now();
        raw.StepAndCopy();
        const Clock::time_point end = Clock::now();
        engineTime += middle - start;
        rawTime += end - middle;
        // The time reported for the benchmark is therefore that of both steps together; the
        // counters below give each side alone.
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    const double steps = double(state.iterations());
    const double engineMicroseconds = std::chrono::duration<double, std::micro>(engineTime).count() / steps;
    const double rawMicroseconds = std::chrono::duration<double, std::micro>(rawTime).count() / steps;
    state.counters["engine_us"] = engineMicroseconds;
    state.counters["raw_us"] = rawMicroseconds;
    // A quotient of sums over all iterations, so long steps weigh more than they would in a mean
    // of single ratios.
    state.counters["ratio"] = engineMicroseconds / rawMicroseconds;
    state.counters["particles"] = engine.Particles();
    state.counters["anchors"] = raw.Anchors();
    // Counted since the buffer was made, so draws from the warm-up are included.
    state.counters["draws"] = engine.Draws();
}

// Needs at least one value, as the iterator is dereferenced unchecked; the five repetitions
// provide that.
double Minimum(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}
}

// The library applies the statistic to the time and to each counter separately, so the smallest
// ratio need not be the quotient of the smallest engine_us and raw_us.
BENCHMARK(EngineAgainstRawBullet)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", Minimum);

BENCHMARK_MAIN();
