// Shader language: parsing and converting a 20 KB shader (4 subshaders, 60
// program variants) on the recording device with the null renderer, where
// making a GPU program costs a counter increment, so the figures leave the
// device's compiles out (their number is reported); the parse alone; and the
// variant lookup of a program on a cache hit.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/Programs/SubProgram.h"
#include "Runtime/Shaders/ShaderErrorList.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/Tintforge/IntShader.h"
#include "Runtime/Shaders/Tintforge/ParserShader.h"
#include "Runtime/Shaders/Tintforge/Program.h"
#include "Runtime/Shaders/Tintforge/ShaderConversion.h"
#include "TestSupport/GfxDevice/RecordingGfxDevice.h"

namespace
{
// Raised by CreateBenchProgram and set back to zero by ParseAndConvert, which reports it per
// iteration.
int g_Compiles = 0;

// A program that holds only its kind. Applying it does nothing, so no GPU work can enter the
// figures.
class BenchProgram : public GpuProgram
{
public:
    BenchProgram() { m_Kind = kGpuProgramKindGLSL; }
    void ApplyGpuProgram(const ProgramParamSet&, const uint8_t*) override {}
};

// Installed as the program factory by Device. It ignores the source text and leaves the result
// argument untouched, so the length of a program's text costs nothing here, only in the parser.
GpuProgram* CreateBenchProgram(const char*, ProgramCreateResult&)
{
    ++g_Compiles;
    return new BenchProgram();
}

// Sets up the device and the program factory on the first call. The device is held by a pointer
// and never deleted, so it stays valid until the process ends.
RecordingGfxDevice& Device()
{
    static RecordingGfxDevice* device = []
    {
        RecordingGfxDevice* made = new RecordingGfxDevice();
        made->SetRenderer(4);
        SetGfxDevice(made);
        SetGpuProgramFactory(&CreateBenchProgram);
        return made;
    }();
    return *device;
}

// Four subshaders of one pass each; each pass has a vertex program of 15
// keyword variants, with parameters and a long program text.
std::string MakeShaderText()
{
    std::string text = "Shader \"Bench/Large\" {\nProperties {\n";
    for (int i = 0; i < 8; ++i)
        text += "  _Value" + std::to_string(i) + " (\"Value\", Range(0, 1)) = 0.5\n";
    text += "  _MainTex (\"Base\", 2D) = \"white\" { }\n  _Color (\"Tint\", Color) = (1, 1, 1, 1)\n}\n";
    // Filler that gives the text its size. It goes into 4 * 15 = 60 programs, so one more
    // character here makes the shader 60 bytes longer.
    const std::string body(105, 'x');
    // ParseAndConvert checks for this same count of four, so change the two together. The LOD
    // falls with each subshader: 400, 300, 200, 100.
    for (int sub = 0; sub < 4; ++sub)
    {
        text += "SubShader {\n  Tags { \"Queue\" = \"Geometry\" \"RenderType\" = \"Opaque\" }\n  LOD " +
                std::to_string(400 - sub * 100) + "\n  Pass {\n    Name \"MAIN\"\n    Blend [_Value0] [_Value1]\n" +
                "    ZTest LEqual ZWrite On Cull Back\n    Program \"vp\" {\n";
        for (int variant = 0; variant < 15; ++variant)
        {
            // Remainder and quotient by 5 give each variant its own pair of keywords: variant 7
            // gets KEY_2 and MODE_1. Five keys times three modes make the 15 pairs.
            text += "      SubProgram \"gles \" {\n        Keywords { \"KEY_" + std::to_string(variant % 5) + "\" \"MODE_" +
                    std::to_string(variant / 5) + "\" }\n        \"!!GLES\n" + body + "\n\"\n" +
                    "        Vector 0 [_Color]\n        Float 1 [_Value2]\n        Matrix 2 [_Object2World]\n" +
                    "        SetTexture 0 [_MainTex] 2D\n      }\n";
        }
        // Closes the Program, Pass and SubShader blocks, in that order.
        text += "    }\n  }\n}\n";
    }
    text += "Fallback Off\n}\n";
    return text;
}

// The text is built once and fetched before the timed loops, so putting it together is never
// measured.
const std::string& ShaderText()
{
    static const std::string text = MakeShaderText();
    return text;
}

void ParseAndConvert(benchmark::State& state)
{
    Device();
    const std::string& text = ShaderText();
    // The library may call this function several times with different iteration counts. Without
    // the reset, the total would include earlier calls and no longer match state.iterations().
    g_Compiles = 0;
    for (auto _ : state)
    {
        // All results are local to the iteration, so freeing the parsed and converted shader is
        // timed along with making it.
        std::vector<int32_t> dependencies;
        std::unique_ptr<Tintforge::ParserShader> parsed;
        ShaderErrorList errors;
        std::unique_ptr<Tintforge::IntShader> shader(Tintforge::ParseShader(
            text.data(), text.size(), dependencies, false, parsed, errors, kGfxRendererUnknown, nullptr));
        if (shader == nullptr || shader->GetSubShaderCount() != 4)
            state.SkipWithError("the shader did not convert");
        benchmark::DoNotOptimize(shader.get());
    }
    state.counters["bytes"] = double(text.size());
    // An average: it reads 60 if each of the 60 variants has one program made per conversion.
    state.counters["compiles_per_shader"] = double(g_Compiles) / double(state.iterations());
}
BENCHMARK(ParseAndConvert)->Unit(benchmark::kMicrosecond);

// Stops at the parsed form, without converting it. The gap between this figure and
// ParseAndConvert's is roughly the cost of conversion.
void ParseOnly(benchmark::State& state)
{
    Device();
    const std::string& text = ShaderText();
    for (auto _ : state)
    {
        ShaderErrorList errors;
        auto parsed = Tintforge::ParseShaderText(text.data(), text.size(), kGfxRendererUnknown, errors);
        benchmark::DoNotOptimize(parsed.get());
    }
}
BENCHMARK(ParseOnly)->Unit(benchmark::kMicrosecond);

void GetVariantCacheHit(benchmark::State& state)
{
    Device();
    ShaderErrorList errors;
    Tintforge::Program* program = new Tintforge::Program(15, 1);
    // The masks use bits 20 to 27 and repeat after eight variants, so variants 2 and 10 both carry
    // bit 22, the one looked up below.
    for (int i = 0; i < 15; ++i)
        program->AddVariant(new Tintforge::SubProgram("!!GLES", errors, nullptr), uint64_t(1) << (20 + i % 8));
    const uint64_t wanted = uint64_t(1) << 22;
    // One lookup before the loop, so that the timed ones ask for a mask that has already been
    // resolved.
    program->GetVariant(wanted, nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(program->GetVariant(wanted, nullptr));
    program->Release();
}
BENCHMARK(GetVariantCacheHit);
}

BENCHMARK_MAIN();
