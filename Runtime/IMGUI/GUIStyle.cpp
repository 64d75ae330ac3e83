/*
 * Draws GUI controls in the look a style gives them and measures the same content for layout. The
 * control ID overload of Draw turns mouse and focus into flags; the other overload picks a state,
 * draws the background and calls DrawContent. Drawing, CalcSize, CalcHeight and cursor placement
 * all get their text from GetGenerator, so they agree on font and wrapping. The clip texture
 * matrix is shared state: Draw sets it to the visible rect, and DrawContent may narrow it but puts
 * it back. Two functions at the end copy a style to and from its stored form.
 */
#include "Runtime/IMGUI/GUIStyle.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/IMGUI/CachedTextMesh.h"
#include "Runtime/IMGUI/Font.h"
#include "Runtime/IMGUI/GUIClipStack.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIDefaultFont.h"
#include "Runtime/IMGUI/GUITextureDrawing.h"
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Mono/ScriptFieldGUIStyle.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Utilities/GUIState.h"

namespace guistyle_detail
{
constexpr float kTabSize = 16.0f;
// CalcHeight does not know the height yet, so it lays text out in a rect this tall. GetGenerator
// reads the height only to scale an image on the left of wrapped text.
constexpr float kUnboundedTextHeight = 1000.0f;
constexpr float kWrappedMinWidth = 32.0f;
// Both tables are indexed by alignment, three columns by three rows. Alignment 5 gives 1.0 across
// and 0.5 down, so content 40 wide in a rect 100 wide starts 60 from the left, centred vertically.
const float kHorizontalFactor[9] = {0.0f, 0.5f, 1.0f, 0.0f, 0.5f, 1.0f, 0.0f, 0.5f, 1.0f};
const float kVerticalFactor[9] = {0.0f, 0.0f, 0.0f, 0.5f, 0.5f, 0.5f, 1.0f, 1.0f, 1.0f};

// Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3.
float RoundHalfUp(float value) { return std::floor(value + 0.5f); }

// The GUI colour times another; alpha halved while the GUI is disabled.
ColorRGBA Tinted(const GUIState& gui, const ColorRGBA& other)
{
    ColorRGBA color = gui.color * other;
    if (!gui.enabled)
        color.a *= 0.5f;
    return color;
}

Vector2f ImageSize(const Texture* image)
{
    return image != nullptr ? Vector2f(static_cast<float>(image->GetDataWidth()), static_cast<float>(image->GetDataHeight()))
                            : Vector2f(0.0f, 0.0f);
}

Vector2f TextSize(const CachedTextMesh* text)
{
    return text != nullptr ? Vector2f(text->textRect.width, text->textRect.height) : Vector2f(0.0f, 0.0f);
}

// Image and text combined as the image position places them.
Vector2f Combine(int32_t imagePosition, const Vector2f& image, const Vector2f& text)
{
    switch (imagePosition)
    {
        case kImageLeft: return Vector2f(text.x + image.x, std::max(text.y, image.y));
        case kImageAbove: return Vector2f(std::max(text.x, image.x), text.y + image.y);
        case kImageOnly: return image;
        case kTextOnly: return text;
        default: return Vector2f(0.0f, 0.0f);
    }
}

void DrawText(CachedTextMesh& text, const Rectf& rect, const ColorRGBA& color, Font& font)
{
    Material* material = GetGUIClipTextMaterial();
    GfxDevice* device = GetGfxDevice();
    if (material == nullptr || device == nullptr)
        return;
    material->SetColor(Tintforge::GetPropertyID("_Color"), color);
    Texture* fontTexture = font.GetTexture();
    // A font without a texture of its own uses the main texture of its material. If that is
    // missing too, null replaces the texture of the text drawn before.
    if (fontTexture == nullptr)
        if (Material* fontMaterial = font.GetMaterial())
            fontTexture = fontMaterial->GetTexture(Tintforge::GetPropertyID("_MainTex"));
    material->SetTexture(Tintforge::GetPropertyID("_MainTex"), fontTexture);
    // Both matrices are saved before the view is replaced and restored after the last pass, so the
    // text offset does not carry over to later drawing.
    const Matrix4x4f savedView = device->GetViewMatrix();
    const Matrix4x4f savedWorld = device->GetWorldMatrix();
    const Vector2f offset = text.GetAnchorOffset(rect);
    Matrix4x4f view;
    view.SetTranslate(Vector3f(offset.x, offset.y, 0.0f));
    device->SetViewMatrix(view);
    const int passes = material->GetPassCount();
    for (int pass = 0; pass < passes; ++pass)
        if (const VertexChannelBinding* channels = material->SetPass(pass))
            text.Render(*channels);
    device->SetViewMatrix(savedView);
    device->SetWorldMatrix(savedWorld);
}
}  // namespace guistyle_detail

using namespace guistyle_detail;

Texture2D* GUIStyleState::GetBackground() const
{
    return background != 0 ? PPtr<Texture2D>(background).Get() : nullptr;
}

namespace guistyle_detail
{
// Adds in 64 bits, where two 32-bit values cannot overflow, then clamps, so INT32_MAX plus 1 stays
// INT32_MAX.
int32_t SaturatedSum(int32_t a, int32_t b)
{
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}
}  // namespace guistyle_detail

int32_t RectOffset::GetHorizontal() const { return SaturatedSum(left, right); }
int32_t RectOffset::GetVertical() const { return SaturatedSum(top, bottom); }

// Left and top also move the origin: x 10 and width 100 with 4 left and 6 right become x 6 and
// width 110.
Rectf RectOffset::Add(const Rectf& rect) const
{
    return Rectf(rect.x - left, rect.y - top, rect.width + left + right, rect.height + top + bottom);
}

// The size is not clamped, so it can go negative: width 10 less 8 on both sides gives -6.
Rectf RectOffset::Remove(const Rectf& rect) const
{
    return Rectf(rect.x + left, rect.y + top, rect.width - left - right, rect.height - top - bottom);
}

// The default font steps in both when no font is set and when the set one does not resolve.
// Callers must handle null.
Font* GUIStyle::GetCurrentFont() const
{
    if (Font* own = font != 0 ? PPtr<Font>(font).Get() : nullptr)
        return own;
    if (Font* fallback = GetDefaultGUIFont())
        return fallback;
    LogAtLine(kLogModeLog, "Couldn't load default font or font material!", __LINE__);
    return nullptr;
}

// Later checks override earlier ones: focus beats hover, and a press beats both. These three
// states take part only if their background texture resolves, so a text colour alone does not
// bring one into play.
const GUIStyleState& GUIStyle::GetStyleState(bool isHover, bool isActive, bool on, bool hasKeyboardFocus) const
{
    // The on states repeat the off states in the same order, four places further: base 4 plus
    // kHover 1 is kOnHover 5. Reordering the enum would break this.
    const int base = on ? kOnNormal : kNormal;
    auto usable = [this, base](int index) { return states[base + index].GetBackground() != nullptr; };
    int candidate = -1;
    if (isHover && usable(kHover))
        candidate = kHover;
    // A focused control without a focused background shows its hover look even when the mouse is
    // elsewhere. If neither background exists, candidate is still -1, since the hover test above
    // failed too.
    if (hasKeyboardFocus)
    {
        if (usable(kFocused))
            candidate = kFocused;
        else if (usable(kHover))
            candidate = kHover;
    }
    // A press counts only while the control is also hovered, so dragging off it drops the pressed
    // look.
    if (isActive && isHover && usable(kActive))
        candidate = kActive;
    const bool enabled = GetGUIState().enabled != 0;
    if (candidate >= 0 && enabled)
        return states[base + candidate];
    // Disabled controls get here too and can still show the on look. Without an on background the
    // plain normal state is used, whether or not it has a background itself.
    if (on && usable(kNormal))
        return states[kOnNormal];
    return states[kNormal];
}

CachedTextMesh* GUIStyle::GetGenerator(const Rectf& rect, const GUIContent& content, const ColorRGBA& color) const
{
    const Rectf contentRect = GetPadding().Remove(rect);
    float wrapWidth = 0.0f;
    if (wordWrap)
    {
        if (imagePosition == kImageOnly)
            return nullptr;
        wrapWidth = contentRect.width;
        const Texture* image = content.GetImage();
        if (imagePosition == kImageLeft && image != nullptr)
        {
            // The image is shrunk to fit but not enlarged, and its rounded width is taken from the
            // text's. An image 40 by 40 in a content rect 200 by 20 scales by 0.5 to 20 wide,
            // leaving 180 for text.
            const Vector2f size = ImageSize(image);
            const float scale =
                std::clamp(std::min(contentRect.width / size.x, contentRect.height / size.y), 0.0f, 1.0f);
            wrapWidth -= RoundHalfUp(size.x * scale);
        }
    }
    return GetCachedTextMesh(content.text, GetCurrentFont(), alignment, 3, richText, true,
                             ColorRGBA32::FromColorRGBA(color), fontSize, wrapWidth, kTabSize, 1.0f, fontStyle);
}

// Scales the image, combines the sizes, then aligns the whole. For an image 64 by 64 left of text
// 70 by 16 in a rect 100 by 20 at the origin, the scale is min(30/64, 20/64) = 0.3125, the image
// 20 by 20 and the total 90 by 20. With alignment 4 and no offset the image starts at x 5, y 0 and
// the text at x 26, y 2.
GUIStyle::ContentRects GUIStyle::CalcContentRects(const Rectf& r, int32_t position, int32_t anchor,
                                                  const Vector2f& imageSize, const Vector2f& textSize,
                                                  const Vector2f& offset)
{
    ContentRects rects;
    Vector2f image = imageSize;
    const float tw = textSize.x, th = textSize.y;
    if (imageSize.x > 0.0f)
    {
        float scale = 1.0f;
        // Text takes its space first and the image shrinks into the rest. When text is wider than
        // the rect the quotient is negative, and the clamp makes the image vanish instead of
        // mirroring it.
        if (position == kImageLeft)
            scale = std::clamp(std::min((r.width - tw) / imageSize.x, r.height / imageSize.y), 0.0f, 1.0f);
        else if (position == kImageAbove)
            scale = std::clamp(std::min((r.height - th) / imageSize.y, r.width / imageSize.x), 0.0f, 1.0f);
        else if (position == kImageOnly)
            scale = std::min(std::min(r.width / imageSize.x, r.height / imageSize.y), 1.0f);
        image = Vector2f(RoundHalfUp(imageSize.x * scale), RoundHalfUp(imageSize.y * scale));
    }
    const Vector2f total = Combine(position, image, textSize);
    rects.totalSize = total;
    // An alignment outside the tables falls back to the top left instead of reading past their
    // end.
    const bool known = anchor >= 0 && anchor <= 8;
    const float h = known ? kHorizontalFactor[anchor] : 0.0f;
    const float v = known ? kVerticalFactor[anchor] : 0.0f;
    const float x0 = RoundHalfUp(r.x + h * (r.width - total.x) + offset.x);
    const float y0 = RoundHalfUp(r.y + v * (r.height - total.y) + offset.y);
    const float iw = image.x, ih = image.y;
    switch (position)
    {
        case kImageLeft:
            if (iw > 0.0f)
                rects.imageRect = Rectf(x0, y0 + (total.y - ih) * 0.5f, iw, ih);
            if (tw > 0.0f)
                rects.textRect = Rectf(iw > 0.0f ? x0 + iw + 1.0f : x0, y0 + (total.y - th) * 0.5f, tw, th);
            break;
        case kImageAbove:
            if (iw > 0.0f)
                rects.imageRect = Rectf(RoundHalfUp(x0 + (total.x - iw) * 0.5f), y0, iw, ih);
            if (tw > 0.0f)
                rects.textRect = Rectf(RoundHalfUp(x0 + (total.x - tw) * 0.5f), y0 + ih, tw, th);
            break;
        case kImageOnly:
            if (iw > 0.0f)
                rects.imageRect = Rectf(RoundHalfUp(x0 + (total.x - iw) * 0.5f), y0, iw, ih);
            break;
        case kTextOnly:
            if (tw > 0.0f)
                rects.textRect = Rectf(x0, y0, tw, th);
            break;
        default: break;
    }
    return rects;
}

void GUIStyle::Draw(const Rectf& rect, const GUIContent& content, int32_t controlID, bool on) const
{
    GUIState& gui = GetGUIState();
    const Vector2f mouse = gui.GetCurrentEvent().mousePosition;
    // The right and bottom edges are excluded, so a mouse on the border of two touching controls
    // is over only one of them.
    const bool mouseOver = rect.x <= mouse.x && mouse.x < rect.GetXMax() && rect.y <= mouse.y && mouse.y < rect.GetYMax();
    const int32_t hot = gui.persistent->hotControl;
    bool isHover = false;
    if (mouseOver && gui.mouseInsideClip)
    {
        gui.mouseUsed = 1;
        // While some control is hot, only that one can show hover, so dragging across others does
        // not light them up.
        isHover = hot == controlID || hot == 0;
    }
    const bool isActive = hot == controlID && mouseOver && gui.enabled;
    const bool hasKeyboardFocus = gui.keyboardControl == controlID && gui.enabled && gui.showKeyboardFocus;
    Draw(rect, content, isHover, isActive, on, hasKeyboardFocus);
}

void GUIStyle::Draw(const Rectf& rect, const GUIContent& content, bool isHover, bool isActive, bool on,
                    bool hasKeyboardFocus) const
{
    const float width = fixedWidth != 0.0f ? fixedWidth : rect.width;
    const float height = fixedHeight != 0.0f ? fixedHeight : rect.height;
    const float x = RoundHalfUp(rect.x), y = RoundHalfUp(rect.y);
    // Edges are rounded, not the size. At x 10.4 and width 20.3 they become 10 and 31, and a
    // neighbour starting at 30.7 also begins at 31, leaving no gap.
    const float right = RoundHalfUp(rect.x + width), bottom = RoundHalfUp(rect.y + height);
    const Rectf drawn(x, y, right - x, bottom - y);
    // Only controls entirely above or below the visible area are skipped; the clip texture cuts the rest.
    const Rectf& visible = GetGUIClipStack().GetVisibleRect();
    if (bottom < visible.y || y > visible.y + visible.height)
        return;

    GUIState& gui = GetGUIState();
    // Clearing focusedLook removes hover and with it the pressed look, because GetStyleState
    // accepts a press only together with hover.
    const GUIStyleState& state =
        GetStyleState(isHover && gui.persistent->focusedLook != 0, isActive, on, hasKeyboardFocus);
    SetGUIClipTextureMatrix(visible);
    if (Texture2D* background = state.GetBackground())
    {
        const RectOffset& border = GetBorder();
        const GUITextureBorders borders{border.left, border.right, border.top, border.bottom};
        DrawGUITexture(GetOverflow().Add(drawn), background, Rectf(0.0f, 0.0f, 1.0f, 1.0f), borders,
                       ColorRGBA32::FromColorRGBA(Tinted(gui, gui.backgroundColor)), GetGUIClipMaterial());
    }
    DrawContent(drawn, content, state);
}

void GUIStyle::DrawContent(const Rectf& rect, const GUIContent& content, const GUIStyleState& state) const
{
    GUIState& gui = GetGUIState();
    const ColorRGBA textColor = Tinted(gui, state.textColor * gui.contentColor);
    const ColorRGBA imageColor = Tinted(gui, gui.contentColor);
    CachedTextMesh* text = nullptr;
    if (imagePosition != kImageOnly && !content.text.empty())
        text = GetGenerator(rect, content, textColor);
    Texture* image = imagePosition != kTextOnly ? content.GetImage() : nullptr;

    const Rectf contentRect = GetPadding().Remove(rect);
    const ContentRects rects =
        CalcContentRects(contentRect, imagePosition, alignment, ImageSize(image), TextSize(text), contentOffset);
    const Rectf& visible = GetGUIClipStack().GetVisibleRect();
    // Clipping is set up only when the content does not fit, measured with the image already
    // scaled.
    const bool clip = textClipping != 0 &&
                      (contentRect.width < rects.totalSize.x || contentRect.height < rects.totalSize.y);
    if (clip)
    {
        const float left = std::max(contentRect.x + contentOffset.x + clipOffset.x, visible.x);
        const float top = std::max(contentRect.y + contentOffset.y + clipOffset.y, visible.y);
        const float right = std::min(contentRect.x + contentOffset.x + clipOffset.x + contentRect.width, visible.GetXMax());
        const float bottom =
            std::min(contentRect.y + contentOffset.y + clipOffset.y + contentRect.height, visible.GetYMax());
        // The clip matrix has not been changed yet, so leaving here needs no restore.
        if (right - left <= 0.0f || bottom - top <= 0.0f)
            return;
        SetGUIClipTextureMatrix(Rectf(left, top, right - left, bottom - top));
    }
    Font* font = GetCurrentFont();
    if (text != nullptr && rects.textRect.width != 0.0f && font != nullptr)
        DrawText(*text, rects.textRect, textColor, *font);
    if (image != nullptr && rects.imageRect.width != 0.0f)
        DrawGUITexture(rects.imageRect, image, Rectf(0.0f, 0.0f, 1.0f, 1.0f), GUITextureBorders(),
                       ColorRGBA32::FromColorRGBA(imageColor), GetGUIClipMaterial());
    // Puts back what Draw set, so drawing after this is not cut to the content area.
    if (clip)
        SetGUIClipTextureMatrix(visible);
}

Vector2f GUIStyle::CalcSize(const GUIContent& content) const
{
    if (fixedWidth != 0.0f && fixedHeight != 0.0f)
        return Vector2f(fixedWidth, fixedHeight);
    const GUIState& gui = GetGUIState();
    const bool hasText = !content.text.empty() && imagePosition != kImageOnly;
    const Texture* image = imagePosition != kTextOnly ? content.GetImage() : nullptr;
    const Vector2f textSize =
        hasText ? TextSize(GetGenerator(Rectf(), content, Tinted(gui, gui.contentColor * states[kNormal].textColor)))
                : Vector2f(0.0f, 0.0f);
    Vector2f size = Combine(imagePosition, ImageSize(image), textSize);
    // An empty control keeps the height of one text line instead of shrinking to its padding.
    if (imagePosition != kImageOnly && content.GetImage() == nullptr && content.text.empty())
        size.y = GetLineHeight();
    const RectOffset& padding = GetPadding();
    // A fixed size is returned as it is; a measured one gets padding added. Text 40 wide with 4 on
    // each side gives 48.
    return Vector2f(fixedWidth != 0.0f ? fixedWidth : size.x + static_cast<float>(padding.GetHorizontal()),
                    fixedHeight != 0.0f ? fixedHeight : size.y + static_cast<float>(padding.GetVertical()));
}

// Wraps text to the given width, then combines by image position. With an image 32 high, text 16
// high and 2 of padding above and below, stacking gives 52 and side by side gives 36.
float GUIStyle::CalcHeight(const GUIContent& content, float width) const
{
    if (fixedHeight != 0.0f)
        return fixedHeight;
    const GUIState& gui = GetGUIState();
    const Vector2f image = ImageSize(content.GetImage());
    float textHeight = 0.0f;
    if (!content.text.empty())
        textHeight = TextSize(GetGenerator(Rectf(0.0f, 0.0f, width, kUnboundedTextHeight), content,
                                           Tinted(gui, gui.contentColor * states[kNormal].textColor)))
                         .y;
    return Combine(imagePosition, Vector2f(0.0f, image.y), Vector2f(0.0f, textHeight)).y +
           static_cast<float>(GetPadding().GetVertical());
}

// The maximum is the width of the unwrapped text; only wrapping lowers the minimum. With wrapping,
// text 120 wide, an image 16 wide on the left and 4 of padding on each side, the range is 32 + 16
// + 8 = 56 to 120 + 16 + 8 = 144.
void GUIStyle::CalcMinMaxWidth(const GUIContent& content, float& minWidth, float& maxWidth) const
{
    if (fixedWidth != 0.0f)
    {
        minWidth = maxWidth = fixedWidth;
        return;
    }
    Font* own = font != 0 ? PPtr<Font>(font).Get() : nullptr;
    float textWidth = 0.0f;
    if (!content.text.empty())
        if (CachedTextMesh* text = GetCachedTextMesh(content.text, GetCurrentFont(), alignment, 3, richText, true,
                                                     ColorRGBA32(255, 255, 255, 255), own != nullptr ? fontSize : 0,
                                                     0.0f, kTabSize, 1.0f, own != nullptr ? fontStyle : 0))
            textWidth = text->textRect.width;
    maxWidth = textWidth;
    minWidth = wordWrap ? std::min(textWidth, kWrappedMinWidth) : textWidth;
    if (const Texture* image = content.GetImage())
    {
        const float iw = static_cast<float>(image->GetDataWidth());
        if (imagePosition == kImageOnly)
            minWidth = maxWidth = iw;
        else if (imagePosition == kImageAbove)
        {
            minWidth = std::max(minWidth, iw);
            maxWidth = std::max(maxWidth, iw);
        }
        else if (imagePosition == kImageLeft)
        {
            minWidth += iw;
            maxWidth += iw;
        }
    }
    const float padding = static_cast<float>(GetPadding().GetHorizontal());
    minWidth += padding;
    maxWidth += padding;
}

// The result is moved by the same two offsets as the clip area in DrawContent, so cursor and
// clipping stay aligned. Without a text mesh it is the origin.
Vector2f GUIStyle::GetCursorPixelPosition(const Rectf& rect, const GUIContent& content, int32_t cursorIndex) const
{
    const GUIState& gui = GetGUIState();
    CachedTextMesh* text = GetGenerator(rect, content, Tinted(gui, gui.contentColor * states[kNormal].textColor));
    if (text == nullptr)
        return Vector2f(0.0f, 0.0f);
    const Vector2f position = text->GetCursorPosition(GetPadding().Remove(rect), cursorIndex);
    return Vector2f(position.x + contentOffset.x + clipOffset.x, position.y + contentOffset.y + clipOffset.y);
}

float GUIStyle::GetLineHeight() const
{
    const Font* current = GetCurrentFont();
    return current != nullptr ? current->GetLineSpacingForSize(fontSize) : 0.0f;
}

// Copies from the style into the stored form; StoreStoredGUIStyle goes the other way. A member
// added to one must be added to the other, or it is lost on a round trip.
void LoadStoredGUIStyle(const GUIStyle& style, StoredGUIStyle& stored)
{
    stored.name = style.name;
    for (int i = 0; i < GUIStyle::kStateCount; ++i)
    {
        stored.states[i].background = style.states[i].background;
        const ColorRGBA& color = style.states[i].textColor;
        const float channels[4] = {color.r, color.g, color.b, color.a};
        std::copy(channels, channels + 4, stored.states[i].textColor);
    }
    for (int i = 0; i < GUIStyle::kOffsetCount; ++i)
    {
        const RectOffset& offset = style.offsets[i];
        // This order of sides must match the one StoreStoredGUIStyle reads back, which in turn
        // follows the member order of RectOffset.
        const int32_t sides[4] = {offset.left, offset.right, offset.top, offset.bottom};
        std::copy(sides, sides + 4, stored.offsets[i]);
    }
    stored.font = style.font;
    stored.fontSize = style.fontSize;
    stored.fontStyle = style.fontStyle;
    stored.alignment = style.alignment;
    stored.wordWrap = style.wordWrap;
    stored.richText = style.richText;
    stored.textClipping = style.textClipping;
    stored.imagePosition = style.imagePosition;
    stored.contentOffset[0] = style.contentOffset.x;
    stored.contentOffset[1] = style.contentOffset.y;
    stored.fixedWidth = style.fixedWidth;
    stored.fixedHeight = style.fixedHeight;
    stored.stretchWidth = style.stretchWidth;
    stored.stretchHeight = style.stretchHeight;
}

// Leaves clipOffset untouched, so a reused style keeps the value it had.
void StoreStoredGUIStyle(const StoredGUIStyle& stored, GUIStyle& style)
{
    style.name = stored.name;
    for (int i = 0; i < GUIStyle::kStateCount; ++i)
    {
        style.states[i].background = stored.states[i].background;
        const float* color = stored.states[i].textColor;
        style.states[i].textColor = ColorRGBA(color[0], color[1], color[2], color[3]);
    }
    for (int i = 0; i < GUIStyle::kOffsetCount; ++i)
    {
        const int32_t* sides = stored.offsets[i];
        style.offsets[i] = RectOffset{sides[0], sides[1], sides[2], sides[3]};
    }
    style.font = stored.font;
    style.fontSize = stored.fontSize;
    style.fontStyle = stored.fontStyle;
    style.alignment = stored.alignment;
    style.wordWrap = stored.wordWrap;
    style.richText = stored.richText;
    style.textClipping = stored.textClipping;
    style.imagePosition = stored.imagePosition;
    style.contentOffset = Vector2f(stored.contentOffset[0], stored.contentOffset[1]);
    style.fixedWidth = stored.fixedWidth;
    style.fixedHeight = stored.fixedHeight;
    style.stretchWidth = stored.stretchWidth;
    style.stretchHeight = stored.stretchHeight;
}
