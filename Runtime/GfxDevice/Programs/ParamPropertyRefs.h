#pragma once
// Where the values of a prepared value buffer came from, for a device that
// records draws and refreshes the values later: an entry is kept only for
// values from the global properties, the built-in block or the defaults.

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/TexturePropertyRecord.h"

struct ParamValueRef
{
    int32_t nameID = -1;
    const void* value = nullptr; // null for a missing value
    int32_t bufferOffset = 0;
};

struct ParamTextureRef
{
    enum
    {
        kTextureFromGlobal = 1, // the texture comes from the global or built-in properties
        kMatrixFromGlobal = 2,  // its matrix comes from the global or built-in properties, or is missing
    };

    int32_t textureNameID = -1;
    int32_t matrixNameID = -1;
    TexturePropertyRecord record;
    int32_t dimension = 0;
    int32_t bufferOffset = 0;
    uint8_t flags = 0;
};

class ParamPropertyRefs
{
public:
    std::vector<ParamValueRef> floats;
    std::vector<ParamValueRef> vectors;
    std::vector<ParamValueRef> countedValues; // matrices and arrays; the offset is of the first float
    std::vector<ParamValueRef> buffers;
    std::vector<ParamTextureRef> textures;
};

namespace Tintforge
{
class PropertySheet;
class TexEnv;
}

// A value given as a literal float or a property reference.
struct FloatValueRef
{
    float literal = 0.0f;
    int32_t propertyID = -1;
};

// Four float refs, or one vector property when vectorPropertyID is not -1.
struct VectorValueRef
{
    FloatValueRef components[4];
    int32_t vectorPropertyID = -1;
};

// Single-value forms of value preparation: they write the value at out and,
// with refs given, record where it came from (bufferStart anchors the offsets).
void ResolveFloatRef(ParamPropertyRefs* refs, const FloatValueRef& ref, float* out, const uint8_t* bufferStart,
                     const Tintforge::PropertySheet* properties);
void ResolveVectorRef(ParamPropertyRefs* refs, const VectorValueRef& ref, float* out, const uint8_t* bufferStart,
                      const Tintforge::PropertySheet* properties);
// Fills the slot; false (nothing recorded) when the texture is missing.
bool ResolveTextureRef(ParamPropertyRefs* refs, int32_t textureNameID, int32_t matrixNameID, int dimension,
                       TexturePropertyRecord& slot, const uint8_t* bufferStart,
                       const Tintforge::PropertySheet* properties);

// Sources 1 (global), 2 (built-in) and 4 (default) are recorded.
inline bool IsRecordedPropertySource(int source)
{
    return source == 1 || source == 2 || source == 4;
}
