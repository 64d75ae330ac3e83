// Svc.Storage and its bridge Svc.ServiceStorage at the script level against the fake's storage
// service: reads, writes and reads of several accounts with their error codes, conflicts with and
// without a resolver (a null answer refuses the write), texts of any bytes, and the borrowed
// dictionary of several accounts' values.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Bindings/generated/script/Channel.h"
#include "Bindings/generated/script/ServiceStorage.h"
#include "Bindings/generated/script/ServiceTime.h"
#include "Bindings/generated/script/StringDict.h"
#include "Bindings/generated/script/StringList.h"
#include "Bindings/script/BridgeSupport.h"
#include "Bindings/script/Tests/AccountGameFixture.h"
#include "Bindings/script/Tests/ContainerTestSupport.h"
#include "TestSupport/CloudFake/FakeStorageService.h"

namespace storagebridgetests {

using accounttest::Text;
using accounttest::Utf8;
using containertest::Thrown;
using managed::New;
using managed::Ref;
using managed::String;
using Bridge = Svc::ServiceStorage;
using testsupport::FakeStorageService;

// What the game's handlers received, as "event key code local server" lines.
struct StoreOutcome {
    accounttest::Outcomes outcomes;
    std::string value;
    std::map<std::string, std::string> values;
    std::vector<std::string> resolverSaw;
    bool done = false;
};

std::string Code(Svc::Storage_ErrorCode code) { return std::to_string(static_cast<int32_t>(code)); }

class StorageBridge : public accounttest::AccountGame {
protected:
    StorageBridge() {
        Start();
        storage = manager->getStorage();
    }
    ~StorageBridge() override { storage->Dispose(); }

    Ref<Bridge::SetSucceededHandler> Set(StoreOutcome& o) {
        return Bridge::SetSucceededHandler::FromCallable(this, [&o](Ref<String> key) {
            o.outcomes.add("set " + Utf8(key));
            o.done = true;
        });
    }
    Ref<Bridge::SetFailedWithValuesHandler> SetFailedWithValues(StoreOutcome& o) {
        return Bridge::SetFailedWithValuesHandler::FromCallable(
            this, [&o](Ref<String> key, Svc::Storage_ErrorCode code, Ref<String> local, Ref<String> server) {
                o.outcomes.add("set-failed " + Utf8(key) + " " + Code(code) + " " + Utf8(local) + " " + Utf8(server));
                o.done = true;
            });
    }
    Ref<Bridge::SetFailedHandler> SetFailed(StoreOutcome& o) {
        return Bridge::SetFailedHandler::FromCallable(this, [&o](Ref<String> key, Svc::Storage_ErrorCode code) {
            o.outcomes.add("set-failed " + Utf8(key) + " " + Code(code));
            o.done = true;
        });
    }
    Ref<Bridge::ResolveConflictHandler> Resolver(StoreOutcome& o, const char* answer) {
        return Bridge::ResolveConflictHandler::FromCallable(this, [&o, answer](Ref<String> key, Ref<String> local, Ref<String> server) {
            o.resolverSaw.push_back(Utf8(key) + " " + Utf8(local) + " " + Utf8(server));
            return answer == nullptr ? Ref<String>() : Text(answer);
        });
    }
    Ref<Bridge::GetSucceededHandler> Got(StoreOutcome& o) {
        return Bridge::GetSucceededHandler::FromCallable(this, [&o](Ref<String> key, Ref<String> value) {
            o.outcomes.add("got " + Utf8(key));
            o.value = Utf8(value);
            o.done = true;
        });
    }
    Ref<Bridge::GetFailedHandler> GetFailed(StoreOutcome& o) {
        return Bridge::GetFailedHandler::FromCallable(this, [&o](Ref<String> key, Svc::Storage_ErrorCode code) {
            o.outcomes.add("get-failed " + Utf8(key) + " " + Code(code));
            o.done = true;
        });
    }
    void Settle(StoreOutcome& o) {
        ASSERT_TRUE(Frames([&] { return o.done; }));
        MoreFrames();
        EXPECT_TRUE(o.outcomes.allOn(mainThread));
    }
    Ref<Svc::StringList> Accounts(const std::vector<std::string>& ids) {
        Ref<Svc::StringList> list = New<Svc::StringList>();
        for (const std::string& id : ids) list->Add(Text(id));
        return list;
    }
    size_t StorageRequests() const {
        return fake.requestCount(FakeStorageService::StatePath) + fake.requestCount(FakeStorageService::QueryPath);
    }

    FakeStorageService hosted{fake};
    Ref<Bridge> storage;
};

TEST_F(StorageBridge, ReadsReportAbsentKeysAndRefuseEmptyOnesWithoutARequest) {
    LogIn();
    StoreOutcome absent;
    storage->get(Text("never"), Got(absent), GetFailed(absent));
    Settle(absent);
    EXPECT_EQ(absent.outcomes.calls, std::vector<std::string>{"get-failed never 2"});

    const size_t before = StorageRequests();
    StoreOutcome empty, noAccounts, noKey;
    storage->get(Text(""), Got(empty), GetFailed(empty));
    auto accountsHandler = Bridge::GetFromAccountsSucceededHandler::FromCallable(this, [](Ref<String>, Ref<Svc::StringDict>) {});
    storage->getFromAccounts(Accounts({}), Text("k"), accountsHandler, GetFailed(noAccounts));
    storage->getFromAccounts(Accounts({"a"}), Text(""), accountsHandler, GetFailed(noKey));
    Settle(empty);
    Settle(noAccounts);
    Settle(noKey);
    EXPECT_EQ(empty.outcomes.calls, std::vector<std::string>{"get-failed  1"});
    EXPECT_EQ(noAccounts.outcomes.calls, std::vector<std::string>{"get-failed k 1"});
    EXPECT_EQ(noKey.outcomes.calls, std::vector<std::string>{"get-failed  1"});
    EXPECT_EQ(StorageRequests(), before);

    EXPECT_TRUE(containertest::IsNullArgument(Thrown([&] { storage->getFromAccounts({}, {}, accountsHandler, GetFailed(noKey)); }),
                                              "std::vector< std::string > const & type is null"));
    EXPECT_TRUE(containertest::IsNullArgument(Thrown([&] { storage->get({}, Got(empty), GetFailed(empty)); }), "null string"));
}

TEST_F(StorageBridge, WritesOfEmptyKeysOrValuesFailWithOneAndTextsOfAnyBytesRoundTrip) {
    LogIn();
    StoreOutcome noKey, noValue;
    storage->set(Text(""), Text("v"), Set(noKey), SetFailedWithValues(noKey));
    storage->set(Text("k"), Text(""), Set(noValue), SetFailed(noValue), Resolver(noValue, "x"));
    Settle(noKey);
    Settle(noValue);
    EXPECT_EQ(noKey.outcomes.calls, std::vector<std::string>{"set-failed  1 v "});
    EXPECT_EQ(noValue.outcomes.calls, std::vector<std::string>{"set-failed k 1"});

    const std::string key = "ключ/🙂 \x01?&=";
    const std::string value = std::string("wert ü\x02\x7f", 9) + "\"\\{}";
    StoreOutcome write, read;
    storage->set(Text(key), Text(value), Set(write), SetFailedWithValues(write), 1);
    Settle(write);
    ASSERT_EQ(write.outcomes.calls, std::vector<std::string>{"set " + key});
    storage->get(Text(key), Got(read), GetFailed(read));
    Settle(read);
    ASSERT_EQ(read.outcomes.calls, std::vector<std::string>{"got " + key});
    EXPECT_EQ(read.value, value);
}

TEST_F(StorageBridge, AConflictWithoutResolverReportsBothValuesAndWithOneWritesItsAnswerWithForce) {
    const std::string account = LogIn();
    hosted.store(account, "[my]/[client]/k", "theirs", "SDKv1");
    StoreOutcome unresolved;
    storage->set(Text("k"), Text("mine"), Set(unresolved), SetFailedWithValues(unresolved));
    Settle(unresolved);
    EXPECT_EQ(unresolved.outcomes.calls, std::vector<std::string>{"set-failed k 3 mine theirs"});

    // The read of the conflict taught the client that hash: the server moves on once more.
    hosted.store(account, "[my]/[client]/k", "theirs", "SDKv1");
    StoreOutcome resolved;
    storage->set(Text("k"), Text("mine"), Set(resolved), SetFailed(resolved), Resolver(resolved, "merged"), 1);
    Settle(resolved);
    EXPECT_EQ(resolved.resolverSaw, std::vector<std::string>{"k mine theirs"});
    EXPECT_EQ(resolved.outcomes.calls, std::vector<std::string>{"set k"});
    EXPECT_EQ(hosted.stored(account, "[my]/[client]/k").value, "merged");
    const auto writes = fake.requestsTo(FakeStorageService::StatePath);
    ASSERT_FALSE(writes.empty());
    EXPECT_NE(writes.back().body.find("force=true"), std::string::npos) << writes.back().body;
}

TEST_F(StorageBridge, AResolverAnsweringNullRefusesTheWriteAndLeavesNothingPending) {
    const std::string account = LogIn();
    hosted.store(account, "[my]/[client]/k", "theirs", "SDKv1");
    StoreOutcome refused;
    storage->set(Text("k"), Text("mine"), Set(refused), SetFailed(refused), Resolver(refused, nullptr));
    Settle(refused);
    EXPECT_EQ(refused.resolverSaw.size(), 1u);
    EXPECT_EQ(refused.outcomes.calls, std::vector<std::string>{"set-failed k 1"});
    EXPECT_EQ(hosted.stored(account, "[my]/[client]/k").value, "theirs");
    EXPECT_FALSE(Svc::PendingExceptionStore::PendingExceptionCheck());

    // The class's own resolver answers the empty text.
    void* handle = Svc::NewCallbackHandle(Resolver(refused, "unused"));
    EXPECT_EQ(Utf8(SvcNative::ServiceStorage_resolveConflictCallback_base(Bridge::getNativePtr(storage), handle, Text("k"),
                                                                           Text("a"), Text("b"))),
              "");
    Svc::ReleaseCallbackHandle(handle);
}

// The key is not on the service: the conflict's read finds nothing and the resolver is asked with
// an empty server value.
TEST_F(StorageBridge, AnEmptyAnswerForAKeyTheServiceLacksFailsWithNotFoundAndAnotherIsWritten) {
    const std::string account = LogIn();
    for (const char* answer : {"", "merged"}) {
        SCOPED_TRACE(answer);
        fake.queueAnswer("POST", FakeStorageService::StatePath, testsupport::FakeAnswer::withStatus(409));
        const size_t before = fake.requestCount(FakeStorageService::StatePath);
        StoreOutcome outcome;
        storage->set(Text("k"), Text("mine"), Set(outcome), SetFailed(outcome), Resolver(outcome, answer), 1);
        Settle(outcome);
        EXPECT_EQ(outcome.resolverSaw, std::vector<std::string>{"k mine "});
        if (*answer == '\0') {
            EXPECT_EQ(outcome.outcomes.calls, std::vector<std::string>{"set-failed k 2"});
            EXPECT_EQ(fake.requestCount(FakeStorageService::StatePath), before + 2) << "the write and its read only";
        } else {
            EXPECT_EQ(outcome.outcomes.calls, std::vector<std::string>{"set k"});
            EXPECT_EQ(hosted.stored(account, "[my]/[client]/k").value, answer);
        }
    }
}

TEST_F(StorageBridge, ValuesOfSeveralAccountsArriveAsABorrowedDictionary) {
    LogIn();
    hosted.store("other", "[my]/[client]/k", "plain", "SDKv1");
    StoreOutcome outcome;
    Ref<Svc::StringDict> kept;
    bool owned = true;
    auto received = Bridge::GetFromAccountsSucceededHandler::FromCallable(this, [&](Ref<String> key, Ref<Svc::StringDict> values) {
        outcome.outcomes.add("accounts " + Utf8(key));
        owned = values->OwnsNative();
        Ref<managed::List<Ref<String>>> keys = values->get_Keys();
        for (int32_t i = 0; i < keys->get_Count(); ++i) outcome.values[Utf8(keys->get_Item(i))] = Utf8(values->get_Item(keys->get_Item(i)));
        kept = values;
        outcome.done = true;
    });
    storage->getFromAccounts(Accounts({"other", "nobody"}), Text("k"), received, GetFailed(outcome));
    Settle(outcome);
    EXPECT_EQ(outcome.outcomes.calls, std::vector<std::string>{"accounts k"});
    EXPECT_FALSE(owned);
    EXPECT_EQ(outcome.values, (std::map<std::string, std::string>{{"other", "plain"}}));
    ASSERT_FALSE(kept.IsNull());
    EXPECT_TRUE(containertest::IsExactly<managed::ObjectDisposedException>(Thrown([&] { kept->get_Count(); })))
        << "a kept dictionary no longer reaches the freed map";
}

// The call stubs of the storage, time and channel classes as the declarations give them: each
// is there, the mode-less write sends the compressed encoding (mode 2), and the object checks
// of the storage and channel report their texts and reach nothing.
TEST_F(StorageBridge, TheStorageTimeAndChannelStubsAreThereAndCheckTheirObjects) {
    const std::vector<const void*> stubs = {
        reinterpret_cast<const void*>(&SvcNative::delete_Storage), reinterpret_cast<const void*>(&SvcNative::Storage_set_withMode),
        reinterpret_cast<const void*>(&SvcNative::Storage_set), reinterpret_cast<const void*>(&SvcNative::Storage_setResolving_withMode),
        reinterpret_cast<const void*>(&SvcNative::Storage_setResolving), reinterpret_cast<const void*>(&SvcNative::Storage_get),
        reinterpret_cast<const void*>(&SvcNative::Storage_getFromAccounts), reinterpret_cast<const void*>(&SvcNative::delete_Time),
        reinterpret_cast<const void*>(&SvcNative::Time_get), reinterpret_cast<const void*>(&SvcNative::new_Channel),
        reinterpret_cast<const void*>(&SvcNative::new_Channel_withViewParameter), reinterpret_cast<const void*>(&SvcNative::delete_Channel),
        reinterpret_cast<const void*>(&SvcNative::Channel_load), reinterpret_cast<const void*>(&SvcNative::Channel_setAudioActionHandler),
        reinterpret_cast<const void*>(&SvcNative::Channel_newVideoCount), reinterpret_cast<const void*>(&SvcNative::Channel_director_connect)};
    for (const void* stub : stubs) EXPECT_NE(stub, nullptr);

    const std::string account = LogIn();
    void* self = Svc::Storage::getNativePtr(storage);
    StoreOutcome plain, compressed;
    SvcNative::Storage_set(self, Text("c"), Text("v"), Svc::NewCallbackHandle(Set(compressed)),
                           Svc::NewCallbackHandle(SetFailedWithValues(compressed)));
    SvcNative::Storage_set_withMode(self, Text("p"), Text("v"), Svc::NewCallbackHandle(Set(plain)),
                                    Svc::NewCallbackHandle(SetFailedWithValues(plain)), 1);
    Settle(compressed);
    Settle(plain);
    EXPECT_EQ(hosted.stored(account, "[my]/[client]/c").encoding, "SDKv2");
    EXPECT_EQ(hosted.stored(account, "[my]/[client]/p").encoding, "SDKv1");

    const size_t before = StorageRequests();
    StoreOutcome never;
    SvcNative::Storage_getFromAccounts(self, nullptr, Text("k"), Svc::NewCallbackHandle(GetFailed(never)),
                                       Svc::NewCallbackHandle(GetFailed(never)));
    EXPECT_TRUE(containertest::IsNullArgument(Svc::PendingExceptionStore::PendingExceptionRetrieve(),
                                              "std::vector< std::string > const & type is null"));
    void* channel = SvcNative::new_Channel(Svc::Identity::getNativePtr(identity));
    SvcNative::Channel_load(channel, nullptr, Svc::NewCallbackHandle(GetFailed(never)));
    EXPECT_TRUE(containertest::IsNullArgument(Svc::PendingExceptionStore::PendingExceptionRetrieve(),
                                              "svc::Channel::Params const & type is null"));
    SvcNative::delete_Channel(channel);
    MoreFrames();
    EXPECT_TRUE(never.outcomes.calls.empty());
    EXPECT_EQ(StorageRequests(), before);
}

}  // namespace storagebridgetests
