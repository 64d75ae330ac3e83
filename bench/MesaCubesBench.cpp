// 2,000 unlit cubes a frame on Mesa's headless context at 512 x 512: through the
// engine (render items from the culling output, sorted, drawn by the forward loop
// on the OpenGL ES 2.0 device, each cube's mesh through its buffer object) against
// raw GL issuing the same draws with the same GLSL program and the same vertex and
// index buffers (one program and buffer set-up, then the matrix uniform and
// glDrawElements per cube). Each frame ends by reading a pixel back, so the
// figures hold Mesa's work; both report frames per second and draw calls per frame.
// Aim: the engine at least 0.7 times the raw frames per second.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Batching/BaseRenderer.h"
#include "Runtime/Camera/CameraCullOutput.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/GfxDevice/GLES/GLES2VBO.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES/GlesEntryPoints.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshClasses.h"
#include "Runtime/Mesh/MeshDraw.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/RenderLoop/ForwardRenderLoop.h"
#include "Runtime/Settings/SettingsRegistration.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Materials/ShaderRuntimeHooks.h"
#include "Runtime/Textures/TextureSystem.h"
#include "TestSupport/GL/HeadlessGLContext.h"

namespace
{
constexpr int kSize = 512;
constexpr int kCubes = 2000;
constexpr int kColumns = 50;
constexpr int kRows = 40;
constexpr float kHalfSide = 0.15f;

const char kUnlitShader[] = R"(Shader "Bench/UnlitCube" { SubShader {
    Pass { Tags { "LightMode" = "ForwardBase" }
        Program "vp" { SubProgram "gles " { "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vec4(0.2, 0.6, 0.9, 1.0); }
#endif
" } } } } })";

// A cube's mesh drawn with the pass the loop set up.
class CubeRenderer : public BaseRenderer
{
public:
    CubeRenderer(Mesh& mesh, int32_t material) : BaseRenderer(kRendererTypeMesh), m_Mesh(&mesh), m_Material(material) {}
    void Render(int, const VertexChannelBinding& channels) override { DrawMeshSubmesh(channels, *m_Mesh, 0); }
    void UpdateTransformInfo() override {}
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 1; }
    int32_t GetMaterial(int) const override { return m_Material; }
    int GetSubsetIndex(int) const override { return 0; }

private:
    Mesh* m_Mesh;
    int32_t m_Material;
};

Mesh* MakeCubeMesh()
{
    auto* mesh = static_cast<Mesh*>(Object::CreateByClassID(kMeshClassID, 0, kMemBaseObject, kCreateObjectDefault));
    const float s = kHalfSide;
    const Vector3f corners[8] = {{-s, -s, -s}, {s, -s, -s}, {s, s, -s}, {-s, s, -s},
                                 {-s, -s, s},  {s, -s, s},  {s, s, s},  {-s, s, s}};
    mesh->SetVertices(corners, 8);
    const uint16_t indices[36] = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                  3, 6, 2, 3, 7, 6, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};
    mesh->SetTriangles(indices, 36, 0, kPrimitiveTriangles, kSetTriangles16BitIndices);
    return mesh;
}

// What raw GL draws with: the engine's program for the pass and the mesh's buffers.
struct RawState
{
    GLuint program = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLint position = -1;
    GLint mvp = -1;
    GLsizei stride = 0;
};

struct Scene
{
    std::string error;
    std::unique_ptr<testsupport::HeadlessGLContext> context;
    GfxDevice* device = nullptr;
    Mesh* mesh = nullptr;
    Material* material = nullptr;
    std::vector<std::unique_ptr<CubeRenderer>> cubes;
    CameraCullOutput output;
    RenderView view;
    Matrix4x4f projection;
    RawState raw;

    Scene()
    {
        SetMainThreadID();
        RegisterObjectModelClasses();
        RegisterSceneServiceClasses();
        RegisterSettingsClasses();
        RegisterMeshClasses();
        RegisterTextureClasses();
        RegisterShaderAndMaterialClasses();
        CallClassRegisterCallbacks();
        GetManagerContext().InitializeClassIDs();

        testsupport::HeadlessGLContext::Options options;
        options.clientVersion = 2;
        options.width = kSize;
        options.height = kSize;
        context = std::make_unique<testsupport::HeadlessGLContext>(options);
        if (!context->IsValid())
        {
            error = "no headless OpenGL ES context: " + context->Error();
            return;
        }
        device = CreateGfxDeviceGLES20();
        if (device == nullptr)
        {
            error = "no OpenGL ES 2.0 device";
            return;
        }
        SetGfxDevice(device);
        InitializeShaderRuntime();
        auto* shader = static_cast<Shader*>(Object::CreateByClassID(kShaderClassID, 0, kMemShader, kCreateObjectDefault));
        shader->SetScript(kUnlitShader);
        material = Material::CreateMaterial(*shader, 0);
        mesh = MakeCubeMesh();
        BuildCubes();
        view.worldToCamera.SetScale(Vector3f(1, 1, -1));
        projection.SetPerspective(60.0f, 1.0f, 0.3f, 100.0f);
    }

    // A grid of cubes filling the view, at depths 12 to 18.
    void BuildCubes()
    {
        for (int i = 0; i < kCubes; ++i)
        {
            cubes.push_back(std::make_unique<CubeRenderer>(*mesh, material->GetInstanceID()));
            const Vector3f position((float(i % kColumns) - kColumns / 2 + 0.5f) * 0.34f,
                                    (float(i / kColumns % kRows) - kRows / 2 + 0.5f) * 0.34f, 12.0f + float(i % 7));
            CulledRendererEntry entry;
            entry.worldMatrix.SetTranslate(position);
            entry.worldBounds = AABB(position, Vector3f(kHalfSide, kHalfSide, kHalfSide));
            entry.inverseScale = 1.0f;
            entry.lodFade = 0.999f;
            entry.renderer = cubes.back().get();
            output.visibleEntries.push_back(entry);
        }
    }

    void EngineFrame()
    {
        device->Clear(kClearAll, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
        device->SetProjectionMatrix(projection);
        device->SetViewMatrix(view.worldToCamera);
        RenderForwardScene(view, output);
        benchmark::DoNotOptimize(context->ReadPixels(kSize / 2, kSize / 2, 1, 1));
    }

    // Takes the program the engine drew with and the mesh's buffers; false when either is missing.
    bool PrepareRaw()
    {
        EngineFrame();
        GLint program = 0;
        GL().GetIntegerv(GL_CURRENT_PROGRAM, &program);
        auto* vbo = static_cast<GLES2VBO*>(mesh->GetSharedVBO(1u << kVertexChannelVertex));
        if (program == 0 || vbo == nullptr || vbo->GetIndexBuffer() == 0 || vbo->GetCurrentVertexBuffer() == 0)
            return false;
        raw.program = GLuint(program);
        raw.vertexBuffer = vbo->GetCurrentVertexBuffer();
        raw.indexBuffer = vbo->GetIndexBuffer();
        raw.stride = GLsizei(vbo->GetStream(0).stride);
        raw.position = GL().GetAttribLocation(raw.program, "_glesVertex");
        raw.mvp = GL().GetUniformLocation(raw.program, "glstate_matrix_mvp");
        return raw.position >= 0 && raw.mvp >= 0;
    }

    void RawFrame()
    {
        GL().ClearColor(0, 0, 0, 1);
        GL().ClearDepthf(1.0f);
        GL().Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        GL().UseProgram(raw.program);
        GL().BindBuffer(GL_ARRAY_BUFFER, raw.vertexBuffer);
        GL().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, raw.indexBuffer);
        GL().EnableVertexAttribArray(GLuint(raw.position));
        GL().VertexAttribPointer(GLuint(raw.position), 3, GL_FLOAT, GL_FALSE, raw.stride, nullptr);
        Matrix4x4f viewProjection;
        MultiplyMatrices4x4(projection, view.worldToCamera, viewProjection);
        for (const CulledRendererEntry& entry : output.visibleEntries)
        {
            Matrix4x4f mvp;
            MultiplyMatrices4x4(viewProjection, entry.worldMatrix, mvp);
            GL().UniformMatrix4fv(raw.mvp, 1, GL_FALSE, mvp.GetPtr());
            GL().DrawElements(GL_TRIANGLES, 36, GL_UNSIGNED_SHORT, nullptr);
        }
        benchmark::DoNotOptimize(context->ReadPixels(kSize / 2, kSize / 2, 1, 1));
    }
};

int CountLitPixels(const std::vector<uint8_t>& rgba)
{
    int lit = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        lit += rgba[i] != 0 || rgba[i + 1] != 0 || rgba[i + 2] != 0;
    return lit;
}

Scene& GetScene()
{
    static Scene scene;
    return scene;
}

void BM_EngineCubes(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!scene.error.empty())
    {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    // The raw side may have run before and changed GL state behind the device.
    scene.device->InvalidateState();
    // The first frame compiles the program and uploads the mesh.
    scene.EngineFrame();
    int draws = 0;
    for (auto _ : state)
    {
        scene.device->GetFrameStats().ResetCounters();
        scene.EngineFrame();
        draws = scene.device->GetFrameStats().counters.drawCalls;
    }
    state.counters["draws"] = draws;
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EngineCubes)->Unit(benchmark::kMillisecond)->UseRealTime();

// It changes GL state behind the device's back, so the device forgets what it knew after it.
void BM_RawGLCubes(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!scene.error.empty())
    {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    if (!scene.PrepareRaw())
    {
        state.SkipWithError("the engine's program or the mesh's buffers could not be had");
        return;
    }
    // Both sides must draw the same image, and a non-empty one.
    scene.EngineFrame();
    const std::vector<uint8_t> engineImage = scene.context->ReadPixels(0, 0, kSize, kSize);
    scene.RawFrame();
    const std::vector<uint8_t> rawImage = scene.context->ReadPixels(0, 0, kSize, kSize);
    if (engineImage != rawImage || CountLitPixels(rawImage) == 0)
    {
        state.SkipWithError("raw GL drew another image than the engine");
        return;
    }
    for (auto _ : state)
        scene.RawFrame();
    // The engine's frames that may follow start from a device that knows nothing of GL's state.
    scene.device->InvalidateState();
    state.counters["draws"] = kCubes;
    state.counters["lit pixels"] = CountLitPixels(rawImage);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RawGLCubes)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
