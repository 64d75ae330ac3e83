// One director callback with a string argument, as a service delivers it: the kept function
// object, the director's slot (the text's string-callback copy), the bridge's entry (thread attach
// when needed, the script string), its static handler (the delegate from the callback handle, its
// exact type) and invoker (pending check, null check) to an empty delegate. From a thread the
// runtime does not know (attached and detached on every call) and from the attached main thread,
// against calling the delegate's method directly with a script string made from the same text.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Platform/Managed/Managed.h"
#include "Platform/Managed/Thread.h"
#include "TestSupport/BindingProbe/Probe.h"
#include "TestSupport/generated/native/ProbeCaller.h"
#include "TestSupport/generated/script/ProbeCaller.h"

namespace {

const std::string kQuestion = "level-complete-banner";

[[gnu::noinline]] bool EmptyAnswer(managed::Ref<managed::String> question) {
    benchmark::DoNotOptimize(question.Get());
    return false;
}

// A bridge over a director whose kept answer calls EmptyAnswer through the whole path.
struct CallbackPath {
    CallbackPath() {
        bridge = managed::New<Svc::ServiceCaller>(static_cast<bindtest::ServiceCaller*>(&director), false);
        bridge->ask(Svc::ServiceCaller::AnsweredHandler::FromFunction(&EmptyAnswer));
    }
    ~CallbackPath() {
        director.forget();
        bridge.Reset();
    }
    svc::bind::Director_ServiceCaller director{std::weak_ptr<svc::ServiceListener>()};
    managed::Ref<Svc::ServiceCaller> bridge;
};

void BM_CallbackFromAnUnknownThread(benchmark::State& state) {
    CallbackPath path;
    bindtest::Caller::Answer& answer = path.director.answer();
    for (auto _ : state) benchmark::DoNotOptimize(answer(kQuestion));
}
BENCHMARK(BM_CallbackFromAnUnknownThread);

void BM_CallbackOnTheAttachedMainThread(benchmark::State& state) {
    managed::Thread* thread = managed::Thread::Attach(managed::Domain::GetRoot());
    {
        CallbackPath path;
        bindtest::Caller::Answer& answer = path.director.answer();
        for (auto _ : state) benchmark::DoNotOptimize(answer(kQuestion));
    }
    managed::Thread::Detach(thread);
}
BENCHMARK(BM_CallbackOnTheAttachedMainThread);

void BM_DirectCallOfTheDelegatesMethod(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(EmptyAnswer(managed::String::FromUtf8(kQuestion)));
}
BENCHMARK(BM_DirectCallOfTheDelegatesMethod);

// The method alone, with the string made once: what the path costs beyond the call itself.
void BM_DirectCallWithAStringMadeOnce(benchmark::State& state) {
    managed::Ref<managed::String> question = managed::String::FromUtf8(kQuestion);
    for (auto _ : state) benchmark::DoNotOptimize(EmptyAnswer(question));
}
BENCHMARK(BM_DirectCallWithAStringMadeOnce);

}  // namespace

BENCHMARK_MAIN();
