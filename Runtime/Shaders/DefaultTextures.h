#pragma once
// The textures the property layer falls back on: the built-in texture
// environments (one per built-in texture property, as the graphics device
// keeps them) and the default texture of each texture dimension. The texture
// system fills both when it creates its built-in textures; until then they
// hold no texture.

#include "Runtime/GfxDevice/TextureID.h"

namespace Tintforge
{
class TexEnv;

// index 0 .. kBuiltinTexturePropertyCount - 1; null outside.
TexEnv* GetBuiltinTexEnv(int index);

// dimension 0 .. 5; 0 outside.
TextureID GetDefaultTextureForDimension(int dimension);
void SetDefaultTextureForDimension(int dimension, TextureID texture);
}
