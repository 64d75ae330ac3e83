/*
 * Orders fixed-function keys for the two program stages and tells which texture units the
 * combiners read. Each order compares its stage's fields as a tuple and goes on to UnitsLess only
 * when those are equal, so keys that differ only in fields the order does not read compare as
 * equal.
 */
#include "Runtime/GfxDevice/Metal/MetalFixedFunctionKey.h"

#include <tuple>

#include "Runtime/GfxDevice/TextureCombiner.h"

namespace
{
// The per-unit triple both orders end with; a and b have the same unit count.
bool UnitsLess(const MetalFixedFunctionKey& a, const MetalFixedFunctionKey& b)
{
    // Both orders compare unitCount first, so one count bounds the loop for both keys.
    for (int i = 0; i < a.unitCount && i < MetalFixedFunctionKey::kMaxUnits; ++i)
    {
        const auto left = std::make_tuple(a.texGenModes[i], a.colorCombiners[i], a.alphaCombiners[i]);
        const auto right = std::make_tuple(b.texGenModes[i], b.colorCombiners[i], b.alphaCombiners[i]);
        if (left != right)
            return left < right;
    }
    return false;
}

bool ReadsTexture(uint32_t word)
{
    int operation = 0, scale = 0;
    int sources[3], operands[3];
    DecodeTextureCombiner(word, operation, sources, operands, scale, true);
    // Source 1 is the texture. All three decoded sources count, even one the operation does not
    // use.
    return operation < 10 && (sources[0] == 1 || sources[1] == 1 || sources[2] == 1);
}
}  // namespace

bool MetalFixedFunctionVertexOrder::operator()(const MetalFixedFunctionKey& a, const MetalFixedFunctionKey& b) const
{
    const auto left = std::make_tuple(a.lightTypes, a.texMatrixFlags, a.cubeMask, a.unitCount, a.lightCount,
                                      a.fogMode, a.flags);
    const auto right = std::make_tuple(b.lightTypes, b.texMatrixFlags, b.cubeMask, b.unitCount, b.lightCount,
                                       b.fogMode, b.flags);
    if (left != right)
        return left < right;
    // The combiners matter here too: they decide which texture coordinates the vertex program
    // takes and writes.
    return UnitsLess(a, b);
}

bool MetalFixedFunctionFragmentOrder::operator()(const MetalFixedFunctionKey& a, const MetalFixedFunctionKey& b) const
{
    const auto left = std::make_tuple(a.cubeMask, a.unitCount, a.fogMode, a.alphaTest);
    const auto right = std::make_tuple(b.cubeMask, b.unitCount, b.fogMode, b.alphaTest);
    if (left != right)
        return left < right;
    return UnitsLess(a, b);
}

bool IsTextureUnitUsedByCombiners(const MetalFixedFunctionKey& key, int unit)
{
    if (unit < 0 || unit >= key.unitCount || unit >= MetalFixedFunctionKey::kMaxUnits)
        return false;
    return ReadsTexture(key.colorCombiners[unit]) || ReadsTexture(key.alphaCombiners[unit]);
}
