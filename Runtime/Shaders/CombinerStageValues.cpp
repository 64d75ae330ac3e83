/*
 * Resolves one texture stage against a property sheet: the texture environment goes into the
 * binding slot, then the constant colour is gathered as four floats and written out.
 */
#include "Runtime/Shaders/CombinerStageValues.h"

#include <algorithm>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Shaders/ParserTextureStage.h"
#include "Runtime/Shaders/PropertySheet.h"

namespace Tintforge
{
void ResolveCombinerStage(const ParserTextureStage& stage, const PropertySheet* properties,
                          TexturePropertyRecord& binding, ColorRGBA& color)
{
    // Every lookup takes this argument, but its value is not used here.
    int source = 0;
    const TexEnv& texture = PropertySheet::FindTexEnv(properties, stage.textureProperty, kTexEnvDimensionAny, source);
    FillTextureBindingSlot(texture, stage.matrixProperty, properties, binding);
    const ParserColor& constant = stage.constantColor;
    float values[4] = {};  // both branches fill it; g++ cannot see that through std::copy
    // A valid vector property wins outright. Otherwise each component decides for itself, so red
    // may come from a float property while alpha stays a literal.
    if (constant.vectorProperty.IsValid())
    {
        const Vector4f& vector = PropertySheet::FindVector(properties, constant.vectorProperty, source);
        std::copy(vector.GetPtr(), vector.GetPtr() + 4, values);
    }
    else
        for (int c = 0; c < 4; ++c)
            values[c] = constant.components[c].property.IsValid()
                ? PropertySheet::FindFloat(properties, constant.components[c].property, source)
                : constant.components[c].value;
    color = ColorRGBA(values[0], values[1], values[2], values[3]);
}
}
