// The wrappers of the math types against test functions registered under the engine's names.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ScriptApi/Math/Bounds.h"
#include "ScriptApi/Math/EngineValues.h"
#include "ScriptApi/Math/LayerMask.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/Random.h"
#include "Runtime/Mono/InternalCalls.h"
#include "TestSupport/ManagedExceptions.h"

using namespace ZelvoEngine;

namespace {
// What the test functions saw last, and what they answer.
struct Recorded {
    // Replaced as a whole by each function that writes it, so index 0 is the first float of the
    // latest such call.
    std::vector<float> floats;
    Vector3f vectors[3];
    Quaternionf quaternions[2];
    Matrix4x4f matrix;
    AABB box;
    ::Ray ray;
    // What the output buffer held on entry, before the test function wrote its answer.
    Vector2f circleInput;
    int32_t ints[2] = {};
};
// One record serves all the tests and nothing clears it, so a test has to read it after its own
// call and before the next call that writes the same member.
Recorded s_Seen;
// GetDeltaTime reads this at each call, so a test sets the frame time before it calls a wrapper
// that needs it.
float s_DeltaTime = 0;

// The answer has nothing to do with the inputs, so a result of (7, 8, 9) can only have come
// through this call.
Vector3f Slerp(Vector3f* a, Vector3f* b, float t) {
    s_Seen.vectors[0] = *a;
    s_Seen.vectors[1] = *b;
    s_Seen.floats = {t};
    a->x = 1000;  // the wrapper passes copies
    return Vector3f(7, 8, 9);
}
float GetDeltaTime() { return s_DeltaTime; }
// Far from the 0.1 used by the damping test, so a wrapper that reached this function would give a
// visibly different result.
float OtherDeltaTime() { return 1000; }
Quaternionf FromEulerRad(Vector3f* euler) {
    s_Seen.vectors[0] = *euler;
    return Quaternionf(1, 2, 3, 4);
}
// Answers in radians; the wrapper has to turn them into degrees.
Vector3f ToEulerRad(Quaternionf* q) {
    s_Seen.quaternions[0] = *q;
    return Vector3f(1, 0.5f, -1);
}
Quaternionf UnclampedSlerp(Quaternionf* from, Quaternionf* to, float t) {
    s_Seen.quaternions[0] = *from;
    s_Seen.quaternions[1] = *to;
    s_Seen.floats = {t};
    return *to;
}
Quaternionf AngleAxis(float angle, Vector3f* axis) {
    s_Seen.floats = {angle};
    s_Seen.vectors[0] = *axis;
    return Quaternionf(0, 0, 0, 1);
}
// Writes to the output and still reports failure, so a test can check the return value and the
// written matrix separately.
bool Invert(Matrix4x4f* in, Matrix4x4f* out) {
    s_Seen.matrix = *in;
    out->SetZero();
    return false;
}
bool IsIdentity(Matrix4x4f* m) { return m->IsIdentity(); }
// Builds a real matrix with the engine's SetTRS, so the test also sees whether the elements arrive
// in the right places on the way back.
Matrix4x4f TRS(Vector3f* position, Quaternionf* rotation, Vector3f* scale) {
    s_Seen.vectors[0] = *position;
    s_Seen.quaternions[0] = *rotation;
    s_Seen.vectors[1] = *scale;
    Matrix4x4f m;
    m.SetTRS(*position, *rotation, *scale);
    return m;
}
Matrix4x4f Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    s_Seen.floats = {left, right, bottom, top, zNear, zFar};
    return Matrix4x4f().SetIdentity();
}
// Asks the engine's own box test, so the answer depends on the values that were passed.
bool BoundsContains(AABB* box, Vector3f* point) {
    s_Seen.box = *box;
    s_Seen.vectors[0] = *point;
    return box->IsInside(*point);
}
// Reports a hit at 2.5 whatever the ray and box are; only the passing of arguments and results is
// under test, not the geometry.
bool BoundsIntersectRay(::Ray* ray, AABB* box, float* distance) {
    s_Seen.ray = *ray;
    s_Seen.box = *box;
    *distance = 2.5f;
    return true;
}
// The incoming value has to be saved before the answer overwrites it.
void GetRandomUnitCircle(Vector2f* output) {
    s_Seen.circleInput = *output;
    *output = Vector2f(0.3f, -0.4f);
}
int32_t RandomRangeInt(int32_t min, int32_t max) {
    s_Seen.ints[0] = min;
    s_Seen.ints[1] = max;
    return min;
}
// A null or unknown name gives -1, which GetMask must leave out of the mask.
int32_t NameToLayer(managed::String* name) {
    if (name == nullptr) return -1;
    std::string text = name->ToUtf8();
    if (text == "Default") return 0;
    if (text == "Water") return 4;
    if (text == "Props") return 8;
    return -1;
}
managed::Ref<managed::String> LayerToName(int32_t layer) { return managed::String::FromUtf8(layer == 4 ? "Water" : ""); }

// The lambda runs while s_Registered is initialised, ahead of the test bodies, so the functions
// are in place before a wrapper looks one up. Each string is the name under which the wrapper asks
// for its function, and each function's signature has to fit that call.
const bool s_Registered = [] {
    RegisterInternalCall("ZelvoEngine.Vector3::INTERNAL_CALL_Slerp", &Slerp);
    RegisterInternalCall("ZelvoEngine.Time::get_deltaTime", &GetDeltaTime);
    RegisterInternalCall("ZelvoEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad", &FromEulerRad);
    RegisterInternalCall("ZelvoEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad", &ToEulerRad);
    RegisterInternalCall("ZelvoEngine.Quaternion::INTERNAL_CALL_UnclampedSlerp", &UnclampedSlerp);
    RegisterInternalCall("ZelvoEngine.Quaternion::INTERNAL_CALL_AngleAxis", &AngleAxis);
    RegisterInternalCall("ZelvoEngine.Matrix4x4::INTERNAL_CALL_Invert", &Invert);
    RegisterInternalCall("ZelvoEngine.Matrix4x4::get_isIdentity", &IsIdentity);
    RegisterInternalCall("ZelvoEngine.Matrix4x4::INTERNAL_CALL_TRS", &TRS);
    RegisterInternalCall("ZelvoEngine.Matrix4x4::Ortho", &Ortho);
    RegisterInternalCall("ZelvoEngine.Bounds::INTERNAL_CALL_Internal_Contains", &BoundsContains);
    RegisterInternalCall("ZelvoEngine.Bounds::INTERNAL_CALL_Internal_IntersectRay", &BoundsIntersectRay);
    RegisterInternalCall("ZelvoEngine.Random::GetRandomUnitCircle", &GetRandomUnitCircle);
    RegisterInternalCall("ZelvoEngine.Random::RandomRangeInt", &RandomRangeInt);
    RegisterInternalCall("ZelvoEngine.LayerMask::NameToLayer", &NameToLayer);
    RegisterInternalCall("ZelvoEngine.LayerMask::LayerToName", &LayerToName);
    return true;
}();
}  // namespace

TEST(MathInternalCallTest, SlerpPassesCopiesAndReturnsTheEngineResult) {
    ASSERT_TRUE(s_Registered);
    Vector3 a(1, 2, 3), b(4, 5, 6);
    Vector3 result = Vector3::Slerp(a, b, 0.25f);
    EXPECT_EQ(s_Seen.vectors[0].z, 3);
    EXPECT_EQ(s_Seen.vectors[1].x, 4);
    EXPECT_EQ(s_Seen.floats.at(0), 0.25f);
    // Still 1 although the test function wrote 1000 through its pointer.
    EXPECT_EQ(a.x, 1);
    EXPECT_EQ(result.x, 7);
    EXPECT_EQ(result.z, 9);
}

// The order matters. The first call resolves the slot while GetDeltaTime is registered, then the
// name is given to OtherDeltaTime. If Mathf had a slot of its own, it would resolve only now and
// damp with a frame time of 1000.
TEST(MathInternalCallTest, BothDampTowardsReadTheFrameTimeThroughTheSlotOfTimeDeltaTime) {
    s_DeltaTime = 0.1f;
    Vector3 vectorVelocity;
    Vector3 output = Vector3::DampTowards(Vector3(0, 0, 0), Vector3(0, 0, 10), vectorVelocity, 1);
    // Once resolved, the slot keeps its function: a later registration does not reach it.
    RegisterInternalCall("ZelvoEngine.Time::get_deltaTime", &OtherDeltaTime);
    float velocity = 0;
    float expectedVelocity = 0;
    // The reference result gets 0.1 as an argument, so it does not depend on which function the
    // slot holds.
    float expected = Mathf::DampTowards(0, 10, expectedVelocity, 1, INFINITY, 0.1f);
    EXPECT_EQ(Mathf::DampTowards(0, 10, velocity, 1), expected) << "Mathf shares the slot Vector3 resolved";
    EXPECT_EQ(velocity, expectedVelocity);
    // The vector moves only along z, from 0 to 10, so its z must match the scalar result exactly.
    EXPECT_EQ(output.z, expected);
    EXPECT_EQ(vectorVelocity.z, velocity);
    // Gives the name back to GetDeltaTime, so the replacement does not outlive this test.
    RegisterInternalCall("ZelvoEngine.Time::get_deltaTime", &GetDeltaTime);
}

TEST(MathInternalCallTest, EulerConversionsCrossInRadians) {
    Quaternion q = Quaternion::Euler(90, 0, -180);
    // The expected value repeats the single-precision product, so the comparison can be exact.
    EXPECT_EQ(s_Seen.vectors[0].x, 90 * 0.0174532924f);
    EXPECT_EQ(s_Seen.vectors[0].y, 0);
    EXPECT_EQ(s_Seen.vectors[0].z, -180 * 0.0174532924f);
    // The 4 is the w of the test function's fixed answer, which shows that its quaternion is
    // returned.
    EXPECT_EQ(q.w, 4);
    Quaternion::Euler(Vector3(10, 20, 30));
    EXPECT_EQ(s_Seen.vectors[0].y, 20 * 0.0174532924f);

    // The test function answers (1, 0.5, -1) radians, and each component is multiplied by
    // 57.2957802 to give degrees.
    Vector3 degrees = Quaternion(0.5f, 0.5f, 0.5f, 0.5f).get_eulerAngles();
    EXPECT_EQ(s_Seen.quaternions[0].w, 0.5f);
    EXPECT_EQ(degrees.x, 57.2957802f);
    EXPECT_EQ(degrees.y, 0.5f * 57.2957802f);
    EXPECT_EQ(degrees.z, -57.2957802f);
}

// The interpolation factor is the allowed step divided by the angle. The angle here is about 90,
// so a step of 30 gives about 0.333. A step of 1000 is capped at 1, and a step of -10 gives about
// -0.111, since there is no lower cap.
TEST(MathInternalCallTest, TurnTowardsSlerpsByTheShareOfTheAngle) {
    const Quaternion quarterTurn(0, 0.707106769f, 0, 0.707106769f);
    float angle = Quaternion::Angle(Quaternion::get_identity(), quarterTurn);
    Quaternion::TurnTowards(Quaternion::get_identity(), quarterTurn, 30);
    EXPECT_EQ(s_Seen.floats.at(0), 30 / angle);
    Quaternion::TurnTowards(Quaternion::get_identity(), quarterTurn, 1000);
    EXPECT_EQ(s_Seen.floats.at(0), 1);
    Quaternion::TurnTowards(Quaternion::get_identity(), quarterTurn, -10);
    EXPECT_EQ(s_Seen.floats.at(0), -10 / angle);

    // The angle crosses in degrees and the axis keeps its length of 2; the wrapper neither
    // converts nor normalises.
    Quaternion::AngleAxis(45, Vector3(0, 2, 0));
    EXPECT_EQ(s_Seen.floats.at(0), 45);
    EXPECT_EQ(s_Seen.vectors[0].y, 2);
}

TEST(MathInternalCallTest, MatrixCallsPassTheMatrixAndWriteResultsBack) {
    // A zero scale on x makes this matrix singular, in keeping with the failed inversion the test
    // function reports.
    Matrix4x4 m = Matrix4x4::Scale(Vector3(0, 1, 1));
    Matrix4x4 dest = Matrix4x4::get_identity();
    EXPECT_FALSE(Matrix4x4::Invert(m, dest));
    EXPECT_EQ(s_Seen.matrix.Get(1, 1), 1);
    // The destination began as the identity, so zero here shows that the output is copied back
    // even when the call returns false.
    EXPECT_TRUE(dest == Matrix4x4::get_zero());
    EXPECT_TRUE(Matrix4x4::get_identity().get_isIdentity());
    EXPECT_FALSE(m.get_isIdentity());

    Matrix4x4 trs = Matrix4x4::TRS(Vector3(1, 2, 3), Quaternion::get_identity(), Vector3(2, 2, 2));
    EXPECT_EQ(s_Seen.vectors[0].z, 3);
    EXPECT_EQ(s_Seen.vectors[1].x, 2);
    EXPECT_EQ(trs.m03, 1);
    EXPECT_EQ(trs.m23, 3);
    EXPECT_EQ(trs.m00, 2);
    Matrix4x4 set;
    // The member form overwrites the matrix it is called on, where the static TRS returns a new
    // one.
    set.SetTRS(Vector3(4, 0, 0), Quaternion::get_identity(), Vector3(1, 1, 1));
    EXPECT_EQ(set.m03, 4);

    Matrix4x4::Ortho(-1, 2, -3, 4, 0.5f, 100);
    // All six values differ, so two swapped arguments would show.
    EXPECT_EQ(s_Seen.floats, (std::vector<float>{-1, 2, -3, 4, 0.5f, 100}));
}

TEST(MathInternalCallTest, BoundsQueriesPassCopiesOfTheBox) {
    // The second argument is the full size, so the extents are 1 and the box reaches from 0 to 2
    // on each axis.
    Bounds box(Vector3(1, 1, 1), Vector3(2, 2, 2));
    EXPECT_TRUE(box.Contains(Vector3(2, 2, 2)));  // on the face
    EXPECT_EQ(s_Seen.box.extents.x, 1);
    EXPECT_FALSE(box.Contains(Vector3(2.1f, 2, 2)));
    ZelvoEngine::Ray ray(Vector3(-5, 1, 1), Vector3(2, 0, 0));
    EXPECT_TRUE(box.IntersectRay(ray));
    // The ray was built with a direction of length 2 and reaches the engine with length 1.
    EXPECT_EQ(s_Seen.ray.direction.x, 1);
    float distance = 0;
    EXPECT_TRUE(box.IntersectRay(ray, distance));
    EXPECT_EQ(distance, 2.5f);
}

TEST(MathInternalCallTest, RandomWrappers) {
    // Seeds the record with 9, so the zeros checked below must have come from the wrapper's call.
    s_Seen.circleInput = Vector2f(9, 9);
    Vector2 point = Random::get_insideUnitCircle();
    EXPECT_EQ(s_Seen.circleInput.x, 0);  // a zeroed local
    EXPECT_EQ(s_Seen.circleInput.y, 0);
    EXPECT_EQ(point.x, 0.3f);
    EXPECT_EQ(point.y, -0.4f);
    // Integer arguments pick the integer overload; the test function returns the minimum, and the
    // maximum of 7 arrives unchanged.
    EXPECT_EQ(Random::Range(3, 7), 3);
    EXPECT_EQ(s_Seen.ints[1], 7);
}

TEST(MathInternalCallTest, LayerMasksOfNames) {
    using Names = managed::Array<managed::Ref<managed::String>>;
    managed::Ref<Names> names = Names::New(3);
    (*names)[0] = managed::String::FromUtf8("Default");
    (*names)[1] = managed::String::FromUtf8("Props");
    (*names)[2] = managed::String::FromUtf8("NoSuchLayer");
    // Default is layer 0 and Props is layer 8, so the mask is 1 + 256 = 257. The unknown name
    // answers -1 and adds no bit.
    EXPECT_EQ(LayerMask::GetMask(names), 257);
    EXPECT_EQ(LayerMask::GetMask(Names::New(0)), 0);
    // A null array raises, while the empty array above simply gives a mask of 0.
    EXPECT_MANAGED_THROW(LayerMask::GetMask({}), managed::NullReferenceException);
    EXPECT_EQ(LayerMask::LayerToName(4)->ToUtf8(), "Water");
    // An int converts to a mask without a cast, and the mask holds the bits themselves, not a
    // layer number.
    LayerMask mask = 1 << 4;
    EXPECT_EQ(static_cast<int32_t>(mask), 16);
}

// No test function is registered for PerlinNoise or NextPowerOfTwo. The wrapper must then raise a
// managed exception whose message spells the parameters with their managed type names, so the
// caller can tell which overload failed.
TEST(MathInternalCallTest, AMissingCallRaisesNamingItsSignature) {
    std::string message = testsupport::ThrownMessage([] { Mathf::PerlinNoise(1, 2); });
    EXPECT_NE(message.find("ZelvoEngine.Mathf::PerlinNoise(System.Single,System.Single)"), std::string::npos) << message;
    EXPECT_NE(testsupport::ThrownClass([] { Mathf::NextPowerOfTwo(5); }), nullptr);
}
