/*
 * Checks how device capabilities are worked out from the strings, limits, extensions and probes of
 * a GL context, and how a selected rendering interface becomes an installed device. Most tests
 * script a recording GL, run the capability set-up, change the script and run it again, which also
 * shows that nothing from the earlier context lingers. The string parsers are tested on their own.
 * The last test runs the same set-up on a live Mesa context, where only bounds and agreement with
 * the extension list can be expected.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GLES/GlesCaps.h"
#include "Runtime/GfxDevice/GLES/GlesExtensions.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceCreation.h"
#include "Runtime/GfxDevice/GLES/Tests/GLESTestFixtures.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace glescapstests
{
using glestests::GfxStateGuard;
using testsupport::RecordingGL;

// The driver version is what follows the third token: in "OpenGL ES 3.2 Mesa 22.3.6" the tokens
// are OpenGL, ES and 3.2, which leaves "Mesa 22.3.6". Anything that does not have this form gives
// "n/a".
TEST(GlesStrings, DriverVersionFromTheVersionTokens)
{
    struct Case { const char* version; const char* driver; };
    const Case cases[] = {
        { "OpenGL ES 2.0 IMGSGX543-124.1 build 7", "IMGSGX543-124.1 build 7" },
        { "OpenGL ES 3.2 Mesa 22.3.6", "Mesa 22.3.6" },
        { "OpenGL ES 2.0", "n/a" },               // three tokens
        { "OpenGL ES 2.0 ", "" },                 // three tokens and a blank
        { "OpenGL GLES 2.0 driver", "n/a" },      // second token not "ES..."
        { "OpenGL ES-CM 1.1 driver", "driver" },  // only two characters are compared
        { "OpenGL ES x.0 driver", "n/a" },        // third token not a number
        { "WebGL ES 2.0 driver", "n/a" },
        { "", "n/a" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseDriverVersion(c.version), c.driver) << c.version;
}

TEST(GlesStrings, ExtensionsMatchWholeTokensOnly)
{
    // The longer name stands first on purpose. A search for GL_OES_texture_float meets it inside
    // GL_OES_texture_float_linear, has to reject that hit, and must carry on to the whole token
    // behind it.
    const char* list = "GL_OES_texture_float_linear GL_OES_texture_float GL_EXT_a";
    EXPECT_TRUE(IsExtensionInList(list, "GL_OES_texture_float"));
    EXPECT_TRUE(IsExtensionInList(list, "GL_OES_texture_float_linear"));
    EXPECT_TRUE(IsExtensionInList(list, "GL_EXT_a"));
    EXPECT_FALSE(IsExtensionInList(list, "GL_OES_texture")); // a prefix of every name
    EXPECT_FALSE(IsExtensionInList(list, "GL_EXT"));
    EXPECT_FALSE(IsExtensionInList(list, "texture_float"));
    EXPECT_FALSE(IsExtensionInList(list, "GL_OES_texture_float GL_EXT_a")); // a blank inside
    // A plain substring search finds an empty name in any list, so this case needs its own answer.
    EXPECT_FALSE(IsExtensionInList(list, ""));
    EXPECT_FALSE(IsExtensionInList(list, nullptr));
    EXPECT_FALSE(IsExtensionInList(nullptr, "GL_EXT_a"));
}

class CapsUnderRecordingGL : public ::testing::Test
{
protected:
    void SetUp() override { glestests::RecordingDeviceTest::ScriptTypicalGL(m_GL); }
    // Starts from reset capabilities each time, so a test can change m_GL and call this again to
    // play a new context. The loaded entry points are global and are replaced along with it.
    DeviceCaps SetUp20()
    {
        DeviceCaps caps;
        ResetDeviceCaps(caps);
        SetUpCapsGLES20(caps);
        return caps;
    }
    // Declared before m_GL, so it is constructed first and destroyed last, after the recording GL
    // has gone.
    GfxStateGuard m_State;
    RecordingGL m_GL;
};

// The hook is a plain function pointer and cannot capture anything, so the test passes its value
// through this global.
int g_PhysicalMemory = 0;
int PhysicalMemory()
{
    return g_PhysicalMemory;
}

TEST_F(CapsUnderRecordingGL, FamiliesLimitsAndMemory)
{
    m_GL.renderer = "Adreno (TM) 320";
    m_GL.integers[GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS] = 96;
    // The current hooks are copied and one is replaced, so the others stay as they were.
    GfxDeviceShellHooks hooks = GetGfxDeviceShellHooks();
    hooks.getPhysicalMemoryMB = &PhysicalMemory;
    SetGfxDeviceShellHooks(hooks);
    g_PhysicalMemory = 1000;
    DeviceCaps caps = SetUp20();
    EXPECT_TRUE(caps.isAdreno);
    EXPECT_TRUE(caps.isPowerVR) << "every GPU takes the PowerVR paths";
    EXPECT_FALSE(caps.isMali);
    EXPECT_TRUE(caps.highpFloatDefault);
    // The GL reports 96 units, which is limited to 32. Further down it reports 0, which is raised
    // to 1.
    EXPECT_EQ(caps.maxTextureUnits, 32);
    EXPECT_EQ(caps.maxTexCoords, 32);
    // 1000 MB of physical memory gives 256 MB of video memory; the 2048 MB below give 512.
    EXPECT_EQ(caps.videoMemoryMB, 256.0f);
    EXPECT_EQ(caps.maxVertexAttribs, 16);
    EXPECT_EQ(caps.maxVaryingVectors, 8);
    EXPECT_EQ(caps.maxLights, 4);
    EXPECT_EQ(caps.shaderLevel, 30);
    EXPECT_EQ(caps.driverVersionString, "Recording 1.0");
    EXPECT_FALSE(caps.hasRenderTextureStencil) << "Adreno without GL_OES_depth_texture_cube_map";
    EXPECT_TRUE(caps.hasPackedDepthStencil);

    m_GL.renderer = "Mali-400 MP";
    m_GL.integers[GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS] = 0;
    g_PhysicalMemory = 2048;
    caps = SetUp20();
    EXPECT_TRUE(caps.isMali);
    EXPECT_FALSE(caps.isAdreno);
    EXPECT_FALSE(caps.highpFloatDefault);
    EXPECT_EQ(caps.maxTextureUnits, 1);
    EXPECT_EQ(caps.videoMemoryMB, 512.0f);
    EXPECT_TRUE(caps.hasRenderTextureStencil);
}

TEST_F(CapsUnderRecordingGL, ExtensionGatedFlagsAndFormats)
{
    m_GL.extensions = "GL_EXT_texture_compression_dxt1 GL_IMG_texture_compression_pvrtc GL_EXT_discard_framebuffer "
                      "GL_OES_texture_npot GL_EXT_texture_rg GL_QCOM_alpha_test";
    DeviceCaps caps = SetUp20();
    // Entries that must be off are checked among those that must be on, so a table filled with
    // true would not pass.
    EXPECT_TRUE(caps.textureFormatSupported[10]);
    EXPECT_FALSE(caps.textureFormatSupported[12]);
    EXPECT_TRUE(caps.textureFormatSupported[31]);
    EXPECT_FALSE(caps.textureFormatSupported[2]);
    EXPECT_FALSE(caps.textureFormatSupported[5]);
    EXPECT_TRUE(caps.textureFormatSupported[13]);
    EXPECT_TRUE(caps.hasDiscardFramebuffer);
    EXPECT_TRUE(caps.hasAlphaTestQCOM);
    EXPECT_EQ(caps.npotSupport, 2);
    EXPECT_TRUE(caps.renderTargetFormatSupported[kRTFormatR8]);
    EXPECT_TRUE(caps.renderTargetFormatSupported[kRTFormatRGB565]) << "the probe answered complete";
    EXPECT_FALSE(caps.renderTargetFormatSupported[kRTFormatARGBFloat]) << "no float extensions";
    EXPECT_FALSE(caps.hasProgramBinaryCache);

    // A listed extension whose function is missing stays off; an unlisted one stays off too.
    m_GL.missingFunctions.insert("glAlphaFuncQCOM");
    // The name is in the list but the function cannot be found. Believing the list alone would
    // leave the device calling a null pointer.
    m_GL.extensions = "GL_QCOM_alpha_test";
    caps = SetUp20();
    EXPECT_FALSE(caps.hasAlphaTestQCOM);
    m_GL.missingFunctions.clear();
    m_GL.extensions = "";
    caps = SetUp20();
    EXPECT_FALSE(caps.hasAlphaTestQCOM);
    // The function can be found again by now, but its extension is no longer listed, so the
    // pointer from the first set-up must be cleared too.
    EXPECT_EQ(GL().AlphaFuncQCOM, nullptr) << "a function is present only with its extension";
    EXPECT_EQ(GL().DiscardFramebufferEXT, nullptr);

    // Probes report incomplete formats as unsupported.
    m_GL.framebufferStatus = GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT;
    caps = SetUp20();
    EXPECT_FALSE(caps.renderTargetFormatSupported[kRTFormatRGB565]);
    // ARGB32 stays supported even though each framebuffer check answers incomplete, so it does not
    // depend on the probe.
    EXPECT_TRUE(caps.renderTargetFormatSupported[kRTFormatARGB32]);
}

TEST_F(CapsUnderRecordingGL, MultisampleExtensionChoice)
{
    // Each extension brings a function of its own, one to attach a multisampled texture and one to
    // resolve, so both flags can be on together.
    m_GL.extensions = "GL_APPLE_framebuffer_multisample GL_IMG_multisampled_render_to_texture";
    // The same value is expected back as maxSamplesQueryEnum: the extension in use decides which
    // enum is asked for the sample limit.
    m_GL.integers[0x9135] = 4;
    DeviceCaps caps = SetUp20();
    EXPECT_TRUE(caps.hasAppleMultisample);
    EXPECT_TRUE(caps.hasMultisampleRenderToTextureExt);
    EXPECT_TRUE(caps.hasMultisample);
    EXPECT_EQ(caps.maxSamplesQueryEnum, 0x9135u);
    EXPECT_EQ(caps.maxSamples, 4);
    EXPECT_NE(GL().FramebufferTexture2DMultisample, nullptr);
    EXPECT_NE(GL().ResolveMultisampleFramebufferAPPLE, nullptr);

    m_GL.extensions = "GL_EXT_multisampled_render_to_texture";
    m_GL.missingFunctions.insert("glFramebufferTexture2DMultisampleEXT");
    caps = SetUp20();
    EXPECT_FALSE(caps.hasMultisampleRenderToTextureExt);
    EXPECT_FALSE(caps.hasMultisample);
    EXPECT_EQ(caps.maxSamplesQueryEnum, 0x8D57u);
    // The 4 scripted earlier is still there under the other enum. Without the attach function
    // there is no multisampling, so the limit must be 0.
    EXPECT_EQ(caps.maxSamples, 0);
    EXPECT_EQ(GL().FramebufferTexture2DMultisample, nullptr);
}

TEST_F(CapsUnderRecordingGL, ExtensionStringIsTakenAgainForEveryContext)
{
    m_GL.extensions = "GL_EXT_blend_minmax";
    DeviceCaps caps = SetUp20();
    EXPECT_TRUE(caps.hasBlendMinMax);
    // The first context's string goes away; the next set-up must read its own.
    m_GL.extensions = std::string(300, 'x') + " GL_OES_depth24";
    // The 300 characters in front put the wanted name far beyond the length of the first string,
    // so a kept pointer or length could not find it.
    caps = SetUp20();
    EXPECT_FALSE(caps.hasBlendMinMax);
    EXPECT_TRUE(caps.hasDepth24);
    EXPECT_TRUE(HasGLExtension("GL_OES_depth24"));

    LogMessageCapture log;
    // The GL may answer null for the extension string. That counts as an empty list, and the rest
    // of the set-up goes on: the renderer name is still read.
    m_GL.nullExtensions = true;
    caps = SetUp20();
    EXPECT_FALSE(caps.hasDepth24);
    EXPECT_EQ(caps.rendererString, "Recording Renderer");
}

TEST_F(CapsUnderRecordingGL, UnknownStringsAndConsoleLines)
{
    m_GL.version = "garbage";
    DeviceCaps caps = SetUp20();
    // The parser gives up on the text, but the full string is kept as the GL gave it.
    EXPECT_EQ(caps.driverVersionString, "n/a");
    EXPECT_EQ(caps.fullVersionString, "garbage");
}

// Collected in a global because the print hook is a plain function. The text is appended, since a
// set-up prints more than one line.
std::string g_Console;
int CaptureConsole(int, const char* format, va_list args)
{
    char text[4096];
    // Bounded by the buffer: a line longer than 4095 characters is cut, not written past the end.
    std::vsnprintf(text, sizeof text, format, args);
    g_Console += text;
    return 0;
}

TEST_F(CapsUnderRecordingGL, TheExtensionListIsPrintedOnlyWhenAskedFor)
{
    // The renderer lines always; the long extension list only with the verbose switch.
    for (const bool verbose : {false, true})
    {
        g_Console.clear();
        SetPrintGLExtensions(verbose);
        // The hook is in place only during the set-up, and both it and the switch are put back
        // before the checks, so a failure cannot leave them on for later tests.
        SetConsolePrintHook(CaptureConsole);
        SetUp20();
        SetConsolePrintHook(nullptr);
        SetPrintGLExtensions(false);
        EXPECT_NE(g_Console.find("Renderer: Recording Renderer"), std::string::npos) << g_Console;
        // One comparison covers both rounds: the name must be found when verbose is true and must
        // be absent when it is false.
        EXPECT_EQ(g_Console.find("GL_OES_packed_depth_stencil") != std::string::npos, verbose) << g_Console;
    }
}

// Two numberings meet here: the interface chosen by the shell and the renderer code that
// CreateGfxDevice takes. Interface 3, for example, becomes code 11. Codes 16 and 4 are valid
// results of the mapping, but no device is made for them.
TEST(DeviceChoice, RenderingInterfaceToRendererCode)
{
    EXPECT_EQ(RendererCodeFromRenderingAPI(2), 8);
    EXPECT_EQ(RendererCodeFromRenderingAPI(3), 11);
    EXPECT_EQ(RendererCodeFromRenderingAPI(4), 16);
    EXPECT_EQ(RendererCodeFromRenderingAPI(1), 4);
    EXPECT_EQ(CreateGfxDevice(16), nullptr) << "no Metal here";
    EXPECT_EQ(CreateGfxDevice(4), nullptr);
}

int g_SelectedAPI = 0;
int SelectedAPI()
{
    return g_SelectedAPI;
}

TEST(DeviceChoice, InitializeMakesInstallsAndFinishes)
{
    GfxStateGuard state;
    RecordingGL gl;
    glestests::RecordingDeviceTest::ScriptTypicalGL(gl);
    // A fresh set of hooks, not a copy of the current ones, with only the selection filled in.
    GfxDeviceShellHooks hooks;
    hooks.getSelectedRenderingAPI = &SelectedAPI;
    SetGfxDeviceShellHooks(hooks);

    // These map to the codes 4 and 16, for which no device can be made. Initialization must report
    // that and leave nothing installed.
    for (int api : { 1, 4 })
    {
        g_SelectedAPI = api;
        EXPECT_FALSE(InitializeGfxDevice()) << api;
        EXPECT_EQ(GetGfxDevice(), nullptr);
    }
    g_SelectedAPI = 3;
    ASSERT_TRUE(InitializeGfxDevice());
    GfxDevice* device3 = GetGfxDevice();
    ASSERT_NE(device3, nullptr);
    EXPECT_EQ(device3->GetRenderer(), 11);
    // The first device has to go before the second is installed. Both are destroyed inside the
    // test, while the recording GL they call is still alive.
    glestests::DestroyDevice(device3);

    g_SelectedAPI = 2;
    ASSERT_TRUE(InitializeGfxDevice());
    GfxDevice* device = GetGfxDevice();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->GetRenderer(), 8);
    EXPECT_EQ(GetRealGfxDevice(), device);
    // The recording GL's depth textures and packed depth-stencil make the pre-pass path possible.
    EXPECT_TRUE(GetDeviceCaps().prePassCapable);
    glestests::DestroyDevice(device);
}

bool NoShellContext()
{
    return false;
}

TEST(DeviceChoice, NoShellContextGivesNoDevice)
{
    GfxStateGuard state;
    RecordingGL gl;
    GfxDeviceShellHooks hooks = GetGfxDeviceShellHooks();
    hooks.initializeGLESContext = &NoShellContext;
    SetGfxDeviceShellHooks(hooks);
    // The context hook reports failure, so initialization has to stop before a device is made or
    // installed.
    EXPECT_FALSE(InitializeGfxDevice());
    EXPECT_EQ(GetGfxDevice(), nullptr);
}

// Holds the state guard but no recording GL, so the GL calls go to the live context that the test
// makes.
class CapsOnMesa : public ::testing::Test
{
protected:
    GfxStateGuard m_State;
};

TEST_F(CapsOnMesa, SetUpFromTheLiveContext)
{
    // Kept until the end of the test, because the checks below still query the GL through it.
    std::unique_ptr<testsupport::HeadlessGLContext> context = glestests::MakeDisplayContext(8);
    STOP_WITHOUT_CONTEXT(context);
    DeviceCaps caps;
    ResetDeviceCaps(caps);
    SetUpCapsGLES20(caps);

    EXPECT_FALSE(caps.rendererString.empty());
    EXPECT_NE(caps.rendererString, "<unknown>");
    EXPECT_NE(caps.versionString.find("OpenGL ES"), std::string::npos);
    EXPECT_NE(caps.driverVersionString, "n/a");
    EXPECT_GT(caps.maxTextureSize, 256);
    // The lower bounds are the minimums that OpenGL ES 2.0 promises; the upper one of 32 is the
    // set-up's own limit. Exact values would tie the test to one driver.
    EXPECT_GE(caps.maxVertexAttribs, 8);
    EXPECT_GE(caps.maxVaryingVectors, 8);
    EXPECT_GE(caps.maxTextureUnits, 8);
    EXPECT_LE(caps.maxTextureUnits, 32);
    // Compared with the extension list instead of fixed to true or false, so the test holds
    // whichever extensions the driver offers.
    EXPECT_EQ(caps.hasPackedDepthStencil, HasGLExtension("GL_OES_packed_depth_stencil"));
    EXPECT_EQ(caps.hasBlendMinMax, HasGLExtension("GL_EXT_blend_minmax"));
    EXPECT_EQ(caps.hasDepthTexture, HasGLExtension("GL_OES_depth_texture"));
    EXPECT_EQ(caps.textureFormatSupported[34], HasGLExtension("GL_OES_compressed_ETC1_RGB8_texture"));
    // Mesa's software renderer renders into every 16-bit colour format.
    EXPECT_TRUE(caps.renderTargetFormatSupported[kRTFormatRGB565]);
    EXPECT_TRUE(caps.renderTargetFormatSupported[kRTFormatARGB4444]);
    EXPECT_TRUE(caps.renderTargetFormatSupported[kRTFormatARGB1555]);
    // The probe leaves the display's framebuffer bound.
    EXPECT_EQ(GetGLInteger(GL_FRAMEBUFFER_BINDING), int(context->Framebuffer()));
    EXPECT_NE(GL().GetProgramBinary, nullptr);
}
}
