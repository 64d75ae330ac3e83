/*
 * Packs rectangles by recursive splitting: an insert walks down to a free leaf, cuts it along the
 * axis with more room to spare, and repeats in the first piece until the leaf fits closely. The
 * returned node is owned by the tree, so a reset of an ancestor invalidates it.
 */
#include "Runtime/Textures/AtlasNode.h"

namespace atlasnode_detail
{
int Extent(float size, float padding, bool align4)
{
    const int extent = int(size + padding);
    return align4 ? (extent + 3) & ~3 : extent;
}
}

void AtlasNode::Reset(float width_, float height_)
{
    left.reset();
    right.reset();
    used = false;
    x = y = 0.0f;
    width = width_;
    height = height_;
}

AtlasNode* AtlasNode::Insert(bool align4, float w, float h, float padding)
{
    if (left)
    {
        if (AtlasNode* placed = left->Insert(align4, w, h, padding))
            return placed;
        return right->Insert(align4, w, h, padding);
    }
    if (used)
        return nullptr;
    if (width - padding + 0.5f < w || height - padding + 0.5f < h)
        return nullptr;

    // With 30 x 30 and padding 2, a 64 x 64 leaf is cut into rows of 32, then the top row into
    // columns of 32, where both leftovers are 2 and the leaf is taken.
    const float dw = width - w, dh = height - h;
    if ((2.0f * padding >= dw && 2.0f * padding >= dh) || (align4 && dw < 4.0f && dh < 4.0f))
    {
        used = true;
        return this;
    }

    left = std::make_unique<AtlasNode>();
    right = std::make_unique<AtlasNode>();
    if (dw > dh)
    {
        const int taken = atlasnode_detail::Extent(w, padding, align4);
        *left = AtlasNode { nullptr, nullptr, x, y, w + padding, height, false };
        *right = AtlasNode { nullptr, nullptr, x + float(taken), y, width - float(taken), height, false };
    }
    else
    {
        const int taken = atlasnode_detail::Extent(h, padding, align4);
        *left = AtlasNode { nullptr, nullptr, x, y, width, h + padding, false };
        *right = AtlasNode { nullptr, nullptr, x, y + float(taken), width, height - float(taken), false };
    }
    return left->Insert(align4, w, h, padding);
}
