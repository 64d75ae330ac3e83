#pragma once
// The values a fixed-function texture stage draws with, looked up in a draw's
// properties: every device resolves its combiners' stages the same way before
// it sets them.

struct ColorRGBA;
struct TexturePropertyRecord;

namespace Tintforge
{
class PropertySheet;
struct ParserTextureStage;

// The stage's texture binding (with its matrix when it names one) and its constant
// colour: a vector property for the whole colour, else each component's property or literal.
void ResolveCombinerStage(const ParserTextureStage& stage, const PropertySheet* properties,
                          TexturePropertyRecord& binding, ColorRGBA& color);
}
