/*
 * Runs svc::Storage against a fake storage service and checks both ends: what the callbacks report
 * and what was sent or stored. A test starts an operation with callbacks from an Outcome, lets
 * settle pump events until it has finished, and then looks at the Outcome, the fake's request log
 * and the hash file in local storage. The fixture logs a guest in first, because stored values and
 * the hash file both belong to an account. Answers queued on the fake stand in for its own where a
 * test needs a certain status or body.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Client/core/CompressedString.h"
#include "Client/core/Exception.h"
#include "Client/core/LocalStorage.h"
#include "Client/identity/Tests/GuestFixture.h"
#include "Client/storage/StorageImpl.h"
#include "Quillon/source/util/BaseN.h"
#include "Quillon/source/util/JSON.h"
#include "TestSupport/CloudFake/FakeStorageService.h"

using svc::Storage;
using testsupport::FakeAnswer;
using testsupport::FakeStorageService;
using testsupport::formValue;

namespace storagetest {

// What one operation reported.
struct Outcome
{
    int successes = 0;
    int failures = 0;
    // Holds this value until a failure callback overwrites it.
    Storage::ErrorCode code = Storage::ERROR_OTHER;
    std::string key;
    std::string value;
    std::string localValue;
    std::string serverValue;
    std::map<std::string, std::string> values;

    // Either kind of callback counts, so a wait on it also ends when the operation went the other
    // way than the test expects.
    bool done() const { return successes + failures > 0; }
    // The callbacks made here and below capture this, so an Outcome has to stay in place, neither
    // moved nor destroyed, for as long as its operation can still report.
    Storage::SetSuccess onSet()
    {
        return [this](const std::string& k) {
            ++successes;
            key = k;
        };
    }
    Storage::GetSuccess onGet()
    {
        return [this](const std::string& k, const std::string& v) {
            ++successes;
            key = k;
            value = v;
        };
    }
    Storage::AccountsSuccess onAccounts()
    {
        return [this](const std::string& k, const std::map<std::string, std::string>& v) {
            ++successes;
            key = k;
            values = v;
        };
    }
    Storage::Failure onFailure()
    {
        return [this](const std::string& k, Storage::ErrorCode c) {
            ++failures;
            key = k;
            code = c;
        };
    }
    // Used with the form of set that has no resolver: the failure then hands over the local and
    // the server's value as well.
    Storage::ConflictFailure onConflict()
    {
        return [this](const std::string& k, Storage::ErrorCode c, const std::string& local, const std::string& server) {
            ++failures;
            key = k;
            code = c;
            localValue = local;
            serverValue = server;
        };
    }
};

// The text expected on the service for a compressed write: LZMA first, then URL-safe base64. Tests
// also use it to plant values that the client must be able to decode.
std::string compressedText(const std::string& value)
{
    return util::encodeBase64Url(svc::lzmaCompress(value));
}

}

using storagetest::compressedText;
using storagetest::Outcome;

class StorageService : public identitytest::GuestFixture
{
protected:
    // The fake of the base class exists before service is built on it, and the login runs in the
    // body, when the service is already there.
    StorageService() : service(fake) { account = logInAsGuest(); }
    ~StorageService() override
    {
        // Operations must have ended before the members go: this body runs ahead of the
        // destruction of service and of the base's fake, which a late request would still need.
        EXPECT_TRUE(pumpUntil([]() { return Storage::Impl::runningOperations() == 0; }));
        drainEvents();
    }

    // Call it after each operation and before looking at its results. It fails the test when no
    // callback comes.
    void settle(const Outcome& outcome)
    {
        EXPECT_TRUE(pumpUntil([&outcome]() { return outcome.done(); }));
        // A callback may be heard while its operation still counts as running, so the count is
        // awaited too; the events left over are then drained so that they do not reach into the
        // next step.
        EXPECT_TRUE(pumpUntil([]() { return Storage::Impl::runningOperations() == 0; }));
        drainEvents();
    }

    testsupport::FormFields lastWrite() const
    {
        // Takes the newest request to the state path whatever its method, and reads share that
        // path. Call it straight after a write, before the next get, and only when a request has
        // been made.
        return testsupport::parseForm(fake.requestsTo(FakeStorageService::StatePath).back().body);
    }

    // Counts POST requests alone, since reads go to the same path. It separates a refused write,
    // which adds one, from a write followed by a forced one, which adds two.
    size_t writes() const
    {
        size_t count = 0;
        for (const auto& request : fake.requestsTo(FakeStorageService::StatePath))
            count += request.method == "POST" ? 1 : 0;
        return count;
    }

    // Reads the hash from the account's local file, not from the service. The key is the one sent,
    // with scope and escapes, not the caller's.
    std::string storedHash(const std::string& sentKey) const
    {
        return Storage::Impl::readHash("vantor_storage_hashes_" + account, sentKey);
    }

    FakeStorageService service;
    std::string account;
};

TEST_F(StorageService, KeysAreScopedAndEscaped)
{
    // Scope 0 sends the key untouched; the others listed escape it, and 1 and 2 put a prefix
    // before it. An escape is an underscore and the byte in upper-case hex without leading zeros:
    // a space gives _20, a tab _9. The underscore is itself escaped, as _5F. Bytes from 0x80 up
    // appear widened with their sign, so 0xC3 gives _FFFFFFC3. Stored values are found under these
    // names, so a change of the form would lose them. The split literal keeps F out of the hex
    // escape, and the length 3 keeps the zero byte in the key.
    const struct
    {
        int scope;
        std::string key;
        std::string sent;
    } cases[] = {
        {0, "a b", "a b"},
        {1, "a b", "[my]/[client]/a_20b"},
        {2, "a b", "[my]/[client]/[distChannel]/a_20b"},
        {5, "a b", "a_20b"},
        {5, "x\x01" "F", "x_1F"},
        {5, "x\x1F", "x_1F"},
        {1, "x\x1F", "[my]/[client]/x_1F"},
        {5, "-_\t", "_2D_5F_9"},
        {5, "caf\xC3\xA9", "caf_FFFFFFC3_FFFFFFA9"},
        {5, "\x80\xFF", "_FFFFFF80_FFFFFFFF"},
        {5, std::string("a\0b", 3), "a_0b"},
    };
    for (const auto& c : cases)
    {
        // The cast lets the table use plain numbers for the scopes.
        const Storage::Impl impl(identity->getIdentityLevel2(), static_cast<Storage::KeyScope>(c.scope));
        EXPECT_EQ(impl.scopeKey(c.key), c.sent) << c.scope << " " << c.key;
    }
}

TEST_F(StorageService, AValueIsStoredAndReadBackInEveryMode)
{
    Storage storage(identity.get(), Storage::KEY_SCOPE_CLIENT);
    // Mode 1 alone keeps the text readable; the others, 7 included, compress it and mark it SDKv2.
    const struct
    {
        int mode;
        const char* encoding;
    } modes[] = {{1, "SDKv1"}, {0, "SDKv2"}, {2, "SDKv2"}, {7, "SDKv2"}};
    const std::string value = "{\"level\":3,\"coins\":[1,2,3]} and more text, more text, more text";
    for (const auto& mode : modes)
    {
        // A key of its own for each mode, so that no round meets the value or the hash of an
        // earlier one. For mode 1 the key "progress 1" is sent as [my]/[client]/progress_201.
        const std::string key = "progress " + std::to_string(mode.mode);
        const std::string sent = "[my]/[client]/progress_20" + std::to_string(mode.mode);
        Outcome written;
        storage.set(key, value, written.onSet(), written.onConflict(), static_cast<Storage::UploadMode>(mode.mode));
        settle(written);
        EXPECT_EQ(written.successes, 1);
        // The callback names the caller's key, not the scoped and escaped one.
        EXPECT_EQ(written.key, key);
        const FakeStorageService::Stored stored = service.stored(account, sent);
        EXPECT_EQ(stored.encoding, mode.encoding);
        EXPECT_EQ(stored.value, mode.mode == 1 ? value : compressedText(value));
        // Has to come before the get below, which becomes the newest request on the path. An
        // ordinary write says force=false.
        EXPECT_EQ(formValue(lastWrite(), "force"), "false");

        Outcome read;
        storage.get(key, read.onGet(), read.onFailure());
        settle(read);
        EXPECT_EQ(read.value, value);
        EXPECT_EQ(read.key, key);
    }
}

// The refusals still arrive through the failure callback, so settle works here as for a real
// request.
TEST_F(StorageService, EmptyArgumentsAreRefusedWithoutARequest)
{
    Storage storage(identity.get(), Storage::KEY_SCOPE_CLIENT);
    Outcome emptyValue;
    storage.set("k", "", emptyValue.onSet(), emptyValue.onConflict());
    settle(emptyValue);
    EXPECT_EQ(emptyValue.code, Storage::ERROR_INVALID_ARGUMENTS);
    EXPECT_EQ(emptyValue.localValue, "");
    EXPECT_EQ(emptyValue.serverValue, "");

    Outcome emptyKey;
    // The third function makes this the form of set with a resolver. It is a generic lambda
    // returning a literal, which converts to the string a resolver returns.
    storage.set("", "v", emptyKey.onSet(), emptyKey.onFailure(), [](auto&, auto&, auto&) { return "x"; });
    settle(emptyKey);
    EXPECT_EQ(emptyKey.code, Storage::ERROR_INVALID_ARGUMENTS);

    Outcome emptyRead;
    storage.get("", emptyRead.onGet(), emptyRead.onFailure());
    settle(emptyRead);
    EXPECT_EQ(emptyRead.code, Storage::ERROR_INVALID_ARGUMENTS);

    Outcome noAccounts;
    // An empty list of accounts is refused although the key is good.
    storage.getFromAccounts({}, "k", noAccounts.onAccounts(), noAccounts.onFailure());
    settle(noAccounts);
    EXPECT_EQ(noAccounts.code, Storage::ERROR_INVALID_ARGUMENTS);
    // Both paths are summed, so a single request from any of the four calls would show.
    EXPECT_EQ(fake.requestCount(FakeStorageService::StatePath) + fake.requestCount(FakeStorageService::QueryPath), 0u);
}

TEST_F(StorageService, WritesSendTheLastHashSeen)
{
    Storage storage(identity.get(), Storage::KEY_SCOPE_NONE);
    Outcome first;
    storage.set("k", "1", first.onSet(), first.onConflict());
    settle(first);
    // Nothing is known of the key yet, so the hash field goes out empty.
    EXPECT_EQ(formValue(lastWrite(), "hash"), "");
    const std::string firstHash = service.stored(account, "k").hash;
    // The hash the service gave for the write is now in the local file, ready for the next one.
    EXPECT_EQ(storedHash("k"), firstHash);

    Outcome second;
    storage.set("k", "2", second.onSet(), second.onConflict());
    settle(second);
    EXPECT_EQ(formValue(lastWrite(), "hash"), firstHash);

    // Another device writes; a read takes its hash, and the next write sends it.
    const std::string elsewhere = service.store(account, "k", "3", "SDKv1");
    Outcome read;
    storage.get("k", read.onGet(), read.onFailure());
    settle(read);
    EXPECT_EQ(read.value, "3");
    Outcome third;
    storage.set("k", "4", third.onSet(), third.onConflict());
    settle(third);
    // The write goes through because the read replaced the hash of the second write with the newer
    // one; with the older hash it would be a conflict.
    EXPECT_EQ(third.successes, 1);
    EXPECT_EQ(formValue(lastWrite(), "hash"), elsewhere);
}

TEST_F(StorageService, ReadsDecodeByTheirEncodingAndRefuseDamagedValues)
{
    Storage storage(identity.get(), Storage::KEY_SCOPE_NONE);
    // No encoding means compressed, so the first body yields abc, while SDKv1 is passed on as it
    // is. The refused ones fail at different steps: text that is not base64, base64 that is not
    // compressed data, compressed data cut short, and an object where an array belongs. The cut is
    // at 24 characters, a multiple of four, so the base64 itself stays whole (18 bytes) and the
    // fault lies in the data.
    const struct
    {
        std::string body;
        int successes;
        std::string value;
    } cases[] = {
        {"[{\"hash\":\"x\",\"value\":\"" + compressedText("abc") + "\"}]", 1, "abc"},
        {"[{\"hash\":\"x\",\"value\":\"plain\",\"encoding\":\"SDKv1\"}]", 1, "plain"},
        {"[{\"hash\":\"x\",\"value\":\"not*base64\"}]", 0, ""},
        {"[{\"hash\":\"x\",\"value\":\"AAAA\"}]", 0, ""},
        {"[{\"hash\":\"x\",\"value\":\"" + compressedText("abcdef").substr(0, 24) + "\"}]", 0, ""},
        {"{\"hash\":\"x\"}", 0, ""},
    };
    for (const auto& c : cases)
    {
        // The same key serves every round because the queued answer, not the stored state, decides
        // what the read gets.
        fake.queueAnswer("GET", FakeStorageService::StatePath, FakeAnswer::withStatus(200, c.body));
        Outcome read;
        storage.get("k", read.onGet(), read.onFailure());
        settle(read);
        EXPECT_EQ(read.successes, c.successes) << c.body;
        EXPECT_EQ(read.value, c.value) << c.body;
        // settle has already seen a callback, so zero successes here means that the failure
        // callback ran and set the code.
        if (c.successes == 0)
        {
            EXPECT_EQ(read.code, Storage::ERROR_OTHER) << c.body;
        }
    }

    fake.queueAnswer("GET", FakeStorageService::StatePath, FakeAnswer::withStatus(201, "[]"));
    Outcome created;
    storage.get("k", created.onGet(), created.onFailure());
    settle(created);
    EXPECT_EQ(created.code, Storage::ERROR_OTHER);

    // The body is a well-formed write answer, so it is the status 201 that makes the client refuse
    // it: only 200 will do.
    fake.queueAnswer("POST", FakeStorageService::StatePath, FakeAnswer::withStatus(201, "[{\"hash\":\"h\"}]"));
    Outcome createdWrite;
    storage.set("k", "v", createdWrite.onSet(), createdWrite.onConflict());
    settle(createdWrite);
    EXPECT_EQ(createdWrite.code, Storage::ERROR_OTHER);

    // A connection closed without an answer is told apart from a bad answer: ERROR_NETWORK instead
    // of ERROR_OTHER.
    fake.queueAnswer("GET", FakeStorageService::StatePath, FakeAnswer::closed());
    Outcome down;
    storage.get("k", down.onGet(), down.onFailure());
    settle(down);
    EXPECT_EQ(down.code, Storage::ERROR_NETWORK);

    // Nothing is queued this time, so the fake answers from its own state, which has no such key.
    Outcome absent;
    storage.get("absent", absent.onGet(), absent.onFailure());
    settle(absent);
    EXPECT_EQ(absent.code, Storage::ERROR_NOT_FOUND);
}

TEST_F(StorageService, AReportedConflictCarriesTheServersValue)
{
    Storage storage(identity.get(), Storage::KEY_SCOPE_NONE);
    // Stored behind the client's back: the client knows no hash for k, sends none, and the service
    // answers with a conflict.
    service.store(account, "k", "theirs", "SDKv1");
    Outcome conflict;
    storage.set("k", "mine", conflict.onSet(), conflict.onConflict());
    settle(conflict);
    EXPECT_EQ(conflict.code, Storage::ERROR_CONFLICT);
    EXPECT_EQ(conflict.localValue, "mine");
    EXPECT_EQ(conflict.serverValue, "theirs");
    // The refused write has left the server's value alone.
    EXPECT_EQ(service.stored(account, "k").value, "theirs");

    // A conflict is claimed for a key that the service does not hold. The client's read of the
    // server's value then finds nothing, so the code becomes ERROR_NOT_FOUND and the server's
    // value stays empty.
    fake.queueAnswer("POST", FakeStorageService::StatePath, FakeAnswer::withStatus(409));
    Outcome gone;
    storage.set("absent", "mine", gone.onSet(), gone.onConflict());
    settle(gone);
    EXPECT_EQ(gone.code, Storage::ERROR_NOT_FOUND);
    EXPECT_EQ(gone.localValue, "mine");
    EXPECT_EQ(gone.serverValue, "");
}

TEST_F(StorageService, AResolvedConflictIsWrittenWithForce)
{
    Storage storage(identity.get(), Storage::KEY_SCOPE_NONE);
    service.store(account, "k", "theirs", "SDKv1");

    Outcome unresolved;
    // An empty Resolver is accepted and resolves nothing: the conflict is reported as it stands.
    // The single request below shows that the client did not even read the server's value.
    storage.set("k", "mine", unresolved.onSet(), unresolved.onFailure(), Storage::Resolver());
    settle(unresolved);
    EXPECT_EQ(unresolved.code, Storage::ERROR_CONFLICT);
    EXPECT_EQ(fake.requestCount(FakeStorageService::StatePath), 1u);

    // An empty result is a value like any other while the service holds the key, so it is written
    // too.
    for (const std::string resolved : {"merged", ""})
    {
        // Stored again in each round, since the forced write of the round before has taught the
        // client the current hash and there would be no conflict.
        service.store(account, "k", "theirs", "SDKv1");
        std::string seen;
        Outcome outcome;
        storage.set("k", "mine", outcome.onSet(), outcome.onFailure(),
                    [&seen, resolved](const std::string&, const std::string& local, const std::string& server) {
                        // Records the order of the arguments: the local value first, then the
                        // server's.
                        seen = local + "|" + server;
                        return resolved;
                    },
                    Storage::UPLOAD_MODE_PLAIN);
        settle(outcome);
        EXPECT_EQ(outcome.successes, 1) << resolved;
        EXPECT_EQ(seen, "mine|theirs");
        // The newest request is the second write, the one carrying the resolver's result. It is
        // sent in plain mode, so the stored text can be compared directly.
        EXPECT_EQ(formValue(lastWrite(), "force"), "true");
        EXPECT_EQ(service.stored(account, "k").value, resolved);
    }
}

TEST_F(StorageService, AnEmptyResolutionOfAKeyTheServiceLacksErasesItsHashAndSucceedsWithoutAWrite)
{
    // Two hashes are planted, so that the test can tell the erasing of one entry from the loss of
    // the whole file.
    Storage::Impl::writeHash("vantor_storage_hashes_" + account, "gone", "old-hash");
    Storage::Impl::writeHash("vantor_storage_hashes_" + account, "kept", "kept-hash");
    Storage storage(identity.get(), Storage::KEY_SCOPE_NONE);
    // The service has no value for gone, so after this conflict the read finds nothing, and the
    // resolver's empty string asks for what is already so. That is a success, unlike a
    // non-existent key without a resolver.
    fake.queueAnswer("POST", FakeStorageService::StatePath, FakeAnswer::withStatus(409));
    Outcome outcome;
    storage.set("gone", "mine", outcome.onSet(), outcome.onFailure(),
                [](const std::string&, const std::string&, const std::string&) { return std::string(); });
    settle(outcome);
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_EQ(outcome.failures, 0);
    // The one write is the first attempt that met the conflict.
    EXPECT_EQ(writes(), 1u) << "no forced write";
    EXPECT_EQ(storedHash("gone"), "");
    EXPECT_EQ(storedHash("kept"), "kept-hash");
}

TEST_F(StorageService, AResolverThatThrowsRefusesTheWrite)
{
    Storage storage(identity.get(), Storage::KEY_SCOPE_NONE);
    struct Refusal
    {
        bool serviceError;
        Storage::ErrorCode code;
    };
    // An ordinary exception from the resolver is reported as invalid arguments, while a
    // svc::Exception is judged by its own code: 404 becomes ERROR_NOT_FOUND.
    for (const Refusal refusal : {Refusal{false, Storage::ERROR_INVALID_ARGUMENTS}, Refusal{true, Storage::ERROR_NOT_FOUND}})
    {
        // Stored anew: the read of the conflict taught the client the last hash.
        service.store(account, "k", "theirs", "SDKv1");
        // Taken in each round because the fake's log keeps growing over the loop.
        const size_t before = writes();
        Outcome outcome;
        // The lambda states its return type because its body only throws; the deduced type would
        // be void, which does not fit a resolver.
        storage.set("k", "mine", outcome.onSet(), outcome.onFailure(),
                    [refusal](const std::string&, const std::string&, const std::string&) -> std::string {
                        if (refusal.serviceError)
                            throw svc::Exception("nothing to write", 404);
                        throw std::invalid_argument("refused");
                    });
        settle(outcome);
        EXPECT_EQ(outcome.successes, 0);
        EXPECT_EQ(outcome.code, refusal.code);
        // One more is the attempt that met the conflict; the exception stopped the forced one.
        EXPECT_EQ(writes(), before + 1) << "no forced write";
        EXPECT_EQ(service.stored(account, "k").value, "theirs");
    }
}

TEST_F(StorageService, ValuesOfSeveralAccountsComeOnlyForThoseAnswered)
{
    // One value is compressed and one plain, so each must be decoded by its own encoding within a
    // single answer.
    service.store("other", "[my]/[client]/k", compressedText("theirs"), "SDKv2");
    service.store("third", "[my]/[client]/k", "plain", "SDKv1");
    Storage storage(identity.get(), Storage::KEY_SCOPE_CLIENT);
    Outcome outcome;
    storage.getFromAccounts({"third", "nobody", "other"}, "k", outcome.onAccounts(), outcome.onFailure());
    settle(outcome);
    // The account nobody has no value and is simply missing from the map; it does not make the
    // call fail.
    EXPECT_EQ(outcome.values, (std::map<std::string, std::string>{{"other", "theirs"}, {"third", "plain"}}));
    util::JSON body;
    body.parse(fake.requestsTo(FakeStorageService::QueryPath).back().body);
    ASSERT_EQ(body.getArray("keys").size(), 1u);
    // The key is scoped once and sent for all accounts, whose ids keep the caller's order: nobody
    // is still at index 1.
    EXPECT_EQ(body.getArray("keys")[0].getString(), "[my]/[client]/k");
    ASSERT_EQ(body.getArray("accountIds").size(), 3u);
    EXPECT_EQ(body.getArray("accountIds")[1].getString(), "nobody");
}

TEST_F(StorageService, DestroyingTheServiceDeliversNothingMore)
{
    service.store(account, "k", "theirs", "SDKv1");
    // Declared outside the block, so that they outlive the Storage and a callback coming too late
    // would be recorded in a live object.
    Outcome slow;
    Outcome conflict;
    Outcome resolved;
    {
        Storage storage(identity.get(), Storage::KEY_SCOPE_NONE);
        fake.queueAnswer("GET", FakeStorageService::StatePath, FakeAnswer::delayed(200, 404, "{}"));
        storage.get("k", slow.onGet(), slow.onFailure());
        storage.set("k", "mine", conflict.onSet(), conflict.onConflict());
        storage.set("k", "mine", resolved.onSet(), resolved.onFailure(),
                    [](const std::string&, const std::string&, const std::string&) { return std::string("r"); });
        // Leaves the block only when requests have reached the fake, so that the Storage is
        // destroyed with work under way and not before it began.
        ASSERT_TRUE(fake.waitForRequests(FakeStorageService::StatePath, 2, 10000));
    }
    // The count is static and can be asked after the Storage has gone; the operations have to end
    // without it.
    EXPECT_TRUE(pumpUntil([]() { return Storage::Impl::runningOperations() == 0; }));
    // Gives a late answer time to arrive, since a callback that never comes can only be shown by
    // waiting.
    pumpFor(0.4);
    drainEvents();
    EXPECT_FALSE(slow.done());
    EXPECT_FALSE(conflict.done());
    EXPECT_FALSE(resolved.done());
    // Neither the plain write nor the resolver's r has replaced the server's value.
    EXPECT_EQ(service.stored(account, "k").value, "theirs");
}

TEST_F(StorageService, ADamagedHashFileSendsNoHashAndIsReplaced)
{
    const std::string file = "vantor_storage_hashes_" + account;
    const std::string path = documentsPath() + "/" + file;
    // These bytes go straight into the file, so it fails as a container; the contents below are
    // saved properly through LocalStorage, and only the JSON inside has the wrong form.
    const std::vector<std::string> damaged = {"", "short", std::string(32, 'x')};
    const std::vector<std::string> contents = {"not json", "[1,2]", "{\"hashes\":5}", "{\"hashes\":{\"k\":7}}"};
    Storage storage(identity.get(), Storage::KEY_SCOPE_NONE);
    size_t round = 0;
    auto writeAndCheck = [&](const std::string& label) {
        // A new key each time, k0 to k6 over the seven rounds: the service holds nothing under it,
        // so a write without a hash is accepted.
        const std::string key = "k" + std::to_string(round++);
        Outcome written;
        storage.set(key, "v", written.onSet(), written.onConflict());
        settle(written);
        EXPECT_EQ(written.successes, 1) << label;
        EXPECT_EQ(formValue(lastWrite(), "hash"), "") << label;
        // The file can be read again after the write and holds the new hash, so the damage lasts
        // for one operation at most.
        EXPECT_EQ(storedHash(key), service.stored(account, key).hash) << label;
    };
    for (const std::string& bytes : damaged)
    {
        ASSERT_TRUE(testsupport::WriteFileText(path, bytes));
        writeAndCheck("bytes " + bytes);
    }
    for (const std::string& content : contents)
    {
        {
            // The inner block ends this store's life before the Storage under test turns to the
            // same file.
            svc::LocalStorage store(file);
            store.setContent(content);
        }
        writeAndCheck(content);
    }
}
