#pragma once
// One node of the binary tree that splits the atlas area into placed rectangles.

#include <memory>

struct AtlasNode
{
    std::unique_ptr<AtlasNode> left;
    std::unique_ptr<AtlasNode> right;
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    // The leaf holds a texture.
    bool used = false;

    // Finds a leaf for a w x h rectangle followed by padding in x and y, splitting
    // free leaves as needed; null when it does not fit. align4 rounds the space
    // taken up to whole 4 x 4 blocks.
    AtlasNode* Insert(bool align4, float w, float h, float padding);

    void Reset(float width, float height);
};
