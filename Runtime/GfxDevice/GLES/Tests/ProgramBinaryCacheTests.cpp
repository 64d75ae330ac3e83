/*
 * Checks that linked GL programs are stored on disk and loaded again in place of a compile. One
 * test compares entry names alone, and one builds the same program in two successive devices on
 * Mesa and counts the real compile calls. The remaining tests run on a recording GL, whose
 * scripted answers can take away a needed feature and whose call log shows whether a build
 * compiled. The state guard supplies the folder that holds the cache, so entries last as long as
 * the guard of one test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "Runtime/GfxDevice/GLES/ProgramBinaryCache.h"
#include "Runtime/GfxDevice/GLES/Tests/GLESTestFixtures.h"
#include "Runtime/GfxDevice/PatchShaderFog.h"
#include "Runtime/Shaders/FastPropertyName.h"

namespace programbinarycachetests
{
using glestests::GfxStateGuard;
using glestests::TestProgram;
using testsupport::RecordingGL;

// Mesa hands out program binaries only with its own shader cache on: this test
// program keeps that cache in a temporary folder of its own.
class MesaProgramBinaries : public ::testing::Environment
{
public:
    void SetUp() override { testsupport::HeadlessGLContext::EnableProgramBinaries(); }
};
::testing::Environment* const g_MesaProgramBinaries = ::testing::AddGlobalTestEnvironment(new MesaProgramBinaries);

// The paths are sorted because directory iteration has no fixed order, and the tests compare
// entries[0] between builds. A folder that cannot be opened gives an empty list, since the error
// goes into the code instead of an exception.
std::vector<std::string> EntryFiles(const std::string& folder)
{
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

std::string ReadAll(const std::string& path)
{
    std::string bytes;
    testsupport::ReadFileBytes(path, bytes);
    return bytes;
}

// The GL entry point is a plain function pointer that can carry no state, so the counter and the
// real function are globals.
int g_CompileCalls = 0;
decltype(&::glCompileShader) g_RealCompile = nullptr;
void CountingCompile(GLuint shader)
{
    ++g_CompileCalls;
    g_RealCompile(shader);
}

// Counts the compile calls the device makes from now on.
void CountCompiles()
{
    g_CompileCalls = 0;
    // The table must hold the driver's function at this point. If it already held CountingCompile,
    // that would be saved as the real one and the forwarding call would never end.
    g_RealCompile = GetGlesEntryPointsES2().CompileShader;
    GetGlesEntryPointsES2().CompileShader = &CountingCompile;
}

TEST(ProgramBinaryCache, EntryNamesStandForOneBuild)
{
    DeviceCaps caps;
    ResetDeviceCaps(caps);
    caps.rendererString = "GPU";
    caps.versionString = "OpenGL ES 2.0 1";
    std::set<std::string> names;
    const std::string vertex = "void main() { gl_Position = vec4(0.0);\n}\n";
    const std::string fragment = "void main() { gl_FragColor = vec4(1.0);\n}\n";
    names.insert(MakeProgramBinaryEntryName(vertex, fragment, caps));
    for (int mode = kFogLinear; mode <= kFogExp2; ++mode)
    {
        std::string v = vertex, f = fragment;
        ASSERT_TRUE(PatchShaderFog(v, f, mode, false));
        names.insert(MakeProgramBinaryEntryName(v, f, caps));
    }
    names.insert(MakeProgramBinaryEntryName(vertex + "x", fragment, caps));
    // Joining the two sources before hashing would give this pair the name of the first one, so
    // the name has to depend on where the vertex source ends.
    names.insert(MakeProgramBinaryEntryName(vertex + fragment, "", caps)); // the same bytes, split elsewhere
    DeviceCaps otherDriver = caps;
    otherDriver.versionString = "OpenGL ES 2.0 2";
    names.insert(MakeProgramBinaryEntryName(vertex, fragment, otherDriver));
    DeviceCaps otherGPU = caps;
    otherGPU.rendererString = "GPU2";
    names.insert(MakeProgramBinaryEntryName(vertex, fragment, otherGPU));
    // The plain build, three fog modes, the longer vertex source, the moved split, the other
    // driver and the other GPU make eight. The set merges equal names, so any collision lowers the
    // count.
    EXPECT_EQ(names.size(), 8u);
    for (const std::string& name : names)
        EXPECT_EQ(name.size(), 33u) << name;
    // The same input must name the same entry, or a stored binary could never be found again.
    EXPECT_EQ(MakeProgramBinaryEntryName(vertex, fragment, caps), MakeProgramBinaryEntryName(vertex, fragment, caps));
}

TEST(ProgramBinaryCache, AProgramBuiltAgainInANewDeviceLoadsItsBinary)
{
    // Declared outside the loop so that both runs use one folder: run 0 fills it and run 1 starts
    // with a new context and device but finds the entries.
    GfxStateGuard state;
    std::string entryBytes;
    for (int run = 0; run < 2; ++run)
    {
        std::unique_ptr<testsupport::HeadlessGLContext> context = glestests::MakeDisplayContext(8);
        STOP_WITHOUT_CONTEXT(context);
        GfxDevice* device = CreateGfxDeviceGLES20();
        SetGfxDevice(device);
        ASSERT_TRUE(GetDeviceCaps().hasProgramBinaryCache) << "Mesa lists binary formats with its cache on";
        const std::string folder = GetProgramBinaryCacheFolder();
        EXPECT_EQ(folder, state.Folder() + "/Caches/ZelvoShaderCache/");
        CountCompiles();
        {
            // The inner scope destroys the program before DestroyDevice takes away the device it
            // was made with.
            TestProgram program(glestests::kFlatColorProgram);
            ASSERT_TRUE(program.program && program.program->IsSupported());
            ProgramParamSet fogParams;
            EXPECT_EQ(program.program->CreateFogVariant(kFogLinear, fogParams, *program.result.channels), kFogLinear);

            // Fog mode 0 and its fog variant, one entry each.
            const std::vector<std::string> entries = EntryFiles(folder);
            ASSERT_EQ(entries.size(), 2u);
            if (run == 0)
            {
                // Two programs, plain and fogged, each compile one vertex and one fragment shader.
                EXPECT_EQ(g_CompileCalls, 4);
                entryBytes = ReadAll(entries[0]);
                EXPECT_GT(entryBytes.size(), 4u);
            }
            else
            {
                EXPECT_EQ(g_CompileCalls, 0) << "linked from the stored binaries";
                // A program loaded from a binary needs no shader objects, so no vertex shader name
                // exists.
                EXPECT_EQ(program.program->GetVertexShader(0), 0u);
                EXPECT_EQ(ReadAll(entries[0]), entryBytes) << "a hit does not rewrite the entry";
                GLint linked = GL_FALSE;
                GL().GetProgramiv(program.program->GetGLProgram(0), GL_LINK_STATUS, &linked);
                EXPECT_EQ(linked, GL_TRUE);
                // Attribute locations are part of the linked state inside the binary, and the
                // vertex setup relies on the position being at 0.
                EXPECT_EQ(GL().GetAttribLocation(program.program->GetGLProgram(0), "_glesVertex"), 0);

                // The loaded program draws with its uniforms.
                Tintforge::PropertySheet sheet;
                sheet.SetVector(Tintforge::GetPropertyID("_Color"), Vector4f(0, 0, 1, 1));
                static_cast<GfxDeviceGLES20*>(device)->ApplyRenderTargets();
                program.program->ApplyGpuProgramGLES(program.Params(), program.Values(sheet));
                glestests::DrawPositions(glestests::Rectangle(-1, -1, 1, 1, 0));
                // Blue can only come from _Color, so this shows that uniform values reach a
                // program that was never compiled in this run.
                EXPECT_EQ(context->ReadPixels(4, 4, 1, 1), (std::vector<uint8_t>{ 0, 0, 255, 255 }));
            }
        }
        glestests::DestroyDevice(device);
    }
}

// SetUp only scripts the GL. Each test calls MakeDevice itself, after changing the script, because
// the capabilities are settled when the device is created. TearDown destroys the device while the
// recording GL, a member, still exists.
class BinaryCacheUnderRecordingGL : public ::testing::Test
{
protected:
    void SetUp() override
    {
        glestests::RecordingDeviceTest::ScriptTypicalGL(m_GL);
        m_GL.extensions += " GL_OES_get_program_binary";
        m_GL.integers[0x87FE] = 1;
        m_GL.programBinary = { 'b', 'i', 'n', 'a', 'r', 'y', '!', '!' };
    }
    void TearDown() override
    {
        if (m_Device != nullptr)
            glestests::DestroyDevice(m_Device);
    }
    void MakeDevice()
    {
        m_Device = CreateGfxDeviceGLES20();
        SetGfxDevice(m_Device);
    }
    // Builds the program and answers whether it compiled anything.
    bool BuildCompiles()
    {
        // Clearing first limits the log to this build, so a test can also count other calls after
        // it returns. The program dies on return, and the next call has to build it anew.
        m_GL.ClearCalls();
        TestProgram program(glestests::kFlatColorProgram);
        EXPECT_TRUE(program.program && program.program->IsSupported());
        return m_GL.Count("glCompileShader") > 0;
    }

    GfxStateGuard m_State;
    RecordingGL m_GL;
    GfxDevice* m_Device = nullptr;
};

TEST_F(BinaryCacheUnderRecordingGL, EnablingNeedsBinaryFormatsAndARealGPU)
{
    // Each of the first three devices lacks one condition: binary formats, an accepted renderer
    // name, or an entry point that the extension string promises. The last has them all, and
    // creating it also makes the folder.
    m_GL.integers[0x87FE] = 0;
    MakeDevice();
    EXPECT_FALSE(GetDeviceCaps().hasProgramBinaryCache);
    glestests::DestroyDevice(m_Device);

    m_GL.integers[0x87FE] = 1;
    m_GL.renderer = "Immersion GPU";
    MakeDevice();
    EXPECT_FALSE(GetDeviceCaps().hasProgramBinaryCache);
    glestests::DestroyDevice(m_Device);

    m_GL.renderer = "Some GPU";
    m_GL.missingFunctions.insert("glProgramBinaryOES");
    MakeDevice();
    EXPECT_FALSE(GetDeviceCaps().hasProgramBinaryCache);
    glestests::DestroyDevice(m_Device);

    m_GL.missingFunctions.clear();
    MakeDevice();
    EXPECT_TRUE(GetDeviceCaps().hasProgramBinaryCache);
    EXPECT_TRUE(std::filesystem::is_directory(GetProgramBinaryCacheFolder()));
}

TEST_F(BinaryCacheUnderRecordingGL, BadEntriesAreMissesAndRewritten)
{
    MakeDevice();
    ASSERT_TRUE(GetDeviceCaps().hasProgramBinaryCache);
    EXPECT_TRUE(BuildCompiles());
    const std::vector<std::string> entries = EntryFiles(GetProgramBinaryCacheFolder());
    ASSERT_EQ(entries.size(), 1u);
    const std::string good = ReadAll(entries[0]);
    // An entry is four leading bytes followed by the driver's binary, here 4 + 8 = 12 bytes.
    ASSERT_EQ(good.size(), 4u + m_GL.programBinary.size());
    EXPECT_EQ(good.substr(4), "binary!!");
    EXPECT_FALSE(BuildCompiles()) << "an intact entry links without compiling";
    EXPECT_EQ(m_GL.Count("glProgramBinaryOES"), 1u);

    // In order: empty, shorter than the leading bytes, cut by one byte, right length with another
    // payload, and right payload behind other leading bytes. The last two cannot be told from a
    // good entry by size.
    const std::string bad[] = { "", "abc", good.substr(0, good.size() - 1), good.substr(0, 4) + "foreign!",
                                "\x01\x02\x03\x04" + good.substr(4) };
    for (const std::string& bytes : bad)
    {
        ASSERT_TRUE(testsupport::WriteFileBytes(entries[0], bytes.data(), bytes.size()));
        EXPECT_TRUE(BuildCompiles()) << "entry of " << bytes.size() << " bytes";
        // The rewrite also restores the good entry, so each round starts with a single kind of
        // damage.
        EXPECT_EQ(ReadAll(entries[0]), good) << "rewritten after the build";
        EXPECT_EQ(EntryFiles(GetProgramBinaryCacheFolder()).size(), 1u) << "no temporary file left";
    }

    // A directory where the entry should be is a miss too.
    std::filesystem::remove(entries[0]);
    std::filesystem::create_directory(entries[0]);
    EXPECT_TRUE(BuildCompiles());
    // The failed store must leave the directory alone, and the build must succeed without it.
    EXPECT_TRUE(std::filesystem::is_directory(entries[0]));
}

TEST_F(BinaryCacheUnderRecordingGL, AFolderThatCannotBeMadeLeavesBuildsWorking)
{
    const std::string caches = m_State.Folder() + "/Caches";
    std::filesystem::create_directories(caches);
    ASSERT_TRUE(testsupport::WriteFileText(caches + "/ZelvoShaderCache", "a file in the way"));
    MakeDevice();
    // The capability tells what the driver and GPU offer, not whether the folder can be written.
    EXPECT_TRUE(GetDeviceCaps().hasProgramBinaryCache);
    EXPECT_TRUE(BuildCompiles());
    EXPECT_TRUE(BuildCompiles()) << "nothing could be stored";
    EXPECT_EQ(ReadAll(caches + "/ZelvoShaderCache"), "a file in the way");
}
}
