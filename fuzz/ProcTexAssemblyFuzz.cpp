// Arbitrary bytes as a procedural assembly in the CPU kit: parsed, pushed
// twice (so colliding identifiers are renamed), every output selected with a
// PVRTC copy of the first, linked, opened and rendered with a mip chain.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Platform/ProcTex/CpuProcTexKit.h"
#include "Platform/ProcTex/ProcTexAssembly.h"

namespace
{
// Pushing the same bytes twice makes identifier collisions expected, so the report of one is
// dropped.
void IgnoreCollision(int, uint32_t, uint32_t) {}

// The linker must already hold both pushes. parsed is a separate parse of the same bytes that only
// supplies output identifiers, so these are the ones written in the input, not renamed ones.
void LinkAndRender(proctex::CpuProcTexKit& kit, proctex::Linker* linker, const proctex::Assembly& parsed)
{
    using namespace proctex;
    for (const AssemblyOutput& output : parsed.outputs)
        kit.SelectOutputs(linker, kSelectAdd, output.identifier);
    if (!parsed.outputs.empty())
    {
        ChannelDescription d;
        for (int c = 0; c < 4; ++c)
            d.channels[c] = { parsed.outputs[0].identifier, c, 0.0f, 1.0f };
        d.levels = 1;
        uint32_t copy = 0;
        // This call fills in the copy's identifier, so the copy is selected only on kOk; after a
        // failure the link goes on with the plain outputs.
        if (kit.CreateOutputCopy(linker, &copy, kFormatPVRTC4, 0, 2, d) == kOk)
            kit.SelectOutputs(linker, kSelectAdd, copy);
    }
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    if (kit.Link(linker, &bytes, &size) != kOk)
        return;
    EngineContext* engineContext = nullptr;
    kit.CreateEngineContext(&engineContext);
    Engine* engine = nullptr;
    if (kit.HandleInit(&engine, engineContext, bytes, size, 0) == kOk)
    {
        const float values[4] = { 0.5f, 2.0f, -1.0f, 1e9f };
        InputDescription description;
        // No input count is asked for: the first index without a description ends the loop. Each
        // input gets the same four values, whatever its description says.
        for (uint32_t i = 0; kit.GetInputDescription(engine, i, &description) == kOk; ++i)
            kit.SetInputValues(engine, i, values);
        std::vector<RenderedOutput> outputs;
        kit.Render(engine, RenderOptions{ 8, 8, true }, &outputs);
        kit.ReleaseEngine(engine);
    }
    kit.ReleaseEngineContext(engineContext);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace proctex;
    Assembly parsed;
    if (!ParseAssembly(data, size, &parsed))
        return 0;
    CpuProcTexKit kit;
    LinkerContext* context = nullptr;
    Linker* linker = nullptr;
    kit.CreateLinkerContext(&context, kLinkerVersion, 19);
    kit.SetCollisionCallback(context, kCollisionCallbackKind, IgnoreCollision);
    kit.CreateLinker(&linker, context);
    // The second push runs only if the first succeeded, and linking needs both. The releases below
    // run either way, linker before the context it was created from.
    if (kit.PushAssemblyMemory(linker, data, size) == kOk && kit.PushAssemblyMemory(linker, data, size) == kOk)
        LinkAndRender(kit, linker, parsed);
    kit.ReleaseLinker(linker);
    kit.ReleaseLinkerContext(context);
    // Linked data from a package is untrusted too: open it directly.
    EngineContext* engineContext = nullptr;
    kit.CreateEngineContext(&engineContext);
    Engine* engine = nullptr;
    // Here the raw input stands where LinkAndRender passes the linker's output, so a refusal is an
    // ordinary result and only the context is left to release.
    if (kit.HandleInit(&engine, engineContext, data, size, 0) == kOk)
    {
        std::vector<RenderedOutput> outputs;
        kit.Render(engine, RenderOptions{ 4, 8, true }, &outputs);
        kit.ReleaseEngine(engine);
    }
    kit.ReleaseEngineContext(engineContext);
    return 0;
}
