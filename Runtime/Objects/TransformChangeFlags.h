#pragma once

// The int carried by "OnTransformChanged".
enum TransformChangeFlags
{
    kPositionChanged = 1,
    kRotationChanged = 2,
    kScaleChanged = 8,
    kParentChanged = 32,
    kLoadedOrRebuilt = 64,
    kSiblingOrderChanged = 128,
    kInheritedFromAncestor = 0x100,
};
