/*
 * The recording tests script the limits of a GLES 3 device, send a small mesh's source data and
 * bone poses, and read the chosen method, the shared programs and the logged GL calls. The Mesa
 * tests run real passes and compare the result with CPU skinning or with a picture. Both follow
 * one order: describe the mesh, send its source, pose the bones, which picks the method and
 * program, and then skin. A skin call either queues the mesh or runs all that is queued.
 * Destination buffers come from MakeDestination or, for the picture, from an ordinary two-stream
 * mesh.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GLES/DataBufferGLES30.h"
#include "Runtime/GfxDevice/GLES/GLES3VBO.h"
#include "Runtime/GfxDevice/GLES/Tests/GLESTestFixtures.h"
#include "Runtime/GfxDevice/GLES/TransformFeedbackMethods.h"
#include "Runtime/GfxDevice/GLES/TransformFeedbackPrograms.h"
#include "Runtime/GfxDevice/GLES/TransformFeedbackSkinning.h"
#include "Runtime/GfxDevice/GLES/TransformFeedbackSkinningInfo.h"
#include "Runtime/GfxDevice/PrimitiveType.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/GfxDevice/VertexChannels.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/SkinVertices.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "TestSupport/Log/LogMessageCapture.h"

// Skinning on the GPU through transform feedback: the choice of bone-matrix
// method and the program cache under the recording GL, and the skinned
// vertices of every method against the CPU kernels on Mesa.
namespace transformfeedbackskinningtests
{
using glestests::ConsoleCapture;
using testsupport::RecordingGL;

const uint32_t kPosition = 1u << kVertexChannelVertex;
const uint32_t kNormal = 1u << kVertexChannelNormal;
const uint32_t kTangent = 1u << kVertexChannelTangent;

// Floats per vertex of the packed channels of a mask: 3, 6 or 10.
int ChannelFloats(uint32_t mask)
{
    return 3 + ((mask & kNormal) != 0 ? 3 : 0) + ((mask & kTangent) != 0 ? 4 : 0);
}

// A mesh buffer whose stream 0 holds the packed skinned channels of the mask.
GLES3VBO* MakeDestination(GfxDeviceGLES30& device, uint32_t mask, int vertexCount)
{
    // Static, so the memory behind the view outlives this call. The next call refills it, perhaps
    // at another address.
    static std::vector<float> zeros;
    const int floats = ChannelFloats(mask);
    zeros.assign(size_t(floats * vertexCount), 0.0f);
    ChannelInfo channels[kVertexChannelCount] = {};
    channels[kVertexChannelVertex] = { 0, 0, kChannelFormatFloat, 3 };
    if ((mask & kNormal) != 0)
        channels[kVertexChannelNormal] = { 0, 12, kChannelFormatFloat, 3 };
    // The tangent follows the normal when there is one: position 12 bytes, normal 12, tangent 16,
    // a stride of 40 in all. Without a normal it starts at byte 12.
    if ((mask & kTangent) != 0)
        channels[kVertexChannelTangent] = { 0, uint8_t((mask & kNormal) != 0 ? 24 : 12), kChannelFormatFloat, 4 };
    StreamInfo streams[kMaxVertexStreams] = {};
    streams[0].channelMask = mask;
    streams[0].stride = uint8_t(floats * 4);
    VertexData data;
    data.SetView(channels, streams, uint32_t(vertexCount), reinterpret_cast<const uint8_t*>(zeros.data()));
    GLES3VBO* vbo = static_cast<GLES3VBO*>(device.CreateVBO());
    // The pass writes into stream 0, so its mode is set before the first upload creates the buffer
    // contents.
    vbo->SetVertexStreamMode(0, kStreamModeDynamic);
    vbo->UpdateVertexData(data);
    return vbo;
}

// Gives every bone a different matrix, so a wrong index or row shows in the result. Elements run
// column by column: a turn about z, a scale along z and a translation in 12 to 14. Bone 2 turns by
// 0.9 radians, scales z by 1.2 and moves by (1, -0.5, 1). The scale also makes normals change
// length.
std::vector<Matrix4x4f> Bones(int count)
{
    std::vector<Matrix4x4f> bones(static_cast<size_t>(count));
    for (int b = 0; b < count; ++b)
    {
        const float angle = 0.3f * float(b + 1), c = std::cos(angle), s = std::sin(angle);
        float* m = bones[size_t(b)].m_Data;
        m[0] = c, m[1] = s, m[4] = -s, m[5] = c;
        m[10] = 1.0f + 0.1f * float(b);
        m[12] = 0.5f * float(b), m[13] = -0.25f * float(b), m[14] = 1.0f;
    }
    return bones;
}

// Runs a GLES 3 device on the recording GL. Infos from the helper are kept in m_Infos, and
// TearDown deletes them before the destination they point to and before the device that made them.
class TFSkinningRecording : public ::testing::Test
{
protected:
    void SetUp() override
    {
        glestests::ScriptES3(m_GL);
        // The scripted program reports a bone array of 48 vec4, three for each of 16 bones, at
        // location 7. It must be in place before a program is built, and a test looks for this
        // location in the upload.
        m_GL.uniforms.push_back({ "bones", 48, GL_FLOAT_VEC4, 7 });
        m_Device = static_cast<GfxDeviceGLES30*>(CreateGfxDeviceGLES30());
        ASSERT_NE(m_Device, nullptr);
        SetGfxDevice(m_Device);
        m_Destination = MakeDestination(*m_Device, kPosition, 4);
        // Drops the calls made by creating the device and the destination, so that the tests count
        // from zero.
        m_GL.ClearCalls();
    }
    void TearDown() override
    {
        for (TransformFeedbackSkinningInfo* info : m_Infos)
            m_Device->DeleteGPUSkinningInfo(info);
        m_Device->DeleteVBO(m_Destination);
        GfxDevice* device = m_Device;
        glestests::DestroyDevice(device);
    }
    // A position-only mesh of four vertices with one bone each, its source sent.
    TransformFeedbackSkinningInfo& Info(int bonesPerVertex = 1)
    {
        auto* info = static_cast<TransformFeedbackSkinningInfo*>(m_Device->CreateGPUSkinningInfo());
        m_Infos.push_back(info);
        info->SetVertexCount(4);
        info->SetChannelMask(kPosition);
        info->SetStride(12);
        info->SetDestVBO(m_Destination);
        info->SetBonesPerVertex(bonesPerVertex);
        m_Device->UpdateSkinSourceData(info, m_Positions, m_Influences, false);
        return *info;
    }
    void Pose(TransformFeedbackSkinningInfo& info, int boneCount)
    {
        // The matrices die when this function returns, while the uniform method sends them only at
        // the pass, so the update has to keep what it needs.
        const std::vector<Matrix4x4f> bones = Bones(boneCount);
        m_Device->UpdateSkinBonePoses(&info, boneCount, bones.data());
    }
    void Forget(TransformFeedbackSkinningInfo& info)
    {
        // Taken off the list first, or TearDown would delete it a second time.
        std::erase(m_Infos, &info);
        m_Device->DeleteGPUSkinningInfo(&info);
    }

    glestests::GfxStateGuard m_State{ 3 };
    RecordingGL m_GL;
    GfxDeviceGLES30* m_Device = nullptr;
    GLES3VBO* m_Destination = nullptr;
    std::vector<TransformFeedbackSkinningInfo*> m_Infos;
    const float m_Positions[12] = { 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0 };
    // With one bone per vertex an influence is a bare index, so the first four entries serve the
    // four vertices.
    const int32_t m_Influences[8] = { 0, 1, 2, 3, 0, 0, 0, 0 };
};

TEST_F(TFSkinningRecording, TheMethodFollowsTheLimits)
{
    struct Case
    {
        const char* renderer;
        int bones;
        int kind;
    };
    // 1024 components leave (256 - 10) / 3 = 82 bones to uniforms; 16384 / 48 = 341 to a block.
    const Case cases[] = {
        { "Recording Renderer", 80, TFMethod::kUniforms },
        { "Recording Renderer", 88, TFMethod::kUniformBuffer },
        { "Recording Renderer", 336, TFMethod::kUniformBuffer },
        { "Recording Renderer", 344, TFMethod::kTexture },
        { "Adreno (TM) 330", 88, TFMethod::kTexture },
    };
    for (const Case& c : cases)
    {
        // The test sets the flag from the name itself. The choice of method is made from this flag
        // and the limits, so the last case skips the block although 88 bones would fit.
        GetDeviceCaps().uniformBufferSkinningAllowed = std::string(c.renderer).find("Adreno") == std::string::npos;
        TransformFeedbackSkinningInfo& info = Info();
        Pose(info, c.bones);
        ASSERT_NE(info.GetMethod(), nullptr) << c.bones;
        EXPECT_EQ(info.GetMethod()->GetKind(), c.kind) << c.renderer << " " << c.bones;
        Forget(info);
    }
}

TEST_F(TFSkinningRecording, BoneCountsArePaddedToEightsAndAllPaddedRowsGoUp)
{
    TransformFeedbackSkinningInfo& info = Info();
    Pose(info, 13);
    // 13 is rounded up to the next multiple of eight, which lets meshes with similar bone counts
    // use the same program.
    EXPECT_EQ(info.GetBoneCount(), 16);
    const std::vector<testsupport::GLCall> uploads = m_GL.CallsNamed("glUniform4fv");
    ASSERT_EQ(uploads.size(), 0u) << "uniforms are set at the pass";
    // The padded count is written into the source as a constant, which is why a program serves
    // only one padded count.
    const std::string source = TFSkinningVertexSource(kPosition, 1, TFMethod::kUniforms, 16);
    EXPECT_NE(source.find("const int max_bone_count = 16;"), std::string::npos);
    EXPECT_NE(source.find("uniform vec4 bones[max_bone_count*3];"), std::string::npos);
    const std::string fromTexture = TFSkinningVertexSource(kPosition, 1, TFMethod::kTexture, 16);
    EXPECT_NE(fromTexture.find("uniform highp sampler2D bones;"), std::string::npos) << "bones at full precision";

    info.Skin(true);
    const std::vector<testsupport::GLCall> set = m_GL.CallsNamed("glUniform4fv");
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].args[0], 7.0);
    EXPECT_EQ(set[0].args[1], 48.0) << "16 bones of three vec4";
}

TEST_F(TFSkinningRecording, GrowingKeepsAFittingMethodAndBuildsANewProgram)
{
    TransformFeedbackSkinningInfo& info = Info();
    Pose(info, 16);
    const TFMethod* method = info.GetMethod();
    const uint32_t program16 = info.GetProgram()->program;
    Pose(info, 24);
    // 24 bones are still below the limit of 82, so the method object stays. Only the program
    // changes, because its array size is fixed when it is compiled.
    EXPECT_EQ(info.GetMethod(), method);
    ASSERT_NE(info.GetProgram(), nullptr);
    EXPECT_NE(info.GetProgram()->program, program16);
    EXPECT_EQ(m_GL.Count("glCreateProgram"), 2u);

    // Past the uniforms' limit the method is replaced, by the next that fits.
    Pose(info, 100);
    EXPECT_EQ(info.GetMethod()->GetKind(), TFMethod::kUniformBuffer);
    // Replaced programs stay in the cache: one for 16, one for 24 and one for the 104 that 100 is
    // padded to.
    EXPECT_EQ(m_Device->GetTransformFeedbackSkinning().GetPrograms().GetCount(), 3u);
}

TEST_F(TFSkinningRecording, EqualMeshesShareAProgramAndAMeshQueuedTwiceIsSkinnedOnce)
{
    TransformFeedbackSkinningInfo& a = Info();
    TransformFeedbackSkinningInfo& b = Info();
    Pose(a, 8);
    Pose(b, 8);
    // Channels, bones per vertex, method and padded count are equal, so the second mesh finds the
    // first one's program. The vertex arrays differ because each mesh has its own source buffer.
    EXPECT_EQ(a.GetProgram(), b.GetProgram());
    EXPECT_EQ(m_GL.Count("glCreateProgram"), 1u);
    EXPECT_NE(a.GetVertexArray(), b.GetVertexArray());

    // False only queues the mesh. The second call for the same mesh adds nothing, which leaves two
    // jobs and no draw so far.
    a.Skin(false);
    a.Skin(false);
    b.Skin(false);
    EXPECT_EQ(m_Device->GetTransformFeedbackSkinning().GetPendingCount(), 2u);
    EXPECT_EQ(m_GL.Count("glDrawArrays"), 0u);
    // True runs the whole queue, and b is already in it, so there are two draws and not three.
    m_Device->SkinOnGPU(&b, true);
    EXPECT_EQ(m_GL.Count("glDrawArrays"), 2u);
    EXPECT_EQ(m_GL.Count("glBeginTransformFeedback"), 2u);
    EXPECT_EQ(m_Device->GetTransformFeedbackSkinning().GetPendingCount(), 0u);
    const std::vector<std::string> texts = m_GL.Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "glEnable(35977)"), 1) << "one batch, rasteriser off";
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "glDisable(35977)"), 1);
}

TEST_F(TFSkinningRecording, ADestroyedMeshLeavesThePendingJobs)
{
    TransformFeedbackSkinningInfo& a = Info();
    TransformFeedbackSkinningInfo& b = Info();
    Pose(a, 8);
    Pose(b, 8);
    a.Skin(false);
    b.Skin(false);
    // The queued job refers to the info, so deleting the info has to remove the job, or the next
    // pass would use freed memory.
    Forget(a);
    EXPECT_EQ(m_Device->GetTransformFeedbackSkinning().GetPendingCount(), 1u);
    b.Skin(true);
    EXPECT_EQ(m_GL.Count("glDrawArrays"), 1u);
}

TEST_F(TFSkinningRecording, AMeshWhoseProgramFailedIsSkippedAndBuiltAgainLater)
{
    ConsoleCapture console;
    TransformFeedbackSkinningInfo& info = Info();
    m_GL.compileSucceeds = false;
    m_GL.infoLog = "syntax error";
    Pose(info, 8);
    EXPECT_EQ(console.Count("ERROR: Unable to compile Transform Feedback fragment shader!"), 1u);
    EXPECT_EQ(info.GetProgram(), nullptr);
    info.Skin(true);
    EXPECT_EQ(m_GL.Count("glDrawArrays"), 0u);
    // A failed build is not cached. The next pose therefore tries again instead of finding the
    // failure.
    EXPECT_EQ(m_Device->GetTransformFeedbackSkinning().GetPrograms().GetCount(), 0u);

    m_GL.compileSucceeds = true;
    m_GL.linkSucceeds = false;
    // Shaders now compile, so this pose gets as far as the link and fails there, again leaving the
    // info without a program.
    Pose(info, 8);
    EXPECT_EQ(console.Count("ERROR: Unable to link Transform Feedback shader!"), 1u);
    EXPECT_EQ(info.GetProgram(), nullptr);

    m_GL.linkSucceeds = true;
    Pose(info, 8);
    ASSERT_NE(info.GetProgram(), nullptr);
    info.Skin(true);
    EXPECT_EQ(m_GL.Count("glDrawArrays"), 1u);
}

TEST_F(TFSkinningRecording, BadInputIsRefusedAndSkinsNothing)
{
    LogMessageCapture log;
    TransformFeedbackSkinningInfo& info = Info();
    // Only eight matrices exist, so the large counts below must be refused before any matrix is
    // read.
    const std::vector<Matrix4x4f> bones = Bones(8);
    info.UpdateSourceBones(0, bones.data());
    info.UpdateSourceBones(8, nullptr);
    info.UpdateSourceBones(100000, bones.data()); // more rows than any texture takes
    // Rounding this count up to eight or multiplying it by three would overflow an int, so the
    // check has to come before that arithmetic.
    info.UpdateSourceBones(0x7FFFFFFF, bones.data());
    EXPECT_EQ(info.GetMethod(), nullptr);
    EXPECT_EQ(log.CountContaining("GPU skinning"), 4u);

    info.SetBonesPerVertex(3);
    // The refused value leaves the earlier setting of one bone in place.
    EXPECT_EQ(info.GetBonesPerVertex(), 1);
    info.UpdateSourceData(nullptr, m_Influences, true);
    info.SetStride(8); // holds no position
    info.UpdateSourceData(m_Positions, m_Influences, true);
    // The four refused poses and the three refusals since, for bones per vertex, null source and
    // short stride, make seven.
    EXPECT_EQ(log.CountContaining("GPU skinning"), 7u);

    // A destination stream of another layout takes nothing.
    info.SetVertexCount(2);
    // Two vertices of 24 bytes are 48 bytes, exactly what m_Positions holds. The data itself is
    // valid, so only the 12-byte, position-only destination fails to match.
    info.SetStride(24);
    info.SetChannelMask(kPosition | kNormal);
    info.UpdateSourceData(m_Positions, m_Influences, true);
    Pose(info, 8);
    ASSERT_NE(info.GetProgram(), nullptr);
    // The mismatch is found at the pass and not at the pose, which still got its program.
    info.Skin(true);
    EXPECT_EQ(m_GL.Count("glDrawArrays"), 0u);
    EXPECT_TRUE(log.Contains("do not fit the destination"));
}

TEST_F(TFSkinningRecording, TheTextureMethodGrowsOnlyAndRotatesItsThreeTextures)
{
    // 100 bones exceed the uniform limit of 82, and with blocks ruled out the texture method is
    // the one left.
    GetDeviceCaps().uniformBufferSkinningAllowed = false;
    TransformFeedbackSkinningInfo& info = Info();
    Pose(info, 100);
    ASSERT_EQ(info.GetMethod()->GetKind(), TFMethod::kTexture);
    info.Skin(true);
    Pose(info, 100);
    info.Skin(true);
    Pose(info, 100);
    info.Skin(true);
    Pose(info, 100);
    EXPECT_EQ(m_GL.Count("glTexImage2D"), 3u) << "each of the three allocated once";
    EXPECT_EQ(m_GL.Count("glTexSubImage2D"), 1u) << "the fourth pose reuses the first texture";
    // Every pose moves on to the next of the three textures, so the fourth is back at index 0. The
    // size is unchanged, so it needs an update and no new allocation.
    EXPECT_EQ(static_cast<const TextureTFMethod*>(info.GetMethod())->GetCurrentIndex(), 0);
}

TEST_F(TFSkinningRecording, AfterAContextLossAMeshRebuildsItsObjectsFromTheNextUpdates)
{
    TransformFeedbackSkinningInfo& info = Info();
    Pose(info, 8);
    info.Skin(false);
    // The GL names belong to the old context, so the info and the queue let go of them here. The
    // info object itself survives, with its settings.
    m_Device->ResetDynamicResources();
    EXPECT_EQ(info.GetSourceBuffer(), 0u);
    EXPECT_EQ(info.GetProgram(), nullptr);
    EXPECT_EQ(m_Device->GetTransformFeedbackSkinning().GetPendingCount(), 0u) << "queued objects died with the context";
    m_GL.ClearCalls();
    info.Skin(true);
    EXPECT_EQ(m_GL.Count("glDrawArrays"), 0u) << "nothing to skin from until the mesh sends its data again";

    m_Device->UpdateSkinSourceData(&info, m_Positions, m_Influences, false);
    Pose(info, 8);
    EXPECT_NE(info.GetSourceBuffer(), 0u);
    // A name from the lost context may already belong to a new object, and deleting it would
    // destroy that one.
    EXPECT_EQ(m_GL.Count("glDeleteBuffers"), 0u) << "names of the lost context are not deleted";
    info.Skin(true);
    EXPECT_EQ(m_GL.Count("glDrawArrays"), 1u);
    // The program cache was emptied as well, so the pose builds its program again.
    EXPECT_EQ(m_GL.Count("glCreateProgram"), 1u);
}

TEST_F(TFSkinningRecording, TheTwoPointZeroDeviceHasNoGPUSkinning)
{
    GfxDevice* device2 = CreateGfxDeviceGLES20();
    ASSERT_NE(device2, nullptr);
    EXPECT_EQ(device2->CreateGPUSkinningInfo(), nullptr);
    glestests::DestroyDevice(device2);
    // The fixture's device becomes current again, as TearDown deletes its objects through it.
    SetGfxDevice(m_Device);
}

// Every method and bone count on Mesa, against the CPU kernels.
struct MesaCase
{
    int kind;
    int bonesPerVertex;
};

// Runs on a real context made for version 3, which the cast in Device relies on.
class TFSkinningMesa : public glestests::MesaDeviceTest, public ::testing::WithParamInterface<MesaCase>
{
protected:
    TFSkinningMesa() : MesaDeviceTest(3) {}

    GfxDeviceGLES30& Device() { return *static_cast<GfxDeviceGLES30*>(m_Device); }
    // Limits that make the case's method the first to fit 16 bones.
    void ForceMethod(int kind)
    {
        DeviceCaps& caps = GetDeviceCaps();
        // 160 components are 40 vec4, which leave (40 - 10) / 3 = 10 bones. The 13 bones of the
        // test, padded to 16, no longer fit, and the uniform block is the next choice.
        if (kind != TFMethod::kUniforms)
            caps.maxVertexUniformComponents = 40 * 4;
        if (kind == TFMethod::kTexture)
            caps.uniformBufferSkinningAllowed = false;
    }
};

// Influences of a vertex, as the info takes them and as the CPU kernel does.
std::vector<uint8_t> Influences(int bonesPerVertex, int vertexCount, int boneCount)
{
    std::vector<uint8_t> bytes;
    for (int v = 0; v < vertexCount; ++v)
    {
        if (bonesPerVertex == 1)
        {
            const int32_t index = v % boneCount;
            bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(&index),
                         reinterpret_cast<const uint8_t*>(&index) + 4);
            continue;
        }
        std::vector<float> weights(static_cast<size_t>(bonesPerVertex));
        std::vector<int32_t> indices(static_cast<size_t>(bonesPerVertex));
        float sum = 0;
        for (int i = 0; i < bonesPerVertex; ++i)
        {
            // For vertex 1 with two bones the weights are 2 and 3, divided by their sum to 0.4 and
            // 0.6, and the indices are 3 and 8 of 13 bones.
            weights[size_t(i)] = float((v + i) % 3 + 1);
            sum += weights[size_t(i)];
            indices[size_t(i)] = (v * 3 + i * 5) % boneCount;
        }
        for (float& w : weights)
            w /= sum;
        bytes.insert(bytes.end(), reinterpret_cast<uint8_t*>(weights.data()),
                     reinterpret_cast<uint8_t*>(weights.data() + bonesPerVertex));
        bytes.insert(bytes.end(), reinterpret_cast<uint8_t*>(indices.data()),
                     reinterpret_cast<uint8_t*>(indices.data() + bonesPerVertex));
    }
    return bytes;
}

// Picks one of nine kernels by bone count and channels. The tangent kernels also expect a normal,
// so a mask with a tangent must contain both. The output must already have the size of the source,
// as the kernels write through a bare pointer.
void SkinOnCPU(int bonesPerVertex, uint32_t mask, const Matrix4x4f* bones, const std::vector<float>& source,
               const std::vector<uint8_t>& influences, std::vector<float>& out)
{
    const float* begin = source.data();
    const float* end = begin + source.size();
    const bool normal = (mask & kNormal) != 0, tangent = (mask & kTangent) != 0;
    if (bonesPerVertex == 1)
    {
        auto* skin = reinterpret_cast<const int32_t*>(influences.data());
        (tangent ? SkinVertices1BonePosNormalTangent : normal ? SkinVertices1BonePosNormal : SkinVertices1BonePos)(
            bones, begin, end, skin, out.data());
    }
    else if (bonesPerVertex == 2)
    {
        auto* skin = reinterpret_cast<const BoneInfluence2*>(influences.data());
        (tangent ? SkinVertices2BonesPosNormalTangent : normal ? SkinVertices2BonesPosNormal : SkinVertices2BonesPos)(
            bones, begin, end, skin, out.data());
    }
    else
    {
        auto* skin = reinterpret_cast<const BoneInfluence4*>(influences.data());
        (tangent ? SkinVertices4BonesPosNormalTangent : normal ? SkinVertices4BonesPosNormal : SkinVertices4BonesPos)(
            bones, begin, end, skin, out.data());
    }
}

// Scales the first three floats to unit length. The vector must not have zero length, as that is
// the divisor.
void Normalize(float* v)
{
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (int i = 0; i < 3; ++i)
        v[i] /= length;
}

TEST_P(TFSkinningMesa, SkinnedChannelsMatchTheCPUKernel)
{
    const MesaCase c = GetParam();
    ForceMethod(c.kind);
    // 37 vertices go through all 13 bones more than once, and 13 is not a multiple of eight, so
    // the padded rows are part of the test too.
    const int vertexCount = 37, boneCount = 13;
    const std::vector<Matrix4x4f> bones = Bones(boneCount);
    for (uint32_t mask : { kPosition, kPosition | kNormal, kPosition | kNormal | kTangent })
    {
        const int floats = ChannelFloats(mask);
        std::vector<float> source(size_t(floats * vertexCount));
        for (size_t i = 0; i < source.size(); ++i)
            source[i] = std::sin(float(i) * 0.7f);
        const std::vector<uint8_t> influences = Influences(c.bonesPerVertex, vertexCount, boneCount);

        GLES3VBO* destination = MakeDestination(Device(), mask, vertexCount);
        auto* info = static_cast<TransformFeedbackSkinningInfo*>(m_Device->CreateGPUSkinningInfo());
        ASSERT_NE(info, nullptr);
        info->SetVertexCount(vertexCount);
        info->SetChannelMask(mask);
        info->SetStride(floats * 4);
        info->SetDestVBO(destination);
        info->SetBonesPerVertex(c.bonesPerVertex);
        // The source must be sent before the pose and the pose before the pass, since the pose
        // selects the method and builds the program that the pass runs.
        m_Device->UpdateSkinSourceData(info, source.data(), influences.data(), true);
        m_Device->UpdateSkinBonePoses(info, boneCount, bones.data());
        ASSERT_NE(info->GetMethod(), nullptr);
        EXPECT_EQ(info->GetMethod()->GetKind(), c.kind);
        ASSERT_NE(info->GetProgram(), nullptr) << "the generated program builds on Mesa";
        m_Device->SkinOnGPU(info, true);

        std::vector<float> gpu(size_t(floats * vertexCount));
        // The copy target is not part of the vertex array state, so reading through it disturbs no
        // binding used for drawing.
        GL().BindBuffer(GL_COPY_READ_BUFFER, destination->GetStreamBuffer(0)->GetName());
        // A map for reading without the unsynchronized flag waits until the pass has finished
        // writing.
        const void* mapped = GL().MapBufferRange(GL_COPY_READ_BUFFER, 0, GLsizeiptr(gpu.size() * 4), GL_MAP_READ_BIT);
        ASSERT_NE(mapped, nullptr);
        std::memcpy(gpu.data(), mapped, gpu.size() * 4);
        GL().UnmapBuffer(GL_COPY_READ_BUFFER);
        GL().BindBuffer(GL_COPY_READ_BUFFER, 0);

        std::vector<float> cpu(gpu.size());
        SkinOnCPU(c.bonesPerVertex, mask, bones.data(), source, influences, cpu);
        for (int v = 0; v < vertexCount; ++v)
        {
            float* want = cpu.data() + v * floats;
            if (floats >= 6)
                Normalize(want + 3); // the program normalises what the kernel leaves unnormalised
            // The tangent's fourth float, at index 9, is left as it is and compared directly.
            if (floats == 10)
                Normalize(want + 6);
            for (int i = 0; i < floats; ++i)
                ASSERT_NEAR(gpu[size_t(v * floats + i)], want[i], 1e-4f)
                    << "mask " << mask << " vertex " << v << " float " << i;
        }
        // The info goes before the buffer it names as its destination.
        m_Device->DeleteGPUSkinningInfo(info);
        m_Device->DeleteVBO(destination);
    }
}

// A frame into a 4-sample target: a quad skinned by transform feedback and a
// batched sprite, resolved into a texture, against the image made by hand.
class TFSkinningKnownImage : public glestests::MesaDeviceTest
{
protected:
    TFSkinningKnownImage() : MesaDeviceTest(3) {}
};

TEST_F(TFSkinningKnownImage, ASkinnedQuadAndASpriteResolveToTheHandMadeImage)
{
    const int kTarget = 16;
    // This surface has four samples per pixel and cannot be read back directly, so a second one
    // with a single sample and its own texture receives the resolve.
    RenderSurfaceHandle multisampled =
        m_Device->CreateRenderColorSurface(0, kTarget, kTarget, 4, 0, kTexDim2D, kRTFormatARGB32, 0);
    RenderSurfaceHandle resolved = m_Device->CreateRenderColorSurface(m_Device->CreateTextureID(), kTarget, kTarget, 1,
                                                                      0, kTexDim2D, kRTFormatARGB32, 0);
    ASSERT_NE(multisampled, nullptr);
    ASSERT_NE(resolved, nullptr);
    m_Device->SetRenderTargets(1, &multisampled, nullptr, 0, -1);
    m_Device->SetViewport(0, 0, kTarget, kTarget);
    UseClipSpace();
    // Vertex colours alone: no texture stage reads the resolve texture bound when it was made.
    Tintforge::PropertySheet sheet;
    TextureCombiners* noStages = m_Device->CreateTextureCombiners(0, nullptr, &sheet, true, false);
    m_Device->SetTextureCombiners(noStages, &sheet);
    m_Device->Clear(kClearColor, ColorRGBA(0, 0, 0, 1), 1.0f, 0);

    // The bottom-left quadrant's quad, moved by its bone to the top right;
    // skinned positions in stream 0, red in stream 1.
    struct Mesh
    {
        float positions[12] = { -1, -1, 0, -1, 0, 0, 0, 0, 0, 0, -1, 0 };
        uint8_t colours[16] = { 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255 };
    } mesh;
    ChannelInfo channels[kVertexChannelCount] = {};
    channels[kVertexChannelVertex] = { 0, 0, kChannelFormatFloat, 3 };
    channels[kVertexChannelColor] = { 1, 0, kChannelFormatColor, 4 };
    StreamInfo streams[kMaxVertexStreams] = {};
    streams[0].channelMask = kPosition;
    streams[0].stride = 12;
    streams[1].channelMask = 1u << kVertexChannelColor;
    // Both streams view the same struct: positions fill the first 48 bytes and the colours start
    // right behind them.
    streams[1].offset = uint32_t(offsetof(Mesh, colours));
    streams[1].stride = 4;
    VertexData data;
    data.SetView(channels, streams, 4, reinterpret_cast<const uint8_t*>(&mesh));
    const uint16_t quad[6] = { 0, 1, 2, 0, 2, 3 };
    VBO* vbo = m_Device->CreateVBO();
    // Only stream 0 is rewritten by the pass. The colours in stream 1 stay as uploaded.
    vbo->SetVertexStreamMode(0, kStreamModeDynamic);
    vbo->UpdateVertexData(data);
    vbo->UpdateIndexData({ quad, 6 });

    auto* info = static_cast<TransformFeedbackSkinningInfo*>(m_Device->CreateGPUSkinningInfo());
    info->SetVertexCount(4);
    info->SetChannelMask(kPosition);
    info->SetStride(12);
    info->SetDestVBO(vbo);
    info->SetBonesPerVertex(1);
    const int32_t influences[4] = { 0, 0, 0, 0 };
    m_Device->UpdateSkinSourceData(info, mesh.positions, influences, true);
    Matrix4x4f bone;
    // Setting elements 12 and 13 moves by (1, 1), so the corner at (-1, -1) goes to the centre and
    // the one at (0, 0) to the top right.
    bone[12] = 1.0f;
    bone[13] = 1.0f;
    m_Device->UpdateSkinBonePoses(info, 1, &bone);
    // Runs the pass at once, because the draw below reads the skinned positions from the same
    // buffer.
    m_Device->SkinOnGPU(info, true);
    VertexChannelBinding binding;
    binding.Bind(kVertexChannelVertex, 1);
    binding.Bind(kVertexChannelColor, 2);
    vbo->DrawVBO(binding, 0, 6, kPrimitiveTriangles, 0, 4);

    // A green sprite batched into the bottom-left quadrant.
    const float sprite[4][5] = { { 0, 0, 0, 0, 0 }, { 0, 1, 0, 0, 1 }, { 1, 1, 0, 1, 1 }, { 1, 0, 0, 1, 0 } };
    Matrix4x4f bottomLeft;
    // The sprite covers 0 to 1 in both directions, and this shift puts it between -1 and 0.
    bottomLeft[12] = -1.0f;
    bottomLeft[13] = -1.0f;
    m_Device->BeginDynamicBatching(binding, kPosition | (1u << kVertexChannelColor) | (1u << kVertexChannelTexCoord0),
                                   4, 6, kPrimitiveTriangles);
    // Green and alpha are full, and red and blue are both zero, so the colour would be the same
    // with those two swapped.
    m_Device->DynamicBatchSprite(&bottomLeft, sprite, 4, quad, 6, 0xFF00FF00u);
    m_Device->EndDynamicBatching(0);

    m_Device->ResolveColorSurface(multisampled, resolved);
    m_Device->SetRenderTargets(1, &resolved, nullptr, 0, -1);
    std::vector<uint8_t> image(size_t(kTarget * kTarget * 4), 0);
    ASSERT_TRUE(m_Device->ReadbackImage(0, 0, kTarget, kTarget, image.data()));
    std::vector<uint8_t> expected;
    for (int y = 0; y < kTarget; ++y)
        for (int x = 0; x < kTarget; ++x)
        {
            // The quads meet at clip position 0, which is pixel 8 and lies on a pixel edge. All
            // four samples of a pixel therefore agree, and the resolved image can be compared
            // exactly.
            const bool top = y >= kTarget / 2, right = x >= kTarget / 2;
            const uint8_t red = top && right ? 255 : 0, green = !top && !right ? 255 : 0;
            expected.insert(expected.end(), { red, green, 0, 255 });
        }
    EXPECT_EQ(image, expected);

    m_Device->DeleteTextureCombiners(noStages);
    m_Device->DeleteGPUSkinningInfo(info);
    m_Device->DeleteVBO(vbo);
    // The resolved surface is still the render target after the readback, so another one is set
    // before it is destroyed.
    m_Device->SetRenderTargets(1, &multisampled, nullptr, 0, -1);
    m_Device->DestroyRenderSurface(resolved);
    m_Device->DestroyRenderSurface(multisampled);
}

// GoogleTest needs unique names made of letters, digits and underscores. The table follows the
// numeric order of the method kinds, so uniforms with two bones become Uniforms2Bones.
std::string CaseName(const ::testing::TestParamInfo<MesaCase>& info)
{
    const char* kinds[] = { "Uniforms", "UniformBuffer", "Texture" };
    return std::string(kinds[info.param.kind]) + std::to_string(info.param.bonesPerVertex) + "Bones";
}

// Three methods with one, two and four bones per vertex make nine cases, and each case goes
// through the three channel masks.
INSTANTIATE_TEST_SUITE_P(Methods, TFSkinningMesa,
                         ::testing::Values(MesaCase{ TFMethod::kUniforms, 1 }, MesaCase{ TFMethod::kUniforms, 2 },
                                           MesaCase{ TFMethod::kUniforms, 4 }, MesaCase{ TFMethod::kUniformBuffer, 1 },
                                           MesaCase{ TFMethod::kUniformBuffer, 2 },
                                           MesaCase{ TFMethod::kUniformBuffer, 4 }, MesaCase{ TFMethod::kTexture, 1 },
                                           MesaCase{ TFMethod::kTexture, 2 }, MesaCase{ TFMethod::kTexture, 4 }),
                         CaseName);
}
