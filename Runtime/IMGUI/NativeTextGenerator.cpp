/*
 * Turns text settings into placed vertices, cursors and lines by running a fresh TextFormatter on
 * each pass of one loop. With best fit, the earlier passes only probe sizes and the last one
 * produces the output. Layout vertices go through m_LayoutVertices, then get the anchor offset and
 * a flipped y on their way into the shared vertex array. That array may be held outside, so its
 * use count decides between rewriting, swapping and allocating, and PrepareVertices has to run
 * before any vertex is written.
 */
#include "Runtime/IMGUI/NativeTextGenerator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Runtime/Core/UTFConversion.h"
#include "Runtime/IMGUI/TextAnchor.h"
#include "Runtime/IMGUI/TextFormatter.h"

namespace textgenerator_detail
{
constexpr float kUnlimited = 3.4028235e38f;
// Slack on both rectangle sides against rounding; it stays in m_RectExtents wherever the text's
// own bounds do not replace it.
constexpr float kEdge = 0.0001f;
// Far more than a binary search over sizes up to 1000 needs.
constexpr int kMaxPasses = 64;

// floor(value × scale), held to 0..1000; what is no number reads as 0.
int32_t ScaledSize(int32_t value, float scale)
{
    const double size = std::floor(static_cast<double>(value) * scale);
    // Written negated so that NaN lands here too. The upper limit is tested before the cast, since
    // converting an out-of-range double is undefined. 13 at scale 1.5 is 19.5 and gives 19.
    if (!(size > 0.0))
        return 0;
    return size >= TextFormatter::kMaxFontSize ? TextFormatter::kMaxFontSize : static_cast<int32_t>(size);
}
}

using namespace textgenerator_detail;

const UIVertex& NativeTextGenerator::DefaultVertex()
{
    static const UIVertex vertex = []
    {
        UIVertex v;
        v.normal = Vector3f(0, 0, -1);
        v.color = ColorRGBA32(255, 255, 255, 255);
        v.tangent = Vector4f(1, 0, 0, -1);
        return v;
    }();
    return vertex;
}

bool NativeTextGenerator::PrepareVertices(size_t count)
{
    m_VertexSize = count;
    // An array a canvas renderer holds is never written again: it draws those vertices. The two
    // arrays take turns, so that a text redrawn each frame writes in place.
    if (m_Vertices.use_count() > 1)
    {
        std::swap(m_Vertices, m_SpareVertices);
        std::swap(m_VertexCapacity, m_SpareCapacity);
    }
    // The count is tested again because the swapped-in spare may be null, too small or still held.
    // Only an array that passes keeps its default normals and tangents, which is what lets the
    // caller skip them.
    if (count <= m_VertexCapacity && m_Vertices.use_count() == 1)
        return false;
    m_Vertices = count > 0 ? MakeUninitialisedVertexArray(count) : nullptr;
    m_VertexCapacity = count;
    return true;
}

// Works in the layout's y-down space; Populate negates the sum afterwards. For height 100, text
// height 20, anchor 7 and pivot.y 0.5, y is 80 - 50 = 30, so the text's top ends at -30 and its
// bottom at -50, the rectangle's lower edge.
Vector3f GetRectAnchorOffset(float width, float height, int32_t anchor, const Vector2f& pivot, bool snap,
                             float freeHeight)
{
    float x = 0.0f;
    const int32_t column = AnchorColumn(anchor);
    if (column == 1)
        x = width * 0.5f;
    else if (column == 2)
        x = width;
    x = SnapToPixel(x, snap);
    float y = 0.0f;
    if (anchor >= 6 && anchor <= 8)
        y = freeHeight;
    else if (anchor >= 3 && anchor <= 5)
        y = freeHeight * 0.5f;
    y = SnapToPixel(y, snap);
    return Vector3f(x - pivot.x * width, y - (1.0f - pivot.y) * height, 0.0f);
}

bool NativeTextGenerator::Populate(const TextGenerationSettings& settings)
{
    m_Generated = false;
    m_SizesTried.clear();
    if (settings.font == nullptr)
        return false;
    const float scale = settings.scale > 0.0f ? settings.scale : 1.0f;
    const int32_t alignment = AnchorColumn(settings.anchor);
    const float width = scale * settings.extents.x + kEdge;
    const float height = scale * settings.extents.y + kEdge;
    const float layoutHeight = settings.verticalOverflow == 1 ? kUnlimited : height;
    const float layoutWidth = settings.horizontalOverflow == 1 ? kUnlimited : width;

    int32_t initial = ScaledSize(settings.fontSize, scale);
    const int32_t minSize = ScaledSize(settings.bestFitMinSize, scale);
    // A maximum below the minimum is raised to it: 20 and 10 search only size 20.
    const int32_t maxSize = ScaledSize(std::max(settings.bestFitMinSize, settings.bestFitMaxSize), scale);
    if (settings.bestFit)
        initial = std::max(std::min(initial, maxSize), minSize);

    std::vector<UTF16> units;
    UTF8StringToUTF16Array(settings.text, units);

    // Sizes up to lo are taken to fit and those above hi not to. With limits 10..20, start 14 and
    // 16 the largest that fits, the passes run 14, 18, 16, 17, and then 16 again for the output.
    int32_t lo = minSize, hi = maxSize, best = initial, current = initial;
    float ratio = 1.0f;
    bool final = false;
    for (int pass = 0;; ++pass)
    {
        TextLayoutSettings layout;
        layout.text = units.data();
        layout.length = static_cast<int32_t>(std::min<size_t>(units.size(), INT32_MAX));
        layout.font = settings.font;
        layout.color = settings.color;
        layout.fontSize = initial;
        layout.extents = Vector2f(layoutWidth, layoutHeight);
        layout.richText = settings.richText;
        layout.style = settings.style;
        layout.scale = scale;
        layout.lineSpacing = settings.lineSpacing;
        layout.bestFitRatio = ratio;
        layout.alignment = alignment;
        layout.tabSize = 4;
        layout.pixelCorrect = true;
        layout.generateOutOfBounds = settings.generateOutOfBounds;
        TextFormatter formatter(layout, m_LayoutVertices);
        m_SizesTried.push_back(formatter.GetPixelFontSize());
        const bool fitted = formatter.Prepare() && formatter.Layout();

        // The output pass is taken whether or not it fitted. Best fit needs at least two passes,
        // as final is first set at the end of one.
        if (!settings.bestFit || final || pass >= kMaxPasses)
        {
            m_FontSizeUsedForBestFit = current;
            int32_t anchor = settings.anchor;
            // When a line is taller than the space, middle and lower anchors become upper ones in
            // the same column, for example 7 becomes 1.
            if (formatter.GetLineHeight() > layoutHeight && anchor >= 3 && anchor <= 8)
                anchor %= 3;
            const Rectf textRect = formatter.GetTextRect();
            m_RectExtents.x =
                settings.horizontalOverflow == 1 && settings.updateBounds ? textRect.width : width;
            m_RectExtents.y = settings.verticalOverflow == 1 && settings.updateBounds ? textRect.height : height;
            // Where updateBounds took the text's own height, the free height is 0 and the three
            // vertical anchors coincide.
            const Vector3f offset = GetRectAnchorOffset(m_RectExtents.x, m_RectExtents.y, anchor, settings.pivot, true,
                                                        m_RectExtents.y - textRect.height);
            m_VertexCount = formatter.GetVertexCount();
            const size_t count = static_cast<size_t>(m_VertexCount);
            const bool whole = PrepareVertices(count);
            UIVertex* vertices = m_Vertices.get();
            auto place = [&](size_t i, UIVertex& vertex)
            {
                const TextVertex& laid = m_LayoutVertices[i];
                vertex.position = Vector3f(laid.position.x + offset.x, -(laid.position.y + offset.y), laid.position.z);
                vertex.color = laid.color;
                vertex.uv0 = laid.uv0;
            };
            const UIVertex& base = DefaultVertex();
            for (size_t i = 0; i < count; ++i)
            {
                // A reused array already holds the default normals, second uvs and tangents, so
                // only the laid-out fields change.
                if (!whole)
                {
                    place(i, vertices[i]);
                    continue;
                }
                // A new array is written whole, in one pass.
                UIVertex vertex = base;
                place(i, vertex);
                vertices[i] = vertex;
            }
            const std::vector<Vector2f>& cursors = formatter.GetCursorPositions();
            const std::vector<float>& widths = formatter.GetCharacterWidths();
            m_Characters.resize(cursors.size());
            for (size_t i = 0; i < cursors.size(); ++i)
            {
                // The same offset and flip as for the vertices, so that cursors line up with the
                // glyphs.
                m_Characters[i].cursorPos = Vector2f(cursors[i].x + offset.x, -(cursors[i].y + offset.y));
                m_Characters[i].charWidth = widths[i];
            }
            const std::vector<int32_t>& starts = formatter.GetLineStarts();
            const std::vector<float>& heights = formatter.GetLineHeights();
            m_Lines.resize(starts.size());
            for (size_t i = 0; i < starts.size(); ++i)
            {
                m_Lines[i].startCharIdx = starts[i];
                m_Lines[i].height = TruncateToInt(heights[i]);
            }
            m_Generated = true;
            return true;
        }

        if (fitted)
        {
            best = current;
            lo = current;
        }
        else
            hi = current - 1;
        // Reached when the lowest size itself fails: hi drops to minSize - 1, and the range is
        // closed again to end the search.
        if (hi < lo)
            hi = lo = minSize;
        final = hi == lo;
        // Rounding up keeps the probe above lo. With lo 16 and hi 17 it tries 17; rounding down
        // would repeat 16 without narrowing the range until the pass limit.
        current = final ? best : lo + (hi - lo) / 2 + 1;
        // A start size of 0 has no ratio: the search then stays at the start size.
        ratio = initial > 0 ? static_cast<float>(current) / static_cast<float>(initial) : 1.0f;
    }
}
