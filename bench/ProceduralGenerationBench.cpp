// The main thread's cost of one queue update that integrates 41 finished
// 256 x 256 generated images (the per-frame limit), and the CPU
// procedural-texture kit's generation rate for RGBA8 and PVRTC outputs.
// No device is installed: the update's own work is measured, not the driver's.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Platform/ProcTex/CpuProcTexKit.h"
#include "Platform/ProcTex/ProcTexAssembly.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Settings/SettingsRegistration.h"
#include "Runtime/Shaders/Materials/ShaderRuntimeHooks.h"
#include "Runtime/Textures/Procedural/ProceduralGenerationQueue.h"
#include "Runtime/Textures/Procedural/ProceduralMaterial.h"
#include "Runtime/Textures/Procedural/ProceduralSystem.h"
#include "Runtime/Textures/Procedural/ProceduralTexture.h"
#include "Runtime/Textures/TextureSystem.h"

namespace
{
// The side of the integrated images and of the kit's renders. One RGBA image is 256 * 256 * 4 =
// 262144 bytes.
const int kSide = 256;

// The library may call a benchmark function several times to find its iteration count, and both
// functions need the engine. The static's initialiser runs once, so the classes are registered
// once and the callbacks follow the last registration.
void StartEngine()
{
    static bool started = []
    {
        SetMainThreadID();
        RegisterObjectModelClasses();
        RegisterSceneServiceClasses();
        RegisterSettingsClasses();
        RegisterTextureClasses();
        RegisterShaderAndMaterialClasses();
        RegisterProceduralClasses();
        CallClassRegisterCallbacks();
        return true;
    }();
    (void)started;
}

void BM_UpdateIntegratingFortyOneItems(benchmark::State& state)
{
    StartEngine();
    ProceduralGenerationQueue queue(nullptr);
    // The global queue pointer refers to a local object, so it must be cleared before this
    // function returns.
    SetProceduralGenerationQueue(&queue);
    ProceduralMaterial* material = CreateProceduralMaterial(AwakeFromLoadMode(2));
    std::vector<ProceduralTexture*> textures;
    // One more than the limit constant gives the 41 items that one update takes, so an iteration
    // leaves no backlog for the next.
    for (int i = 0; i < ProceduralGenerationQueue::kIntegrationLimit + 1; ++i)
    {
        textures.push_back(CreateProceduralTexture(kCreatedAwakeFromLoad));
        textures.back()->SetFormat(1);
    }
    const size_t bytes = size_t(kSide) * kSide * 4;
    for (auto _ : state)
    {
        // Allocating and filling about 10.7 MB of images would swamp the update's own cost, so it
        // happens with the clock stopped.
        state.PauseTiming();
        for (ProceduralTexture* texture : textures)
        {
            // The item and its pixels pass to the queue with the append. Nothing is kept here for
            // reuse, so every iteration has to build new ones.
            ProceduralWorkItem* item = new ProceduralWorkItem;
            item->material = material;
            uint8_t* pixels = static_cast<uint8_t*>(AllocateWithLabel(bytes, 32, kMemSubstance, 0, __FILE__, __LINE__));
            // Writing every byte also makes the system map the pages now, not during the timed
            // update.
            std::memset(pixels, 0x40, bytes);
            // The images are keyed by their texture. Each item carries one image for a different
            // texture, so no texture is updated twice in an iteration.
            item->outputImages[texture] = GeneratedImage{ pixels, kSide, kSide, 1 };
            queue.AppendIntegrationItem(item);
        }
        state.ResumeTiming();
        queue.Update(false);
    }
    // Counts one item per texture, so the rate reads as images integrated per second.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(textures.size()));
    for (ProceduralTexture* texture : textures)
        DestroySingleObject(texture);
    DestroySingleObject(material);
    // Runs last, so the textures and the material are destroyed while the queue is still
    // installed.
    SetProceduralGenerationQueue(nullptr);
}

// Describes three generators with one output each, serialises them and links the bytes with every
// output in the requested format. The result is the form that HandleInit takes.
std::vector<uint8_t> LinkedCheckerGradientNoise(proctex::Kit& kit, int formatCode)
{
    proctex::Assembly a;
    a.inputs.push_back({ 1, proctex::kInputInteger, false, "$randomseed", { 3, 0, 0, 0 } });
    proctex::AssemblyOutput checker, gradient, noise;
    checker.identifier = 10;
    checker.generator = proctex::kGeneratorChecker;
    checker.cells = 8;
    gradient.identifier = 11;
    gradient.generator = proctex::kGeneratorLinearGradient;
    noise.identifier = 12;
    noise.generator = proctex::kGeneratorValueNoise;
    noise.cells = 16;
    a.outputs = { checker, gradient, noise };
    const std::vector<uint8_t> assembly = proctex::WriteAssembly(a);
    proctex::LinkerContext* context = nullptr;
    proctex::Linker* linker = nullptr;
    kit.CreateLinkerContext(&context, proctex::kLinkerVersion, 19);
    kit.CreateLinker(&linker, context);
    kit.PushAssemblyMemory(linker, assembly.data(), assembly.size());
    // These are the identifiers given to the checker, gradient and noise outputs above and must
    // stay in step with them.
    for (uint32_t source : { 10u, 11u, 12u })
    {
        proctex::ChannelDescription d;
        // Channel c of the copy reads channel c of the same source, so the channels are passed
        // through in order.
        for (int c = 0; c < 4; ++c)
            d.channels[c] = { source, c, 0.0f, 1.0f };
        uint32_t copy = 0;
        kit.CreateOutputCopy(linker, &copy, formatCode, 0, 2, d);
        // CreateOutputCopy has just written the copy's identifier, and selecting by it adds that
        // copy to the link, one per source.
        kit.SelectOutputs(linker, proctex::kSelectAdd, copy);
    }
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    kit.Link(linker, &bytes, &size);
    // The linked bytes are reached through the linker, so they are copied before it is released.
    // The linker in turn goes before the context it was created from.
    std::vector<uint8_t> linked(bytes, bytes + size);
    kit.ReleaseLinker(linker);
    kit.ReleaseLinkerContext(context);
    return linked;
}

// Items are output pixels at level 0 (three outputs per render).
void BM_CpuKitGeneration(benchmark::State& state)
{
    proctex::CpuProcTexKit kit;
    // The benchmark's argument is the output format. Linking happens before the loop, so only
    // rendering is timed.
    const std::vector<uint8_t> linked = LinkedCheckerGradientNoise(kit, int(state.range(0)));
    proctex::EngineContext* context = nullptr;
    kit.CreateEngineContext(&context);
    proctex::Engine* engine = nullptr;
    if (kit.HandleInit(&engine, context, linked.data(), linked.size(), 0) != 0)
    {
        state.SkipWithError("link failed");
        return;
    }
    // Declared outside the loop so that the iterations share one vector.
    std::vector<proctex::RenderedOutput> outputs;
    for (auto _ : state)
    {
        if (kit.Render(engine, proctex::RenderOptions{ kSide, kSide, true }, &outputs) != 0)
            state.SkipWithError("render failed");
        benchmark::DoNotOptimize(outputs.data());
    }
    // Three outputs of 256 * 256 make 196608 pixels per render; smaller mip levels are not
    // counted.
    state.SetItemsProcessed(int64_t(state.iterations()) * 3 * kSide * kSide);
    kit.ReleaseEngine(engine);
    kit.ReleaseEngineContext(context);
}
} // namespace

BENCHMARK(BM_UpdateIntegratingFortyOneItems)->Unit(benchmark::kMicrosecond);
// Each Arg arrives as range(0). Both runs render the same three images, so the gap between them is
// the cost of the output format.
BENCHMARK(BM_CpuKitGeneration)->Arg(proctex::kFormatRGBA8)->Arg(proctex::kFormatPVRTC4)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
