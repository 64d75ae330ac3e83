// Sprite fonts and sprite text in the player: glyph quads laid out from their sprites, anchors, an
// unchanged text that uploads nothing, fonts that name a character twice, and the label helper that
// puts a screen's number into a sprite text or a text mesh.
#include <gtest/gtest.h>

#include "Game/Tests/GamePlayer.h"
#include "Game/Utility/LabelText.h"
#include "Game/Utility/SpriteText.h"
#include "ScriptApi/Rendering/TextMesh.h"
#include "TestSupport/ManagedExceptions.h"

namespace spritetextplayertests
{
using managed::Ref;
using managed::String;
using ZelvoEngine::Vector3;

Ref<String> S(const char* text) { return String::FromUtf8(text); }

// Ties one character to the ID of the sprite that draws it. The ID is only looked up when the font
// is built, so a glyph may be made before its sprite exists.
Ref<Game::SpriteGlyph> Glyph(const char* character, const char* spriteId)
{
    Ref<Game::SpriteGlyph> glyph = managed::New<Game::SpriteGlyph>();
    glyph->text = S(character);
    glyph->spriteId = S(spriteId);
    return glyph;
}

Ref<Game::SpriteDef> Sprite(const char* id, int32_t width, int32_t height)
{
    Ref<Game::SpriteDef> sprite = managed::New<Game::SpriteDef>(S(id), S("n"), S(""), nullptr, 0, 0, width, height, 0, 0,
                                                                0, 0, width, height, 0, 0);
    // All sprites share one UV rectangle, whose right edge is at 0.5 + 0.125 = 0.625. The glyphs
    // differ in size only, which is what the layout tests look at.
    sprite->uvRect = ZelvoEngine::Rect(0.5f, 0.25f, 0.125f, 0.125f);
    return sprite;
}

class SpriteTextPlayerTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        const std::string mesh = R"({"class": "MeshFilter"}, {"class": "MeshRenderer"})";
        // Font and text are disabled so that they do not start by themselves. Each test decides
        // when the font is built, and one of them needs a text whose font is not built yet.
        const std::string level = gametest::ScriptObject("Font", "SpriteFont", R"("m_Enabled": 0)", mesh) + ", " +
                                  gametest::ScriptObject("Label", "SpriteText", R"("m_Enabled": 0)", mesh) + ", " +
                                  R"({"name": "Words", "components": [{"class": "Transform"}, {"class": "MeshRenderer"},
                                      {"class": "TextMesh", "fields": {"m_Text": ""}}]})";
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription({"SpriteFont", "SpriteText"}, level)));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        label = Find<Game::SpriteText>("Label");
        font = Find<Game::SpriteFont>("Font");
        ASSERT_TRUE(label && font);
        // This atlas is passed to the font's Build directly and is not published as the shared
        // instance, so there is no static to clean up after the test.
        atlas = managed::New<Game::SpriteAtlas>();
        Ref<Game::SpriteAtlas::SpriteList> sprites = managed::New<Game::SpriteAtlas::SpriteList>();
        sprites->Add(Sprite("glyph_a", 64, 64));
        sprites->Add(Sprite("glyph_b", 64, 64));
        // Half as high as the letters, to give the vertical alignment inside a line something to
        // move.
        sprites->Add(Sprite("glyph_dot", 64, 32));
        atlas->FillDictionary(sprites);
        label->font = font;
    }
    // Reads the filter anew on each call, because a text may swap its mesh. It is null until the
    // label has drawn something.
    Ref<ZelvoEngine::Mesh> Mesh() { return label->GetComponent<ZelvoEngine::MeshFilter>()->get_sharedMesh(); }

    Ref<Game::SpriteText> label;
    Ref<Game::SpriteFont> font;
    Ref<Game::SpriteAtlas> atlas;
};
}  // namespace spritetextplayertests

using namespace spritetextplayertests;

TEST_F(SpriteTextPlayerTest, GlyphQuadsFollowTheirSpritesAndTheAnchors)
{
    // Each entry is a character, a colon and a sprite ID. The first character is cut out, and spec
    // + 2 skips it and the colon; for "x:" that leaves an empty ID. The temporary string lives
    // until the end of the statement, so its c_str() is valid during the call.
    for (const char* spec : {"a:glyph_a", "b:glyph_b", ".:glyph_dot", "x:"})
        font->glyphList->Add(Glyph(std::string(spec).substr(0, 1).c_str(), spec + 2));
    font->Build(atlas);
    EXPECT_MANAGED_THROW(font->GetGlyph(u'x'), managed::KeyNotFoundException) << "an empty sprite ID is left out";
    EXPECT_FLOAT_EQ((*font->GetGlyph(u'a')->uvs)[2].x, 0.625f);

    // A 64-pixel glyph is 64 * 20 / 768 = 1.6667 units wide, so the second quad starts where the
    // first one ends and closes at 3.3333. Each glyph adds four vertices and two triangles, that
    // is six indices.
    label->set_Text(S("ab"));
    Ref<ZelvoEngine::Mesh> mesh = Mesh();
    ASSERT_TRUE(mesh);
    Ref<managed::Array<Vector3>> vertices = mesh->get_vertices();
    ASSERT_EQ(vertices->GetLength(), 8);
    EXPECT_NEAR((*vertices)[0].x, 0.0f, 1e-5);
    EXPECT_NEAR((*vertices)[2].x, 1.6667f, 1e-4);
    EXPECT_NEAR((*vertices)[2].y, 1.6667f, 1e-4);
    EXPECT_NEAR((*vertices)[4].x, 1.6667f, 1e-4);
    EXPECT_NEAR((*vertices)[6].x, 3.3333f, 1e-4);
    EXPECT_EQ(mesh->get_triangles()->GetLength(), 12);

    label->set_Text(S("ab"));
    EXPECT_TRUE(Mesh() == mesh) << "the same text builds nothing";
    // Rebuild lays the text out again even though it has not changed. It then has to notice that
    // the result equals what the mesh already holds.
    label->Rebuild();
    EXPECT_TRUE(Mesh() == mesh) << "equal arrays upload nothing";

    label->blockHAlign = 1;
    label->blockVAlign = 1;
    label->glyphVAlign = 1;
    // The new alignment fields take effect with this layout. The block is 3.3333 wide and 1.6667
    // high, so centring starts it at -1.6667 and -0.8333. The dot is 0.8333 high, and half of the
    // remaining 0.8333 lifts it by 0.4167.
    label->set_Text(S("a."));
    vertices = Mesh()->get_vertices();
    EXPECT_NEAR((*vertices)[0].x, -1.6667f, 1e-4) << "centred block";
    EXPECT_NEAR((*vertices)[0].y, -0.8333f, 1e-4);
    EXPECT_NEAR((*vertices)[4].y, -0.8333f + 0.4167f, 1e-4) << "the short glyph centred in the line";

    // A character without a glyph is an error and is not skipped or drawn as a gap.
    EXPECT_MANAGED_THROW(label->set_Text(S("a?")), managed::KeyNotFoundException);
}

TEST_F(SpriteTextPlayerTest, AChangedTextDestroysTheMeshItReplaces)
{
    for (const char* spec : {"a:glyph_a", "b:glyph_b"})
        font->glyphList->Add(Glyph(std::string(spec).substr(0, 1).c_str(), spec + 2));
    font->Build(atlas);
    // Stands for a mesh that was on the filter before the text drew anything. The text may replace
    // it but does not own it, so it must not destroy it.
    Ref<ZelvoEngine::Mesh> authored = managed::New<ZelvoEngine::Mesh>();
    label->GetComponent<ZelvoEngine::MeshFilter>()->set_sharedMesh(authored);
    label->set_Text(S("a"));
    Ref<ZelvoEngine::Mesh> first = Mesh();
    label->set_Text(S("ab"));
    Ref<ZelvoEngine::Mesh> second = Mesh();
    // The replaced mesh is only gone once a frame has passed, so the checks wait for one.
    RunFrames(1);
    EXPECT_TRUE(ZelvoEngine::Object::op_Implicit(authored.Get())) << "a mesh the text did not make is kept";
    EXPECT_FALSE(ZelvoEngine::Object::op_Implicit(first.Get())) << "the replaced mesh is destroyed";
    EXPECT_TRUE(ZelvoEngine::Object::op_Implicit(second.Get()));
    EXPECT_TRUE(Mesh() == second);
}

TEST_F(SpriteTextPlayerTest, AFontWithTwoGlyphsForOneCharacterFailsToBuild)
{
    // The two glyphs differ in their sprite, so keeping either one silently would draw the wrong
    // picture for somebody. The build refuses the pair.
    font->glyphList->Add(Glyph("a", "glyph_a"));
    font->glyphList->Add(Glyph("a", "glyph_b"));
    EXPECT_MANAGED_THROW(font->Build(atlas), managed::ArgumentException);
}

TEST_F(SpriteTextPlayerTest, ALabelShowsItsNumberInItsSpriteTextOrItsTextMesh)
{
    for (const char* spec : {"a:glyph_a", "b:glyph_b"})
        font->glyphList->Add(Glyph(std::string(spec).substr(0, 1).c_str(), spec + 2));
    // Before the sprite text has started its font is not built: the text is kept, not looked up.
    EXPECT_TRUE(Game::LabelText::Show(label->get_gameObject(), S("ab")));
    EXPECT_EQ(label->get_Text()->ToUtf8(), "ab");
    EXPECT_FALSE(Mesh()) << "nothing built before the start";
    // These two calls do by hand what the disabled components do not do themselves. The font comes
    // first, because the layout looks its glyphs up.
    font->Build(atlas);
    label->Rebuild();
    ASSERT_TRUE(Mesh());
    EXPECT_EQ(Mesh()->get_vertices()->GetLength(), 8) << "the kept text drawn once the font is built";
    // Started, a new number is drawn at once; a character without a glyph is the sprite text's error.
    EXPECT_TRUE(Game::LabelText::Show(label->get_gameObject(), S("b")));
    // One glyph is left of two, so the mesh now holds "b" alone.
    EXPECT_EQ(Mesh()->get_vertices()->GetLength(), 4);
    EXPECT_MANAGED_THROW(Game::LabelText::Show(label->get_gameObject(), S("?")), managed::KeyNotFoundException);

    Ref<ZelvoEngine::GameObject> words = ZelvoEngine::GameObject::Find(S("Words"));
    ASSERT_TRUE(words);
    // This object has a text mesh and no sprite text, so Show has to fall through to the second
    // kind.
    EXPECT_TRUE(Game::LabelText::Show(words, S("12")));
    EXPECT_EQ(words->GetComponent<ZelvoEngine::TextMesh>()->get_text()->ToUtf8(), "12") << "a text mesh takes the text";
    EXPECT_FALSE(Game::LabelText::Show(font->get_gameObject(), S("1"))) << "neither on the object";
    // A missing object gives the same answer as an object without a label, so a caller may pass a
    // label that a screen does not have.
    EXPECT_FALSE(Game::LabelText::Show(nullptr, S("1")));
}

// Each text destroys the meshes it built, replaced or with itself, whichever way it is destroyed; a
// clone made of a built text shows a mesh of its own, which outlives the original.
TEST_F(SpriteTextPlayerTest, TextsAndTheirClonesLeaveNoMeshBehind)
{
    for (const char* spec : {"a:glyph_a", "b:glyph_b"})
        font->glyphList->Add(Glyph(std::string(spec).substr(0, 1).c_str(), spec + 2));
    font->Build(atlas);
    // Counts every live mesh in the player, not only those on a filter, so a mesh that was
    // replaced and forgotten shows up as well.
    auto liveMeshes = [] { return ZelvoEngine::Object::FindObjectsOfType<ZelvoEngine::Mesh>()->GetLength(); };
    auto meshOf = [](const Ref<ZelvoEngine::GameObject>& text) {
        return text->GetComponent<ZelvoEngine::MeshFilter>()->get_sharedMesh();
    };
    auto instantiate = [](const Ref<Game::SpriteText>& text) {
        return managed::Cast<ZelvoEngine::GameObject>(ZelvoEngine::Object::Instantiate(text->get_gameObject().Get()));
    };
    // Taken after the font is built and before any text has drawn, so every later difference comes
    // from a text.
    const int32_t before = liveMeshes();

    // Texts built and destroyed at once, as a rebuilt tray's are.
    for (const char* words : {"a", "ab", "ba"})
    {
        // The label has not drawn yet, so each clone starts without a mesh and the one it shows is
        // its own work.
        Ref<ZelvoEngine::GameObject> made = instantiate(label);
        made->GetComponent<Game::SpriteText>()->set_Text(S(words));
        ASSERT_TRUE(meshOf(made));
        // DestroyImmediate acts inside the call and no frame runs in this loop, so the text's mesh
        // must be gone by the time the count is compared.
        ZelvoEngine::Object::DestroyImmediate(made.Get());
    }
    EXPECT_EQ(liveMeshes(), before) << "texts destroyed at once";

    label->set_Text(S("ab"));
    const Ref<ZelvoEngine::Mesh> original = Mesh();
    // Now the label has a mesh. The clone has to show a separate one straight away, without being
    // given a text first.
    Ref<ZelvoEngine::GameObject> clone = instantiate(label);
    Ref<Game::SpriteText> cloneText = clone->GetComponent<Game::SpriteText>();
    const Ref<ZelvoEngine::Mesh> cloneMesh = meshOf(clone);
    ASSERT_TRUE(cloneMesh);
    EXPECT_FALSE(cloneMesh == original) << "the clone shows a mesh of its own";
    // The clone's mesh must also match what a new layout gives, or this call would replace it.
    cloneText->Rebuild();
    EXPECT_TRUE(meshOf(clone) == cloneMesh) << "equal arrays keep the clone's mesh";
    ZelvoEngine::Object::Destroy(label->get_gameObject().Get());
    RunFrames(1);
    EXPECT_FALSE(ZelvoEngine::Object::op_Implicit(original.Get())) << "the original's mesh went with it";
    ASSERT_TRUE(ZelvoEngine::Object::op_Implicit(cloneMesh.Get())) << "the clone still draws";
    EXPECT_TRUE(meshOf(clone) == cloneMesh);
    // Being alive is not enough: the clone's mesh must still hold both glyphs after the original
    // and its mesh are gone.
    EXPECT_EQ(cloneMesh->get_vertices()->GetLength(), 8);
    EXPECT_EQ(cloneMesh->get_triangles()->GetLength(), 12);

    // Leaves two meshes to clear up in one frame: the one that "ab" used, just replaced, and the
    // one for "a", which goes with the clone. A text that remembered only its latest mesh would
    // miss the first.
    cloneText->set_Text(S("a"));
    ZelvoEngine::Object::Destroy(clone.Get());
    RunFrames(1);
    // The label was destroyed too, so with all texts gone the count is back at its start value.
    EXPECT_EQ(liveMeshes(), before) << "texts destroyed in a frame, the clone's replaced mesh too";
}
