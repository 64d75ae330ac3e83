// The binding's call path against the native call it ends in: a proxy method with a string
// argument and a string result, through its call stub and flat wrapper (UTF-8 copies both ways,
// the string callback, the pending check), against calling the native method directly, and
// against script code converting the same strings itself. And the pending-exception check with
// nothing pending, against an empty function call.
#include <benchmark/benchmark.h>

#include <string>

#include "Bindings/script/PendingExceptionStore.h"
#include "Platform/Managed/Managed.h"
#include "TestSupport/BindingProbe/Probe.h"
#include "TestSupport/generated/script/Probe.h"

namespace {

const char kPlacement[] = "level-complete-banner";

void BM_ProxyStringRoundTrip(benchmark::State& state) {
    managed::Ref<Svc::Probe> probe = managed::New<Svc::Probe>(managed::String::FromUtf8("bench"));
    managed::Ref<managed::String> text = managed::String::FromUtf8(kPlacement);
    for (auto _ : state) {
        managed::Ref<managed::String> result = probe->echo(text);
        benchmark::DoNotOptimize(result.Get());
    }
    probe->Dispose();
}
BENCHMARK(BM_ProxyStringRoundTrip);

void BM_DirectNativeStringCall(benchmark::State& state) {
    bindtest::Probe probe("bench");
    std::string text = kPlacement;
    for (auto _ : state) {
        std::string result = probe.echo(text);
        benchmark::DoNotOptimize(result.data());
    }
}
BENCHMARK(BM_DirectNativeStringCall);

// What script code pays with no binding in between: its string to UTF-8, the call, the result
// back to a script string.
void BM_DirectCallWithScriptStrings(benchmark::State& state) {
    bindtest::Probe probe("bench");
    managed::Ref<managed::String> text = managed::String::FromUtf8(kPlacement);
    for (auto _ : state) {
        managed::Ref<managed::String> result = managed::String::FromUtf8(probe.echo(text->ToUtf8()));
        benchmark::DoNotOptimize(result.Get());
    }
}
BENCHMARK(BM_DirectCallWithScriptStrings);

void BM_PendingExceptionCheckWithNothingPending(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Svc::PendingExceptionStore::PendingExceptionCheck());
}
BENCHMARK(BM_PendingExceptionCheckWithNothingPending);

[[gnu::noinline]] bool EmptyFunction() {
    asm volatile("");
    return false;
}

void BM_EmptyFunctionCall(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(EmptyFunction());
}
BENCHMARK(BM_EmptyFunctionCall);

}  // namespace

BENCHMARK_MAIN();
