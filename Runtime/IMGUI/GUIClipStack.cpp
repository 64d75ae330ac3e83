/*
 * Keeps the nested clip rectangles of the GUI and translates the mouse and the drawing into the
 * innermost one. BeginOnGUI records the absolute mouse position and pushes a base clip, Push and
 * Pop change the top in balanced pairs, and EndOnGUI restores the event. Push, Pop, SetMatrix and
 * BeginOnGUI all end in Apply, which recomputes the event's mouse values from the absolute ones,
 * so no error builds up over nested clips. During a repaint Apply also sets the device's matrices
 * and the matrix that maps the visible area onto the clip texture.
 */
#include "Runtime/IMGUI/GUIClipStack.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/ProjectionUtilities.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Textures/GLTextureSettings.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Utilities/GUIState.h"
#include "Runtime/Utilities/InputEvent.h"

namespace guiclip_detail
{
constexpr int kGUIClipTextureMatrixParam = 13;
constexpr int kClipTextureSize = 16;
constexpr int kHiddenAndNotSaved = 13;
int32_t g_ClipTexture = 0;

// Round half up to an unsigned size; a negative size is 0.
float RoundedSize(float size)
{
    return size < 0.0f ? 0.0f : std::floor(size + 0.5f);
}
}

using namespace guiclip_detail;

// Transforms a point with z of 0, which is why the third column is not read, and divides by w. The
// negated test also catches a NaN w; such points, and those with w near 0, become the origin.
Vector2f ProjectGUIPoint(const Matrix4x4f& m, const Vector2f& p)
{
    const float w = m.Get(3, 0) * p.x + m.Get(3, 1) * p.y + m.Get(3, 3);
    if (!(std::fabs(w) > 1e-7f))
        return Vector2f(0, 0);
    return Vector2f((m.Get(0, 0) * p.x + m.Get(0, 1) * p.y + m.Get(0, 3)) / w,
                    (m.Get(1, 0) * p.x + m.Get(1, 1) * p.y + m.Get(1, 3)) / w);
}

Matrix4x4f GUIClipTextureMatrix(const Rectf& r)
{
    const float infinity = std::numeric_limits<float>::infinity();
    const float sx = r.width > 0.0f ? 0.875f / r.width : infinity;
    const float sy = r.height > 0.0f ? 0.875f / r.height : infinity;
    Matrix4x4f matrix;
    matrix.Get(0, 0) = sx;
    matrix.Get(1, 1) = sy;
    matrix.Get(2, 2) = 0.0f;
    matrix.Get(0, 3) = 0.0625f - r.x * sx;
    matrix.Get(1, 3) = 0.0625f - r.y * sy;
    matrix.Get(2, 3) = 1.0f;
    return matrix;
}

GUIClipStack& GetGUIClipStack()
{
    static GUIClipStack* s_Stack = []
    {
        auto* stack = new GUIClipStack();
        stack->SetMouseInsideFlag(&GetGUIState().mouseInsideClip);
        return stack;
    }();
    return *s_Stack;
}

Texture2D* GetGUIClipTexture()
{
    // Kept by instance ID and not by pointer, so a texture destroyed elsewhere is noticed here and
    // built again.
    if (Texture2D* texture = PPtr<Texture2D>(g_ClipTexture).Get())
        return texture;
    auto* texture =
        static_cast<Texture2D*>(Object::CreateByClassID(kTexture2DClassID, 0, kMemTexture, kCreateObjectDefault));
    texture->Reset();
    if (!texture->InitTexture(kClipTextureSize, kClipTextureSize, kTexFormatAlpha8, 0, 1, 0) ||
        texture->GetRawImageData() == nullptr)
    {
        // The ID is stored only at the end, so after a failure the next call tries again.
        DestroySingleObject(texture);
        return nullptr;
    }
    uint8_t* pixels = texture->GetRawImageData();
    for (int y = 0; y < kClipTextureSize; ++y)
        for (int x = 0; x < kClipTextureSize; ++x)
        {
            const bool ring = x == 0 || y == 0 || x == kClipTextureSize - 1 || y == kClipTextureSize - 1;
            pixels[y * kClipTextureSize + x] = ring ? 0 : 255;
        }
    // Nearest filtering keeps the edge of the clip sharp instead of fading over a texel, and
    // clamping extends the transparent ring to everything beyond the texture.
    texture->SetFilterMode(kTexFilterNearest);
    texture->SetWrapMode(kTexWrapClamp);
    texture->SetHideFlags(kHiddenAndNotSaved);
    texture->AwakeFromLoad(kCreatedAwakeFromLoad);
    texture->UpdateImageData();
    g_ClipTexture = texture->GetInstanceID();
    return texture;
}

void GUIClipStack::BeginOnGUI(InputEvent& event)
{
    m_AbsoluteMousePosition = event.mousePosition;
    // The event carries only the movement, so the previous position is worked out from it: at 50
    // with a delta of 5, the mouse was at 45.
    m_AbsoluteLastMousePosition = Vector2f(event.mousePosition.x - event.delta.x, event.mousePosition.y - event.delta.y);
    m_Matrix.SetIdentity();
    m_InverseMatrix.SetIdentity();
    m_Clips.clear();
    GUIClip base;
    // The scroll offset cancels the corner, -10000 + 10000, so local coordinates in the base clip
    // equal absolute ones, while content from -10000 up to 30000 stays unclipped.
    base.clippedRect = Rectf(-10000, -10000, 40000, 40000);
    base.scrollOffset = Vector2f(10000, 10000);
    m_Clips.push_back(base);
    Apply(event, m_Clips.back());
}

void GUIClipStack::EndOnGUI(InputEvent& event)
{
    const int type = event.GetType();
    // Ignored and used events skip the balance check.
    if (m_Clips.size() != 1 && type != kIgnoreEvent && type != kUsedEvent)
    {
        if (m_Clips.empty())
        {
            ErrorString("GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced)");
            return;
        }
        ErrorString("GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced)");
    }
    // Removes one clip at most; any left over by unbalanced pushes go when the next BeginOnGUI
    // clears the stack.
    if (!m_Clips.empty())
        m_Clips.pop_back();
    event.mousePosition = m_AbsoluteMousePosition;
    event.delta = Vector2f(m_AbsoluteMousePosition.x - m_AbsoluteLastMousePosition.x,
                           m_AbsoluteMousePosition.y - m_AbsoluteLastMousePosition.y);
}

void GUIClipStack::Push(InputEvent& event, const Rectf& r, const Vector2f& scroll, const Vector2f& renderOffset,
                        bool resetOffset)
{
    if (m_Clips.empty())
    {
        ErrorString("GUIClip pushing empty stack not allowed.");
        return;
    }
    // A copy, because push_back below may move the stack's storage and leave a reference dangling.
    const GUIClip parent = m_Clips.back();
    const Rectf& p = parent.clippedRect;
    float left = r.x + p.x + parent.scrollOffset.x;
    float top = r.y + p.y + parent.scrollOffset.y;
    float right = left + r.width;
    float bottom = top + r.height;
    Vector2f newScroll = scroll;
    // What is cut off at the left or top goes into the scroll offset, so the content does not
    // shift. In a parent at x 100 with no scroll, a clip at x -30 and width 100 starts at 70; it
    // is cut to 100 with scroll -30 and width 70, and its local x at the cut edge is 30.
    if (left < p.x)
    {
        newScroll.x = scroll.x + (left - p.x);
        left = p.x;
    }
    if (top < p.y)
    {
        newScroll.y = scroll.y + (top - p.y);
        top = p.y;
    }
    right = std::min(right, p.x + p.width);
    bottom = std::min(bottom, p.y + p.height);
    // A clip wholly outside its parent would get a negative size here; it becomes empty instead.
    if (!(right > left))
        right = left;
    if (!(bottom > top))
        bottom = top;
    GUIClip clip;
    clip.clippedRect = Rectf(left, top, right - left, bottom - top);
    clip.scrollOffset = newScroll;
    // The scroll offset plus the cut edge is the same as before cutting: -30 + 100 is again 70. A
    // reset therefore measures from the clip's uncut corner and drops the parent's offset; without
    // it the offsets add up.
    clip.renderOffset = resetOffset ? Vector2f(newScroll.x + left + renderOffset.x, newScroll.y + top + renderOffset.y)
                                    : Vector2f(parent.renderOffset.x + renderOffset.x,
                                               parent.renderOffset.y + renderOffset.y);
    m_Clips.push_back(clip);
    Apply(event, m_Clips.back());
}

void GUIClipStack::Pop(InputEvent& event)
{
    // The base clip from BeginOnGUI stays, since only EndOnGUI may remove it.
    if (m_Clips.size() < 2)
    {
        ErrorString("Invalid GUIClip stack popping");
        return;
    }
    m_Clips.pop_back();
    Apply(event, m_Clips.back());
}

void GUIClipStack::SetMatrix(InputEvent& event, const Matrix4x4f& matrix)
{
    Matrix4x4f inverse;
    // Inverted into a local first, so a matrix without an inverse leaves the old pair in place and
    // the two members always match.
    if (!matrix.Invert(inverse))
    {
        ErrorString("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did you scale "
                    "by 0 on Z-axis?");
        return;
    }
    m_Matrix = matrix;
    m_InverseMatrix = inverse;
    if (!m_Clips.empty())
        Apply(event, m_Clips.back());
}

// Undoes the GUI matrix first and then the clip's position, the reverse of the order used for
// drawing.
Vector2f GUIClipStack::ToLocal(const Vector2f& point) const
{
    if (m_Clips.empty())
        return Vector2f(0, 0);
    const GUIClip& top = m_Clips.back();
    const Vector2f q = ProjectGUIPoint(m_InverseMatrix, point);
    return Vector2f(q.x - top.scrollOffset.x - top.clippedRect.x, q.y - top.scrollOffset.y - top.clippedRect.y);
}

void GUIClipStack::Apply(InputEvent& event, const GUIClip& top)
{
    if (!m_Clips.empty())
    {
        event.mousePosition = ToLocal(m_AbsoluteMousePosition);
        const Vector2f q = ProjectGUIPoint(m_InverseMatrix, m_AbsoluteMousePosition);
        const Rectf& r = top.clippedRect;
        // The right and bottom edges count as outside, so a mouse on the border of two adjoining
        // clips is in one of them only.
        m_MouseInside = r.x <= q.x && q.x < r.x + r.width && r.y <= q.y && q.y < r.y + r.height;
        if (m_MouseInsideFlag != nullptr)
            *m_MouseInsideFlag = m_MouseInside ? 1 : 0;
        // A wheel event keeps its delta, which is the scroll amount and not a movement. For other
        // events both positions go through the same mapping, so under a matrix that scales by 2 a
        // movement of 10 becomes 5.
        if (event.GetType() != kScrollWheelEvent)
        {
            const Vector2f last = ToLocal(m_AbsoluteLastMousePosition);
            event.delta = Vector2f(event.mousePosition.x - last.x, event.mousePosition.y - last.y);
        }
    }
    // In local coordinates, where the clip's corner lies at the negated scroll offset. Set before
    // SetupDevice, which reads it for the clip texture.
    m_VisibleRect = Rectf(-top.scrollOffset.x, -top.scrollOffset.y, top.clippedRect.width, top.clippedRect.height);
    if (event.GetType() == kRepaintEvent)
        SetupDevice(top);
}

void GUIClipStack::SetupDevice(const GUIClip& top)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    const Rectf& r = top.clippedRect;
    // Rounded to whole pixels so that a clip at a fractional position does not blur its content.
    const float ix = std::floor(r.x - top.renderOffset.x + 0.5f);
    const float iy = std::floor(r.y - top.renderOffset.y + 0.5f);
    const float width = RoundedSize(r.width);
    const float height = RoundedSize(r.height);

    float screenWidth = 0.0f, screenHeight = 0.0f;
    if (RenderTexture* target = GetActiveRenderTexture())
    {
        screenWidth = static_cast<float>(target->GetDataWidth());
        screenHeight = static_cast<float>(target->GetDataHeight());
    }
    else if (ScreenManager* screen = GetScreenManager())
    {
        screenWidth = static_cast<float>(screen->GetWidth());
        screenHeight = static_cast<float>(screen->GetHeight());
    }
    // The viewport covers the whole target, but the projection below spans only the clip's size;
    // this ratio makes up for the difference. A target without a size gives 0 instead of a
    // division by zero.
    const Vector2f k(screenWidth > 0.0f ? width / screenWidth : 0.0f,
                     screenHeight > 0.0f ? height / screenHeight : 0.0f);
    const Vector2f a = ProjectGUIPoint(m_Matrix, Vector2f(ix, iy));
    Matrix4x4f scale;
    scale.SetScale(Vector3f(k.x, k.y, 1));
    scale.SetPosition(Vector3f(k.x * a.x, k.y * a.y, 0));
    const Matrix4x4f clipMatrix = scale * m_Matrix;

    device->SetViewport(0, 0, static_cast<int>(screenWidth), static_cast<int>(screenHeight));
    const Vector2f b = ProjectGUIPoint(m_Matrix, Vector2f(-top.scrollOffset.x, -top.scrollOffset.y));
    const float left = b.x * k.x;
    const float topEdge = b.y * k.y;
    Matrix4x4f ortho;
    // Bottom is passed larger than top, so y grows downwards. With an identity matrix and no
    // render offset, take a target 800 wide and a clip 200 wide at x 100 with scroll -30: k is
    // 0.25 and left is 7.5. Local x 30 becomes 0.25 * (30 + 100) = 32.5, which is 25 of 200 into
    // the range and so pixel 100, the clip's edge, in agreement with ToLocal.
    ortho.SetOrtho(left, left + std::floor(r.width + 0.5f), topEdge + std::floor(r.height + 0.5f), topEdge, -1.0f,
                   100.0f);
    Matrix4x4f projection = ortho * clipMatrix;
    ApplyHalfTexelOffset(*device, true, projection);
    device->SetProjectionMatrix(projection);
    device->SetViewMatrix(Matrix4x4f());
    SetGUIClipTextureMatrix(m_VisibleRect);
}

void SetGUIClipTextureMatrix(const Rectf& visibleRect)
{
    if (GfxDevice* device = GetGfxDevice())
        device->GetBuiltinParamValues().SetMatrixParam(kGUIClipTextureMatrixParam, GUIClipTextureMatrix(visibleRect));
}
