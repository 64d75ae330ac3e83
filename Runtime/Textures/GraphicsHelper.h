#pragma once
// How passes set fixed-function state whose values may come from shader
// properties (blend state with alpha reference, material, constant colour,
// fog), and the clear that draws a quad when only part of the target is to be
// cleared. A device that records commands for another thread receives the
// unresolved references with the property sheet; the others the values.

#include "Runtime/Math/ColorRGBA.h"

class GfxDevice;
struct DeviceBlendState;
namespace Tintforge
{
class PropertySheet;
class SubProgram;
struct ParserColor;
struct ParserValue;
}

namespace GraphicsHelper
{
void SetBlendState(GfxDevice& device, const DeviceBlendState* state, const Tintforge::ParserValue& alphaRef,
                   const Tintforge::PropertySheet* properties);
void SetMaterial(GfxDevice& device, const Tintforge::ParserColor& ambient, const Tintforge::ParserColor& diffuse,
                 const Tintforge::ParserColor& specular, const Tintforge::ParserColor& emission,
                 const Tintforge::ParserValue& shininess, const Tintforge::PropertySheet* properties);
void SetColor(GfxDevice& device, const Tintforge::ParserColor& color, const Tintforge::PropertySheet* properties);
void SetFog(GfxDevice& device, int mode, const Tintforge::ParserValue& start, const Tintforge::ParserValue& end,
            const Tintforge::ParserValue& density, const Tintforge::ParserColor& color,
            const Tintforge::PropertySheet* properties);

// The device clear when the device clears any rectangle or the viewport covers the
// whole target; otherwise a quad.
void Clear(GfxDevice& device, int clearFlags, const ColorRGBA& color, float depth, int stencil);
// Draws a full-viewport quad with pass (flags & 7) of the clear shader; nothing
// without one.
void ClearWithQuad(GfxDevice& device, int clearFlags, const ColorRGBA& color);

// Hands the selected variants of a draw (by program type, null where a slot
// is empty) and their parameter values to the device. A threadable device gets
// the values resolved here, each variant's parameter set chosen by the
// device's current fog mode (its fog variant built on first use).
void SetShaders(GfxDevice& device, Tintforge::SubProgram* const subPrograms[6],
                const Tintforge::PropertySheet* properties);

// The value of a reference: its literal, or its property through the lookup order.
float ResolveValue(const Tintforge::ParserValue& value, const Tintforge::PropertySheet* properties);
ColorRGBA ResolveColor(const Tintforge::ParserColor& color, const Tintforge::PropertySheet* properties);
}

// The shader side sets the pass of the clear shader (each pass writes one
// combination of colour, depth and stencil); false when there is no clear shader
// with eight passes. Null uninstalls.
typedef bool (*ClearShaderPassSetter)(int pass);
void SetClearShaderPassSetter(ClearShaderPassSetter setter);
