#pragma once
// The laid-out text meshes shared by TextMesh, GUIText and the GUI's style
// drawing. A request names the text and every setting that shapes it; the
// cache returns the entry whose key matches or lays the text out once and
// builds a mesh. Entries unused for 6 frames are dropped once per frame.
// A returned entry is valid for the frame it was requested or drawn in.
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/Rectf.h"
#include "Runtime/Math/Vector2f.h"

class Font;
class Mesh;
class VertexChannelBinding;

class CachedTextMesh
{
public:
    // ---- key ----
    float wrapWidth = 0.0f;
    int32_t anchor = 0;
    int32_t alignment = 0;
    float lineSpacing = 1.0f;
    float tabSize = 4.0f;
    bool richText = false;
    int32_t font = 0;
    // Kept for dynamic fonts only; 0 otherwise.
    int32_t fontSize = 0;
    int32_t fontStyle = 0;
    ColorRGBA32 color;
    bool pixelCorrect = false;

    Rectf textRect;
    std::u16string text;
    // Compared before the text itself, so that a search past many labels stays cheap.
    uint32_t textHash = 0;
    // One per code unit and one for the end of the text.
    std::vector<Vector2f> cursorPositions;
    int32_t lastUsedFrame = 0;

    CachedTextMesh() = default;
    ~CachedTextMesh();
    CachedTextMesh(const CachedTextMesh&) = delete;
    CachedTextMesh& operator=(const CachedTextMesh&) = delete;

    Mesh* GetMesh() const;
    // Where the text's origin goes in a rectangle (y down) for the entry's anchor.
    Vector2f GetAnchorOffset(const Rectf& rect) const;
    // An index past the text gives the position after its last code unit.
    Vector2f GetCursorPosition(const Rectf& rect, int32_t index) const;
    // Draws the mesh through the device's dynamic buffer and marks the entry used.
    void Render(const VertexChannelBinding& channels);

    void Generate();

private:
    int32_t m_Mesh = 0;
};

// Alignment 3 takes the alignment from the anchor's column; anchor 9 matches any anchor.
CachedTextMesh* GetCachedTextMesh(const std::u16string& text, Font* font, int32_t anchor, int32_t alignment,
                                  bool richText, bool pixelCorrect, ColorRGBA32 color, int32_t fontSize,
                                  float wrapWidth, float tabSize, float lineSpacing, int32_t fontStyle);

// The built-in font requests without a font get.
Font* GetDefaultTextFont();
// Serves this font as the built-in one (tools and tests without the default resources file); null
// looks the built-in one up again.
void OverrideDefaultTextFont(Font* font);

namespace TextMeshCache
{
// Drops the entries unused for 6 frames or more.
void CollectUnused();
void Clear();
size_t GetEntryCount();
}
