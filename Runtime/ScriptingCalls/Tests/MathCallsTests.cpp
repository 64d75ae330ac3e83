// The math calls against values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/ScriptingCalls/PerlinNoise.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/ScriptingCalls/Tests/CallResolution.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace mathcallstests_detail
{
class MathCallsTest : public ::testing::Test
{
protected:
    void SetUp() override { RegisterMathCalls(); }
};

void ExpectQuaternion(const Quaternionf& q, float x, float y, float z, float w)
{
    EXPECT_NEAR(q.x, x, 1e-6f);
    EXPECT_NEAR(q.y, y, 1e-6f);
    EXPECT_NEAR(q.z, z, 1e-6f);
    EXPECT_NEAR(q.w, w, 1e-6f);
}

TEST_F(MathCallsTest, VectorSlerpClampsTAndKeepsLengthsBetweenTheEnds)
{
    auto* slerp = ResolveCall<Vector3f(Vector3f*, Vector3f*, float)>(
        "ZelvoEngine.Vector3::INTERNAL_CALL_Slerp(ZelvoEngine.Vector3&,ZelvoEngine.Vector3&,System.Single)");
    Vector3f a(2, 0, 0), b(0, 4, 0);
    Vector3f end = slerp(&a, &b, 2.0f);
    EXPECT_NEAR(end.x, 0.0f, 1e-5f);
    EXPECT_NEAR(end.y, 4.0f, 1e-5f);
    Vector3f start = slerp(&a, &b, -1.0f);
    EXPECT_NEAR(start.x, 2.0f, 1e-5f);
    EXPECT_NEAR(start.y, 0.0f, 1e-5f);
    // Halfway: 45 degrees, length 3.
    Vector3f half = slerp(&a, &b, 0.5f);
    EXPECT_NEAR(half.x, 3.0f * std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(half.y, 3.0f * std::sqrt(0.5f), 1e-5f);
}

TEST_F(MathCallsTest, AngleAxisOfAZeroAxisIsTheIdentityAndOtherwiseNormalisesTheAxis)
{
    auto* angleAxis = ResolveCall<Quaternionf(float, Vector3f*)>(
        "ZelvoEngine.Quaternion::INTERNAL_CALL_AngleAxis(System.Single,ZelvoEngine.Vector3&)");
    Vector3f zero(0, 0, 0);
    ExpectQuaternion(angleAxis(123.0f, &zero), 0, 0, 0, 1);
    Vector3f longY(0, 5, 0);
    ExpectQuaternion(angleAxis(90.0f, &longY), 0, std::sqrt(0.5f), 0, std::sqrt(0.5f));
}

TEST_F(MathCallsTest, LookRotationFallsBackAndLogsOnceForAZeroDirection)
{
    auto* look = ResolveCall<Quaternionf(Vector3f*, Vector3f*)>(
        "ZelvoEngine.Quaternion::INTERNAL_CALL_LookRotation(ZelvoEngine.Vector3&,ZelvoEngine.Vector3&)");
    LogMessageCapture log;
    Vector3f zero(0, 0, 0), up(0, 1, 0);
    ExpectQuaternion(look(&zero, &up), 0, 0, 0, 1);
    EXPECT_EQ(log.CountContaining("Look rotation viewing vector is zero"), 1u);

    // Parallel to up: the turn of +z onto the direction, no log.
    log.Clear();
    Vector3f along(0, 3, 0);
    Quaternionf q = look(&along, &up);
    Vector3f forward = RotateVectorByQuat(q, Vector3f(0, 0, 1));
    EXPECT_NEAR(forward.y, 1.0f, 1e-5f);
    EXPECT_EQ(log.Count(), 0u);

    Vector3f right(1, 0, 0);
    Vector3f turned = RotateVectorByQuat(look(&right, &up), Vector3f(0, 0, 1));
    EXPECT_NEAR(turned.x, 1.0f, 1e-5f);
}

TEST_F(MathCallsTest, QuaternionInverseIsTheConjugateAndEulerOfZeroIsTheIdentity)
{
    auto* inverse = ResolveCall<Quaternionf(Quaternionf*)>(
        "ZelvoEngine.Quaternion::INTERNAL_CALL_Inverse(ZelvoEngine.Quaternion&)");
    Quaternionf doubled(0, 0, 0, 2);
    doubled = Quaternionf(0.8f, 0.0f, 0.0f, 1.83303f);  // length 2
    ExpectQuaternion(inverse(&doubled), -0.8f, 0, 0, 1.83303f);

    auto* toEuler = ResolveCall<Vector3f(Quaternionf*)>(
        "ZelvoEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad(ZelvoEngine.Quaternion&)");
    Quaternionf zero(0, 0, 0, 0);
    Vector3f euler = toEuler(&zero);
    EXPECT_NEAR(euler.x, 0.0f, 2e-4f);
    EXPECT_NEAR(euler.y, 0.0f, 2e-4f);
    EXPECT_NEAR(euler.z, 0.0f, 2e-4f);

    auto* slerp = ResolveCall<Quaternionf(Quaternionf*, Quaternionf*, float)>(
        "ZelvoEngine.Quaternion::INTERNAL_CALL_UnclampedSlerp(ZelvoEngine.Quaternion&,ZelvoEngine.Quaternion&,System.Single)");
    Quaternionf identity(0, 0, 0, 1), quarter(0, std::sqrt(0.5f), 0, std::sqrt(0.5f));
    // Not clamped: t = 2 turns twice as far (180 degrees about y).
    Quaternionf twice = slerp(&identity, &quarter, 2.0f);
    ExpectQuaternion(twice, 0, 1, 0, 0);
}

TEST_F(MathCallsTest, SingularMatricesInvertToZeroAndIdentityHasATolerance)
{
    auto* invert = ResolveCall<bool(Matrix4x4f*, Matrix4x4f*)>(
        "ZelvoEngine.Matrix4x4::INTERNAL_CALL_Invert(ZelvoEngine.Matrix4x4&,ZelvoEngine.Matrix4x4&)");
    auto* inverse = ResolveCall<Matrix4x4f(Matrix4x4f*)>(
        "ZelvoEngine.Matrix4x4::INTERNAL_CALL_Inverse(ZelvoEngine.Matrix4x4&)");
    Matrix4x4f zero;
    zero.SetZero();
    Matrix4x4f out;
    out.SetIdentity();
    EXPECT_FALSE(invert(&zero, &out));
    Matrix4x4f scaled;
    scaled.SetScale(Vector3f(2, 4, 8));
    Matrix4x4f inverted = inverse(&scaled);
    EXPECT_FLOAT_EQ(inverted[0], 0.5f);
    EXPECT_FLOAT_EQ(inverted[5], 0.25f);
    EXPECT_FLOAT_EQ(inverted[10], 0.125f);
    Matrix4x4f singularInverse = inverse(&zero);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(out[i], 0.0f) << i;
        EXPECT_EQ(singularInverse[i], 0.0f) << i;
    }

    auto* isIdentity = ResolveCall<bool(Matrix4x4f*)>("ZelvoEngine.Matrix4x4::get_isIdentity()");
    Matrix4x4f nearly;
    nearly.SetIdentity();
    nearly[7] = 0.000009f;
    EXPECT_TRUE(isIdentity(&nearly));
    nearly[7] = 0.00001f;
    EXPECT_FALSE(isIdentity(&nearly));
}

TEST_F(MathCallsTest, PowersOfTwo)
{
    auto* next = ResolveCall<int32_t(int32_t)>("ZelvoEngine.Mathf::NextPowerOfTwo(System.Int32)");
    auto* closest = ResolveCall<int32_t(int32_t)>("ZelvoEngine.Mathf::ClosestPowerOfTwo(System.Int32)");
    struct Case
    {
        int32_t value, next, closest;
    };
    const Case cases[] = {{0, 0, 0}, {1, 1, 1}, {3, 4, 4}, {5, 8, 4}, {6, 8, 8}, {12, 16, 16}, {1024, 1024, 1024},
                          {int32_t(0x80000001u), 0, 0}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(next(c.value), c.next) << c.value;
        EXPECT_EQ(closest(c.value), c.closest) << c.value;
    }
}

TEST_F(MathCallsTest, BoxTestsCountTheSurfaceAndRaysFromInsideHaveANegativeDistance)
{
    auto* contains = ResolveCall<bool(AABB*, Vector3f*)>(
        "ZelvoEngine.Bounds::INTERNAL_CALL_Internal_Contains(ZelvoEngine.Bounds&,ZelvoEngine.Vector3&)");
    auto* sqrDistance = ResolveCall<float(AABB*, Vector3f*)>(
        "ZelvoEngine.Bounds::INTERNAL_CALL_Internal_SqrDistance(ZelvoEngine.Bounds&,ZelvoEngine.Vector3&)");
    auto* intersect = ResolveCall<bool(::Ray*, AABB*, float*)>(
        "ZelvoEngine.Bounds::INTERNAL_CALL_Internal_IntersectRay(ZelvoEngine.Ray&,ZelvoEngine.Bounds&,System.Single&)");
    AABB box(Vector3f(1, 1, 1), Vector3f(1, 1, 1));
    Vector3f onFace(2, 1, 1), outside(4, 1, -1), inside(1, 1.5f, 1);
    EXPECT_TRUE(contains(&box, &onFace));
    EXPECT_FALSE(contains(&box, &outside));
    EXPECT_FLOAT_EQ(sqrDistance(&box, &outside), 4.0f + 1.0f);
    EXPECT_FLOAT_EQ(sqrDistance(&box, &inside), 0.0f);

    float distance = 99.0f;
    ::Ray fromInside(Vector3f(1, 1, 1), Vector3f(1, 0, 0));
    EXPECT_TRUE(intersect(&fromInside, &box, &distance));
    EXPECT_FLOAT_EQ(distance, -1.0f);
    ::Ray towards(Vector3f(-3, 1, 1), Vector3f(1, 0, 0));
    EXPECT_TRUE(intersect(&towards, &box, &distance));
    EXPECT_FLOAT_EQ(distance, 3.0f);
    ::Ray away(Vector3f(-3, 1, 1), Vector3f(-1, 0, 0));
    EXPECT_FALSE(intersect(&away, &box, &distance));
}

TEST_F(MathCallsTest, PerlinNoiseIsSmoothAndMapsTheLatticeToTheOffset)
{
    auto* noise = ResolveCall<float(float, float)>("ZelvoEngine.Mathf::PerlinNoise(System.Single,System.Single)");
    EXPECT_FLOAT_EQ(noise(3.0f, 7.0f), 0.69f / 1.483f);
    float low = 1.0f, high = 0.0f;
    for (int i = 0; i < 400; ++i)
    {
        float x = i * 0.173f, y = i * 0.311f;
        float value = noise(x, y);
        low = std::min(low, value);
        high = std::max(high, value);
        EXPECT_NEAR(value, noise(x + 0.001f, y), 0.01f) << x << ", " << y;
        EXPECT_FLOAT_EQ(value, (PerlinNoise(x, y) + 0.69f) / 1.483f);
    }
    EXPECT_GE(low, (-1.0f + 0.69f) / 1.483f);
    EXPECT_LE(high, (1.0f + 0.69f) / 1.483f);
    EXPECT_GT(high - low, 0.3f);
}
TEST(PerlinNoise, IsZeroOnTheLatticeMirroredAndPeriodic)
{
    for (float x : {0.0f, 1.0f, 17.0f, 255.0f, 1000.0f})
        for (float y : {0.0f, 3.0f, 256.0f})
            EXPECT_EQ(PerlinNoise(x, y), 0.0f) << x << ", " << y;
    bool varies = false;
    for (int i = 0; i < 50; ++i)
    {
        const float x = 0.37f + static_cast<float>(i) * 1.13f;
        const float y = 0.71f + static_cast<float>(i) * 0.59f;
        const float value = PerlinNoise(x, y);
        varies = varies || value != 0.0f;
        EXPECT_EQ(value, PerlinNoise(-x, y));
        EXPECT_EQ(value, PerlinNoise(x, -y));
        // Fractions that survive the shift by 256 exactly.
        const float gridX = static_cast<float>(i) + 0.25f;
        EXPECT_EQ(PerlinNoise(gridX + 256.0f, y), PerlinNoise(gridX, y)) << gridX;
        EXPECT_EQ(PerlinNoise(x, gridX + 256.0f), PerlinNoise(x, gridX)) << gridX;
        EXPECT_LE(std::fabs(value), 1.0f);
    }
    EXPECT_TRUE(varies);
}
}  // namespace mathcallstests_detail
