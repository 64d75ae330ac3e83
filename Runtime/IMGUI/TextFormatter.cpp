/*
 * Turns a text into vertices, indices and line records by walking a pen over the code units.
 * Prepare resolves tag sizes and sizes the arrays, Layout then dispatches each code unit to a
 * placing routine, and Finish trims the output, so they must run in that order. The placing steps
 * share the pen, the starts of the current line and word, and the width of spaces not yet followed
 * by a glyph. Code unit i owns vertices 4i to 4i+3, drawn or not, which lets a finished line or a
 * wrapped word be shifted afterwards by index alone.
 */
#include "Runtime/IMGUI/TextFormatter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/GfxDevice/VertexBufferUtility.h"
#include "Runtime/IMGUI/Font.h"
#include "Runtime/IMGUI/RichTextParser.h"
#include "Runtime/IMGUI/TextAnchor.h"

namespace textformatter_detail
{
// A pixel size from a computed value: NaN reads as 0, and no size goes past what a text may ask for.
int32_t ClampPixelSize(double value)
{
    // Written as a negated comparison because NaN fails it too; zero and negative values take the
    // same way out. 12.9 gives 12 and 1500 gives 1000.
    if (!(value > 0.0))
        return 0;
    return value >= TextFormatter::kMaxFontSize ? TextFormatter::kMaxFontSize : static_cast<int32_t>(value);
}

int32_t ClampToInt(double value)
{
    if (std::isnan(value))
        return 0;
    // The bounds are tested before the cast, since converting a double outside the int range is
    // undefined.
    return value >= static_cast<double>(INT32_MAX) ? INT32_MAX
           : value <= static_cast<double>(INT32_MIN) ? INT32_MIN
                                                     : static_cast<int32_t>(value);
}

// Kerning pairs are ordered by the low byte of each code read as a signed byte, first codes first.
bool KerningKeyLess(const KerningPair& a, int8_t first, int8_t second)
{
    // A code such as 0xE9 reads as -23 and so sorts before 'A' (65). The binary search in
    // PlaceCharacter depends on the font's kerning list having this same order.
    const int8_t af = static_cast<int8_t>(a.first & 0xFF);
    const int8_t as = static_cast<int8_t>(a.second & 0xFF);
    return af != first ? af < first : as < second;
}
}

using namespace textformatter_detail;

TextFormatter::TextFormatter(const TextLayoutSettings& settings, std::vector<TextVertex>& vertices)
    : TextFormatter(settings)
{
    // Just the address is kept: Prepare resizes the list and takes its data pointer, so the list
    // must outlive the layout and keep its size from then on.
    m_VertexList = &vertices;
}

TextFormatter::TextFormatter(const TextLayoutSettings& settings) : m_Settings(settings)
{
    // Null text or a negative length becomes an empty text, which still lays out the one implicit
    // line end.
    if (m_Settings.length < 0 || m_Settings.text == nullptr)
        m_Settings.length = 0;
    const int32_t fontSize = settings.font->GetFontSize();
    const int32_t baseSize = settings.fontSize != 0 ? settings.fontSize : fontSize;
    // Rounds half up: a 16 pixel font with ratio 0.75 gives floor(12.5) = 12. A result equal to
    // the font's own size skips the clamp below, so a font larger than kMaxFontSize keeps its
    // size.
    const double scaled = std::floor(static_cast<double>(baseSize) * settings.bestFitRatio + 0.5);
    m_PixelFontSize = scaled == fontSize ? fontSize : ClampPixelSize(scaled);
    TextFormat base;
    base.style = settings.style;
    base.color = settings.color;
    base.size = m_PixelFontSize;
    // This base entry is what Current() returns outside tags. Closing tags never pop it, so the
    // stack is never empty.
    m_FormatStack.push_back(base);
}

float TextFormatter::Snap(float value) const
{
    return SnapToPixel(value, m_Settings.pixelCorrect);
}

float TextFormatter::LineHeightForSize(int32_t size) const
{
    return Snap(m_Settings.font->GetLineSpacingForSize(size) * m_Settings.lineSpacing);
}

bool TextFormatter::Prepare()
{
    Font& font = *m_Settings.font;
    // Text past the limit is dropped. With 16382 code units and the final line end there are 65532
    // vertices, so the highest index, 65531, still fits in 16 bits.
    m_CharCount = std::min(m_Settings.length, kMaxCharacters);
    if (m_Settings.richText)
        ParseRichText(m_Settings.text, m_CharCount, m_Changes);

    m_MaterialCount = 1;
    int32_t smallestSize = INT32_MAX;
    for (TextFormatChange& change : m_Changes)
    {
        if (change.flags & kFormatSize)
        {
            // A tag of 20 with scale 1.5 and ratio 0.5 becomes 15 pixels. A tag size of 0 stands
            // for the base size, which already contains bestFitRatio, so that branch applies the
            // scale alone.
            const double size = change.format.size != 0
                                    ? static_cast<double>(change.format.size) * m_Settings.scale * m_Settings.bestFitRatio
                                    : static_cast<double>(m_PixelFontSize) * m_Settings.scale;
            change.format.size = ClampPixelSize(std::trunc(size));
            smallestSize = std::min(smallestSize, change.format.size);
        }
        if (change.flags & (kFormatMaterial | kFormatQuad))
        {
            // The unsigned comparison rejects negative materials along with those of 8 and above;
            // either would index past m_Indices and m_IndexCounts.
            if (static_cast<uint32_t>(change.format.material) >= static_cast<uint32_t>(kMaxMaterials))
            {
                LogMessage(FormatString("Only %d materials are allowed per TextMesh.", kMaxMaterials).c_str(), 0, "",
                           __LINE__, kLogModeWarning, 0, 0);
                change.format.material = 0;
            }
            m_MaterialCount = std::max(m_MaterialCount, change.format.material + 1);
        }
    }
    // The smallest size in use sets the minimum line height, so a line written wholly in a small
    // size is not held open by the base size. Without size tags smallestSize is still INT32_MAX
    // and the base size wins.
    const int32_t lineSize = std::min(m_PixelFontSize, smallestSize);

    static const uint16_t kSpace[1] = {' '};
    // The space is requested by itself because its advance is needed for the tab width even when
    // the text contains no space.
    font.RequestCharactersForText(kSpace, 1, m_PixelFontSize, m_Settings.style, {});
    // Comes after the loop above, so the changes handed over carry final pixel sizes, the same
    // ones the glyph lookups use later.
    font.RequestCharactersForText(m_Settings.text, m_CharCount, m_PixelFontSize, m_Settings.style, m_Changes);

    float spaceAdvance = font.GetCharacterAdvance(' ', m_PixelFontSize, m_Settings.style);
    if (spaceAdvance == 0.0f)
        spaceAdvance = 4.0f;
    // A space 4.3 wide with tabSize 4 gives stops every 17 pixels. A result of 0 or less makes
    // PlaceTab treat tabs as spaces.
    m_TabWidth = ClampToInt(std::trunc(static_cast<double>(spaceAdvance) * m_Settings.tabSize));

    m_BaseLineHeight = LineHeightForSize(lineSize);
    m_LineHeight = m_BaseLineHeight;
    m_FormatLineHeight = LineHeightForSize(m_PixelFontSize);
    m_Pen = Vector2f(0, 0);

    // One slot more than the text has code units, for the line end that Layout adds.
    const size_t slots = static_cast<size_t>(m_CharCount) + 1;
    m_CursorPositions.assign(slots, Vector2f());
    m_CharWidths.assign(slots, 0.0f);
    m_LineHeightAt.assign(slots, 0.0f);
    m_VertexCapacity = static_cast<int32_t>(4 * slots);
    if (m_VertexList != nullptr)
    {
        m_VertexList->resize(4 * slots);
        m_VertexOut = m_VertexList->data();
    }
    // Six indices a glyph, nearly all in the first material: one allocation for the whole text.
    m_Indices[0].reserve(6 * slots);
    m_WriteIndex = 0;
    m_Fits = m_BaseLineHeight <= m_Settings.extents.y;
    return m_Fits;
}

// ---- format changes ----

void TextFormatter::ApplyFormatChanges()
{
    // A loop, because tags can touch: after a tag at 0 of length 3, m_CharIndex is 3 and a second
    // tag at position 3 is due at once.
    while (m_NextChange < m_Changes.size() && m_CharIndex >= m_Changes[m_NextChange].position)
    {
        const TextFormatChange& change = m_Changes[m_NextChange];
        // A tag running past the end of the text: its code units up to the end still get their
        // quads and heights, so every code unit keeps its slots, and the change is not applied.
        const int32_t units = std::max(0, std::min(change.length, m_CharCount - m_CharIndex));
        std::fill_n(m_CursorPositions.begin() + m_CharIndex, units, m_Pen);
        std::fill_n(m_LineHeightAt.begin() + m_CharIndex, units, m_LineHeight);
        WriteEmptyQuads(units);
        m_CharIndex += units;
        if (units < change.length)
        {
            m_LineHeightAt[m_CharIndex] = m_LineHeight;
            m_NextChange = m_Changes.size();
            return;
        }
        ApplyChange(change);
        // Read after ApplyChange, so that it measures the format now on top of the stack, which
        // for a closing tag is the one beneath.
        m_FormatLineHeight = LineHeightForSize(Current().size);
        // The image reuses the empty quad just written for the tag's last code unit, hence the
        // demand for a length above 0.
        if ((change.flags & (kFormatClosing | kFormatQuad)) == kFormatQuad && change.length > 0)
            PlaceQuadImage(change);
        ++m_NextChange;
    }
    m_LineHeightAt[m_CharIndex] = m_FormatLineHeight;
}

void ApplyTextFormatChange(std::vector<TextFormat>& stack, const TextFormatChange& change)
{
    if (change.flags & kFormatClosing)
    {
        // Pops the top entry whichever tag is being closed; the tag's kind is not compared with
        // what was opened.
        if (stack.size() > 1)
            stack.pop_back();
        return;
    }
    // Starts from a copy of the enclosing format, so nested tags add up: italic inside bold gives
    // style 3.
    TextFormat format = stack.back();
    if (change.flags & kFormatBold)
        format.style |= 1;
    if (change.flags & kFormatItalic)
        format.style |= 2;
    if (change.flags & kFormatColor)
        format.color = change.format.color;
    if (change.flags & kFormatSize)
        format.size = change.format.size;
    if (change.flags & kFormatMaterial)
        format.material = change.format.material;
    // Pushed even if no field changed, so that the closing tag has an entry of its own to pop.
    stack.push_back(format);
}

void TextFormatter::ApplyChange(const TextFormatChange& change)
{
    ApplyTextFormatChange(m_FormatStack, change);
}

void TextFormatter::PlaceQuadImage(const TextFormatChange& change)
{
    const Font& font = *m_Settings.font;
    const float fontSize = static_cast<float>(font.GetFontSize());
    const float ascent = font.GetAscent();
    const int32_t size = Current().size != 0 ? Current().size : font.GetFontSize();
    // The image is as tall as the ascent at the current size: with a font size of 16, an ascent of
    // 12 and a size of 32 it is 24 high. The width then follows the proportions of the texture
    // rectangle.
    const float quadHeight = fontSize != 0.0f ? static_cast<float>(size) / fontSize * ascent : ascent;
    const Rectf& rect = change.format.quadRect;
    float quadWidth = quadHeight * (rect.width / rect.height);
    // A rectangle of zero height divides to infinity or NaN, which would spread through the pen to
    // all later positions.
    if (!std::isfinite(quadWidth))
        quadWidth = 0.0f;
    const float baseline = m_Pen.y + ascent;
    const float top = baseline - quadHeight;
    const Vector2f corners[4] = {Vector2f(m_Pen.x, top), Vector2f(m_Pen.x + quadWidth, top),
                                 Vector2f(m_Pen.x + quadWidth, baseline), Vector2f(m_Pen.x, baseline)};
    // Texture v grows upward while page y grows downward, so the upper corners take the
    // rectangle's far v edge.
    const Vector2f uvs[4] = {Vector2f(rect.x, rect.y + rect.height), Vector2f(rect.x + rect.width, rect.y + rect.height),
                             Vector2f(rect.x + rect.width, rect.y), Vector2f(rect.x, rect.y)};
    // The tag's last code unit carries the image.
    m_WriteIndex -= 4;
    WriteQuad(corners, uvs);
    m_Pen.x += Snap(quadWidth);
    m_LineWidth = m_Pen.x;
    m_LineHeight = std::max(m_LineHeight, quadWidth);
    // m_CharIndex already stands past the tag, so the tag's last code unit, whose quad was
    // rewritten, is one before it.
    AddIndices(4 * (m_CharIndex - 1));
}

// ---- quads ----

void TextFormatter::WriteQuad(const Vector2f corners[4], const Vector2f uvs[4])
{
    // Read once: the colour's byte stores would make every member read again for each vertex.
    const ColorRGBA32 color = Current().color;
    TextVertex* out = m_VertexOut + m_WriteIndex;
    for (int k = 0; k < 4; ++k)
    {
        out[k].position = Vector3f(corners[k].x, corners[k].y, 0);
        out[k].color = color;
        out[k].uv0 = uvs[k];
    }
    m_WriteIndex += 4;
}

// Gives a code unit its four vertices without adding indices: nothing is drawn, but the following
// quads stay at four times their code unit's index.
void TextFormatter::WriteEmptyQuad()
{
    const TextVertex empty{Vector3f(m_Pen.x, m_Pen.y, 0), Current().color, Vector2f()};
    TextVertex* out = m_VertexOut + m_WriteIndex;
    out[0] = out[1] = out[2] = out[3] = empty;
    m_WriteIndex += 4;
}

void TextFormatter::WriteEmptyQuads(int32_t count)
{
    const TextVertex empty{Vector3f(m_Pen.x, m_Pen.y, 0), Current().color, Vector2f()};
    // A quad at a time, in wide stores rather than one per vertex field.
    const TextVertex quad[4] = {empty, empty, empty, empty};
    TextVertex* out = m_VertexOut + m_WriteIndex;
    for (int32_t i = 0; i < count; ++i)
        std::memcpy(out + 4 * i, quad, sizeof quad);
    m_WriteIndex += 4 * count;
}

void TextFormatter::GrowIndices(int32_t material)
{
    // Written through a pointer into a list grown ahead; Finish cuts each list to its count.
    std::vector<uint16_t>& indices = m_Indices[material];
    const size_t count = m_IndexCounts[material];
    // The first call for material 0 fills the space reserved by Prepare without reallocating.
    // Other materials start empty and grow through sizes such as 6, 12 and 24. The count + 6 term
    // guarantees room for the quad about to be written.
    indices.resize(std::max(count + 6, std::max(indices.capacity(), 2 * indices.size())));
}

// Moves quads and cursor positions together so they keep matching. It indexes m_CursorPositions,
// so it must not be called once TakeCursorPositions has emptied them.
void TextFormatter::OffsetCharacters(int32_t first, int32_t count, float dx, float dy)
{
    first = std::max(first, 0);
    // A negative count moves nothing, and the end may include the extra slot of the final line
    // end.
    const int32_t end = std::min(first + std::max(count, 0), m_CharCount + 1);
    for (int32_t i = first; i < end; ++i)
    {
        m_CursorPositions[i].x += dx;
        m_CursorPositions[i].y += dy;
        for (int k = 0; k < 4; ++k)
        {
            Vector3f& position = m_VertexOut[4 * i + k].position;
            position.x += dx;
            position.y += dy;
        }
    }
}

// Both ends are inclusive; an empty range gives 0.
float TextFormatter::MaxLineHeightAt(int32_t first, int32_t last) const
{
    float height = 0.0f;
    for (int32_t i = std::max(first, 0); i <= last && i <= m_CharCount; ++i)
        height = std::max(height, m_LineHeightAt[i]);
    return height;
}

// ---- lines ----

void TextFormatter::AlignLine(int32_t first, int32_t count, float width)
{
    float dx = 0.0f;
    if (m_Settings.alignment == 1)
        dx = Snap(-width * 0.5f);
    else if (m_Settings.alignment == 2)
        dx = -width;
    else
        return;
    OffsetCharacters(first, count, dx, 0.0f);
}

// How far a line moves down so that its text sits on the baseline of its tallest format. A static
// font uses the excess over the minimum height: 20 against 16 gives 4.
float TextFormatter::GetLineBaselineShift(float height) const
{
    const Font& font = *m_Settings.font;
    if (!font.IsDynamic())
        return height - m_BaseLineHeight;
    const float fontSize = static_cast<float>(font.GetFontSize());
    if (fontSize == 0.0f || font.GetLineSpacing() == 0.0f)
        return 0.0f;
    const float h = m_Settings.lineSpacing > 0.0f ? height / m_Settings.lineSpacing : height;
    // s is the font size whose line height is h. With font size 16, line spacing 20, ascent 15 and
    // a height of 40 at multiplier 1, s is 32 and the shift is 15. Lines lower than the font's own
    // spacing give a negative shift.
    const float s = fontSize * h / font.GetLineSpacing();
    return Snap(font.GetAscent() * (s / fontSize - 1.0f));
}

bool TextFormatter::NewLine()
{
    WriteEmptyQuad();
    m_CharWidths[m_CharIndex] = 0.0f;
    // Includes the code unit that breaks the line, so its quad and cursor move with the line.
    const int32_t count = m_CharIndex - m_LineStart + 1;
    // m_LineWidth leaves out trailing spaces, which are still pending here, so they do not push
    // aligned text off its anchor.
    AlignLine(m_LineStart, count, m_LineWidth);
    const float shift = GetLineBaselineShift(m_LineHeight);
    if (shift != 0.0f)
        OffsetCharacters(m_LineStart, count, 0.0f, shift);
    m_LineStarts.push_back(m_LineStart);
    m_LineHeights.push_back(m_LineHeight);
    m_MaxLineWidth = std::max(m_MaxLineWidth, m_LineWidth);
    m_Pen.y += m_LineHeight;

    bool result = true;
    // Asks whether another line of the current format's height has room. On the early return the
    // line state is not reset, so the caller must stop the layout.
    if (m_Pen.y + m_LineHeightAt[m_CharIndex] > m_Settings.extents.y)
    {
        result = false;
        if (!m_Settings.generateOutOfBounds)
            return false;
    }
    m_LineHeight = m_BaseLineHeight;
    m_Pen.x = 0.0f;
    m_LineWidth = 0.0f;
    m_PendingSpaceWidth = 0.0f;
    m_PendingSpaceCount = 0;
    m_LineStart = m_WordStart = m_CharIndex + 1;
    return result;
}

void TextFormatter::PlaceSpace()
{
    WriteEmptyQuad();
    const float advance = m_Settings.font->GetCharacterAdvance(' ', Current().size, Current().style);
    m_CharWidths[m_CharIndex] = advance;
    // No pending width means a run of spaces begins here. WrapLine uses this x as the visible end
    // of the line it closes.
    if (m_PendingSpaceWidth == 0.0f)
        m_SpaceStartX = m_Pen.x;
    // Spaces stay pending until a glyph follows; PlaceCharacter then adds them to m_LineWidth.
    // They never trigger a wrap themselves.
    m_PendingSpaceWidth += advance;
    m_PendingSpaceCount += 1;
    m_WordStart = m_CharIndex + 1;
    m_WordWidth = 0.0f;
    m_Pen.x += advance;
    m_WordStartX = m_Pen.x;
}

bool TextFormatter::PlaceTab()
{
    // Without a tab width there are no stops: the tab is a space.
    if (m_TabWidth <= 0)
    {
        PlaceSpace();
        return true;
    }
    if (m_PendingSpaceWidth == 0.0f)
        m_SpaceStartX = m_Pen.x;
    // The line width is set to the stop itself below, which already covers any spaces before the
    // tab, so leaving them pending would count them twice.
    m_PendingSpaceWidth = 0.0f;
    m_PendingSpaceCount = 0;
    const float tabWidth = static_cast<float>(m_TabWidth);
    // A pen exactly on a stop moves to the next one: with a width of 16, both 16 and 20 go to 32.
    const float stop = tabWidth * (std::floor(m_Pen.x / tabWidth) + 1.0f);
    if (m_Settings.extents.x > 0.0f && stop > m_Settings.extents.x)
    {
        // A stop past the width turns the tab into a line break. NewLine writes the tab's quad, so
        // this branch must not write another.
        if (!NewLine())
        {
            m_Fits = false;
            if (!m_Settings.generateOutOfBounds)
                return false;
        }
        return true;
    }
    m_Pen.x = stop;
    m_LineWidth = stop;
    WriteEmptyQuad();
    m_WordStart = m_CharIndex + 1;
    m_WordWidth = 0.0f;
    m_WordStartX = m_Pen.x;
    return true;
}

void TextFormatter::ChooseGlyphRun(int32_t size, int32_t style)
{
    m_RunChosen = true;
    m_RunSize = size;
    m_RunStyle = style;
    const Font& font = *m_Settings.font;
    // A static font asked for another size or style logs a message at every lookup: those stay uncached.
    const bool quiet = font.IsDynamic() || (style == 0 && (size == 0 || size == font.GetFontSize()));
    // A null run sends each lookup of this size and style to the font, with m_UncachedGlyph
    // holding the result.
    if (!quiet)
    {
        m_Run = nullptr;
        return;
    }
    // Unwritten glyph slots are never read: only those marked known are.
    if (m_GlyphRuns == nullptr)
        m_GlyphRuns = std::make_unique_for_overwrite<GlyphRunSlots<SnappedGlyphRun>>();
    m_Run = &m_GlyphRuns->For(size, style);
}

const TextFormatter::SnappedGlyph& TextFormatter::FindGlyph(uint16_t ch, int32_t size, int32_t style)
{
    if (!m_RunChosen || size != m_RunSize || style != m_RunStyle)
        ChooseGlyphRun(size, style);
    const bool cached = ch < 128 && m_Run != nullptr;
    if (cached && m_Run->known[ch])
        return m_Run->glyphs[ch];
    // Uncached glyphs share a single slot that the next such lookup overwrites, so a returned
    // reference must be used before then.
    SnappedGlyph& glyph = cached ? m_Run->glyphs[ch] : m_UncachedGlyph;
    Rectf r, t;
    glyph.advance = Snap(m_Settings.font->GetCharacterRectsAndAdvance(ch, size, style, r, t, glyph.flipped));
    if (m_Settings.pixelCorrect)
        r = Rectf(Snap(r.x), Snap(r.y), Snap(r.width), Snap(r.height));
    glyph.vert = GlyphBox{r.x, r.y, r.width, r.height};
    glyph.uv = GlyphBox{t.x, t.y, t.width, t.height};
    // Marked after the glyph is completely filled in, because the bit alone tells later lookups
    // that the slot can be read.
    if (cached)
        m_Run->known.set(ch);
    return glyph;
}

bool TextFormatter::PlaceCharacter(uint16_t ch)
{
    Font& font = *m_Settings.font;
    const TextFormat& format = Current();
    const SnappedGlyph& glyph = LookUpGlyph(ch, format.size, format.style);
    const GlyphBox& r = glyph.vert;
    const GlyphBox& t = glyph.uv;
    const bool flipped = glyph.flipped;
    const float advance = glyph.advance;
    m_CharWidths[m_CharIndex] = advance;

    const std::vector<KerningPair>& kerning = font.GetKerningValues();
    if (!kerning.empty() && m_PrevChar != -1)
    {
        const int8_t first = static_cast<int8_t>(m_PrevChar & 0xFF);
        const int8_t second = static_cast<int8_t>(ch & 0xFF);
        auto it = std::lower_bound(kerning.begin(), kerning.end(), std::make_pair(first, second),
                                   [](const KerningPair& pair, const std::pair<int8_t, int8_t>& key)
                                   { return KerningKeyLess(pair, key.first, key.second); });
        // lower_bound returns the first pair not ordered before the key, which may be a different
        // pair, so both bytes are compared again.
        if (it != kerning.end() && static_cast<int8_t>(it->first & 0xFF) == first &&
            static_cast<int8_t>(it->second & 0xFF) == second)
        {
            float k = it->offset;
            // Kerning offsets are in the font's own size: -2 at size 16 becomes -4 at a base size
            // of 32.
            if (m_PixelFontSize != 0 && font.GetFontSize() != 0)
                k = Snap(k * static_cast<float>(m_PixelFontSize) / static_cast<float>(font.GetFontSize()));
            m_Pen.x += k;
        }
    }

    const float left = m_Pen.x + r.x, right = m_Pen.x + r.x + r.width;
    // Glyph rectangles have y upward and the page has it downward, hence the subtraction. A glyph
    // with y 0 and height -10 spans from the pen to 10 below it.
    const float top = m_Pen.y - r.y, bottom = m_Pen.y - (r.y + r.height);
    const Vector2f corners[4] = {Vector2f(left, top), Vector2f(right, top), Vector2f(right, bottom),
                                 Vector2f(left, bottom)};
    const Vector2f plain[4] = {Vector2f(t.x, t.y + t.height), Vector2f(t.x + t.width, t.y + t.height),
                               Vector2f(t.x + t.width, t.y), Vector2f(t.x, t.y)};
    // For a glyph stored turned in the texture: going along the quad's top edge moves along v
    // instead of u.
    const Vector2f turned[4] = {Vector2f(t.x + t.width, t.y), Vector2f(t.x + t.width, t.y + t.height),
                                Vector2f(t.x, t.y + t.height), Vector2f(t.x, t.y)};
    // Quad and indices are written before the width test, because WrapLine moves this glyph
    // together with its word or takes it back.
    WriteQuad(corners, flipped ? turned : plain);
    AddIndices(4 * m_CharIndex);
    m_LineHeight = std::max(m_LineHeight, m_LineHeightAt[m_CharIndex]);

    if (m_Settings.extents.x > 0.0f && m_Pen.x + advance > m_Settings.extents.x && !WrapLine())
        return false;
    m_WordWidth += advance;
    m_Pen.x += advance;
    m_LineWidth += m_PendingSpaceWidth + advance;
    m_PendingSpaceWidth = 0.0f;
    m_PendingSpaceCount = 0;
    m_PrevChar = ch;
    return true;
}

bool TextFormatter::WrapLine()
{
    // The word fills the whole line, so it is split before the current glyph. With glyphs 10 wide
    // and a width of 35, the fourth glyph starts the next line.
    if (m_WordStart == m_LineStart)
    {
        m_WordStart = m_CharIndex;
        m_WordWidth = 0.0f;
        m_WordStartX = m_SpaceStartX = m_Pen.x;
    }
    // When the very first glyph of a line is too wide, no code unit stays on the closed line, and
    // its height comes from the slot at the line start.
    float closingHeight = m_WordStart <= m_LineStart ? m_LineHeightAt[m_LineStart]
                                                     : MaxLineHeightAt(m_LineStart, m_WordStart - 1);
    m_LineHeight = std::max(m_BaseLineHeight, MaxLineHeightAt(m_WordStart, m_CharIndex));
    bool truncating = false;
    // Both the line being closed and the one being opened must fit. Two lines of 10 in a height of
    // 15 fail here although the first would fit alone.
    if (m_Pen.y + closingHeight + m_LineHeight > m_Settings.extents.y)
    {
        m_Fits = false;
        if (!m_Settings.generateOutOfBounds)
        {
            truncating = true;
            // With no next line to move to, the word's placed glyphs stay on this line, so their
            // heights count as well.
            closingHeight = std::max(closingHeight, MaxLineHeightAt(m_WordStart, m_CharIndex - 1));
        }
    }
    const float shift = GetLineBaselineShift(closingHeight);
    if (shift != 0.0f)
        OffsetCharacters(m_LineStart, (truncating ? m_CharIndex : m_WordStart) - m_LineStart, 0.0f, shift);
    m_LineStarts.push_back(m_LineStart);
    m_LineHeights.push_back(closingHeight);

    if (truncating)
    {
        // Drops the current glyph's quad. Its six indices remain, but Finish zeroes the vertices
        // they name, which leaves triangles without area.
        m_WriteIndex -= 4;
        // Spaces just before the dropped glyph now trail the line, so they are taken out of both
        // the count and the width.
        AlignLine(m_LineStart, m_CharIndex - m_LineStart - m_PendingSpaceCount, m_Pen.x - m_PendingSpaceWidth);
        m_MaxLineWidth = std::max(m_MaxLineWidth, m_Pen.x);
        m_Pen.y += closingHeight;
        return false;
    }
    AlignLine(m_LineStart, m_WordStart - m_LineStart, m_SpaceStartX);
    m_MaxLineWidth = std::max(m_MaxLineWidth, m_WordStartX);
    m_Pen.y += closingHeight;
    // Moves the word, including the glyph just written, to the start of the next line. The closed
    // line was shifted and aligned separately first; the word gets its own alignment when its line
    // closes. A word starting at 40 with the pen at 60 leaves the pen at 20.
    OffsetCharacters(m_WordStart, m_CharIndex - m_WordStart + 1, -m_WordStartX, closingHeight);
    m_Pen.x -= m_WordStartX;
    // The whitespace before the moved word stays on the closed line.
    m_PendingSpaceWidth = 0.0f;
    m_PendingSpaceCount = 0;
    // Covers the word's glyphs before the current one, whose advance PlaceCharacter adds after
    // this returns.
    m_LineWidth = m_WordWidth;
    m_LineStart = m_WordStart;
    m_WordStartX = 0.0f;
    return true;
}

// ---- the layout ----

bool TextFormatter::Layout()
{
    if (m_VertexOut == nullptr)
    {
        // No storage handed over: the vertices go into a list of the formatter's own.
        m_OwnVertices.resize(static_cast<size_t>(m_VertexCapacity));
        m_VertexOut = m_OwnVertices.data();
    }
    m_CharIndex = 0;
    bool more = true;
    while (more)
    {
        // Most code units have no change before them: only the line height is recorded.
        if (m_NextChange < m_Changes.size() && m_CharIndex >= m_Changes[m_NextChange].position)
            ApplyFormatChanges();
        else
            m_LineHeightAt[m_CharIndex] = m_FormatLineHeight;
        // Read after the format changes, which may have moved m_CharIndex past tags. The index one
        // past the text acts as a line feed, so the last line is closed by NewLine like the
        // others.
        const uint16_t ch = m_CharIndex < m_CharCount ? m_Settings.text[m_CharIndex] : uint16_t('\n');
        // Component by component: the pen's x was just stored alone, and one wide load of both
        // would wait for that store to retire.
        Vector2f& cursor = m_CursorPositions[m_CharIndex];
        cursor.x = m_Pen.x;
        cursor.y = m_Pen.y;
        bool placed = true;
        switch (ch)
        {
        case '\t': placed = PlaceTab(); break;
        case ' ': PlaceSpace(); break;
        case '\n':
            if (!NewLine())
            {
                // At the final line end no further line is needed, so a lack of room for one does
                // not count as overflow. At an earlier break it does.
                m_Fits = m_Fits && m_CharIndex == m_CharCount;
                if (!m_Settings.generateOutOfBounds)
                    return Finish(m_Fits);
            }
            break;
        default: placed = PlaceCharacter(ch); break;
        }
        // A false result means the height ran out and out-of-bounds output is off; what was placed
        // so far is kept.
        if (!placed)
            return Finish(false);
        // Evaluated before the increment so that the pass at m_CharCount, the implicit line end,
        // still runs and is the last.
        more = m_CharIndex < m_CharCount;
        ++m_CharIndex;
    }
    return Finish(m_Fits);
}

bool TextFormatter::Finish(bool result)
{
    // The lists were grown ahead of use, so their sizes exceed the indices really written until
    // this cut.
    for (int32_t m = 0; m < kMaxMaterials; ++m)
        m_Indices[m].resize(m_IndexCounts[m]);
    // Slots no code unit wrote hold nothing.
    for (int32_t i = m_WriteIndex; i < m_VertexCapacity; ++i)
    {
        m_VertexOut[i].position = Vector3f(0, 0, 0);
        m_VertexOut[i].color = ColorRGBA32(0, 0, 0, 0);
        m_VertexOut[i].uv0 = Vector2f();
    }
    return result;
}

Rectf TextFormatter::GetTextRect() const
{
    // The pen's y is the sum of the heights of the closed lines. The x offsets below mirror
    // AlignLine: a centred text 50 wide starts at -25, a right-aligned one at -50.
    Rectf rect(0, 0, 0, m_Pen.y);
    const float width = Snap(m_MaxLineWidth);
    switch (m_Settings.alignment)
    {
    case 0: rect.width = width; break;
    case 1:
        rect.width = width;
        rect.x = -Snap(m_MaxLineWidth * 0.5f);
        break;
    case 2:
        rect.width = std::fabs(width);
        rect.x = -width;
        break;
    default: break;
    }
    return rect;
}
