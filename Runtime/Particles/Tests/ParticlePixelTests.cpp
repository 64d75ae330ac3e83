// Particles drawn for real on Mesa: billboards and stretched quads of systems whose particles'
// places follow by hand from their start values, read back pixel for pixel against the image
// worked out by hand. The view and projection are identity, so world x and y are clip space.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Runtime/GfxDevice/GLES/Tests/ColoredVertex.h"
#include "Runtime/GfxDevice/GLES/Tests/GLESTestFixtures.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Particles/ParticleGeometry.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Particles/Tests/ParticleTestEnvironment.h"

using namespace particletests;

namespace
{
struct ExpectedQuad
{
    int x0, y0, x1, y1;  // pixel columns [x0, x1) and rows [y0, y1), origin bottom left
    uint8_t r, g, b;
};

// Four quads over a 32 x 32 image (pixel = (clip + 1) x 16):
// - a still billboard of size 0.25 at (-0.5, 0.5): clip [-0.625, -0.375] x [0.375, 0.625];
// - a billboard of size 0.5 emitted at (0.25, 0.25) moving along x at 1 per second, 0.26 s on
//   (13 fixed steps of 0.02 s): centre (0.51, 0.25), clip [0.26, 0.76] x [0, 0.5], which covers the
//   pixel centres of columns 20-27;
// - a stretched quad of size 0.25 at (-0.25, -0.5) moving along x: the tail lies 2 x 0.25 behind
//   the head, clip [-0.75, -0.25] x [-0.625, -0.375];
// - a stretched quad of size 0.125 at (0.5, -0.25) moving down at 2 per second: the tail lies
//   0.25 above, clip [0.4375, 0.5625] x [-0.25, 0].
const ExpectedQuad kQuads[] = {
    {6, 22, 10, 26, 255, 0, 0},
    {20, 16, 28, 24, 0, 255, 0},
    {4, 6, 12, 10, 0, 0, 255},
    {23, 12, 25, 16, 255, 255, 0},
};

class ParticlePixels : public glestests::MesaDeviceTestByVersion
{
protected:
    void SetUp() override
    {
        StartParticlesOnce();
        MesaDeviceTestByVersion::SetUp();
        if (m_Device != nullptr)
            UseClipSpace();
    }
    void TearDown() override
    {
        for (GameObject* object : m_Objects)
            DestroyObjectHighLevel(object, false);
        m_Objects.clear();
        MesaDeviceTestByVersion::TearDown();
    }

    // One still particle of the given size and colour at `where`, leaving along `direction` at
    // `speed`; `seconds` of flight with emission off and no gravity.
    ParticleSystem& Launch(const Vector3f& where, const Vector3f& direction, float speed, float size,
                           ColorRGBA32 color, int renderMode, float seconds)
    {
        GameObject& gameObject = CreateGameObjectWithComponents("Effect", {"Transform", "ParticleSystem"});
        m_Objects.push_back(&gameObject);
        auto* transform = static_cast<Transform*>(gameObject.QueryTransform());
        transform->SetPosition(where);
        // The emission axis (local +z) turned onto the direction.
        const Vector3f axis = Cross(Vector3f(0, 0, 1), direction);
        const float angle = std::acos(std::clamp(direction.z, -1.0f, 1.0f));
        if (Magnitude(axis) > 1e-6f)
            transform->SetRotation(AxisAngleToQuaternion(NormalizeSafe(axis), angle));
        auto& system = *static_cast<ParticleSystem*>(gameObject.QueryComponentExactClass(kParticleSystemClassID));
        system.Stop();
        system.Clear(false);
        system.GetShapeModule().enabled = false;
        system.GetEmissionModule().enabled = false;
        InitialModule& initial = system.GetInitialModule();
        initial.startSpeed.SetScalar(speed);
        initial.startSize.SetScalar(size);
        initial.startLifetime.SetScalar(10.0f);
        initial.startRotation.SetScalar(0.0f);
        initial.startColor.maxColor = color;
        initial.gravityModifier = 0.0f;
        GetParticleSystemRenderer(system)->renderMode = renderMode;
        system.Emit(1);
        if (seconds > 0.0f)
            system.Simulate(false, seconds);
        return system;
    }

    void Draw(ParticleSystem& system)
    {
        const size_t count = system.GetParticleCount();
        GenerateAndDrawParticles(*m_Device, 1e9f, 0.0f, system, *GetParticleSystemRenderer(system),
                                 glestests::PositionAndColor(), nullptr, count);
    }

    std::vector<GameObject*> m_Objects;
};

TEST_P(ParticlePixels, BillboardsAndStretchedQuadsDrawWhereTheirStartValuesPutThem)
{
    ParticleSystem* systems[] = {
        &Launch(Vector3f(-0.5f, 0.5f, -0.5f), Vector3f(1, 0, 0), 0.0f, 0.25f, ColorRGBA32(255, 0, 0, 255),
                kParticleRenderBillboard, 0.0f),
        &Launch(Vector3f(0.25f, 0.25f, -0.5f), Vector3f(1, 0, 0), 1.0f, 0.5f, ColorRGBA32(0, 255, 0, 255),
                kParticleRenderBillboard, 0.26f),
        &Launch(Vector3f(-0.25f, -0.5f, -0.5f), Vector3f(1, 0, 0), 1.0f, 0.25f, ColorRGBA32(0, 0, 255, 255),
                kParticleRenderStretched, 0.0f),
        &Launch(Vector3f(0.5f, -0.25f, -0.5f), Vector3f(0, -1, 0), 2.0f, 0.125f, ColorRGBA32(255, 255, 0, 255),
                kParticleRenderStretched, 0.0f),
    };
    m_Device->Clear(kClearColor, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
    for (ParticleSystem* system : systems)
    {
        ASSERT_EQ(system->GetParticleCount(), 1u);
        Draw(*system);
    }
    const std::vector<uint8_t> image = m_Context->ReadPixels(0, 0, kSize, kSize);
    int mismatches = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            uint8_t expected[3] = {0, 0, 0};
            for (const ExpectedQuad& quad : kQuads)
                if (x >= quad.x0 && x < quad.x1 && y >= quad.y0 && y < quad.y1)
                {
                    expected[0] = quad.r;
                    expected[1] = quad.g;
                    expected[2] = quad.b;
                }
            const uint8_t* pixel = &image[size_t(y * kSize + x) * 4];
            if (pixel[0] != expected[0] || pixel[1] != expected[1] || pixel[2] != expected[2])
            {
                ++mismatches;
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(pixel[0]) << " " << int(pixel[1])
                              << " " << int(pixel[2]);
                if (mismatches > 10)
                    return;
            }
        }
    EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(Devices, ParticlePixels, ::testing::Values(2, 3), glestests::VersionName);
}  // namespace
