#pragma once
// Fixtures of the OpenGL ES device tests: a device over the recording GL, and
// a device over Mesa's headless context drawing into an offscreen framebuffer
// that stands for the display's. Both restore the process-wide state they
// touch (capabilities, device slots, shell hooks, folders).

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Files/ApplicationFolders.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GLES/FramebufferGLES30.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GLES/GlesEntryPoints.h"
#include "Runtime/GfxDevice/GfxDeviceShellHooks.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "TestSupport/GL/HeadlessGLContext.h"
#include "TestSupport/GL/RecordingGL.h"
#include "TestSupport/RequireGL.h"
#include "TestSupport/TempDirectory.h"

namespace glestests
{
inline int SelectGLES20()
{
    return kRenderingAPIGLES20;
}

inline int SelectGLES30()
{
    return kRenderingAPIGLES30;
}

// Capabilities, slots, hooks and folders as a test found them.
class GfxStateGuard
{
public:
    explicit GfxStateGuard(int version = 2) : m_Caps(GetDeviceCaps())
    {
        GfxDeviceShellHooks hooks;
        hooks.getSelectedRenderingAPI = version == 3 ? &SelectGLES30 : &SelectGLES20;
        SetGfxDeviceShellHooks(hooks);
        SetUserFoldersRoot(m_Folder.Path());
    }
    ~GfxStateGuard()
    {
        SetGfxDevice(nullptr);
        SetGfxDeviceShellHooks(GfxDeviceShellHooks());
        SetUserFoldersRoot("");
        GetDeviceCaps() = m_Caps;
    }
    const std::string& Folder() const { return m_Folder.Path(); }

private:
    DeviceCaps m_Caps;
    testsupport::TempDirectory m_Folder;
};

// An OpenGL ES context of that version with a size x size framebuffer standing for the display's.
inline std::unique_ptr<testsupport::HeadlessGLContext> MakeDisplayContext(int size, int version = 2)
{
    testsupport::HeadlessGLContext::Options options;
    options.clientVersion = version;
    options.width = options.height = size;
    return std::make_unique<testsupport::HeadlessGLContext>(options);
}

#define STOP_WITHOUT_CONTEXT(context)                                                                           \
    if (!(context)->IsValid())                                                                                 \
    STOP_WITHOUT_GL() << "no EGL display for a headless OpenGL ES context: " << (context)->Error()

inline void DestroyDevice(GfxDevice*& device)
{
    if (GetGfxDevice() == device)
        SetGfxDevice(nullptr);
    DeleteObject(device, kMemGfxDevice);
    device = nullptr;
}

// A device whose GL is the recording GL, with a typical OpenGL ES 2.0 script.
class RecordingDeviceTest : public ::testing::Test
{
public:
    static void ScriptTypicalGL(testsupport::RecordingGL& gl)
    {
        gl.extensions = "GL_OES_packed_depth_stencil GL_EXT_blend_minmax GL_OES_depth_texture";
        gl.integers[GL_MAX_VERTEX_ATTRIBS] = 16;
        gl.integers[GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS] = 8;
        gl.integers[GL_MAX_TEXTURE_SIZE] = 4096;
        gl.integers[GL_MAX_VARYING_VECTORS] = 8;
        gl.integers[GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS] = 4;
        gl.integers[GL_RED_BITS] = gl.integers[GL_GREEN_BITS] = gl.integers[GL_BLUE_BITS] = 8;
        gl.integers[GL_ALPHA_BITS] = 8;
        gl.integers[GL_DEPTH_BITS] = 24;
    }

protected:
    void SetUp() override
    {
        ScriptTypicalGL(m_GL);
        m_GL.extensions += m_ExtraExtensions;
        m_Device = static_cast<GfxDeviceGLES20*>(CreateGfxDeviceGLES20());
        ASSERT_NE(m_Device, nullptr);
        SetGfxDevice(m_Device);
        m_GL.ClearCalls();
    }
    void TearDown() override
    {
        GfxDevice* device = m_Device;
        DestroyDevice(device);
    }

    GfxStateGuard m_State;
    testsupport::RecordingGL m_GL;
    GfxDeviceGLES20* m_Device = nullptr;
    std::string m_ExtraExtensions; // added to the typical script by a fixture before SetUp
};

// Console lines printed while an instance lives.
class ConsoleCapture
{
public:
    ConsoleCapture()
    {
        Lines().clear();
        SetConsolePrintHook(&Collect);
    }
    ~ConsoleCapture() { SetConsolePrintHook(nullptr); }
    static std::vector<std::string>& Lines()
    {
        static std::vector<std::string> lines;
        return lines;
    }
    size_t Count(const std::string& text) const
    {
        size_t count = 0;
        for (const std::string& line : Lines())
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

private:
    static int Collect(int, const char* format, va_list args)
    {
        char text[512];
        std::vsnprintf(text, sizeof(text), format, args);
        Lines().push_back(text);
        return 0;
    }
};

// The typical script with a version-3 context's strings and limits.
inline void ScriptES3(testsupport::RecordingGL& gl)
{
    RecordingDeviceTest::ScriptTypicalGL(gl);
    gl.version = "OpenGL ES 3.0 Recording 1.0";
    gl.extensions += " GL_EXT_color_buffer_float GL_EXT_texture_compression_s3tc";
    gl.integers[GL_MAX_VERTEX_ATTRIBS] = 16;
    gl.integers[GL_MAX_COLOR_ATTACHMENTS] = 8;
    gl.integers[GL_MAX_UNIFORM_BLOCK_SIZE] = 16384;
    gl.integers[GL_MAX_VERTEX_UNIFORM_COMPONENTS] = 1024;
    gl.integers[GL_MAX_SAMPLES] = 4;
    gl.integers[GL_MAX_RENDERBUFFER_SIZE] = 4096;
}

// The offscreen framebuffer of a version-3 context handed to the 3.0 device as the display's.
class DisplaySurfacesGLES3
{
public:
    // Makes the surfaces on the first call; later calls register them again (after a context loss).
    void Register(const testsupport::HeadlessGLContext& context, int size)
    {
        if (m_Color == nullptr)
        {
            m_Color = CreateDisplayColorSurfaceGLES3(nullptr, 0, context.ColorRenderbuffer(), size, size, true, 1, true);
            m_Depth = CreateDisplayDepthSurfaceGLES3(nullptr, 0, context.DepthRenderbuffer(), size, size, true, 1, true);
        }
        RegisterDisplayFramebufferGLES3(m_Color, m_Depth, context.Framebuffer());
        SetBackBufferGLES3(m_Color, m_Depth, true);
    }
    // After the device: the surfaces delete the context's renderbuffers with them.
    void Free()
    {
        FreeDisplaySurfaceGLES3(m_Color);
        FreeDisplaySurfaceGLES3(m_Depth);
        m_Color = m_Depth = nullptr;
    }

private:
    RenderSurfaceBase* m_Color = nullptr;
    RenderSurfaceBase* m_Depth = nullptr;
};

// A device of the test's version over Mesa drawing into a kSize x kSize offscreen framebuffer.
class MesaDeviceTest : public ::testing::Test
{
protected:
    static const int kSize = 32;

    explicit MesaDeviceTest(int version = 2) : m_State(version), m_Version(version) {}

    void SetUp() override
    {
        m_Context = MakeDisplayContext(kSize, m_Version);
        STOP_WITHOUT_CONTEXT(m_Context);
        m_Device = static_cast<GfxDeviceGLES20*>(m_Version == 3 ? CreateGfxDeviceGLES30() : CreateGfxDeviceGLES20());
        ASSERT_NE(m_Device, nullptr);
        SetGfxDevice(m_Device);
        if (m_Version == 3)
            m_Display.Register(*m_Context, kSize);
        m_Device->SetViewport(0, 0, kSize, kSize);
    }
    void TearDown() override
    {
        GfxDevice* device = m_Device;
        if (device != nullptr)
            DestroyDevice(device);
        m_Display.Free();
        m_Context.reset();
    }

// Positions are clip coordinates (identity view and projection) and blending is off.
    void UseClipSpace()
    {
        const Matrix4x4f identity;
        m_Device->SetViewMatrix(identity);
        m_Device->SetProjectionMatrix(identity);
        m_Device->SetBlendState(m_Device->CreateBlendState(GfxBlendState()), 0.0f);
    }

    // RGBA of one pixel of the offscreen framebuffer (origin bottom left).
    std::vector<uint8_t> Pixel(int x, int y) { return m_Context->ReadPixels(x, y, 1, 1); }

    GfxStateGuard m_State;
    int m_Version;
    std::unique_ptr<testsupport::HeadlessGLContext> m_Context;
    DisplaySurfacesGLES3 m_Display;
    GfxDeviceGLES20* m_Device = nullptr;
};

// A Mesa device test run once per device: the parameter is the version, 2 or 3.
class MesaDeviceTestByVersion : public MesaDeviceTest, public ::testing::WithParamInterface<int>
{
protected:
    MesaDeviceTestByVersion() : MesaDeviceTest(GetParam()) {}
};

inline std::string VersionName(const ::testing::TestParamInfo<int>& info)
{
    return info.param == 3 ? "GLES30" : "GLES20";
}
}

#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/GpuProgramHeaders.h"
#include "Runtime/GfxDevice/Programs/ProgramCreateResult.h"
#include "Runtime/Shaders/PropertySheet.h"

namespace glestests
{
// Clip-space positions at attribute 0 and one colour uniform.
inline const char kFlatColorProgram[] =
    "!!GLES\n"
    "#ifdef VERTEX\n"
    "attribute vec4 _glesVertex;\n"
    "void main() { gl_Position = _glesVertex; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "uniform lowp vec4 _Color;\n"
    "void main() { gl_FragColor = _Color; }\n"
    "#endif\n";

// A program made through the header dispatch, with its create result and value buffer.
struct TestProgram
{
    explicit TestProgram(const std::string& source)
    {
        program.reset(static_cast<GlslGpuProgramGLES*>(CreateGpuProgramFromSource(source.c_str(), result)));
    }
    ProgramParamSet& Params() { return *result.params; }
    // Prepares the value buffer from the sheet.
    const uint8_t* Values(const Tintforge::PropertySheet& sheet)
    {
        ProgramParamSet& params = Params();
        values.assign(size_t(params.GetValueBufferSize()) / 4 + 1, 0);
        uint8_t* bytes = reinterpret_cast<uint8_t*>(values.data());
        params.PrepareValues(&sheet, bytes, bytes, nullptr, nullptr);
        return bytes;
    }

    ProgramCreateResult result;
    std::unique_ptr<GlslGpuProgramGLES> program;
    std::vector<uint32_t> values;
};

// Triangles of clip-space positions (x, y, z, w) from a client array at attribute 0.
inline void DrawPositions(const std::vector<float>& positions)
{
    GL().EnableVertexAttribArray(0);
    GL().VertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, positions.data());
    GL().DrawArrays(GL_TRIANGLES, 0, GLsizei(positions.size() / 4));
    GL().DisableVertexAttribArray(0);
}

// Two triangles covering the clip rectangle [x0, x1] x [y0, y1] at depth z.
inline std::vector<float> Rectangle(float x0, float y0, float x1, float y1, float z)
{
    return { x0, y0, z, 1, x1, y0, z, 1, x1, y1, z, 1, x0, y0, z, 1, x1, y1, z, 1, x0, y1, z, 1 };
}
}
