// The menus' text work against the work it stands on, in one run:
// - InlineIconText::Apply on a text mesh whose 200-character text names 10 icons (of 5 registry
//   entries, two materials), against setting the same 200-character text on the same kind of text
//   mesh without icons (aim: at most 5 times); each side puts its mesh back untimed between runs;
// - reading the game configuration's text into its data (GameConfig::Read: parse, then fill the
//   18 switches by name), against parsing the same text with nlohmann-json (aim: at most 1.5 times).
// The text meshes use a font without glyph images, so both sides lay out and build the same mesh
// of no glyphs; what the first pair measures is the icon work around it.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameScripts.h"
#include "Game/MenusTwo/InlineIconText.h"
#include "Game/MenusTwo/PrefabRegistry.h"
#include "Game/Utility/SpriteAtlas.h"
#include "Runtime/IMGUI/Font.h"
#include "Runtime/IMGUI/TextMesh.h"
#include "Runtime/IMGUI/TextScriptingCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Tests/RenderingTestEngine.h"

namespace
{
using managed::Ref;
using managed::String;

constexpr int kIconCount = 10;
constexpr size_t kTextLength = 200;

const char* const kConfigText = R"({
  "FlagH": false, "FlagE": true, "AnalyticsEnabled": false, "FlagD": false, "FlagK": false, "FlagF": false,
  "StringC": "", "StringD": "", "StringF": "kept for the data file", "StringE": "store-7", "StringB": "2.4.1",
  "StringA": "standard",
  "FlagC": true, "FlagG": false, "FlagB": false, "FlagA": true, "FlagI": false, "FlagJ": false
})";

void StartEngine()
{
    static const bool s_Started = [] {
        // The text classes are set up with the engine's own.
        RegisterFontClass();
        RegisterTextMeshClass();
        StartRenderingTestEngine();
        RegisterTextInternalCalls();
        SetScriptAssemblyLoader(Game::kGameAssemblyName, &OpenGameAssembly);
        CreateScriptManager({"ZelvoEngine.dll", Game::kGameAssemblyName});
        return true;
    }();
    (void)s_Started;
}

Ref<ZelvoEngine::Material> NewMaterial(const char* name)
{
    Ref<ZelvoEngine::Material> material = managed::Cast<ZelvoEngine::Material>(Ref<managed::Object>(
        ObjectToScriptingWrapper(::Object::CreateByClassID(kMaterialClassID, 0, kMemBaseObject, kCreateObjectDefault))));
    material->set_name(String::FromUtf8(name));
    return material;
}

// A text mesh of a font of size 20 on a game object of its own.
Ref<ZelvoEngine::TextMesh> NewTextMesh(const char* name)
{
    GameObject& object = CreateGameObjectWithComponents(name, {"Transform", "MeshRenderer", "TextMesh"});
    auto* font = static_cast<Font*>(::Object::CreateByClassID(kFontClassID, 0, kMemBaseObject, kCreateObjectDefault));
    font->SetFontSize(20);
    auto* mesh = static_cast<::TextMesh*>(object.QueryComponentDerivedFrom(kTextMeshClassID));
    mesh->SetFont(font);
    return managed::Cast<ZelvoEngine::TextMesh>(Ref<managed::Object>(ObjectToScriptingWrapper(mesh)));
}

// The registry of five icons and the atlas of their sprites, as the live instances.
void MakeIcons()
{
    static const bool s_Made = [] {
        Ref<ZelvoEngine::GameObject> host = ZelvoEngine::GameObject::Create(String::FromUtf8("Icons"));
        Ref<Game::PrefabRegistry> registry = host->AddComponent<Game::PrefabRegistry>();
        registry->Entries = managed::New<managed::List<Ref<Game::NamedValue>>>();
        Ref<Game::SpriteAtlas::SpriteList> sprites = managed::New<Game::SpriteAtlas::SpriteList>();
        Ref<ZelvoEngine::Material> materials[] = {NewMaterial("iconsA"), NewMaterial("iconsB")};
        const char* const names[] = {"coin", "star", "gem", "key", "bolt"};
        for (int i = 0; i < 5; ++i)
        {
            Ref<Game::NamedValue> entry = managed::New<Game::NamedValue>();
            entry->Name = String::FromUtf8(names[i]);
            entry->SpriteName = String::FromUtf8(std::string("icon-") + names[i]);
            entry->Scale = 1.25f;
            entry->Material = materials[i % 2];
            registry->Entries->Add(entry);
            Ref<Game::SpriteDef> sprite = managed::New<Game::SpriteDef>();
            sprite->id = entry->SpriteName;
            sprite->uvRect = ZelvoEngine::Rect(0.125f * i, 0.5f, 0.125f, 0.125f);
            sprites->Add(sprite);
        }
        Game::PrefabRegistry::set_Instance(registry);
        Ref<Game::SpriteAtlas> atlas = host->AddComponent<Game::SpriteAtlas>();
        atlas->FillDictionary(sprites);
        Game::SpriteAtlas::instance = atlas;
        return true;
    }();
    (void)s_Made;
}

// 200 characters naming each of the five icons twice.
Ref<String> IconText()
{
    std::string text;
    const char* const names[] = {"coin", "star", "gem", "key", "bolt"};
    for (int i = 0; i < kIconCount; ++i)
        text += std::string("pay one ") + names[i % 5] + " here ";
    while (text.size() < kTextLength)
        text += '.';
    text.resize(kTextLength);
    return String::FromUtf8(text);
}

void BM_InlineIconApply(benchmark::State& state)
{
    StartEngine();
    MakeIcons();
    Ref<ZelvoEngine::TextMesh> mesh = NewTextMesh("Priced");
    Ref<ZelvoEngine::GameObject> owner = mesh->get_gameObject();
    Ref<Game::InlineIconText> icons = owner->AddComponent<Game::InlineIconText>();
    Ref<managed::Array<Ref<ZelvoEngine::Object>>> fontMaterials = mesh->get_renderer()->get_sharedMaterials();
    const Ref<String> text = IconText();
    for (auto _ : state)
    {
        state.PauseTiming();
        mesh->set_text(text);
        mesh->get_renderer()->set_sharedMaterials(fontMaterials);
        state.ResumeTiming();
        icons->Apply();
    }
    state.counters["markup_units"] = static_cast<double>(mesh->get_text()->get_Length());
}
BENCHMARK(BM_InlineIconApply);

void BM_PlainTextMeshSetText(benchmark::State& state)
{
    StartEngine();
    Ref<ZelvoEngine::TextMesh> mesh = NewTextMesh("Plain");
    const Ref<String> text = IconText();
    const Ref<String> other = String::FromUtf8(std::string(kTextLength, 'x'));
    for (auto _ : state)
    {
        // Another text first, so that every timed setting changes the text.
        state.PauseTiming();
        mesh->set_text(other);
        state.ResumeTiming();
        mesh->set_text(text);
    }
}
BENCHMARK(BM_PlainTextMeshSetText);

void BM_GameConfigRead(benchmark::State& state)
{
    StartEngine();
    std::vector<std::string> problems;
    for (auto _ : state)
    {
        Ref<Game::GameConfigData> data = Game::GameConfig::Read(kConfigText, problems);
        benchmark::DoNotOptimize(data.Get());
    }
    if (!problems.empty())
        state.SkipWithError(problems.front().c_str());
}
BENCHMARK(BM_GameConfigRead);

void BM_NlohmannParse(benchmark::State& state)
{
    for (auto _ : state)
    {
        nlohmann::json parsed = nlohmann::json::parse(kConfigText);
        benchmark::DoNotOptimize(parsed);
    }
}
BENCHMARK(BM_NlohmannParse);
}  // namespace

BENCHMARK_MAIN();
