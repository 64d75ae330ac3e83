// The bundle writer program's bundles read back by the player through the bundle store: assets by
// name, each with what it reaches loaded before it, the main asset, and descriptions refused
// without harm to the bundle written before.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Game/Framework/AssetRef.h"
#include "Game/Framework/BundleStore.h"
#include "Game/Tests/GamePlayer.h"
#include "Runtime/AssetBundles/AssetBundle.h"
#include "ScriptApi/Core/AudioClip.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/TextAsset.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/WaitFor.h"

namespace bundlewritertests
{
using managed::Ref;

Ref<managed::String> WrittenStr(const std::string& text) { return managed::String::FromUtf8(text); }

// A prefab with a child, both sounding one clip, and a text asset, the bundle's main asset.
std::string WrittenDescription()
{
    // Objects are tied together by id: a "ref" names the id of another object, and "assets" gives
    // the name an object is looked up by, which differs from its own name ("Music/Theme" finds the
    // object "Theme"). Echo lists no Transform on purpose; the writer has to supply one, and the
    // preload check below counts it.
    return R"({
 "name": "Written",
 "objects": [)" + gametest::SilentClip("themeClip", "ThemeClip", 0.25f) + R"(,
  {"class": "TextAsset", "id": "readme", "fields": {"m_Name": "Readme", "m_Script": "read me"}}],
 "gameObjects": [
  {"name": "Theme", "id": "theme", "components": [{"class": "Transform"},
    {"class": "AudioSource", "fields": {"m_audioClip": {"ref": "themeClip"}, "m_PlayOnAwake": false, "Loop": true}}],
   "children": [{"name": "Echo", "components": [{"class": "AudioSource", "fields": {"m_audioClip": {"ref": "themeClip"}}}]}]}],
 "assets": [{"name": "Music/Theme", "asset": {"ref": "theme"}}, {"name": "Notes/Readme", "asset": {"ref": "readme"}}],
 "mainAsset": {"ref": "readme"}
})";
}

// The writer runs as a separate program and its output is then loaded by the player, so the two
// agree only through the file itself.
class BundleWriterPlayerTest : public gametest::GamePlayerTest
{
protected:
    ~BundleWriterPlayerTest() override
    {
        // The store forgets its handlers as it is destroyed, which needs it still the instance.
        StopPlayer();
        // Static members outlive the test; a table left here would show the next test a record of
        // a bundle whose folder is gone.
        Game::BundleStore::Records = nullptr;
        Game::BundleStore::Instance = nullptr;
        Game::BundleStore::AllBundlesLoaded = false;
    }
    // The description goes through a file named bundle.json, and the name matters because the
    // refusal test looks for it in the message. The exit code is not judged here, so the same
    // helper serves both success and refusal.
    testsupport::ProgramRun WriteBundle(const std::string& description, const std::string& output)
    {
        const std::string path = m_Files.File("bundle.json");
        EXPECT_TRUE(testsupport::WriteFileBytes(path, description.data(), description.size()));
        return testsupport::RunProgram({BUNDLE_WRITER_PROGRAM, path, output}, m_Files.Path(), {});
    }
    // The store's record of the file, loaded by the engine's reader.
    Ref<Game::BundleRecord> LoadThroughTheStore(const std::string& file)
    {
        // The table is filled by hand in place of a synchronisation run. The record has to be in
        // it before StartFetch, which is given only the name.
        Game::BundleStore::Records = managed::New<Game::BundleStore::RecordTable>();
        Ref<Game::BundleRecord> record =
            managed::New<Game::BundleRecord>(WrittenStr("Written"), WrittenStr("bundle"), true, WrittenStr(file));
        Game::BundleStore::Records->Add(WrittenStr("Written"), record);
        Game::BundleStore::StartFetch(WrittenStr("Written"));
        EXPECT_TRUE(testsupport::WaitFor([this] {
            RunFrames(1);
            return Game::BundleStore::IsLoaded(WrittenStr("Written"));
        })) << "the written bundle did not load";
        // The record is returned even when the wait ran out, so the caller still has to check that
        // it holds a bundle.
        return record;
    }
    // The class names of an asset's slice of the preload table, sorted.
    static std::vector<std::string> PreloadClasses(::AssetBundle& bundle, const std::string& name)
    {
        std::vector<std::string> classes;
        // The name has to be in the bundle, as the first entry of the range is read without a
        // test. The info gives a start and a length: index 2 with size 3 would cover the entries
        // 2, 3 and 4.
        const AssetInfo info = bundle.FindAssetRange(name).first->second;
        for (int32_t i = info.preloadIndex; i < info.preloadIndex + info.preloadSize; ++i)
        {
            ::Object* object = ResolveInstanceID(bundle.m_PreloadTable.at(static_cast<size_t>(i)));
            // An entry that resolves to no object is kept as "(none)", so it shows up in the
            // comparison instead of shortening the list.
            classes.push_back(object != nullptr ? ::Object::ClassIDToString(object->GetClassID()) : "(none)");
        }
        // Sorted because the tests care about which classes are in the slice, not about the order
        // the writer put them in.
        std::sort(classes.begin(), classes.end());
        return classes;
    }

    testsupport::TempDirectory m_Files;
};
}  // namespace bundlewritertests

using namespace bundlewritertests;

TEST_F(BundleWriterPlayerTest, AWrittenBundleLoadsItsAssetsByNameWithWhatTheyReach)
{
    const std::string file = m_Files.File("Written.bundle");
    const testsupport::ProgramRun written = WriteBundle(WrittenDescription(), file);
    // The program's output is attached, so a failure shows the writer's own reason.
    ASSERT_EQ(written.exitCode, 0) << written.output;
    ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription({}, "")));
    ASSERT_NO_FATAL_FAILURE(Start());
    RunFrames(1);
    Ref<Game::BundleRecord> record = LoadThroughTheStore(file);
    ASSERT_TRUE(record && record->HasBundle());

    // Names are found whatever their case.
    Ref<ZelvoEngine::GameObject> theme = managed::New<Game::AssetRef>(WrittenStr("Written"), WrittenStr("MUSIC/theme"))->Load<ZelvoEngine::GameObject>();
    ASSERT_TRUE(theme);
    EXPECT_EQ(theme->get_name()->ToUtf8(), "Theme");
    Ref<ZelvoEngine::AudioSource> source = theme->GetComponent<ZelvoEngine::AudioSource>();
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->get_loop());
    Ref<ZelvoEngine::AudioClip> clip = source->get_clip();
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->get_name()->ToUtf8(), "ThemeClip");
    // The description asks for 0.25 seconds; the tolerance allows for a length rounded to whole
    // samples.
    EXPECT_NEAR(clip->get_length(), 0.25f, 0.01f);
    Ref<ZelvoEngine::Transform> echo = theme->get_transform()->Find(WrittenStr("Echo"));
    ASSERT_TRUE(echo) << "the child came with its prefab";
    // Instance ids are compared rather than references, since the id identifies the engine object
    // behind the managed one. A clip written twice would give two ids.
    EXPECT_EQ(echo->GetComponent<ZelvoEngine::AudioSource>()->get_clip()->GetInstanceID(), clip->GetInstanceID()) << "one clip, shared";

    Ref<ZelvoEngine::TextAsset> readme = Game::BundleStore::LoadAsset<ZelvoEngine::TextAsset>(WrittenStr("Written"), WrittenStr("Notes/Readme"));
    ASSERT_TRUE(readme);
    EXPECT_EQ(readme->get_text()->ToUtf8(), "read me");
    Ref<ZelvoEngine::Object> mainAsset = record->Bundle->get_mainAsset();
    ASSERT_TRUE(mainAsset);
    EXPECT_EQ(mainAsset->GetInstanceID(), readme->GetInstanceID()) << "the main asset";

    // The prefab's slice holds its components, its child with the transform it was given, and the clip.
    auto* bundle = dynamic_cast<::AssetBundle*>(::Object::IDToPointer(record->Bundle->GetInstanceID()));
    // The managed bundle does not expose the preload table, so the engine object behind it is
    // looked up by its instance id.
    ASSERT_NE(bundle, nullptr);
    // Six entries: Theme's Transform and AudioSource, then Echo with its own Transform and
    // AudioSource, and the clip once although both sources use it. The single GameObject is Echo,
    // since the prefab's root is the asset and not part of what it reaches.
    EXPECT_EQ(PreloadClasses(*bundle, "music/theme"),
              (std::vector<std::string>{"AudioClip", "AudioSource", "AudioSource", "GameObject", "Transform", "Transform"}));
    EXPECT_TRUE(PreloadClasses(*bundle, "notes/readme").empty()) << "a text asset reaches nothing";
}

TEST_F(BundleWriterPlayerTest, ARefusedDescriptionSaysWhyAndLeavesTheBundleWrittenBefore)
{
    const std::string file = m_Files.File("Written.bundle");
    // Six plain bytes stand in for an earlier bundle; the writer must leave them alone, so their
    // content does not matter.
    ASSERT_TRUE(testsupport::WriteFileBytes(file, "before", 6));
    std::string outside = WrittenDescription();
    // The replaced text {"ref": "themeClip"} is 20 characters long. Only its first occurrence
    // changes, so a single bad reference among good ones is enough for a refusal.
    outside.replace(outside.find(R"({"ref": "themeClip"})"), 20, R"({"ref": "elsewhere"})");
    struct Case
    {
        const char* what;
        std::string description;
        const char* message;
    };
    // The cases fail at different depths: text that cannot be parsed, a parsed description without
    // its name, and a complete one whose reference leads nowhere.
    const Case cases[] = {
        {"a reference out of the bundle", outside, "'elsewhere' is not an object of the bundle 'Written'"},
        {"no bundle name", R"({"objects": []})", "a bundle needs a \"name\""},
        {"not JSON", "{", "bundle.json:"},
    };
    for (const Case& c : cases)
    {
        const testsupport::ProgramRun run = WriteBundle(c.description, file);
        EXPECT_EQ(run.exitCode, 1) << c.what;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.what << ": " << run.output;
        std::string kept;
        // Read again after each run, because a writer that opened its output before checking the
        // description would already have emptied the file.
        ASSERT_TRUE(testsupport::ReadFileBytes(file, kept));
        EXPECT_EQ(kept, "before") << c.what;
    }
}
