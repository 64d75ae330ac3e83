// The game's typed operations: table cells, binding arguments, component and scene queries, and
// assets by bundle-or-resource reference.
#include <gtest/gtest.h>

#include "Game/Framework/AssetRef.h"
#include "Game/Framework/BundleStore.h"
#include "Game/Framework/ComponentUtil.h"
#include "Game/Framework/FallbackValueSelector.h"
#include "Game/Framework/KeyedValueTable.h"
#include "Game/Framework/SceneQuery.h"
#include "Game/Tests/Engine/ResourcesFixture.h"
#include "Game/Utility/UiBinding.h"
#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleLoading.h"
#include "Runtime/AssetBundles/AssetBundleUnloading.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/WebStream/StreamDownload.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/TextAsset.h"
#include "TestSupport/AssetBundles/BundleFileWriter.h"
#include "TestSupport/ManagedExceptions.h"

namespace typedoperationstests
{
using managed::Ref;
using managed::String;

// These tests call the game's templated lookups with concrete types and check both the value found
// and what comes back when nothing fits. For the asset tests, JingleBundleStream writes a bundle
// in memory, OpenBundle loads it as a download, and the test wraps the result and puts it in a
// record of BundleStore::Records. FallbackValueSelector and AssetRef then find the asset through
// those records. Records is static, so the fixture clears it after each test, together with the
// bundle, the download and any persistent manager it created.
Ref<String> S(const char* text) { return String::FromUtf8(text); }

// A row takes its column names and its cells as two such lists matched by position, so both must
// be in the same order.
Ref<Game::KeyedValueRow::TextList> Texts(std::initializer_list<const char*> texts)
{
    auto list = managed::New<Game::KeyedValueRow::TextList>();
    for (const char* text : texts)
        list->Add(S(text));
    return list;
}

// The stream of a bundle file holding one text asset under the name "jingle", the asset stored by its
// own class's transfer.
std::vector<uint8_t> JingleBundleStream()
{
    // The text asset's id has to be the same in its object entry, the preload table and the
    // container, since the name "jingle" leads to the asset only through it.
    constexpr int32_t kBundleLocal = 1, kTextLocal = 2;
    auto* text = static_cast<::TextAsset*>(::Object::CreateByClassID(kTextAssetClassID, 0, kMemBaseObject, kCreateObjectDefault));
    text->SetName("jingle");
    text->SetScriptText("from the bundle");
    SerializedObjectEntry textEntry;
    textEntry.localID = kTextLocal;
    textEntry.classID = textEntry.typeID = kTextAssetClassID;
    textEntry.data = SerializeObjectData([text](BinaryWriteTransfer& transfer) { text->TransferWrite(transfer); });
    // The object is needed only for its bytes, which textEntry.data holds by now; deleting it
    // earlier would leave the transfer nothing to write.
    DeleteObject(text);

    StoredBundle bundle;
    bundle.preloadTable = {kTextLocal};
    bundle.container = {{"jingle", 0, 1, kTextLocal}};
    BundleFile file;
    file.name = "CAB-sounds";
    file.description.objects = {StoredAssetBundleEntry(kBundleLocal, bundle), textEntry};
    return BundleStream({file});
}

// It holds one download and one bundle, so a test calls OpenBundle at most once; a second call
// would overwrite the pointers that the destructor cleans up.
class TypedOperationsTest : public gametest::ResourcesFixture
{
protected:
    // The test engine starts before the bundle class is known: its script class is matched here.
    TypedOperationsTest() { GetMonoManager().SetScriptingClassForClassID(kAssetBundleClassID, ZelvoEngine::AssetBundle::StaticClass()); }

    // The order reverses the opening: first the records that refer to the bundle, then the bundle,
    // then the download it was loaded from, and last the persistent manager. The null checks let
    // tests that opened no bundle pass through.
    ~TypedOperationsTest() override
    {
        Game::BundleStore::Records = nullptr;
        if (m_Bundle != nullptr)
            UnloadAssetBundleFiles(*m_Bundle, true);
        if (m_Download != nullptr)
            m_Download->Release();
        if (m_OwnsPersistentManager)
            DestroyPersistentManager();
    }

    // Opens the bundle of a stream as a finished download opens it; null when it does not open.
    ::AssetBundle* OpenBundle(const std::vector<uint8_t>& stream, const std::string& name)
    {
        // A manager that already exists is used and left alone. The flag makes the destructor
        // destroy only one created here.
        if (GetPersistentManager() == nullptr)
        {
            CreatePersistentManager();
            m_OwnsPersistentManager = true;
        }
        m_Download = new StreamDownload(std::string(), 0, 0);
        // This reference is the fixture's own, given back by Release in the destructor; the
        // download is not deleted directly.
        m_Download->Retain();
        QueueDownloadedBytes(*m_Download, stream.data(), stream.size(), true);
        // The bytes are only queued above, so loading has to wait until the download has worked
        // through them.
        WaitForDownload(*m_Download);
        // Kept in the member before it is returned, so the destructor unloads the bundle even when
        // an assertion ends the test early.
        m_Bundle = LoadAssetBundleFromDownload(m_Download, name, false);
        return m_Bundle;
    }

    StreamDownload* m_Download = nullptr;
    ::AssetBundle* m_Bundle = nullptr;
    bool m_OwnsPersistentManager = false;
};

TEST_F(TypedOperationsTest, TableCellsReadAsIntegersOrZero)
{
    Ref<Game::KeyedValueTable> table = managed::New<Game::KeyedValueTable>();
    // The rows are still null here, and the lookup gives 0 instead of failing.
    EXPECT_EQ(table->GetValue<int32_t>(S("prices"), S("coins")), 0) << "no document yet";
    table->rows = managed::New<Game::KeyedValueTable::Rows>();
    // Spaces around a number and a minus sign are accepted, so " 250 " reads as 250 and "-3" as
    // -3. Text that is no number reads as 0, so a caller cannot tell it from a cell that holds 0.
    table->rows->set_Item(S("prices"), managed::New<Game::KeyedValueRow>(S("prices"), Texts({"coins", "gems", "note"}),
                                                                          Texts({" 250 ", "-3", "cheap"})));
    EXPECT_EQ(table->GetValue<int32_t>(S("prices"), S("coins")), 250);
    EXPECT_EQ(table->GetValue<int32_t>(S("prices"), S("gems")), -3);
    EXPECT_EQ(table->GetValue<int32_t>(S("prices"), S("note")), 0) << "not a number";
    EXPECT_EQ(table->GetValue<int32_t>(S("prices"), S("stars")), 0) << "no such column";
    EXPECT_EQ(table->GetValue<int32_t>(S("other"), S("coins")), 0) << "no such row";
    // The row itself is stricter than the table: its GetText throws for the missing column for
    // which GetValue gives 0.
    EXPECT_MANAGED_THROW(table->rows->get_Item(S("prices"))->GetText(S("stars")), managed::KeyNotFoundException);
}

TEST_F(TypedOperationsTest, BindingArgumentsAreTextOrAnErrorNamingIndexAndMethod)
{
    Ref<Game::UiBinding> binding = managed::New<Game::UiBinding>();
    binding->methodName = S("PlayCutScene");
    Ref<Game::ParamValue> argument = managed::New<Game::ParamValue>();
    // The declared type decides whether the argument may be read as text, so it is set along with
    // the value.
    argument->parameterType = managed::TypeObjectOf<String>();
    argument->stringValue = S("intro");
    binding->parameters->Add(argument);
    EXPECT_EQ(binding->GetArgument<Ref<String>>(0)->ToUtf8(), "intro");
    // The binding has one argument, so index 1 is the first one outside.
    const std::string message = testsupport::ThrownMessage([&] { binding->GetArgument<Ref<String>>(1); });
    // The spaces around the digit keep it from matching part of a longer number.
    EXPECT_NE(message.find(" 1 "), std::string::npos) << message;
    EXPECT_NE(message.find("PlayCutScene"), std::string::npos) << message;
    // The binding's list refers to this same object, so the change reaches it. The text "intro" is
    // still there, but the type no longer allows it to be read.
    argument->parameterType = managed::TypeObjectOf<int32_t>();
    EXPECT_MANAGED_THROW(binding->GetArgument<Ref<String>>(0), managed::ArgumentException) << "not a text argument";
}

TEST_F(TypedOperationsTest, ComponentsAreAddedOnceAndScenesQueried)
{
    Ref<ZelvoEngine::GameObject> holder = ZelvoEngine::GameObject::Create(S("Holder"));
    Ref<ZelvoEngine::Transform> first = Game::ComponentUtil::GetOrAdd<ZelvoEngine::Transform>(holder);
    EXPECT_TRUE(first);
    // Asking again gives the same component, not a second one.
    EXPECT_TRUE(Game::ComponentUtil::GetOrAdd<ZelvoEngine::Transform>(holder) == first);
    EXPECT_TRUE(Game::SceneQuery::FindFirst<ZelvoEngine::GameObject>()) << "at least the holder";
    // A type with no object in the scene gives null rather than an exception.
    EXPECT_FALSE(Game::SceneQuery::FindFirst<Game::KeyedValueTable>()) << "none in the scene";
    ZelvoEngine::Object::DestroyImmediate(holder.Get());
}

TEST_F(TypedOperationsTest, ReferencesLoadFromTheResourcesOrFromALoadedBundle)
{
    StoreText("Texts/Greeting", "hello");
    auto reference = [](const char* bundleName, const char* assetName) {
        return managed::New<Game::FallbackValueSelector>(S(bundleName), S(assetName));
    };
    // The text was stored as "Texts/Greeting", so the lookup in the resources does not depend on
    // case.
    Ref<ZelvoEngine::TextAsset> resource = reference("", "texts/greeting")->Select<ZelvoEngine::TextAsset>();
    ASSERT_TRUE(resource) << "an empty bundle name reads the built-in resources";
    EXPECT_EQ(resource->get_text()->ToUtf8(), "hello");
    EXPECT_FALSE(reference("", "")->Select<ZelvoEngine::TextAsset>());
    // With Records still null, a named bundle gives no asset and no exception.
    EXPECT_FALSE(reference("sounds", "jingle")->Select<ZelvoEngine::TextAsset>()) << "no records yet";

    Game::BundleStore::Records = managed::New<Game::BundleStore::RecordTable>();
    // The record exists but its Bundle is not set, so the selector returns null at once instead of
    // waiting for it.
    Ref<Game::BundleRecord> record = managed::New<Game::BundleRecord>(S("sounds"), S("bundle"), true, S(""));
    Game::BundleStore::Records->set_Item(S("sounds"), record);
    EXPECT_FALSE(reference("sounds", "jingle")->Select<ZelvoEngine::TextAsset>()) << "still loading";

    ::AssetBundle* bundle = OpenBundle(JingleBundleStream(), "sounds");
    ASSERT_NE(bundle, nullptr);
    // The record holds the script object, so the native bundle is wrapped first. The cast relies
    // on the script class that the fixture's constructor matched to the bundle class.
    record->Bundle = managed::Cast<ZelvoEngine::AssetBundle>(Ref<managed::Object>(ObjectToScriptingWrapper(bundle)));
    Ref<ZelvoEngine::TextAsset> loaded = reference("sounds", "jingle")->Select<ZelvoEngine::TextAsset>();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->get_text()->ToUtf8(), "from the bundle");
    // The name exists in the bundle, but an asset of another type counts as not found.
    EXPECT_FALSE(reference("sounds", "jingle")->Select<ZelvoEngine::Transform>()) << "another type";
    EXPECT_FALSE(reference("sounds", "missing")->Select<ZelvoEngine::TextAsset>());
    EXPECT_FALSE(reference("music", "jingle")->Select<ZelvoEngine::TextAsset>()) << "an unknown bundle";
    // The search without a bundle name gives the very object loaded before, not a second copy.
    EXPECT_TRUE(Game::BundleStore::FindAsset<ZelvoEngine::TextAsset>(S("jingle")) == loaded);
    EXPECT_FALSE(Game::BundleStore::FindAsset<ZelvoEngine::TextAsset>(S("")));
}

TEST_F(TypedOperationsTest, AssetReferencesFindTheirAssetInTheNamedBundleOrInAnyLoadedOne)
{
    auto reference = [](const char* bundleName, const char* assetName) {
        return managed::New<Game::AssetRef>(S(bundleName), S(assetName));
    };
    EXPECT_FALSE(reference("", "jingle")->Load<ZelvoEngine::TextAsset>()) << "no bundles yet";
    Game::BundleStore::Records = managed::New<Game::BundleStore::RecordTable>();
    Ref<Game::BundleRecord> other = managed::New<Game::BundleRecord>(S("music"), S("bundle"), true, S(""));
    Ref<Game::BundleRecord> sounds = managed::New<Game::BundleRecord>(S("sounds"), S("bundle"), true, S(""));
    // Two records without a bundle: one marked as loading, the other left in the state it was made
    // with. Neither may yield an asset or stop the search over all of them.
    sounds->State = Game::BundleRecord::kStateLoading;
    Game::BundleStore::Records->set_Item(S("music"), other);
    Game::BundleStore::Records->set_Item(S("sounds"), sounds);
    EXPECT_FALSE(reference("sounds", "jingle")->Load<ZelvoEngine::TextAsset>()) << "a named bundle still loading";
    EXPECT_FALSE(reference("", "jingle")->Load<ZelvoEngine::TextAsset>());

    ::AssetBundle* bundle = OpenBundle(JingleBundleStream(), "sounds");
    ASSERT_NE(bundle, nullptr);
    // Only Bundle is set and State is left as it was, so the loads below succeed because of the
    // bundle and not because of a change of state.
    sounds->Bundle = managed::Cast<ZelvoEngine::AssetBundle>(Ref<managed::Object>(ObjectToScriptingWrapper(bundle)));
    Ref<ZelvoEngine::TextAsset> anywhere = reference("", "jingle")->Load<ZelvoEngine::TextAsset>();
    ASSERT_TRUE(anywhere) << "whichever loaded bundle holds it";
    EXPECT_EQ(anywhere->get_text()->ToUtf8(), "from the bundle");
    // By bundle name or by search, the reference leads to the same object.
    EXPECT_TRUE(reference("sounds", "jingle")->Load<ZelvoEngine::TextAsset>() == anywhere);
    // A named bundle is the only place searched: the asset is in "sounds", but a reference to
    // "music" does not fall back to it.
    EXPECT_FALSE(reference("music", "jingle")->Load<ZelvoEngine::TextAsset>()) << "not in that bundle";
    EXPECT_FALSE(reference("sounds", "")->Load<ZelvoEngine::TextAsset>()) << "no asset name";
    EXPECT_FALSE(reference("", "jingle")->Load<ZelvoEngine::Transform>()) << "another type";
}

}  // namespace typedoperationstests
