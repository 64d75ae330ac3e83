/*
 * Lays out a string as one mesh, a quad per character. Start builds the font's glyph table and
 * then calls Rebuild; later changes come through set_Text. Rebuild measures the block, places each
 * quad by the alignment fields, and compares the arrays with the mesh on show before ShowNewMesh
 * replaces it. builtMesh tracks the mesh this text owns, and a mesh that came from elsewhere is
 * never destroyed here.
 */
#include "Game/Utility/SpriteText.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/RendererMaterials.h"
#include "Game/Utility/SpriteQuad.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Platform/Application.h"

MANAGED_REGISTER(Game::SpriteText, Game::kGameImage, "", "SpriteText")
{
    MANAGED_FIELD(font);
    MANAGED_FIELD(text);
    MANAGED_FIELD(blockVAlign);
    MANAGED_FIELD(blockHAlign);
    MANAGED_FIELD(glyphVAlign);
    MANAGED_FIELD(letterSpacing);
    MANAGED_FIELD(fontSource).Private();
    // Not serialized, so a clone wakes with it null; Awake takes that as the sign that the mesh in
    // the filter belongs to another text.
    MANAGED_FIELD(builtMesh).Private().NotSerialized();
    MANAGED_METHOD(get_Text);
    MANAGED_METHOD(set_Text);
    MANAGED_METHOD(Measure);
    MANAGED_METHOD(Rebuild);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnDestroy);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Vector2;
using ZelvoEngine::Vector3;

namespace
{
constexpr float kPixel = SpriteQuad::kUnitsPerPixel;

// World size of one glyph: sprite pixels times the glyph's own factor times units per pixel. The
// sprite must have been resolved by SpriteFont::Build.
Vector2 GlyphSize(const Ref<SpriteGlyph>& glyph)
{
    return Vector2(glyph->width * static_cast<float>(glyph->sprite->width) * kPixel,
                   glyph->height * static_cast<float>(glyph->sprite->height) * kPixel);
}

template <class T>
bool SameElements(const Ref<managed::Array<T>>& a, const Ref<managed::Array<T>>& b)
{
    // Compares bytes, which suits the plain floats and integers used here. 0 and -0 count as
    // different, at the cost of one needless new mesh. Two null arrays do not count as equal, and
    // empty ones skip memcmp.
    return !a.IsNull() && !b.IsNull() && a->GetLength() == b->GetLength() &&
           (a->GetLength() == 0 || std::memcmp(a->Data(), b->Data(), sizeof(T) * static_cast<size_t>(a->GetLength())) == 0);
}
}  // namespace

void SpriteText::Construct()
{
    MonoBehaviour::Construct();
    text = managed::String::New(u"");
}

void SpriteText::set_Text(Ref<managed::String> value)
{
    // Compares contents, not references. Null and empty count as different, so going from one to
    // the other does rebuild, though with no quads.
    if (!value.IsNull() && !text.IsNull() && value->View() == text->View())
        return;
    if (value.IsNull() && text.IsNull())
        return;
    text = std::move(value);
    Rebuild();
}

Vector2 SpriteText::Measure() { return MeasureGlyphs(nullptr); }

Vector2 SpriteText::MeasureGlyphs(std::vector<Ref<SpriteGlyph>>* glyphsOfText)
{
    if (managed::IsNullOrEmpty(text))
        return Vector2(0, 0);
    float width = 0, height = 0;
    for (char16_t character : text->View())
    {
        Ref<SpriteGlyph> glyph = font->GetGlyph(character);
        const Vector2 size = GlyphSize(glyph);
        // Letter spacing is in pixels and is added for every character, the last included. Two
        // 16-pixel glyphs at factor 1 with spacing 2 measure 36 pixels, or 0.9375 units.
        width += letterSpacing * kPixel + size.x;
        height = std::max(height, size.y);
        if (glyphsOfText != nullptr)
            glyphsOfText->push_back(std::move(glyph));
    }
    return Vector2(width, height);
}

void SpriteText::Rebuild()
{
    // Each character's glyph looked up once; a missing one throws before anything is built.
    std::vector<Ref<SpriteGlyph>> glyphsOfText;
    glyphsOfText.reserve(managed::IsNullOrEmpty(text) ? 0 : static_cast<size_t>(text->get_Length()));
    const Vector2 block = MeasureGlyphs(&glyphsOfText);
    // 0 starts the block at the origin, 1 centres it there and 2 ends it there. A block 0.9375
    // wide starts at 0, -0.46875 or -0.9375. Other values act like 0.
    const float startX = blockHAlign == 2 ? -block.x : blockHAlign == 1 ? -block.x / 2 : 0;
    const float startY = blockVAlign == 2 ? -block.y : blockVAlign == 1 ? -block.y / 2 : 0;
    const int32_t n = static_cast<int32_t>(glyphsOfText.size());
    Ref<managed::Array<Vector3>> vertices = managed::Array<Vector3>::New(4 * n);
    Ref<managed::Array<Vector2>> uvs = managed::Array<Vector2>::New(4 * n);
    Ref<managed::Array<int32_t>> triangles = managed::Array<int32_t>::New(6 * n);
    Vector3* quadVertices = vertices->Data();
    Vector2* quadUvs = uvs->Data();
    int32_t* quadTriangles = triangles->Data();
    float advance = 0;
    for (int32_t i = 0; i < n; ++i)
    {
        const Ref<SpriteGlyph>& glyph = glyphsOfText[static_cast<size_t>(i)];
        const Ref<SpriteDef>& sprite = glyph->sprite;
        const Vector2 size = GlyphSize(glyph);
        // Places a glyph within the block's height: 0 at the bottom, 1 in the middle, 2 at the
        // top. In a block 20 pixels high, a 12-pixel glyph is lifted by 0, 4 or 8 pixels.
        const float lift = glyphVAlign == 1 ? (block.y - size.y) / 2 : glyphVAlign == 2 ? block.y - size.y : 0;
        const float x0 = startX + advance, y0 = startY + lift;
        quadVertices[4 * i] = Vector3(x0, y0, 0);
        quadVertices[4 * i + 1] = Vector3(x0, y0 + size.y, 0);
        quadVertices[4 * i + 2] = Vector3(x0 + size.x, y0 + size.y, 0);
        quadVertices[4 * i + 3] = Vector3(x0 + size.x, y0, 0);
        // The pattern of SpriteQuad's triangles shifted by four vertices per character: the second
        // character gets 4, 5, 6, 6, 7, 4.
        const int32_t quad[6] = {4 * i, 4 * i + 1, 4 * i + 2, 4 * i + 2, 4 * i + 3, 4 * i};
        std::copy(quad, quad + 6, quadTriangles + 6 * i);
        const ZelvoEngine::Rect& rect = sprite->uvRect;
        float du = 0, dv = 0;
        if (sprite->border > 0)
        {
            // Converts the border from pixels to texture units: border 2 of a 16-pixel sprite
            // whose uvRect is 0.125 wide gives 0.015625. The quad keeps its full size, so the
            // inner part of the sprite is stretched over it.
            du = static_cast<float>(sprite->border) * rect.width / static_cast<float>(sprite->width);
            dv = static_cast<float>(sprite->border) * rect.height / static_cast<float>(sprite->height);
        }
        SpriteQuad::WriteRectUvs(quadUvs + 4 * i, rect, du, dv);
        // Must stay the same step as in MeasureGlyphs, or the quads no longer fill the block that
        // the alignment was computed from.
        advance += letterSpacing * kPixel + size.x;
    }
    Ref<ZelvoEngine::MeshFilter> filter = GetComponent<ZelvoEngine::MeshFilter>();
    // Compares with whatever mesh the filter shows, including one this text did not build; when
    // all three arrays match, that mesh stays.
    if (Ref<ZelvoEngine::Mesh> current = filter->get_sharedMesh())
        if (SameElements(current->get_vertices(), vertices) && SameElements(current->get_triangles(), triangles) &&
            SameElements(current->get_uv(), uvs))
            return;
    ShowNewMesh(filter, vertices, triangles, uvs);
}

void SpriteText::ShowNewMesh(const Ref<ZelvoEngine::MeshFilter>& filter, const Ref<managed::Array<Vector3>>& vertices,
                             const Ref<managed::Array<int32_t>>& triangles, const Ref<managed::Array<Vector2>>& uvs)
{
    Ref<ZelvoEngine::Mesh> mesh = managed::New<ZelvoEngine::Mesh>();
    mesh->set_vertices(vertices);
    mesh->set_triangles(triangles);
    mesh->set_uv(uvs);
    // The filter switches to the new mesh before the old one is destroyed, so it is never left
    // showing a destroyed mesh.
    filter->set_sharedMesh(mesh);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    // The mesh this text built before is no longer drawn: counters change every frame.
    if (builtMesh)
        ZelvoEngine::Object::Destroy(builtMesh.Get());
    builtMesh = mesh;
}

void SpriteText::Awake()
{
    // A text that has built nothing yet and finds a mesh in its filter was copied with it from the
    // text it is a clone of: that mesh is the other's, and goes when the other does, so this copy
    // shows a mesh of its own from the start.
    if (!ZelvoEngine::Application::get_isPlaying() || builtMesh)
        return;
    Ref<ZelvoEngine::MeshFilter> filter = GetComponent<ZelvoEngine::MeshFilter>();
    if (!filter)
        return;
    // Copies the arrays instead of laying the text out again, since the font's table may not be
    // built before Start.
    if (Ref<ZelvoEngine::Mesh> copied = filter->get_sharedMesh())
        ShowNewMesh(filter, copied->get_vertices(), copied->get_triangles(), copied->get_uv());
}

void SpriteText::Start()
{
    // The glyph table must exist before Rebuild: until then it is empty and GetGlyph throws for
    // any character.
    font->Build(SpriteAtlas::get_Instance());
    RendererMaterials& materials = RendererMaterials::Get();
    materials.SetSharedMaterial(get_renderer(), materials.GetSharedMaterial(font->get_renderer()));
    // In a clone whose layout comes out the same, this finds the mesh made in Awake equal and
    // keeps it.
    Rebuild();
}

// At once, not deferred: nothing else draws this mesh, and a deferred destroy stays queued until the
// next frame's pass.
void SpriteText::OnDestroy()
{
    if (builtMesh)
        ZelvoEngine::Object::DestroyImmediate(builtMesh.Get());
    builtMesh = nullptr;
}
}  // namespace Game
