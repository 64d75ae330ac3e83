#pragma once
// SpriteText: a string drawn with the glyph sprites of a sprite font, one quad per character in the
// mesh of its own mesh filter. An unchanged text, or one whose arrays come out equal, uploads nothing.
// The text owns the meshes it built and destroys them: a copy of a built text (an instantiated clone)
// makes its own as it wakes, and each destroys only its own.
#include <vector>

#include "Game/Utility/SpriteFont.h"
#include "ScriptApi/Rendering/MeshFilter.h"

namespace Game
{
class SpriteText : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(SpriteText, ZelvoEngine::MonoBehaviour)
public:
    void Construct();

    managed::Ref<managed::String> get_Text() { return text; }
    void set_Text(managed::Ref<managed::String> value);
    // Width and height in world units; (0, 0) for an empty text.
    ZelvoEngine::Vector2 Measure();
    // KeyNotFoundException for a character the font has no glyph for: nothing is rebuilt.
    void Rebuild();
    void Awake();
    void Start();
    void OnDestroy();

    managed::Ref<SpriteFont> font;
    managed::Ref<managed::String> text;
    int32_t blockVAlign = 0;
    int32_t blockHAlign = 0;
    int32_t glyphVAlign = 0;
    float letterSpacing = 0;
    managed::Ref<SpriteAtlas> fontSource;
    // The last mesh this text made; destroyed when the next replaces it and with the text.
    managed::Ref<ZelvoEngine::Mesh> builtMesh;

private:
    // A new mesh of these arrays becomes the filter's and this text's; the one it built before goes.
    void ShowNewMesh(const managed::Ref<ZelvoEngine::MeshFilter>& filter,
                     const managed::Ref<managed::Array<ZelvoEngine::Vector3>>& vertices,
                     const managed::Ref<managed::Array<int32_t>>& triangles,
                     const managed::Ref<managed::Array<ZelvoEngine::Vector2>>& uvs);
    // Measure, also handing out each character's glyph when asked.
    ZelvoEngine::Vector2 MeasureGlyphs(std::vector<managed::Ref<SpriteGlyph>>* glyphsOfText);
};
}  // namespace Game
