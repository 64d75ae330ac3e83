// Arbitrary bytes read as a promotion font file, arbitrary text read as a promotion atlas document
// or as the panel's configuration document (the first byte chooses). Nothing may crash; a font
// that loads measures every glyph it has and builds its mesh; an atlas that loads keeps frames
// inside its texture; a document that reads keeps its counts and grid within their bounds and its
// app schemes plain.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/BitmapFont.h"
#include "Game/Utility/PromoAtlas.h"
#include "Game/Utility/PromoDocument.h"
#include "Runtime/Mono/MonoManager.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Mesh.h"
#include "ScriptApi/Rendering/Tests/RenderingTestEngine.h"
#include "ScriptApi/Rendering/Texture2D.h"

namespace
{
using managed::Ref;
using managed::String;

// Both the font and the atlas get a texture of this size, and ReadAtlas checks frames against it.
// The sides differ, so a frame tested against the wrong side can be noticed.
constexpr int32_t kTextureWidth = 256;
constexpr int32_t kTextureHeight = 128;

// Aborts in every build, where a standard assert would vanish under NDEBUG.
void Check(bool holds)
{
    if (!holds)
        std::abort();
}

void Start()
{
    // The initializer of a function static runs once, so later inputs reuse the started engine.
    // The assembly loader is set before the script manager is given the game assembly's name.
    static const bool s_Started = [] {
        StartRenderingTestEngine();
        SetScriptAssemblyLoader(Game::kGameAssemblyName, &OpenGameAssembly);
        CreateScriptManager({kEngineAssemblyName, Game::kGameAssemblyName});
        return true;
    }();
    (void)s_Started;
}

void ReadFont(const std::string& bytes)
{
    Ref<managed::ByteArray> data = managed::ByteArray::New(int32_t(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), data->Data());
    Ref<Game::BitmapFont> font = managed::New<Game::BitmapFont>();
    // A refused font is an ordinary result, not a finding.
    if (!font->Load(data, ZelvoEngine::Texture2D::Create(kTextureWidth, kTextureHeight)))
        return;
    std::u16string known;
    // Asks for codes 32 to 127 and gathers those the font has, so the mesh text below holds at
    // most 96 characters, each with a known glyph.
    for (char16_t code = 32; code < 128; ++code)
    {
        Game::SpriteRegion region;
        if (font->TryGetGlyph(code, region))
        {
            // Written as what must hold, so a NaN coordinate fails as well.
            Check(region.uvRect[2] <= 1.0f && region.uvRect[3] <= 1.0f);
            known += code;
        }
    }
    if (!known.empty())
        Check(static_cast<bool>(font->BuildTextMesh(String::New(known), 0, 0, 0)));
    font->Unload();
}

void ReadAtlas(const std::string& text)
{
    Ref<Game::PromoAtlas> atlas = managed::New<Game::PromoAtlas>();
    if (!atlas->Load(String::FromUtf8(text), ZelvoEngine::Texture2D::Create(kTextureWidth, kTextureHeight)))
        return;
    // The names come from the atlas itself, so each lookup must succeed.
    for (const std::u16string& name : atlas->SpriteNames())
    {
        Game::SpriteRegion region;
        Check(atlas->TryGetSprite(String::New(name), region));
        // A frame may touch the edge but not pass it: 200 + 56 = 256 passes in width, while 100 +
        // 29 = 129 aborts in height.
        Check(region.pixelRect[0] + region.pixelRect[2] <= kTextureWidth);
        Check(region.pixelRect[1] + region.pixelRect[3] <= kTextureHeight);
    }
    atlas->Unload();
}
bool PlainToken(const std::u16string& text)
{
    for (char16_t c : text)
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'+' ||
              c == u'-' || c == u'.' || c == u'_'))
            return false;
    return true;
}

void ReadDocument(const std::string& text)
{
    Game::PromoDocument document;
    std::string problem;
    if (!Game::PromoDocument::Parse(text, document, problem))
    {
        // A refused document must give a reason.
        Check(!problem.empty());
        return;
    }
    const Game::PromoLayout& layout = document.layout;
    Check(layout.columns >= 1 && layout.columns <= Game::PromoDocument::kMaxGridSide);
    Check(layout.rows >= 1 && layout.rows <= Game::PromoDocument::kMaxGridSide);
    Check(layout.slideTime > 0 && layout.heightFraction > 0 && layout.heightFraction <= 1 && layout.verticalPosition > 0);
    Check(document.items.size() <= size_t(Game::PromoDocument::kMaxItems));
    Check(document.atlases.size() <= size_t(Game::PromoDocument::kMaxAssets));
    Check(document.fonts.size() <= size_t(Game::PromoDocument::kMaxAssets));
    // Only the scheme has to be present; the suffix and the store id may be empty.
    for (const Game::PromoItemText& item : document.items)
        Check(!item.urlScheme.empty() && PlainToken(item.urlScheme) && PlainToken(item.schemeSuffix) &&
              PlainToken(item.storeId));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Without a first byte there is no selector, and size - 1 below would wrap around.
    if (size == 0)
        return 0;
    Start();
    // Built with an explicit length, so zero bytes inside the input are kept. The selector is left
    // out: a first byte of 97 gives 97 % 3 = 1, and the atlas reader gets what follows.
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 3 == 0)
        ReadFont(rest);
    else if (data[0] % 3 == 1)
        ReadAtlas(rest);
    else
        ReadDocument(rest);
    return 0;
}
