// The assets wrappers: the information record, the local path and hash with the refused names,
// the loads' argument checks, and a load against the fake reaching the director's entries.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Bindings/native/CallbackRegistry.h"
#include "Bindings/generated/native/AssetsInfoDict.h"
#include "Bindings/generated/native/ServiceAssets.h"
#include "ManagerFixture.h"
#include "TestSupport/CloudFake/FakeAssetService.h"

namespace {

using testsupport::RecordingCallbacks;

TEST(AssetsInfoWrappers, ANewRecordIsEmptyAndItsTextIsTheThreeTextsWithBlanks) {
    RecordingCallbacks callbacks;
    void* info = svcbind_new_Assets_Info();
    // The text is name, hash and address joined by single blanks, so three empty fields leave
    // exactly two blanks. The size is not part of it, as "a b c" shows further down.
    EXPECT_EQ(RecordingCallbacks::take(svcbind_Assets_Info_toString(info)), std::optional<std::string>("  "));
    EXPECT_EQ(svcbind_Assets_Info_size_get(info), 0);
    svcbind_Assets_Info_name_set(info, "a");
    svcbind_Assets_Info_hash_set(info, "b");
    svcbind_Assets_Info_url_set(info, "c");
    // 1 << 40 is 1099511627776, which does not fit in 32 bits; reading it back unchanged shows
    // that the size crosses as a 64-bit value.
    svcbind_Assets_Info_size_set(info, int64_t{1} << 40);
    EXPECT_EQ(RecordingCallbacks::take(svcbind_Assets_Info_toString(info)), std::optional<std::string>("a b c"));
    EXPECT_EQ(svcbind_Assets_Info_size_get(info), int64_t{1} << 40);
    EXPECT_TRUE(callbacks.reports().empty());
    // The null text is refused before the field is written, so the hash still reads "b"
    // afterwards.
    svcbind_Assets_Info_hash_set(info, nullptr);
    EXPECT_EQ(callbacks.single().message, std::optional<std::string>("null string"));
    EXPECT_EQ(RecordingCallbacks::take(svcbind_Assets_Info_hash_get(info)), std::optional<std::string>("b"));
    svcbind_delete_Assets_Info(info);
    svcbind_delete_Assets_Info(nullptr);
}

// What the director entries below have received: one line for each call in order, and the paths of
// the last finished load.
struct AssetEntryCalls {
    std::vector<std::string> calls;
    std::map<std::string, std::string> paths;
};
// The entries are plain functions with no pointer to a fixture, so they share this one static
// record. It outlives each test, and the fixture has to reset it.
AssetEntryCalls& AssetEntries() {
    static AssetEntryCalls entries;
    return entries;
}
// The map is copied, so a test can read the paths after this call has returned.
void AssetsLoadedEntry(void*, void* paths) {
    AssetEntries().calls.push_back("loaded");
    AssetEntries().paths = *static_cast<const std::map<std::string, std::string>*>(paths);
}
void AssetsProgressEntry(void*, void*, void*, double, double) { AssetEntries().calls.push_back("progress"); }
void AssetsInfoEntry(void*, void* info) {
    AssetEntries().calls.push_back("info " + std::to_string(static_cast<const svc::Assets::Infos*>(info)->size()));
}
// Writes code, number of failed names and message in one line: code 5, one name and "gone" would
// give "error 5 1 gone". The message is appended to a std::string and must not be null.
void AssetsErrorEntry(void*, void*, void* failed, int32_t code, const char* message) {
    const auto& names = *static_cast<const std::vector<std::string>*>(failed);
    AssetEntries().calls.push_back("error " + std::to_string(code) + " " + std::to_string(names.size()) + " " + message);
}

class AssetsWrappers : public ManagerFixture {
protected:
    AssetsWrappers() {
        // Clears what an earlier test left in the static record, before the new entries are
        // connected.
        AssetEntries() = {};
        service = manager->getAssets();
        assets = svcbind_ServiceAssets_upcast(service);
        // The entries pass as untyped pointers, so the compiler checks neither their order nor
        // their signatures. The order is loaded, progress, info, error.
        svcbind_ServiceAssets_director_connect(service, reinterpret_cast<void*>(&AssetsLoadedEntry),
                                               reinterpret_cast<void*>(&AssetsProgressEntry),
                                               reinterpret_cast<void*>(&AssetsInfoEntry),
                                               reinterpret_cast<void*>(&AssetsErrorEntry));
    }

    // Built on the base fixture's fake before the constructor body runs, so the hosted side is in
    // place when the assets service is asked for.
    testsupport::FakeAssetService hosted{fake};
    svc::ServiceAssets* service = nullptr;
    // The same service as its base class, which the svcbind_Assets_ functions take; the director
    // and hook wrappers take the service pointer above.
    void* assets = nullptr;
};

TEST_F(AssetsWrappers, AnAssetNeverLoadedHasAnEmptyPathAndHash) {
    EXPECT_EQ(RecordingCallbacks::take(svcbind_Assets_getFilePath(assets, "never.bin")), std::optional<std::string>(""));
    EXPECT_EQ(RecordingCallbacks::take(svcbind_Assets_getFileHash(assets, "never.bin")), std::optional<std::string>(""));
    EXPECT_TRUE(callbacks.reports().empty());
    // A null name is an error and gives a null pointer, while an unknown name is a normal case
    // that gives an empty text and no report.
    EXPECT_EQ(svcbind_Assets_getFilePath(assets, nullptr), nullptr);
    EXPECT_EQ(callbacks.single().message, std::optional<std::string>("null string"));
}

TEST_F(AssetsWrappers, NamesThatAreNoPlainFileNameAreRefusedWithAnArgumentError) {
    // Covers a step to the parent, a subfolder, a backslash, two dots inside a name and a leading
    // dot. Path and hash must both refuse each of them.
    for (const char* name : {"../escape.bin", "sub/a.bin", "a\\b", "a..b", ".hidden"}) {
        callbacks.clear();
        EXPECT_EQ(svcbind_Assets_getFilePath(assets, name), nullptr) << name;
        const testsupport::NativeReport report = callbacks.single();
        EXPECT_EQ(report.code, svc::bind::kArgumentException) << name;
        ASSERT_TRUE(report.message.has_value());
        // Only this fragment is compared, so the rest of the message may differ from name to name.
        EXPECT_NE(report.message->find("plain file name"), std::string::npos) << *report.message;
        callbacks.clear();
        EXPECT_EQ(svcbind_Assets_getFileHash(assets, name), nullptr) << name;
        EXPECT_EQ(callbacks.single().code, svc::bind::kArgumentException) << name;
    }
}

TEST_F(AssetsWrappers, ALoadWithoutNamesIsRefusedAndTheHookWrappersCheckTheirVectors) {
    // Only the addresses of these numbers matter: they stand in as distinct handles that are not
    // null.
    int loaded = 0, failed = 0, progress = 0;
    svcbind_Assets_load_withProgress(assets, nullptr, &loaded, &failed, &progress);
    EXPECT_EQ(callbacks.single().message, std::optional<std::string>("std::vector< std::string > const & type is null"));
    callbacks.clear();
    svcbind_Assets_fetchInfo_withNames(assets, nullptr, &loaded, &failed);
    EXPECT_EQ(callbacks.reports().size(), 1u);
    callbacks.clear();
    std::vector<std::string> names{"x"};
    svcbind_ServiceAssets_onAssetsError(service, &failed, nullptr, &names, 0, nullptr);
    EXPECT_EQ(callbacks.single().message, std::optional<std::string>("std::vector< std::string > const & type is null"))
        << "the vector is checked before the message";
    // Refused arguments end in the wrapper, so neither the loads nor the hook call reached a
    // director entry.
    EXPECT_TRUE(AssetEntries().calls.empty());
}

TEST_F(AssetsWrappers, AFailedLoadReachesTheErrorEntryOnly) {
    std::vector<std::string> unknown{"missing.bin"};
    int loaded = 0, failed = 0;
    svcbind_Assets_load(assets, &unknown, &loaded, &failed);
    // The failure arrives while the test pumps, not inside the load call, so the record is read
    // only after this wait.
    ASSERT_TRUE(pumpUntil([] { return !AssetEntries().calls.empty(); }));
    ASSERT_EQ(AssetEntries().calls.size(), 1u);
    // rfind with position 0 finds the text only at the very start, which makes it a prefix test.
    // The code and the message stay open.
    EXPECT_EQ(AssetEntries().calls[0].rfind("error ", 0), 0u) << AssetEntries().calls[0];
    EXPECT_TRUE(callbacks.reports().empty());
}

}  // namespace
