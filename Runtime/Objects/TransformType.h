#pragma once
#include <cstdint>

// Scale kind of a transform chain (a bit set).
enum TransformType : uint8_t
{
    kNoScaleTransform = 0,
    kUniformScaleTransform = 1,
    kNonUniformScaleTransform = 2,
    // An odd number of negative scale axes; with kNonUniformScaleTransform for a single node.
    kOddNegativeScaleTransform = 4,
};

// Folds a node's own scale kind into the type of the chain above it: bits 1 and 2 are united,
// bit 4 toggles (odd negative scales cancel in pairs), and non-uniform wins over uniform.
inline uint8_t CombineTransformType(uint8_t chainType, uint8_t nodeKind)
{
    uint8_t type = uint8_t(((chainType | nodeKind) & 3) | ((chainType ^ nodeKind) & 4));
    if (type & kNonUniformScaleTransform)
        type &= uint8_t(~kUniformScaleTransform);
    return type;
}
