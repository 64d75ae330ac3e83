// Feeds arbitrary bytes to the Metal programs' path: the first part as
// program text through the shading-language front end and its GLSL
// translation, and as a tagged shader-asset program; the rest as a parameter
// stream whose layout the input also chooses. Any crash, sanitizer report or
// write outside the constant block is a finding.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "Platform/Metal/Language/GlslTranslator.h"
#include "Platform/Metal/Language/Program.h"
#include "Platform/Metal/RecordingBackend.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/Metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/Metal/MetalShellHooks.h"
#include "Runtime/GfxDevice/Programs/ProgramParamSet.h"

namespace
{
mtl::Device& Device()
{
    static mtl::Device device = mtl::CreateRecordingDevice();
    return device;
}

GfxDeviceMetal& Gfx()
{
    static GfxDeviceMetal* gfx = [] {
        MetalShellHooks hooks;
        hooks.getMetalDevice = [] { return Device(); };
        SetMetalShellHooks(hooks);
        auto* made = new GfxDeviceMetal(Device());
        SetGfxDevice(made);
        return made;
    }();
    return *gfx;
}

// A layout the input picks: a constant buffer of some size and a few values at offsets.
void MakeParams(const uint8_t* data, size_t size, ProgramParamSet& params)
{
    params.GetConstantBuffers().resize(1);
    params.GetConstantBuffers()[0].size = size > 0 ? int(data[0]) * 4 : 64;
    static const char* const kNames[] = {"_A", "_B", "_C", "_D"};
    for (size_t i = 1; i + 2 < size && i < 12; i += 3)
    {
        const int offset = int(data[i]) * 2 - 16;
        const int type = data[i + 1] % 6;
        const int columns = data[i + 2] % 5;
        if ((data[i + 1] & 0x80) != 0)
            params.AddMatrixParam(offset, type, kNames[i % 4], 4, 4, 0, nullptr);
        else
            params.AddVectorParam(offset, type, columns, kNames[i % 4], 0, nullptr);
    }
    params.MakeReady();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte splits the input: program text, then the layout and the stream.
    const size_t split = size > 0 ? std::min(size, size_t(data[0]) * 8) : 0;
    const std::string text(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0), split > 0 ? split - 1 : 0);

    msl::Module module;
    msl::Diagnostic error;
    if (msl::CompileProgram(text, module, error))
        for (size_t i = 0; i < module.functions.size(); ++i)
            if (module.functions[i].body && module.functions[i].stage != msl::Stage::None)
            {
                msl::GlslShader shader;
                msl::TranslateToGlsl(module, int(i), shader, error);
            }

    GfxDeviceMetal& gfx = Gfx();
    std::unique_ptr<GpuProgramMetal> program(
        GpuProgramMetal::CreateFromSource((size > 1 && (data[1] & 1) != 0 ? "metal_vs\n" : "metal_fs\n") + text));
    const uint8_t* rest = data + split;
    const size_t restSize = size - split;
    ProgramParamSet params;
    MakeParams(rest, restSize, params);
    GpuProgram* programs[kShaderTypeCount] = {};
    const ProgramParamSet* sets[kShaderTypeCount] = {};
    const uint8_t* buffers[kShaderTypeCount] = {};
    programs[program->GetStage()] = program.get();
    sets[program->GetStage()] = &params;
    gfx.SetShadersThreadable(programs, sets, buffers);
    const size_t streamStart = restSize > 12 ? 12 : restSize;
    program->ApplyParameters(params, rest + streamStart, int(restSize - streamStart));
    gfx.InvalidateState();
    return 0;
}
