#pragma once
// NinePieceFrame: lays out a frame of any size from nine child pieces (four corners, four edges
// stretched along their own x axes, a centre) and two side extras, from a width and a height in
// world units clamped to [3, 100]; the stretch of the edges and centre grows a little more with
// widths and heights above 10.
#include "Platform/Managed/Array.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class NinePieceFrame : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(NinePieceFrame, ZelvoEngine::MonoBehaviour)
public:
    // Indices of `pieces` and `offsets`.
    enum Piece : int32_t
    {
        kTopLeft,
        kTop,
        kTopRight,
        kRight,
        kBottomRight,
        kBottom,
        kBottomLeft,
        kLeft,
        kCentre,
        kPieceCount
    };
    static constexpr float kMinSize = 3.0f;
    static constexpr float kMaxSize = 100.0f;
    static constexpr float kExtraDistance = 8.2f;
    static constexpr float kExtraDepth = -5.0f;

    // 0 the right extra, 1 the left extra.
    managed::Ref<managed::Array<managed::Ref<ZelvoEngine::Transform>>> pieces;
    managed::Ref<managed::Array<ZelvoEngine::Vector3>> offsets;
    managed::Ref<managed::Array<managed::Ref<ZelvoEngine::Transform>>> sideExtras;
    float width = 2.0f;
    float height = 2.0f;
    bool autoLayout = true;

    void Start() { Layout(); }
    void OnValidate() { Layout(); }
    void Layout();
    // Spans the frame from `top` down to `bottom` of its parent, centred between them, its shown width
    // kept; a span under the smallest size scales the whole frame down evenly instead.
    void FitHeight(float top, float bottom);

    float get_InnerWidth() const { return ClampedSize(width) - 1; }
    float get_InnerHeight() const { return ClampedSize(height) - 1; }
    float get_HalfWidth() const { return (ClampedSize(width) - 1) / 2; }
    float get_HalfHeight() const { return (ClampedSize(height) - 1) / 2; }
    // The extra stretch of a size, from the unclamped value.
    static float ExtraStretch(float size) { return size < 10 ? 0.0f : (size - 10) * 0.15f; }
    static float ClampedSize(float size) { return size < kMinSize ? kMinSize : size > kMaxSize ? kMaxSize : size; }

private:
    void Place(int32_t index, ZelvoEngine::Vector3 position, const ZelvoEngine::Vector3* scale);
};
}  // namespace Game
