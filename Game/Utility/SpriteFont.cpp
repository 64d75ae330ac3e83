/*
 * Resolves a font's glyph list against the atlas and indexes it by character. Build must run
 * before GetGlyph can find anything.
 */
#include "Game/Utility/SpriteFont.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/SpriteQuad.h"
#include "Platform/Managed/Text/StringFunctions.h"

MANAGED_REGISTER(Game::SpriteGlyph, Game::kGameImage, "", "SpriteGlyph")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(text);
    MANAGED_FIELD(spriteId);
    MANAGED_FIELD(width);
    MANAGED_FIELD(height);
    MANAGED_FIELD(uvs);
    MANAGED_FIELD(sprite);
}

MANAGED_REGISTER(Game::SpriteFont, Game::kGameImage, "", "SpriteFont")
{
    MANAGED_FIELD(glyphList);
    MANAGED_FIELD(glyphs).Private();
    MANAGED_METHOD(Build);
    MANAGED_METHOD(GetGlyph);
}

namespace Game
{
using managed::Ref;

void SpriteFont::Construct()
{
    MonoBehaviour::Construct();
    glyphList = managed::New<managed::List<Ref<SpriteGlyph>>>();
    glyphs = managed::New<GlyphTable>();
}

void SpriteFont::Build(Ref<SpriteAtlas> atlas)
{
    // Lets Build run again: each SpriteText calls it from Start, and Add would throw on the
    // characters of an earlier run.
    glyphs->Clear();
    for (const Ref<SpriteGlyph>& glyph : *glyphList)
    {
        if (managed::IsNullOrEmpty(glyph->spriteId))
            continue;
        glyph->sprite = atlas->GetSprite(glyph->spriteId);
        glyphs->Add(glyph->text->get_Chars(0), glyph);
        // Needs the sprite resolved above. These UVs have no inset; SpriteText computes its own
        // from the sprite's border.
        glyph->uvs = SpriteQuad::RectUvs(glyph->sprite->uvRect, 0, 0);
    }
}

Ref<SpriteGlyph> SpriteFont::GetGlyph(char16_t character) { return glyphs->get_Item(character); }
}  // namespace Game
