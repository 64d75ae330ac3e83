// A two-bone arm drawn for real on Mesa by a skinned mesh renderer: its forearm, turned by 90
// degrees at the elbow through the script-level transform, draws bent, pixel for pixel as worked
// out by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Platform/Managed/Managed.h"
#include "Runtime/GfxDevice/GLES/Tests/ColoredVertex.h"
#include "Runtime/GfxDevice/GLES/Tests/GLESTestFixtures.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/MeshRenderer/SkinnedMeshRenderer.h"
#include "Runtime/MeshRenderer/Tests/MeshRendererTestStart.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Quaternion.h"

namespace
{
// In clip space: the upper arm from x = -0.75 to the elbow at the origin, the forearm on to
// x = 0.75, both 0.5 thick; each quad follows one bone, bound at the origin.
Mesh* MakeRedArm()
{
    Mesh* mesh = CreateMeshObject();
    const Vector3f positions[8] = {{-0.75f, -0.25f, 0}, {0, -0.25f, 0},    {0, 0.25f, 0},    {-0.75f, 0.25f, 0},
                                   {0, -0.25f, 0},      {0.75f, -0.25f, 0}, {0.75f, 0.25f, 0}, {0, 0.25f, 0}};
    mesh->SetVertices(positions, 8);
    std::vector<float> red;
    for (int v = 0; v < 8; ++v)
        red.insert(red.end(), {1, 0, 0, 1});
    mesh->SetColors(red.data(), 8);
    const int32_t triangles[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    mesh->SetTrianglesInt32(triangles, 12, 0, kPrimitiveTriangles);
    BoneInfluence skin[8];
    for (int v = 0; v < 8; ++v)
    {
        skin[v].weight[0] = 1;
        skin[v].boneIndex[0] = v < 4 ? 0 : 1;
    }
    mesh->SetBoneWeights(skin, 8);
    const Matrix4x4f bindPoses[2];
    mesh->SetBindposes(bindPoses, 2);
    mesh->RecalculateBounds();
    return mesh;
}

// Pixel centres inside the upper arm (x 4-15, y 12-19 of 32) or the raised forearm (x 12-19,
// y 16-27) are red, the rest black.
bool InsideBentArm(int x, int y)
{
    const bool upper = x >= 4 && x < 16 && y >= 12 && y < 20;
    const bool fore = x >= 12 && x < 20 && y >= 16 && y < 28;
    return upper || fore;
}

class SkinnedMeshPixels : public glestests::MesaDeviceTestByVersion
{
protected:
    void SetUp() override
    {
        meshrenderertests::StartOnce();
        static const bool scriptCalls = [] {
            RegisterMathCalls();
            RegisterTransformCalls();
            return true;
        }();
        (void)scriptCalls;
        MesaDeviceTestByVersion::SetUp();
        if (m_Device == nullptr)
            return;
        UseClipSpace();
        mesh = MakeRedArm();
        made->push_back(mesh->GetInstanceID());
        GameObject& body = made->Make({"Transform", "SkinnedMeshRenderer"});
        renderer = static_cast<SkinnedMeshRenderer*>(body.QueryComponentExactClass(kSkinnedMeshRendererClassID));
        for (Transform*& bone : bones)
            bone = static_cast<Transform*>(made->Make({"Transform"}).QueryTransform());
        renderer->SetBones({bones[0]->GetInstanceID(), bones[1]->GetInstanceID()});
        renderer->SetSharedMesh(mesh->GetInstanceID());
        renderer->SetQuality(1);
    }
    void TearDown() override
    {
        made.reset(); // the renderer's buffer goes while the device lives
        MesaDeviceTestByVersion::TearDown();
    }

    std::unique_ptr<meshrenderertests::MadeObjects> made = std::make_unique<meshrenderertests::MadeObjects>();
    Mesh* mesh = nullptr;
    SkinnedMeshRenderer* renderer = nullptr;
    Transform* bones[2] = {};
};

TEST_P(SkinnedMeshPixels, AForearmTurnedAtTheElbowDrawsBent)
{
    auto forearm =
        managed::Cast<ZelvoEngine::Transform>(managed::Ref<managed::Object>(ObjectToScriptingWrapper(bones[1])));
    ASSERT_NE(forearm, nullptr);
    forearm->set_localRotation(ZelvoEngine::Quaternion::AngleAxis(90, ZelvoEngine::Vector3::get_forward()));
    renderer->RendererBecameVisible();
    m_Device->Clear(kClearColor, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
    renderer->Render(0, glestests::PositionAndColor());
    const std::vector<uint8_t> image = m_Context->ReadPixels(0, 0, kSize, kSize);
    int mismatches = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const uint8_t* pixel = &image[size_t(y * kSize + x) * 4];
            const uint8_t expectedRed = InsideBentArm(x, y) ? 255 : 0;
            if (pixel[0] != expectedRed || pixel[1] != 0 || pixel[2] != 0)
                ++mismatches;
        }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(Pixel(17, 25)[0], 255) << "the forearm points up";
    EXPECT_EQ(Pixel(25, 17)[0], 0) << "and no longer along x";
}

INSTANTIATE_TEST_SUITE_P(Devices, SkinnedMeshPixels, ::testing::Values(2, 3), glestests::VersionName);
}  // namespace
