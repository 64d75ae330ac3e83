#pragma once
// The native side of the script-level text generator: lays a text out inside
// a rectangle (once, or repeatedly in a binary search over sizes for best
// fit), places the result by anchor and pivot with y up, and fills the
// vertex, character and line lists script code reads.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "Runtime/IMGUI/TextVertex.h"
#include "Runtime/IMGUI/UIVertex.h"
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/Vector2f.h"
#include "Runtime/Math/Vector3f.h"

class Font;

struct UICharInfo
{
    Vector2f cursorPos;
    float charWidth = 0.0f;
};

struct UILineInfo
{
    int32_t startCharIdx = 0;
    int32_t height = 0;
};

struct TextGenerationSettings
{
    // UTF-8.
    std::string text;
    Font* font = nullptr;
    ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
    int32_t fontSize = 0;
    // Pixels per unit; 0 or below counts as 1.
    float scale = 1.0f;
    float lineSpacing = 1.0f;
    int32_t style = 0;
    bool richText = false;
    bool bestFit = false;
    int32_t bestFitMinSize = 0;
    int32_t bestFitMaxSize = 0;
    // 1 lets the text overflow in that direction.
    int32_t verticalOverflow = 0;
    int32_t horizontalOverflow = 0;
    bool updateBounds = false;
    // 0..8: upper left, centre, right; middle ...; lower ...
    int32_t anchor = 0;
    Vector2f extents;
    Vector2f pivot;
    bool generateOutOfBounds = false;
};

class NativeTextGenerator
{
public:
    static const UIVertex& DefaultVertex();

    // False with no font (the lists keep the previous result).
    bool Populate(const TextGenerationSettings& settings);

    bool IsGenerated() const { return m_Generated; }
    int32_t GetVertexCount() const { return m_Generated ? m_VertexCount : 0; }
    std::span<const UIVertex> GetVertices() const { return {m_Vertices.get(), m_VertexSize}; }
    // The array GetVertices reads, for a canvas renderer to hold instead of a copy: while anyone
    // else holds it, the generator writes its next result to a new array.
    const std::shared_ptr<UIVertex[]>& GetSharedVertices() const { return m_Vertices; }
    const std::vector<UICharInfo>& GetCharacters() const { return m_Characters; }
    const std::vector<UILineInfo>& GetLines() const { return m_Lines; }
    Vector2f GetRectExtents() const { return m_RectExtents; }
    int32_t GetFontSizeUsedForBestFit() const { return m_FontSizeUsedForBestFit; }
    // The pixel sizes the last populate laid out at, in order.
    const std::vector<int32_t>& GetSizesTried() const { return m_SizesTried; }

private:
    // Room for `count` vertices in an array no one else holds. True when the array is new: its
    // vertices must then be written whole.
    bool PrepareVertices(size_t count);

    // Normals, second uvs and tangents are the default vertex's, in all of the capacity; the rest
    // comes from the layout.
    std::shared_ptr<UIVertex[]> m_Vertices;
    size_t m_VertexSize = 0;
    size_t m_VertexCapacity = 0;
    // The array a renderer drew before the current one, written again once no one else holds it.
    std::shared_ptr<UIVertex[]> m_SpareVertices;
    size_t m_SpareCapacity = 0;
    std::vector<TextVertex> m_LayoutVertices;
    std::vector<UICharInfo> m_Characters;
    std::vector<UILineInfo> m_Lines;
    bool m_Generated = false;
    Vector2f m_RectExtents;
    int32_t m_VertexCount = 0;
    int32_t m_FontSizeUsedForBestFit = 0;
    std::vector<int32_t> m_SizesTried;
};

// Where the text goes relative to the rectangle's pivot, y up.
Vector3f GetRectAnchorOffset(float width, float height, int32_t anchor, const Vector2f& pivot, bool snap,
                             float freeHeight);
