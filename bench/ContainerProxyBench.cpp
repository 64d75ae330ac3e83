// The container proxies' walks against the same walks over the native containers, in one run:
// reading every element of a Svc.Users as a view (GetItem) and as an owning copy (CopyTo, one
// GetItemCopy per element), and a full walk of a Svc.StringDict (its size, its keys, its values
// through the enumerator), each beside the direct walk of the std::vector or std::map.
// Sizes 1,000 and 10,000 show whether a walk stays linear in the size.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "Bindings/generated/script/StringDict.h"
#include "Bindings/generated/script/Users.h"
#include "Bindings/script/BindingScriptClasses.h"
#include "Client/identity/User.h"
#include "Platform/Managed/Managed.h"

namespace {

svc::User SampleUser(int64_t n) {
    return svc::User("account-" + std::to_string(n), "nickname", {{svc::User::Facebook, "profile", "", "name"}},
                     {{"avatar", "https://example.invalid/a.png", "hash", 2048, 64}});
}

std::vector<svc::User> NativeUsers(int64_t count) {
    std::vector<svc::User> users;
    users.reserve(static_cast<std::size_t>(count));
    for (int64_t i = 0; i < count; ++i) users.push_back(SampleUser(i));
    return users;
}

// A list proxy over its own copy of the users.
managed::Ref<Svc::Users> ProxyUsers(int64_t count) {
    RegisterBindingScriptClasses();
    managed::Ref<Svc::Users> users = managed::New<Svc::Users>(static_cast<int32_t>(count));
    auto* native = static_cast<std::vector<svc::User>*>(Svc::Users::getNativePtr(users));
    *native = NativeUsers(count);
    return users;
}

std::map<std::string, std::string> NativeTexts(int64_t count) {
    std::map<std::string, std::string> texts;
    for (int64_t i = 0; i < count; ++i) texts["key-" + std::to_string(i)] = "value-" + std::to_string(i);
    return texts;
}

void BM_UsersViewsThroughTheProxy(benchmark::State& state) {
    managed::Ref<Svc::Users> users = ProxyUsers(state.range(0));
    for (auto _ : state) {
        const int32_t count = users->get_Count();
        for (int32_t i = 0; i < count; ++i) {
            managed::Ref<Svc::User> view = users->get_Item(i);
            benchmark::DoNotOptimize(view.Get());
        }
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_UsersViewsThroughTheProxy)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);

void BM_UsersNativeReads(benchmark::State& state) {
    std::vector<svc::User> users = NativeUsers(state.range(0));
    for (auto _ : state) {
        for (const svc::User& user : users) benchmark::DoNotOptimize(&user);
        benchmark::ClobberMemory();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_UsersNativeReads)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);

// What one view costs by itself: a borrowed element proxy made and released per element, with
// no list, stub or wrapper in between.
void BM_UserProxyPerElementAlone(benchmark::State& state) {
    RegisterBindingScriptClasses();
    std::vector<svc::User> users = NativeUsers(state.range(0));
    for (auto _ : state) {
        for (svc::User& user : users) {
            managed::Ref<Svc::User> proxy = managed::New<Svc::User>(&user, false);
            benchmark::DoNotOptimize(proxy.Get());
        }
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_UserProxyPerElementAlone)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);

void BM_UsersCopiesThroughTheProxy(benchmark::State& state) {
    managed::Ref<Svc::Users> users = ProxyUsers(state.range(0));
    auto array = managed::Array<managed::Ref<Svc::User>>::New(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        users->CopyTo(array);
        benchmark::DoNotOptimize(array->Data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_UsersCopiesThroughTheProxy)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);

void BM_UsersNativeCopies(benchmark::State& state) {
    std::vector<svc::User> users = NativeUsers(state.range(0));
    std::vector<svc::User*> copies(users.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < users.size(); ++i) {
            delete copies[i];
            copies[i] = new svc::User(users[i]);
        }
        benchmark::DoNotOptimize(copies.data());
    }
    for (svc::User* copy : copies) delete copy;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_UsersNativeCopies)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);

void BM_StringDictWalkThroughTheProxy(benchmark::State& state) {
    RegisterBindingScriptClasses();
    managed::Ref<Svc::StringDict> dict = managed::New<Svc::StringDict>();
    *static_cast<std::map<std::string, std::string>*>(Svc::StringDict::getNativePtr(dict)) = NativeTexts(state.range(0));
    for (auto _ : state) {
        int64_t size = dict->get_Count();
        auto keys = dict->get_Keys();
        auto values = dict->get_Values();
        benchmark::DoNotOptimize(size + keys->get_Count() + values->get_Count());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StringDictWalkThroughTheProxy)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);

// The same walk natively: the size, a copy of every key, then every value looked up by its key.
void BM_StringDictNativeWalk(benchmark::State& state) {
    std::map<std::string, std::string> dict = NativeTexts(state.range(0));
    for (auto _ : state) {
        std::size_t size = dict.size();
        std::vector<std::string> keys;
        for (const auto& entry : dict) keys.push_back(entry.first);
        std::vector<std::string> values;
        for (const std::string& key : keys) values.push_back(dict.at(key));
        benchmark::DoNotOptimize(size + keys.size() + values.size());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StringDictNativeWalk)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
