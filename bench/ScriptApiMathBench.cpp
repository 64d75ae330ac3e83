// The script API's internal-call wrappers and value-type math against plain C++ and the engine's own types.
#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Math/Matrix4x4.h"

namespace {

// Kept out of line so that there is a real call to measure, and the memory barrier stops the
// compiler from treating the body as a pure sum it could fold or drop.
[[gnu::noinline]] int32_t AddOne(int32_t value) {
    benchmark::ClobberMemory();
    return value + 1;
}

// The name carries its argument list here, while BM_InternalCallWrapper registers the function
// without one. That registration has to come before the first call through this object.
const InternalCall<int32_t(int32_t)> s_AddOne("Bench.Calls::AddOne(System.Int32)");

void BM_DirectCall(benchmark::State& state) {
    int32_t value = 0;
    for (auto _ : state) {
        // Each result is the next argument, so the calls form a chain and cannot overlap. The
        // other two call benchmarks do the same, which leaves the way of calling as the difference
        // between them.
        value = AddOne(value);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_DirectCall);

// The same call through a plain function pointer read from memory each time: what an indirect call
// costs by itself, without the slot's empty test.
int32_t (*volatile s_AddOnePointer)(int32_t) = &AddOne;

void BM_FunctionPointerCall(benchmark::State& state) {
    int32_t value = 0;
    for (auto _ : state) {
        value = s_AddOnePointer(value);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_FunctionPointerCall);

void BM_InternalCallWrapper(benchmark::State& state) {
    // Done before the loop, so neither the registration nor the handling of its name is timed.
    RegisterInternalCall("Bench.Calls::AddOne", &AddOne);
    int32_t value = 0;
    for (auto _ : state) {
        value = s_AddOne(value);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_InternalCallWrapper);

constexpr int kValueCount = 1000000;

// Cheap, repeatable values in small ranges: x from 0 to 48, y from -6 to 6, z from 0 to 7.5. Point
// 100 is (1.5, 3, 1.75). The three periods share no factor, so the pattern repeats only after 97 x
// 13 x 31 = 39,091 points.
std::vector<Vector3f> MakePoints() {
    std::vector<Vector3f> points(kValueCount);
    for (int i = 0; i < kValueCount; ++i) points[i] = Vector3f(float(i % 97) * 0.5f, float(i % 13) - 6.0f, float(i % 31) * 0.25f);
    return points;
}

// The four numbers have a length of about 1.01, and a quaternion must have unit length to rotate
// without scaling, hence the normalising.
const Quaternionf kRotation = NormalizeSafe(Quaternionf(0.2f, -0.4f, 0.1f, 0.9f));

void BM_EngineQuaternionRotate(benchmark::State& state) {
    std::vector<Vector3f> in = MakePoints(), out(kValueCount);
    for (auto _ : state) {
        for (int i = 0; i < kValueCount; ++i) out[i] = RotateVectorByQuat(kRotation, in[i]);
        // The barrier stands outside the inner loop, so it comes once per million points and does
        // not weigh on the single rotation.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kValueCount);
}
BENCHMARK(BM_EngineQuaternionRotate)->Unit(benchmark::kMillisecond);

void BM_ScriptQuaternionRotate(benchmark::State& state) {
    std::vector<Vector3f> points = MakePoints();
    std::vector<ZelvoEngine::Vector3> in(kValueCount), out(kValueCount);
    // The script types get the very same points and rotation as the engine's, converted before the
    // timing starts.
    for (int i = 0; i < kValueCount; ++i) in[i] = ZelvoEngine::Vector3(points[i].x, points[i].y, points[i].z);
    const ZelvoEngine::Quaternion rotation(kRotation.x, kRotation.y, kRotation.z, kRotation.w);
    for (auto _ : state) {
        for (int i = 0; i < kValueCount; ++i) out[i] = rotation * in[i];
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kValueCount);
}
BENCHMARK(BM_ScriptQuaternionRotate)->Unit(benchmark::kMillisecond);

// Built from a translation, a rotation and a scale, the matrix is affine: its last row is 0, 0, 0,
// 1. A 3x4 multiplication, which leaves that row out, therefore describes the same transform as a
// full one.
Matrix4x4f MakeEngineMatrix() {
    Matrix4x4f m;
    m.SetTRS(Vector3f(1, -2, 3), kRotation, Vector3f(2, 1.5f, 0.5f));
    return m;
}

void BM_EngineMultiplyPoint3(benchmark::State& state) {
    std::vector<Vector3f> in = MakePoints(), out(kValueCount);
    const Matrix4x4f m = MakeEngineMatrix();
    for (auto _ : state) {
        for (int i = 0; i < kValueCount; ++i) out[i] = m.MultiplyPoint3(in[i]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kValueCount);
}
BENCHMARK(BM_EngineMultiplyPoint3)->Unit(benchmark::kMillisecond);

void BM_ScriptMultiplyPoint3x4(benchmark::State& state) {
    std::vector<Vector3f> points = MakePoints();
    std::vector<ZelvoEngine::Vector3> in(kValueCount), out(kValueCount);
    for (int i = 0; i < kValueCount; ++i) in[i] = ZelvoEngine::Vector3(points[i].x, points[i].y, points[i].z);
    const Matrix4x4f engine = MakeEngineMatrix();
    ZelvoEngine::Matrix4x4 m;
    // Copies the 16 elements by flat index. Both matrix types must number their elements in the
    // same order, or the script side would get the transpose.
    for (int32_t index = 0; index < 16; ++index) m.set_Item(index, engine[index]);
    for (auto _ : state) {
        for (int i = 0; i < kValueCount; ++i) out[i] = m.MultiplyPoint3x4(in[i]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kValueCount);
}
BENCHMARK(BM_ScriptMultiplyPoint3x4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
