#pragma once
// How one kind of GUI control looks: a background and text colour for each
// interaction state, borders, padding, overflow, font, alignment, wrapping,
// image placement and clipping. Draws a control's background, image and text
// in the current GUI clip area and measures content for layout. The native
// record of the script-level style. Main thread only.

#include <cstdint>
#include <string>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Rectf.h"
#include "Runtime/Math/Vector2f.h"

class CachedTextMesh;
struct StoredGUIStyle;
class Font;
class Texture;
class Texture2D;
struct GUIContent;

struct GUIStyleState
{
    // Instance ID of a Texture2D; 0 for none.
    int32_t background = 0;
    ColorRGBA textColor{0.0f, 0.0f, 0.0f, 1.0f};

    // Null when the background does not resolve to a live texture.
    Texture2D* GetBackground() const;
};

struct RectOffset
{
    int32_t left = 0, right = 0, top = 0, bottom = 0;

    // Saturated: offsets read from files may be huge.
    int32_t GetHorizontal() const;
    int32_t GetVertical() const;
    Rectf Add(const Rectf& rect) const;
    Rectf Remove(const Rectf& rect) const;
};

enum GUIImagePosition
{
    kImageLeft = 0,
    kImageAbove = 1,
    kImageOnly = 2,
    kTextOnly = 3,
};

class GUIStyle
{
public:
    enum StateIndex
    {
        kNormal = 0,
        kHover,
        kActive,
        kFocused,
        kOnNormal,
        kOnHover,
        kOnActive,
        kOnFocused,
        kStateCount
    };
    enum OffsetIndex
    {
        kBorder = 0,
        kMargin,
        kPadding,
        kOverflow,
        kOffsetCount
    };

    std::string name;
    GUIStyleState states[kStateCount];
    RectOffset offsets[kOffsetCount];
    int32_t font = 0;
    int32_t alignment = 0;
    bool wordWrap = false;
    bool richText = true;
    int32_t textClipping = 0;
    int32_t imagePosition = kImageLeft;
    Vector2f contentOffset{0.0f, 0.0f};
    // Added to the content offset where content is clipped or a cursor placed; not stored.
    Vector2f clipOffset{0.0f, 0.0f};
    float fixedWidth = 0.0f;
    float fixedHeight = 0.0f;
    int32_t fontSize = 0;
    int32_t fontStyle = 0;
    bool stretchWidth = true;
    bool stretchHeight = false;

    const RectOffset& GetBorder() const { return offsets[kBorder]; }
    const RectOffset& GetMargin() const { return offsets[kMargin]; }
    const RectOffset& GetPadding() const { return offsets[kPadding]; }
    const RectOffset& GetOverflow() const { return offsets[kOverflow]; }

    // The style's font, else the default GUI font, else the built-in font (logged when missing).
    Font* GetCurrentFont() const;
    const GUIStyleState& GetStyleState(bool isHover, bool isActive, bool on, bool hasKeyboardFocus) const;

    // Draws for a control: hover, active and focus from the GUI state.
    void Draw(const Rectf& rect, const GUIContent& content, int32_t controlID, bool on) const;
    void Draw(const Rectf& rect, const GUIContent& content, bool isHover, bool isActive, bool on,
              bool hasKeyboardFocus) const;

    Vector2f CalcSize(const GUIContent& content) const;
    float CalcHeight(const GUIContent& content, float width) const;
    void CalcMinMaxWidth(const GUIContent& content, float& minWidth, float& maxWidth) const;
    Vector2f GetCursorPixelPosition(const Rectf& rect, const GUIContent& content, int32_t cursorIndex) const;
    float GetLineHeight() const;

    // The laid-out text for the content inside rect minus padding; null without text or font.
    CachedTextMesh* GetGenerator(const Rectf& rect, const GUIContent& content, const ColorRGBA& color) const;

    struct ContentRects
    {
        Rectf imageRect;
        Rectf textRect;
        Vector2f totalSize;
    };
    static ContentRects CalcContentRects(const Rectf& contentRect, int32_t imagePosition, int32_t alignment,
                                         const Vector2f& imageSize, const Vector2f& textSize,
                                         const Vector2f& contentOffset);

private:
    void DrawContent(const Rectf& rect, const GUIContent& content, const GUIStyleState& state) const;
};

// Copies between the record and the form script fields store it in (references as instance IDs),
// member by member.
void LoadStoredGUIStyle(const GUIStyle& style, StoredGUIStyle& stored);
void StoreStoredGUIStyle(const StoredGUIStyle& stored, GUIStyle& style);
