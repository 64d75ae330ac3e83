// The CPU skinning kernels: packed and strided families agree, blend shapes
// come first, and the copy-only and positions-only cases.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/SkinMeshInfo.h"
#include "Runtime/Jobs/JobScheduler.h"
#include "TestSupport/GfxDevice/NullGfxDevice.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Mesh/MeshSkinData.h"
#include "Runtime/Mesh/MeshSkinning.h"

namespace
{
constexpr int kVertices = 7;
constexpr int kBones = 3;

// One set of vertices, influences and bones in every form the kernels accept. The 4, 2 and 1 bone
// lists describe the same skin reduced step by step, and Info builds a job description that points
// into these members, so the case must outlive it.
struct SkinCase
{
    std::vector<float> source;      // packed position, normal, tangent (10 floats a vertex)
    std::vector<float> strided;     // the same with a colour word between normal and tangent (11 floats)
    std::vector<BoneInfluence> four;
    std::vector<BoneInfluence2> two;
    std::vector<int32_t> one;
    Matrix4x4f bones[kBones];

    SkinCase()
    {
        for (int v = 0; v < kVertices; ++v)
        {
            const float f = float(v);
            // The tangent's w alternates between -1 and 1, so a kernel that drops it or writes a
            // constant would fail.
            const float vertex[10] = {f, 1 - f, 2 * f, 0, 1, 0, 1, 0, 0, v % 2 ? 1.0f : -1.0f};
            source.insert(source.end(), vertex, vertex + 10);
            strided.insert(strided.end(), vertex, vertex + 6);
            // The extra float moves the tangent from float 6 to float 7 of the vertex, byte 28
            // instead of 24.
            strided.push_back(0);
            strided.insert(strided.end(), vertex + 6, vertex + 10);
            BoneInfluence influence;
            influence.weight[0] = 0.5f;
            influence.weight[1] = 0.3f;
            influence.weight[2] = 0.2f;
            influence.boneIndex[0] = v % kBones;
            influence.boneIndex[1] = (v + 1) % kBones;
            influence.boneIndex[2] = (v + 2) % kBones;
            four.push_back(influence);
            // The first two weights divided by their sum, 0.5 / 0.8 and 0.3 / 0.8, so they add up
            // to 1 again.
            BoneInfluence2 reduced = {{0.625f, 0.375f}, {influence.boneIndex[0], influence.boneIndex[1]}};
            two.push_back(reduced);
            one.push_back(influence.boneIndex[0]);
        }
        // Each bone has its own translation, rotation and y scale, so using the wrong bone index
        // changes the result. The uneven scale also makes the directions differ from a pure
        // rotation.
        for (int b = 0; b < kBones; ++b)
            bones[b].SetTRS(Vector3f(float(b), 2, -1), Quaternionf(0, 0.38268343f * float(b), 0, 0.9238795f),
                            Vector3f(1, 1 + float(b), 1));
    }

    SkinMeshInfo Info(int bonesPerVertex, bool normals, bool tangents, const float* from, int stride, float* to)
    {
        SkinMeshInfo info;
        info.bonesPerVertex = bonesPerVertex;
        info.influences = bonesPerVertex == 4 ? static_cast<const void*>(four.data())
                          : bonesPerVertex == 2 ? static_cast<const void*>(two.data())
                                                : static_cast<const void*>(one.data());
        info.boneCount = kBones;
        info.boneMatrices = bones;
        info.source = from;
        info.destination = to;
        info.sourceStride = info.destinationStride = stride;
        info.normalOffset = 12;
        // The stride tells the two layouts apart: 44 bytes is the 11-float vertex with the extra
        // word, and other strides have the tangent directly after the normal.
        info.tangentOffset = stride == 44 ? 28 : 24;
        info.hasNormals = normals;
        info.hasTangents = tangents;
        info.vertexCount = kVertices;
        return info;
    }
};

TEST(MeshSkinningTest, PackedAndStridedKernelsAgree)
{
    SkinCase c;
    for (int bonesPerVertex : {1, 2, 4})
        for (int layout = 0; layout < 3; ++layout)
        {
            // Layout 0 has positions alone, 1 adds normals and 2 adds tangents, which makes 3, 6
            // or 10 packed floats a vertex, or 12, 24 or 40 bytes.
            const bool normals = layout >= 1, tangents = layout == 2;
            const int packedStride = tangents ? 40 : normals ? 24 : 12;
            // Repack the source to this layout's packed stride.
            std::vector<float> packed;
            for (int v = 0; v < kVertices; ++v)
                packed.insert(packed.end(), c.source.begin() + v * 10, c.source.begin() + v * 10 + packedStride / 4);
            std::vector<float> fast(packed.size()), slow(c.strided.size(), -9);
            SkinMeshInfo optimized = c.Info(bonesPerVertex, normals, tangents, packed.data(), packedStride, fast.data());
            // The return value says whether a packed kernel took the job. On false nothing has
            // been skinned, and the caller has to run the generic kernel, as is done for the
            // strided copy below.
            ASSERT_TRUE(SkinVerticesOptimized(optimized));
            SkinMeshInfo generic = c.Info(bonesPerVertex, normals, tangents, c.strided.data(), 44, slow.data());
            EXPECT_FALSE(SkinVerticesOptimized(generic)) << "a colour between normal and tangent is not packed";
            SkinVerticesGeneric(generic);
            for (int v = 0; v < kVertices; ++v)
            {
                // Floats 0 to 5 are position and normal and sit at the same place in both layouts.
                // With positions alone the second bound stops after 3.
                for (int i = 0; i < 6 && i < packedStride / 4; ++i)
                    EXPECT_NEAR(fast[size_t(v * packedStride / 4 + i)], slow[size_t(v * 11 + i)], 1e-5f)
                        << bonesPerVertex << " bones, layout " << layout << ", vertex " << v << ", float " << i;
                if (!tangents)
                    continue;
                // Tangents are compared apart, as their offsets differ: for vertex 2 they start at
                // float 26 of the packed data and at float 29 of the strided data.
                for (int i = 0; i < 4; ++i)
                    EXPECT_NEAR(fast[size_t(v * 10 + 6 + i)], slow[size_t(v * 11 + 7 + i)], 1e-5f);
            }
        }
}

TEST(MeshSkinningTest, TwoBoneSkinningUsesTheReducedWeights)
{
    SkinCase c;
    std::vector<float> out(c.source.size());
    // The vertices keep their 40-byte stride although only positions are skinned, so vertex 0 is
    // still read from floats 0 to 2 and written there.
    SkinMeshInfo info = c.Info(2, false, false, c.source.data(), 40, out.data());
    SkinVerticesGeneric(info);
    const Vector3f p(c.source[0], c.source[1], c.source[2]);
    // Vertex 0 is bound to bones 0 and 1, so the expected point is worked out by hand with the
    // reduced weights, independently of the kernels.
    const Vector3f expected = c.bones[0].MultiplyPoint3(p) * 0.625f + c.bones[1].MultiplyPoint3(p) * 0.375f;
    EXPECT_NEAR(out[0], expected.x, 1e-5f);
    EXPECT_NEAR(out[1], expected.y, 1e-5f);
    EXPECT_NEAR(out[2], expected.z, 1e-5f);
}

TEST(MeshSkinningTest, CopiesBlendsAndLeavesTangentsWithoutNormals)
{
    SkinCase c;
    std::vector<float> out(c.source.size(), -7);
    SkinMeshInfo copy = c.Info(4, true, true, c.source.data(), 40, out.data());
    // Without bones and blend weights the deform is a plain copy, so the comparison can be exact,
    // normals and tangents included.
    copy.boneCount = 0;
    DeformSkinnedMesh(copy);
    EXPECT_EQ(out, c.source);

    // Weights without bones: the blended vertices.
    BlendShapeData shapes;
    BlendShapeVertex moved;
    moved.index = 1;
    moved.vertex = Vector3f(0, 0, 10);
    shapes.vertices.push_back(moved);
    shapes.shapes.push_back(MeshBlendShape{0, 1, false, false});
    shapes.channels.resize(1);
    shapes.channels[0].frameCount = 1;
    shapes.fullWeights = {100};
    SkinMeshInfo blend = copy;
    // The count must be set before Allocate, which makes room for that many weights. Release frees
    // them at the end.
    blend.blendShapeWeightCount = 1;
    blend.Allocate();
    blend.blendShapeWeights[0] = 50;
    blend.blendShapeData = &shapes;
    DeformSkinnedMesh(blend);
    // Float 12 is the z of vertex 1. A weight of 50 out of 100 adds half of the shape's 10.
    EXPECT_EQ(out[12], c.source[12] + 5);
    blend.Release();

    // Tangents without normals: positions only.
    std::fill(out.begin(), out.end(), -7.0f);
    SkinMeshInfo positionsOnly = c.Info(4, false, true, c.source.data(), 40, out.data());
    EXPECT_FALSE(SkinVerticesOptimized(positionsOnly));
    SkinVerticesGeneric(positionsOnly);
    // -7 marks floats that were not written. Position x has changed, while float 6, the tangent x
    // of vertex 0, keeps the mark.
    EXPECT_NE(out[0], -7.0f);
    EXPECT_EQ(out[6], -7.0f) << "tangents are not written";
}

// The device's skinning pass runs the installed job inline without workers
// and on the scheduler with them; both give the kernels' results.
TEST(MeshSkinningTest, TheDevicePassGivesTheKernelResultsOnAnyNumberOfWorkers)
{
    InstallSkinMeshJob();
    SkinCase c;
    std::vector<std::vector<float>> expected;
    for (int bones : {1, 2, 4})
    {
        // The reference results come from direct calls on this thread, before the device or a
        // scheduler is involved.
        std::vector<float> out(c.source.size());
        SkinMeshInfo info = c.Info(bones, true, true, c.source.data(), 40, out.data());
        DeformSkinnedMesh(info);
        expected.push_back(out);
    }
    for (bool workers : {false, true})
    {
        if (workers)
            CreateJobScheduler();
        NullGfxDevice device;
        std::vector<std::vector<float>> outputs(3, std::vector<float>(c.source.size(), -1));
        device.BeginSkinning(3);
        const int counts[3] = {1, 2, 4};
        for (int k = 0; k < 3; ++k)
        {
            SkinMeshInfo info = c.Info(counts[k], true, true, c.source.data(), 40, outputs[size_t(k)].data());
            // Allocate gives this job a matrix array of its own in place of the pointer to
            // c.bones, so the bones have to be copied in after it, and the pass can free the array
            // without touching the case.
            info.Allocate(); // the pass owns and frees the matrices
            for (int b = 0; b < kBones; ++b)
                info.boneMatrices[b] = c.bones[b];
            EXPECT_TRUE(device.SkinMesh(info, nullptr));
        }
        // With workers the jobs may still be running until this returns, so the outputs are read
        // after it and the vectors must stay alive and unmoved up to here.
        device.EndSkinning();
        // The same kernels run on the same input, so the results must match exactly, with no
        // tolerance.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(outputs[size_t(k)], expected[size_t(k)]) << counts[k] << " bones, workers " << workers;
        if (workers)
            DestroyJobScheduler();
    }
}
}
