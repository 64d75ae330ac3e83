#pragma once
// ZelvoEngine.TextGenerator: lays a text out through the engine and keeps the result (vertices,
// character positions and widths, lines, extents). PopulateWithCache skips the engine when the
// text and settings did not change; the result lists are filled on their first read after each
// generation. Owns one native generator (nativePtr), freed by Dispose or the finaliser.
#include <utility>

#include "Platform/Managed/IDisposable.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Rendering/TextGenerationSettings.h"
#include "ScriptApi/Rendering/UITextInfo.h"
#include "ScriptApi/Rendering/UIVertex.h"

namespace ZelvoEngine
{
class CanvasRenderer;

class TextGenerator final : public managed::Object, public managed::IDisposable
{
    MANAGED_CLASS(TextGenerator, managed::Object)
public:
    void* nativePtr = nullptr;
    managed::Ref<managed::String> lastString;
    TextGenerationSettings lastSettings;
    bool hasGenerated = false;
    bool lastValid = false;
    managed::Ref<managed::List<UIVertex>> verts;
    managed::Ref<managed::List<UICharInfo>> chars;
    managed::Ref<managed::List<UILineInfo>> lines;
    bool vertsFilled = false;
    bool charsFilled = false;
    bool linesFilled = false;

    TextGenerator() = default;
    // Made without constructing, for Create.
    explicit TextGenerator(std::in_place_t) {}
    // An initial capacity of 50 characters.
    void Construct();
    void Construct(int32_t initialCapacity);
    static managed::Ref<TextGenerator> Create(int32_t initialCapacity);

    void Dispose() override;
    void Finalize() override;
    // The next PopulateWithCache generates again.
    void Invalidate();

    bool PopulateWithCache(managed::Ref<managed::String> str, TextGenerationSettings settings);
    bool Populate(managed::Ref<managed::String> str, TextGenerationSettings settings);
    // Size and style overrides and best fit need a dynamic font: dropped with a warning otherwise.
    TextGenerationSettings ValidatedSettings(TextGenerationSettings settings);
    float GetPreferredWidth(managed::Ref<managed::String> str, TextGenerationSettings settings);
    float GetPreferredHeight(managed::Ref<managed::String> str, TextGenerationSettings settings);

    managed::Ref<managed::List<UIVertex>> get_vertices();
    managed::Ref<managed::List<UICharInfo>> get_characters();
    managed::Ref<managed::List<UILineInfo>> get_lines();
    void GetVertices(managed::Ref<managed::List<UIVertex>> vertices);
    void GetCharacters(managed::Ref<managed::List<UICharInfo>> characters);
    void GetLines(managed::Ref<managed::List<UILineInfo>> lineInfos);
    // The vertices as a canvas renderer's SetVertices takes them from a list that GetVertices
    // filled and whose positions were then multiplied by `scale` (skipped at 1 without a shift)
    // and, with `shift`, moved by `offset`. For fills that need no list. False, with nothing set,
    // past the renderer's limit: the list path then gives the warning.
    bool SetCanvasRendererVertices(CanvasRenderer& renderer, float scale, Vector2 offset, bool shift);
    int32_t get_characterCountVisible();
    Rect get_rectExtents();
    int32_t get_vertexCount();
    int32_t get_characterCount();
    int32_t get_lineCount();
    int32_t get_fontSizeUsedForBestFit();
    managed::Ref<managed::Array<UIVertex>> GetVerticesArray();
    managed::Ref<managed::Array<UICharInfo>> GetCharactersArray();
    managed::Ref<managed::Array<UILineInfo>> GetLinesArray();

    void Init();
    void Dispose_cpp();
    bool Populate_Internal(managed::Ref<managed::String> str, managed::Ref<Font> font, Color color, int32_t fontSize,
                           float scaleFactor, float lineSpacing, FontStyle style, bool richText,
                           bool resizeTextForBestFit, int32_t resizeTextMinSize, int32_t resizeTextMaxSize,
                           int32_t verticalOverflow, int32_t horizontalOverflow, bool updateBounds, TextAnchor anchor,
                           Vector2 extents, Vector2 pivot, bool generateOutOfBounds);
    bool Populate_Internal_cpp(managed::Ref<managed::String> str, managed::Ref<Font> font, Color color,
                               int32_t fontSize, float scaleFactor, float lineSpacing, FontStyle style, bool richText,
                               bool resizeTextForBestFit, int32_t resizeTextMinSize, int32_t resizeTextMaxSize,
                               int32_t verticalOverflow, int32_t horizontalOverflow, bool updateBounds,
                               TextAnchor anchor, float extentsX, float extentsY, float pivotX, float pivotY,
                               bool generateOutOfBounds);
    void INTERNAL_get_rectExtents(Rect* value);
    void GetVerticesInternal(managed::Ref<managed::Object> vertices);
    void GetCharactersInternal(managed::Ref<managed::Object> characters);
    void GetLinesInternal(managed::Ref<managed::Object> lineInfos);
};
}  // namespace ZelvoEngine
