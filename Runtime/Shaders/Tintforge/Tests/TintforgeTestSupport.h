#pragma once
// Shared pieces of the shader runtime tests: a recording device with a GPU
// program factory for "!!GLES" texts, a name-to-shader lookup and a one-call
// conversion.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/Programs/ProgramCreateResult.h"
#include "Runtime/Shaders/ShaderErrorList.h"
#include "Runtime/Shaders/Tintforge/IntShader.h"
#include "Runtime/Shaders/Tintforge/ParserShader.h"
#include "Runtime/Shaders/Tintforge/ShaderConversion.h"
#include "Runtime/Shaders/Tintforge/ShaderLookup.h"
#include "TestSupport/GfxDevice/RecordingGfxDevice.h"

namespace TintforgeTest
{
// Programs whose text starts with "!!GLES"; "unsupported" in the text marks them so.
class TestGpuProgram : public GpuProgram
{
public:
    explicit TestGpuProgram(bool supported)
    {
        m_Kind = kGpuProgramKindGLSL;
        m_NotSupported = !supported;
    }
    void ApplyGpuProgram(const ProgramParamSet&, const uint8_t*) override {}
};

inline GpuProgram* CreateTestProgram(const char* source, ProgramCreateResult&)
{
    const std::string text = source;
    if (text.rfind("!!GLES", 0) != 0)
        return nullptr;
    return new TestGpuProgram(text.find("unsupported") == std::string::npos);
}

class DeviceScope
{
public:
    explicit DeviceScope(int renderer = 4)
    {
        device.SetRenderer(renderer);
        m_Previous = GetGfxDevice();
        SetGfxDevice(&device);
        SetGpuProgramFactory(&CreateTestProgram);
    }
    ~DeviceScope()
    {
        SetGpuProgramFactory(nullptr);
        SetGfxDevice(m_Previous);
    }

    RecordingGfxDevice device;

private:
    GfxDevice* m_Previous = nullptr;
};


class MapLookup : public Tintforge::ShaderLookup
{
public:
    Tintforge::IntShader* FindReferencedShader(const std::string& name, std::vector<int32_t>&, bool) override
    {
        const auto found = shaders.find(name);
        return found != shaders.end() ? found->second : nullptr;
    }
    std::map<std::string, Tintforge::IntShader*> shaders;
};

// The runtime shader of the text on the installed device, or null.
inline std::unique_ptr<Tintforge::IntShader> Convert(const std::string& text, ShaderErrorList& errors,
                                                     Tintforge::ShaderLookup* lookup = nullptr, int renderer = 4)
{
    std::vector<int32_t> dependencies;
    std::unique_ptr<Tintforge::ParserShader> parsed;
    return std::unique_ptr<Tintforge::IntShader>(Tintforge::ParseShader(text.data(), text.size(), dependencies, false,
                                                                        parsed, errors, renderer, lookup));
}
}
