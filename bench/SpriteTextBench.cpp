// Sprite text set to a new 32-character text (glyph lookup, vertex, UV and index arrays, and the
// upload to a new mesh of its mesh filter), against building the same arrays with plain C++ from a
// glyph table and setting them on a new mesh of a mesh filter through the engine's own mesh calls.
// Both sides destroy the mesh they made outside the measured time.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/SpriteQuad.h"
#include "Game/Utility/SpriteText.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/ScriptingCalls/ScriptingGameObjectCreation.h"
#include "ScriptApi/Rendering/Tests/RenderingTestEngine.h"

namespace
{
using managed::Ref;
using managed::String;

// Times changing a label between two fixed texts, once through the SpriteText component and once
// through vectors filled by BuildPlainArrays and set on an engine mesh. Both cases rely on
// SpriteTextScene, which starts the engine and script side a single time and builds the font,
// atlas and label. In each iteration a mesh is made under the clock, then detached from its filter
// and destroyed with the clock paused, so meshes do not pile up.
constexpr int kGlyphs = 64;
// Both have 32 characters, all within the font's range, and alternate so that each timed call
// brings a text different from the one before.
const char16_t* const kTexts[2] = {u"THE QUICK BROWN FOX JUMPS OVER T", u"PACK MY BOX WITH FIVE DOZEN JUGS"};

// Takes the engine's console output and drops it, which keeps the benchmark's own report readable.
int QuietConsole(int, const char*, va_list) { return 0; }

// Covers the 64 characters from space to underscore; 'A' is index 33.
char16_t GlyphCharacter(int index) { return static_cast<char16_t>(u' ' + index); }

// Glyph sprites of 48 x 64 pixels, each with its own cell of an 8 x 8 atlas.
Ref<Game::SpriteDef> GlyphSprite(int index)
{
    Ref<Game::SpriteDef> sprite = managed::New<Game::SpriteDef>(String::FromUtf8("glyph_" + std::to_string(index)),
                                                                String::FromUtf8("g"), String::FromUtf8(""), nullptr, 0, 0,
                                                                48, 64, 0, 0, 0, 0, 48, 64, 0, 0);
    // Column and row of the cell, in eighths: index 10 is column 2, row 1, so its corner is at
    // (0.25, 0.125). The row relies on integer division.
    sprite->uvRect = ZelvoEngine::Rect(static_cast<float>(index % 8) / 8, static_cast<float>(index / 8) / 8, 0.125f, 0.125f);
    return sprite;
}

struct Scene
{
    // The filter sits on the same object as the text, and through it the benchmark reaches the
    // mesh the text made.
    Ref<Game::SpriteText> text;
    Ref<ZelvoEngine::MeshFilter> filter;
};

Scene MakeScene()
{
    try
    {
        // The hook goes in before the engine starts, so start-up messages are dropped too.
        SetConsolePrintHook(&QuietConsole);
        StartRenderingTestEngine();
        // The loader is registered before the script manager is created with that assembly's name.
        SetScriptAssemblyLoader(Game::kGameAssemblyName, &OpenGameAssembly);
        CreateScriptManager({kEngineAssemblyName, Game::kGameAssemblyName});
        GameObject& object = CreateGameObjectWithComponents("Label", {"Transform", "MeshFilter", "MeshRenderer"});
        Scene scene;
        scene.text = managed::Cast<Game::SpriteText>(Ref<managed::Object>(ObjectToScriptingWrapper(
            ScriptingAddComponentByType(object, Game::SpriteText::StaticClass()->GetSystemType()))));
        scene.filter = scene.text->GetComponent<ZelvoEngine::MeshFilter>();
        Ref<Game::SpriteFont> font = managed::Cast<Game::SpriteFont>(Ref<managed::Object>(ObjectToScriptingWrapper(
            ScriptingAddComponentByType(object, Game::SpriteFont::StaticClass()->GetSystemType()))));
        Ref<Game::SpriteAtlas::SpriteList> sprites = managed::New<Game::SpriteAtlas::SpriteList>();
        for (int i = 0; i < kGlyphs; ++i)
        {
            // Sprite and glyph are tied by the id "glyph_<i>": the glyph stores only that id. The
            // atlas's dictionary is therefore filled before the font is built from the atlas, and
            // the text gets the font last.
            sprites->Add(GlyphSprite(i));
            Ref<Game::SpriteGlyph> glyph = managed::New<Game::SpriteGlyph>();
            glyph->text = String::New(std::u16string(1, GlyphCharacter(i)));
            glyph->spriteId = String::FromUtf8("glyph_" + std::to_string(i));
            font->glyphList->Add(glyph);
        }
        Ref<Game::SpriteAtlas> atlas = managed::New<Game::SpriteAtlas>();
        atlas->FillDictionary(sprites);
        font->Build(atlas);
        scene.text->font = font;
        return scene;
    }
    catch (const managed::ManagedException& failure)
    {
        // No benchmark can run without the scene, so a managed exception during setup is printed
        // and ends the process.
        std::fprintf(stderr, "setting up the sprite text failed: %s\n", failure.GetException()->get_Message()->ToUtf8().c_str());
        std::abort();
    }
}

Scene& SpriteTextScene()
{
    // The engine must be started once for the whole program, so whichever benchmark runs first
    // builds the scene and the other finds it ready.
    static Scene s_Scene = MakeScene();
    return s_Scene;
}

// The plain side: glyph sizes and UV rectangles by character, the arrays in vectors.
struct PlainGlyph
{
    float width, height;
    // The near corner of the rectangle and its extent; u + du and v + dv give the far corner.
    float u, v, du, dv;
};

// Lays the characters side by side from x = 0, each as a quad with its own four vertices. A
// character without a table entry makes at() throw; an empty text gives empty arrays.
void BuildPlainArrays(const std::unordered_map<char16_t, PlainGlyph>& glyphs, const std::u16string& text,
                      std::vector<Vector3f>& vertices, std::vector<Vector2f>& uvs, std::vector<int32_t>& triangles)
{
    const size_t n = text.size();
    // The caller keeps the vectors between calls, so texts of equal length reuse their storage
    // after the first.
    vertices.resize(4 * n);
    uvs.resize(4 * n);
    triangles.resize(6 * n);
    float advance = 0;
    for (size_t i = 0; i < n; ++i)
    {
        const PlainGlyph& glyph = glyphs.at(text[i]);
        // Index of the quad's first vertex: character 2 owns vertices 8 to 11, and its triangles
        // are 8, 9, 10 and 10, 11, 8.
        const int32_t base = static_cast<int32_t>(4 * i);
        // Corners run bottom left, top left, top right, bottom right; the UVs below must keep the
        // same order.
        vertices[4 * i] = Vector3f(advance, 0, 0);
        vertices[4 * i + 1] = Vector3f(advance, glyph.height, 0);
        vertices[4 * i + 2] = Vector3f(advance + glyph.width, glyph.height, 0);
        vertices[4 * i + 3] = Vector3f(advance + glyph.width, 0, 0);
        uvs[4 * i] = Vector2f(glyph.u, glyph.v);
        uvs[4 * i + 1] = Vector2f(glyph.u, glyph.v + glyph.dv);
        uvs[4 * i + 2] = Vector2f(glyph.u + glyph.du, glyph.v + glyph.dv);
        uvs[4 * i + 3] = Vector2f(glyph.u + glyph.du, glyph.v);
        const std::array<int32_t, 6> quad = {base, base + 1, base + 2, base + 2, base + 3, base};
        std::copy(quad.begin(), quad.end(), triangles.begin() + static_cast<std::ptrdiff_t>(6 * i));
        advance += glyph.width;
    }
}
}  // namespace

static void BM_SpriteTextSetText(benchmark::State& state)
{
    Scene& scene = SpriteTextScene();
    // Managed strings are made up front, so the loop times only the setting of the text.
    const Ref<String> texts[2] = {String::New(kTexts[0]), String::New(kTexts[1])};
    int next = 0;
    for (auto _ : state)
    {
        scene.text->set_Text(texts[next]);
        next ^= 1;
        // The text makes a new mesh each time: the old one goes outside the measured time.
        state.PauseTiming();
        // The mesh is fetched before the filter is cleared, because the filter is what leads to it
        // here.
        Ref<ZelvoEngine::Mesh> mesh = scene.filter->get_sharedMesh();
        scene.filter->set_sharedMesh(nullptr);
        ZelvoEngine::Object::DestroyImmediate(mesh.Get());
        // Drops the text's own reference, which would otherwise still name the destroyed mesh when
        // the next text is set.
        scene.text->builtMesh = nullptr;
        state.ResumeTiming();
    }
    // The last iteration destroyed its mesh, so the text is set once more to have one to check: 32
    // quads of four vertices are 128.
    scene.text->set_Text(texts[next]);
    if (scene.filter->get_sharedMesh()->get_vertexCount() != 4 * 32)
        state.SkipWithError("the text did not make 32 quads");
}
BENCHMARK(BM_SpriteTextSetText)->Unit(benchmark::kMicrosecond);

static void BM_PlainArraysOnEngineMesh(benchmark::State& state)
{
    // Called for its effect only: the engine has to be running before objects and meshes can be
    // created.
    SpriteTextScene();
    std::unordered_map<char16_t, PlainGlyph> glyphs;
    // Same pixel size and atlas cells as GlyphSprite gives, with the size already turned into
    // units.
    for (int i = 0; i < kGlyphs; ++i)
        glyphs[GlyphCharacter(i)] = {48 * Game::SpriteQuad::kUnitsPerPixel, 64 * Game::SpriteQuad::kUnitsPerPixel,
                                     static_cast<float>(i % 8) / 8, static_cast<float>(i / 8) / 8, 0.125f, 0.125f};
    const std::u16string texts[2] = {kTexts[0], kTexts[1]};
    GameObject& object = CreateGameObjectWithComponents("Plain", {"Transform", "MeshFilter", "MeshRenderer"});
    auto* filter = static_cast<MeshFilter*>(object.QueryComponentDerivedFrom(kMeshFilterClassID));
    std::vector<Vector3f> vertices;
    std::vector<Vector2f> uvs;
    std::vector<int32_t> triangles;
    int next = 0;
    for (auto _ : state)
    {
        BuildPlainArrays(glyphs, texts[next], vertices, uvs, triangles);
        next ^= 1;
        // A new mesh each time, as the sprite text makes one, shown by the filter.
        auto* mesh = static_cast<::Mesh*>(::Object::CreateByClassID(kMeshClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // Vertices go in first, since the indices and UVs refer to them; normals and bounds are
        // computed from the finished arrays.
        mesh->SetVertices(vertices.data(), vertices.size());
        mesh->SetTrianglesInt32(triangles.data(), static_cast<uint32_t>(triangles.size()), 0, kPrimitiveTriangles);
        mesh->SetUV(0, uvs.data(), uvs.size());
        filter->SetSharedMesh(PPtr<::Mesh>(mesh));
        mesh->RecalculateNormals();
        mesh->RecalculateBounds();
        benchmark::DoNotOptimize(mesh);
        // Its predecessor goes outside the measured time, as on the sprite text's side.
        state.PauseTiming();
        // The filter lets go of the mesh before it is destroyed, so it never points at a dead one.
        filter->SetSharedMesh(PPtr<::Mesh>());
        DestroyObjectHighLevel(mesh, false);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlainArraysOnEngineMesh)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
