/*
 * Positions and stretches the pieces of a frame around its local origin. Layout works out half
 * sizes and stretch factors from the width and height, and Place applies them to one piece
 * together with that piece's own offset. FitHeight rewrites the size, scale and position to fill a
 * vertical span and then lays out again.
 */
#include "Game/Menus/NinePieceFrame.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::NinePieceFrame, Game::kGameImage, "", "NinePieceFrame")
{
    MANAGED_FIELD(pieces);
    MANAGED_FIELD(offsets);
    MANAGED_FIELD(sideExtras);
    MANAGED_FIELD(width);
    MANAGED_FIELD(height);
    MANAGED_FIELD(autoLayout);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnValidate);
    MANAGED_METHOD(Layout);
    MANAGED_METHOD(FitHeight);
    MANAGED_METHOD(get_InnerWidth);
    MANAGED_METHOD(get_InnerHeight);
    MANAGED_METHOD(get_HalfWidth);
    MANAGED_METHOD(get_HalfHeight);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

// An index past the end of either array, or an empty slot, is skipped, so a frame may lack pieces.
// A null scale leaves the piece's scale alone, as for the corners.
void NinePieceFrame::Place(int32_t index, Vector3 position, const Vector3* scale)
{
    if (index >= pieces->GetLength() || index >= offsets->GetLength())
        return;
    const Ref<Transform>& piece = (*pieces)[index];
    if (!piece)
        return;
    piece->set_localPosition(position + (*offsets)[index]);
    if (scale != nullptr)
        piece->set_localScale(*scale);
}

void NinePieceFrame::Layout()
{
    if (!autoLayout || !pieces || !offsets)
        return;
    // For width 12 and height 5, hw is 5.5, hh is 2, cx is 0.3 and cy is 0. The top left corner
    // goes to (-5.5, 2), the top edge gets x scale 5.8, the side edges 2, the centre (6, 2.2), and
    // the extras sit at x 13.7 and -13.7.
    const float hw = get_HalfWidth(), hh = get_HalfHeight();
    const float cx = ExtraStretch(width), cy = ExtraStretch(height);
    const Vector3 horizontal(cx + hw, 1, 0);
    const Vector3 vertical(cy + hh, 1, 0);
    const Vector3 centre(cx + hw + 0.2f, cy + hh + 0.2f, 0);
    Place(kTopLeft, Vector3(-hw, hh, 0), nullptr);
    Place(kTop, Vector3(0, hh, 0), &horizontal);
    Place(kTopRight, Vector3(hw, hh, 0), nullptr);
    Place(kRight, Vector3(hw, 0, 0), &vertical);
    Place(kBottomRight, Vector3(hw, -hh, 0), nullptr);
    Place(kBottom, Vector3(0, -hh, 0), &horizontal);
    Place(kBottomLeft, Vector3(-hw, -hh, 0), nullptr);
    Place(kLeft, Vector3(-hw, 0, 0), &vertical);
    Place(kCentre, Vector3(0, 0, 0), &centre);
    if (!sideExtras)
        return;
    if (sideExtras->GetLength() > 0 && (*sideExtras)[0])
        (*sideExtras)[0]->set_localPosition(Vector3(hw + kExtraDistance, 0, kExtraDepth));
    if (sideExtras->GetLength() > 1 && (*sideExtras)[1])
        (*sideExtras)[1]->set_localPosition(Vector3(-(hw + kExtraDistance), 0, kExtraDepth));
}

// Top must lie above bottom, because shrink is used as a divisor. With autoLayout off, the size,
// scale and position still change but the pieces stay as they are.
void NinePieceFrame::FitHeight(float top, float bottom)
{
    const Ref<Transform> self = get_transform();
    const Vector3 scale = self->get_localScale();
    // Read before the scale is replaced, so repeated calls keep the same shown width.
    const float shownWidth = ClampedSize(width) * scale.x;
    const float span = top - bottom;
    // For top 2 and bottom 0.5 the span is 1.5 and shrink 0.5. A shown width of 8 is stored as 16
    // and the height as 3, and the scale of 0.5 brings them back to 8 and 1.5, centred at y 1.25.
    const float shrink = span < kMinSize ? span / kMinSize : 1.0f;
    width = shownWidth / shrink;
    height = span / shrink;
    self->set_localScale(Vector3(shrink, shrink, scale.z));
    Vector3 position = self->get_localPosition();
    position.y = (top + bottom) / 2;
    self->set_localPosition(position);
    Layout();
}
}  // namespace Game
