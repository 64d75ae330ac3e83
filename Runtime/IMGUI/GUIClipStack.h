#pragma once
// The nested clip areas of one GUI call. Maps the event's mouse position into
// the local coordinates of the topmost area, and on repaint events sets the
// device's projection so that drawing in local coordinates lands in place,
// and the matrix of the GUI clip texture that cuts drawing off outside the
// visible rectangle. GUI coordinates: pixels, origin top left, y downward.
// Main thread only.

#include <cstdint>
#include <vector>

#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Rectf.h"
#include "Runtime/Math/Vector2f.h"

class InputEvent;
class Texture2D;

struct GUIClip
{
    // The area in absolute GUI coordinates, cut by its parent.
    Rectf clippedRect;
    // A local point p lies at p + clippedRect.position + scrollOffset.
    Vector2f scrollOffset;
    // Subtracted from the area's position when the projection is built.
    Vector2f renderOffset;
};

class GUIClipStack
{
public:
    static constexpr int kScrollWheelEvent = 6;
    static constexpr int kRepaintEvent = 7;
    static constexpr int kIgnoreEvent = 11;
    static constexpr int kUsedEvent = 12;

    void BeginOnGUI(InputEvent& event);
    // Balanced end: a stack left with more entries logs and pops one.
    void EndOnGUI(InputEvent& event);
    void EndThroughException() { m_Clips.clear(); }
    void Push(InputEvent& event, const Rectf& screenRect, const Vector2f& scrollOffset, const Vector2f& renderOffset,
              bool resetOffset);
    // The base entry is never popped.
    void Pop(InputEvent& event);
    // A singular matrix is refused.
    void SetMatrix(InputEvent& event, const Matrix4x4f& matrix);
    const Matrix4x4f& GetMatrix() const { return m_Matrix; }
    Vector2f ToLocal(const Vector2f& point) const;
    void Apply(InputEvent& event, const GUIClip& top);

    size_t GetDepth() const { return m_Clips.size(); }
    const GUIClip& GetTop() const { return m_Clips.back(); }
    const Rectf& GetVisibleRect() const { return m_VisibleRect; }
    bool IsMouseInside() const { return m_MouseInside; }
    // Where the mouse-inside flag is also written (the GUI state's, for the GUI's own stack).
    void SetMouseInsideFlag(int32_t* flag) { m_MouseInsideFlag = flag; }

private:
    void SetupDevice(const GUIClip& top);

    std::vector<GUIClip> m_Clips;
    Matrix4x4f m_Matrix;
    Matrix4x4f m_InverseMatrix;
    Vector2f m_AbsoluteMousePosition;
    Vector2f m_AbsoluteLastMousePosition;
    Rectf m_VisibleRect;
    bool m_MouseInside = false;
    int32_t* m_MouseInsideFlag = nullptr;
};

// The stack of the GUI state, whose mouse-inside flag the event-type queries read.
GUIClipStack& GetGUIClipStack();

// (x, y) through M with the perspective divide; (0, 0) when w is about 0.
Vector2f ProjectGUIPoint(const Matrix4x4f& matrix, const Vector2f& point);
// The 16 × 16 alpha texture the GUI clip materials sample: 255 inside, 0 on its outermost ring,
// point-filtered and clamped. Made on first use and kept for the rest of the run.
Texture2D* GetGUIClipTexture();
// Maps R onto the inner 14 × 14 texels of the 16 × 16 clip texture; a side of 0 or less scales by infinity.
Matrix4x4f GUIClipTextureMatrix(const Rectf& visibleRect);
// Stores that matrix as the device's GUI clip matrix: drawing outside the rectangle is cut off.
void SetGUIClipTextureMatrix(const Rectf& visibleRect);
