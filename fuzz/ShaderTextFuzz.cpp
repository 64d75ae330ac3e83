// Runs the shader-language lexer, the parser and the conversion to a runtime
// shader on arbitrary text (shader texts can come from downloaded bundles),
// against the recording device, with a lookup of a few shaders for fallbacks
// and use-passes; the result is posted, analysed and its first pass applied.
// Any crash, leak or sanitizer report is a finding.
//
// Input: byte 0 chooses the renderer (even: the null device, odd: OpenGL ES
// 2.0); the rest is the shader text.

#include <cstdarg>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderErrorList.h"
#include "Runtime/Shaders/Tintforge/IntShader.h"
#include "Runtime/Shaders/Tintforge/ParserShader.h"
#include "Runtime/Shaders/Tintforge/Pass.h"
#include "Runtime/Shaders/Tintforge/ShaderConversion.h"
#include "Runtime/Shaders/Tintforge/ShaderLookup.h"
#include "Runtime/Shaders/Tintforge/SubShader.h"
#include "TestSupport/GfxDevice/RecordingGfxDevice.h"

namespace
{
int Quiet(int, const char*, va_list)
{
    return 0;
}

// Takes the place of a real GPU program: it reports the GLSL kind, and applying it does nothing,
// so passes that carry programs can be applied without a graphics driver.
class FuzzProgram : public GpuProgram
{
public:
    FuzzProgram() { m_Kind = kGpuProgramKindGLSL; }
    void ApplyGpuProgram(const ProgramParamSet&, const uint8_t*) override {}
};

// Lets the shader text decide whether program creation succeeds. Calling rfind with position 0
// tests the prefix alone: "!!GLES..." yields a program, while " !!GLES" with a leading space
// yields null. The result record is left untouched in both cases.
GpuProgram* CreateFuzzProgram(const char* source, ProgramCreateResult&)
{
    return std::string(source).rfind("!!GLES", 0) == 0 ? new FuzzProgram() : nullptr;
}

const char* const kKnownShaders[][2] = {
    {"Base", R"(Shader "Base" { SubShader { Pass { Name "MAIN" } Pass { Name "SHADOW" Tags { "LightMode" = "ShadowCaster" } } } })"},
    {"Diffuse", R"(Shader "Diffuse" { Properties { _Color ("c", Color) = (1,1,1,1) } SubShader { Pass { Color [_Color] } } Fallback "Base" })"},
};

class KnownShaders : public Tintforge::ShaderLookup
{
public:
    // Returns a borrowed pointer that the map goes on owning, or null for an unknown name, which
    // is how a text naming a nonexistent fallback is exercised.
    Tintforge::IntShader* FindReferencedShader(const std::string& name, std::vector<int32_t>&, bool) override
    {
        const auto found = shaders.find(name);
        return found != shaders.end() ? found->second.get() : nullptr;
    }

    std::map<std::string, std::unique_ptr<Tintforge::IntShader>> shaders;
};

// Ownership of the returned shader passes to the caller, and both callers put it in a unique_ptr
// at once. The parser's tree, the dependencies and the error list die on return.
Tintforge::IntShader* Convert(const std::string& text, int renderer, KnownShaders* lookup)
{
    std::vector<int32_t> dependencies;
    std::unique_ptr<Tintforge::ParserShader> parsed;
    ShaderErrorList errors;
    return Tintforge::ParseShader(text.data(), text.size(), dependencies, false, parsed, errors, renderer, lookup);
}

RecordingGfxDevice* Start()
{
    SetConsolePrintHook(Quiet);
    static RecordingGfxDevice device;
    device.SetRenderer(4);
    SetGfxDevice(&device);
    SetGpuProgramFactory(&CreateFuzzProgram);
    DeviceCaps& caps = GetDeviceCaps();
    caps.hasFixedFunction = true;
    caps.hasRenderTextures = true;
    caps.maxTextureUnits = 8;
    return &device;
}

KnownShaders& Known()
{
    // Converting needs the device and program factory, so Start must have run first. The set is
    // never freed; the static pointer keeps it reachable, so leak checking does not report it.
    static KnownShaders* known = []
    {
        KnownShaders* shaders = new KnownShaders();
        // Table order matters: the map being filled is also the lookup, so "Base" has to be stored
        // before "Diffuse" is converted and asks for it as its fallback.
        for (const auto& entry : kKnownShaders)
            shaders->shaders[entry[0]].reset(Convert(entry[1], 4, shaders));
        return shaders;
    }();
    return *known;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static RecordingGfxDevice* device = Start();
    KnownShaders& known = Known();
    if (size < 1)
        return 0;
    // Only the lowest bit counts: 0x02 picks the null device, 0x03 OpenGL ES 2.0. The device and
    // the conversion must be given the same renderer.
    const int renderer = (data[0] & 1) != 0 ? kGfxRendererOpenGLES20 : kGfxRendererUnknown;
    device->SetRenderer(renderer);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::unique_ptr<Tintforge::IntShader> shader(Convert(text, renderer, &known));
    if (shader != nullptr)
    {
        shader->PostLoad();
        Tintforge::SubShader& active = shader->GetActiveSubShader();
        Tintforge::PropertySheet* sheet = shader->MakeProperties();
        if (Tintforge::Pass* pass = active.GetCountedPass(0))
            pass->ApplyPass(Tintforge::HashStateProperties(shader->GetStateDependencyIDs(), sheet), sheet, 1);
        // The sheet is released even when there was no pass 0 to apply; otherwise such a shader
        // would end as a leak report.
        sheet->Release();
        shader->ReleaseMainThreadResources();
    }
    // The device outlives each input, so calls left recorded would pile up over the run.
    device->calls.clear();
    device->SetRenderer(kGfxRendererUnknown);
    return 0;
}
