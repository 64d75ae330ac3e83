// The sound library in the player: references that resolve to nothing, the resolve of every slot
// and the unload of the sound bundle after it.
#include <gtest/gtest.h>

#include "Game/Framework/BundleStore.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/SoundLibrary.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Tests/TestBundles.h"
#include "Game/Utility/SoundPlayer.h"
#include "Runtime/Assets/ResourceManager.h"
#include "TestSupport/WaitFor.h"

namespace soundlibrarytests
{
using Game::FallbackValueSelector;
using Game::SoundLibrary;
using managed::Ref;

// Wraps UTF-8 test text as a managed string for bundle names, asset names and paths.
Ref<managed::String> LibraryStr(const std::string& text) { return managed::String::FromUtf8(text); }

// The test's clip, set in the scene.
class LibraryClipBank : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(LibraryClipBank, ZelvoEngine::MonoBehaviour)
public:
    Ref<ZelvoEngine::AudioClip> clip;
};

// Each test starts with a bundle named "sounds" written to a temporary file and loaded through the
// bundle store, and with one resource that has no audio source. References can therefore succeed
// or fail both by bundle and by resource path.
class SoundLibraryPlayerTest : public gametest::GamePlayerTest
{
protected:
    // This work is in the destructor and not in TearDown so that it comes last. The members are
    // destroyed only after this body, so the temporary directory with the bundle file still exists
    // while the player stops.
    ~SoundLibraryPlayerTest() override
    {
        // The store forgets its handlers as it is destroyed, which needs it still the instance.
        StopPlayer();
        // These statics outlive the fixture; reset, they leave the next test an empty store
        // without records or handlers from this one.
        Game::BundleStore::Records = nullptr;
        Game::BundleStore::Instance = nullptr;
        Game::BundleStore::AllBundlesLoaded = false;
        Game::BundleStore::BundlesLoaded = nullptr;
    }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            {"SaveFileStoreHost@-100", "SoundPlayer", "LibraryClipBank"},
            gametest::ScriptObject("Settings", "SaveFileStoreHost") + "," + gametest::ScriptObject("Sound", "SoundPlayer") +
                "," + gametest::ScriptObject("Bank", "LibraryClipBank", R"("clip": {"ref": "whoosh"})"),
            {}, gametest::SilentClip("whoosh", "whoosh", 5.0f))));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        const std::vector<uint8_t> bundle = gametest::SoundPrefabBundle("sounds", "Whoosh");
        // The file has to be complete before StartFetch, since the record below points the store
        // at this path.
        ASSERT_TRUE(testsupport::WriteFileBytes(m_Files.File("sounds.bundle"), bundle.data(), bundle.size()));
        Game::BundleStore::Records = managed::New<Game::BundleStore::RecordTable>();
        // The table key and the record carry the same name, "sounds", which is also the bundle
        // name the test references use.
        Game::BundleStore::Records->Add(LibraryStr("sounds"), managed::New<Game::BundleRecord>(
                                                                  LibraryStr("sounds"), LibraryStr("bundle"), true,
                                                                  LibraryStr(m_Files.File("sounds.bundle"))));
        Game::BundleStore::StartFetch(LibraryStr("sounds"));
        // The load takes an unknown number of frames, so the condition runs a frame itself each
        // time it is asked; otherwise the player would stand still while the test waits.
        ASSERT_TRUE(testsupport::WaitFor([this] {
            RunFrames(1);
            return Game::BundleStore::IsLoaded(LibraryStr("sounds"));
        })) << "the sound bundle did not load";
        // A prefab of the resources without an audio source.
        Ref<ZelvoEngine::GameObject> silent = ZelvoEngine::GameObject::Create(LibraryStr("Silent"));
        silent->SetActive(false);
        // Entered under a lower-case path and by instance ID. The container does not hold the
        // object itself, so m_Silent keeps a reference to it for the test.
        GetResourceManager()->GetContainer().emplace("sounds/silent", silent->GetInstanceID());
        m_Silent = silent;
        m_Clip = Find<LibraryClipBank>("Bank")->clip;
        ASSERT_TRUE(m_Clip);
    }
    void TearDown() override
    {
        // TearDown comes before the fixture's destructor, so these references are dropped while
        // the player is still running.
        m_Silent = nullptr;
        m_Clip = nullptr;
    }
    // An empty bundle name makes the reference a resource path; any other name looks the asset up
    // in the loaded bundle of that name.
    static Ref<FallbackValueSelector> Reference(const char* bundle, const char* asset)
    {
        return managed::New<FallbackValueSelector>(LibraryStr(bundle), LibraryStr(asset));
    }

    testsupport::TempDirectory m_Files;
    Ref<ZelvoEngine::GameObject> m_Silent;
    Ref<ZelvoEngine::AudioClip> m_Clip;
};
}  // namespace soundlibrarytests

MANAGED_REGISTER(soundlibrarytests::LibraryClipBank, Game::kGameImage, "", "LibraryClipBank") { MANAGED_FIELD(clip); }

using namespace soundlibrarytests;

// Covers the two ways a reference can fail, in a list and in a single slot: a list leaves the
// entry out, while a single slot holds null.
TEST_F(SoundLibraryPlayerTest, ReferencesToNothingResolveToNullAndListsDropThem)
{
    struct Case
    {
        const char* what;
        const char* bundle;
        const char* asset;
    };
    const Case nothing[] = {{"an empty asset name", "sounds", ""},
                            {"a bundle not loaded", "music", "Whoosh"},
                            {"an asset the bundle lacks", "sounds", "Missing"},
                            {"a prefab without an audio source", "", "sounds/silent"},
                            {"a resource that does not exist", "", "sounds/none"}};
    // Two good references enclose the five that name nothing, so 7 go in and 2 must come out. This
    // also shows that a failure in the middle does not end the walk.
    Ref<SoundLibrary::ReferenceList> list = managed::New<SoundLibrary::ReferenceList>();
    list->Add(Reference("sounds", "Whoosh"));
    for (const Case& c : nothing)
    {
        EXPECT_FALSE(SoundLibrary::ResolveSource(Reference(c.bundle, c.asset))) << c.what;
        list->Add(Reference(c.bundle, c.asset));
    }
    list->Add(Reference("sounds", "Whoosh"));
    Ref<SoundLibrary::SoundList> sources = SoundLibrary::ResolveSources(list);
    ASSERT_EQ(sources->get_Count(), 2) << "only the two that name a sound";
    EXPECT_EQ(sources->get_Item(0)->get_gameObject()->get_name()->ToUtf8(), "Whoosh");

    Ref<SoundLibrary> library = managed::New<SoundLibrary>();
    library->targetBurstReference = Reference("sounds", "Missing");
    // Besides targetBurst, the slots of this library have references that were never set, and
    // resolving those has to pass quietly as well.
    library->ResolveAll();
    EXPECT_FALSE(library->targetBurst) << "a single slot stays null";
    EXPECT_EQ(library->lightImpacts1, nullptr) << "an empty reference list keeps the slot as it was";
}

// ResolveAll works once per load: it fills the slots and then unloads the bundle, so whatever is
// needed from the bundle has to be resolved before or during that call.
TEST_F(SoundLibraryPlayerTest, AfterResolvingTheSoundBundleIsUnloadedItsSourcesStillPlayAndASecondResolveFindsNothing)
{
    Ref<SoundLibrary> library = managed::New<SoundLibrary>();
    library->runStartReference = Reference("sounds", "Whoosh");
    // This slot also decides which bundle is unloaded at the end of ResolveAll.
    library->slot67Reference = Reference("sounds", "Whoosh");
    library->breaks1References->Add(Reference("sounds", "Whoosh"));
    // Has no asset name and is dropped, so breaks1 ends with 1 source from 2 references.
    library->breaks1References->Add(Reference("sounds", ""));
    library->slots80References->Add(Reference("sounds", "Whoosh"));
    // The clip goes on the prefab's own source, which a later resolve of the same reference
    // returns again. It must be set before ResolveAll, as the bundle can no longer be asked
    // afterwards.
    SoundLibrary::ResolveSource(Reference("sounds", "Whoosh"))->set_clip(m_Clip);
    library->ResolveAll();
    EXPECT_FALSE(Game::BundleStore::IsLoaded(LibraryStr("sounds"))) << "the bundle named by slot 67 is unloaded";
    ASSERT_TRUE(library->runStart);
    ASSERT_TRUE(library->slot67);
    ASSERT_EQ(library->breaks1->get_Count(), 1);
    ASSERT_EQ(library->slots80->get_Count(), 1);
    Ref<ZelvoEngine::AudioSource> playing = Game::SoundPlayer::get_Instance()->PlayOneShot(library->runStart);
    ASSERT_TRUE(playing) << "the prefab outlives its bundle";
    EXPECT_TRUE(playing->get_isPlaying());
    RunFrames(2);

    // The bundle is gone, so the second pass replaces good sources with null. Resolving again
    // without loading the bundle first loses the sounds.
    library->ResolveAll();
    EXPECT_FALSE(library->runStart);
    EXPECT_FALSE(library->slot67);
    // The list slot becomes an empty list and not null, because breaks1 still has references,
    // though none of them resolves.
    EXPECT_EQ(library->breaks1->get_Count(), 0);
}

// These getters look the reference up when called and return the object itself. No audio source is
// required: the silent prefab comes back here, while ResolveSource gives null for it.
TEST_F(SoundLibraryPlayerTest, TheLazyReferencesResolveWhenAsked)
{
    Ref<SoundLibrary> library = managed::New<SoundLibrary>();
    library->musicTrack4 = Reference("sounds", "Whoosh");
    library->sceneSound7 = Reference("", "sounds/silent");
    EXPECT_EQ(library->GetMusicTrack4()->get_name()->ToUtf8(), "Whoosh");
    EXPECT_EQ(library->GetSceneSound7().Get(), m_Silent.Get());
    EXPECT_FALSE(library->GetMusicTrack5()) << "a reference naming nothing";
    EXPECT_FALSE(library->GetSceneSound1());

    // A resource reference loads what its asset name names now, in any ASCII case, however the
    // name was changed since the last load.
    library->sceneSound7->set_AssetName(LibraryStr("sounds/none"));
    EXPECT_FALSE(library->GetSceneSound7());
    library->sceneSound7->set_AssetName(LibraryStr("Sounds/SILENT"));
    EXPECT_EQ(library->GetSceneSound7().Get(), m_Silent.Get());
    // This bypasses set_AssetName, so the getter has to compare the name itself and cannot rely on
    // the setter to drop an earlier result.
    library->sceneSound7->AssetName = LibraryStr("sounds/none");
    EXPECT_FALSE(library->GetSceneSound7()) << "the field set directly";
}
