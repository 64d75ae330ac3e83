#pragma once
// SpriteFont: maps characters to atlas sprites. SpriteGlyph is one character's sprite with the
// size factors the sprite text applies.
#include "Game/Utility/SpriteAtlas.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector2.h"

namespace Game
{
class SpriteGlyph final : public managed::Object
{
    MANAGED_CLASS(SpriteGlyph, managed::Object)
public:
    // Its first character is the character the glyph draws.
    managed::Ref<managed::String> text = managed::String::New(u"");
    // An empty ID leaves the glyph out of the font.
    managed::Ref<managed::String> spriteId = managed::String::New(u"");
    float width = 1;
    float height = 1;
    managed::Ref<managed::Array<ZelvoEngine::Vector2>> uvs;
    managed::Ref<SpriteDef> sprite;
};

class SpriteFont : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(SpriteFont, ZelvoEngine::MonoBehaviour)
public:
    using GlyphTable = managed::Dictionary<char16_t, managed::Ref<SpriteGlyph>>;

    void Construct();
    // ArgumentException for a character given two glyphs.
    void Build(managed::Ref<SpriteAtlas> atlas);
    // KeyNotFoundException for a character without a glyph.
    managed::Ref<SpriteGlyph> GetGlyph(char16_t character);

    managed::Ref<managed::List<managed::Ref<SpriteGlyph>>> glyphList;
    managed::Ref<GlyphTable> glyphs;
};
}  // namespace Game
