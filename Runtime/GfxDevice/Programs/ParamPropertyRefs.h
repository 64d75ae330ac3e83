#pragma once
// Where the values of a prepared value buffer came from, for a device that
// records draws and refreshes the values later: an entry is kept only for
// values from the global properties, the built-in block or the defaults, and
// also for the sheet's own values when withSheetValues is set (a recorder that
// can find the sheet again by its owner).

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/TexturePropertyRecord.h"

struct ParamValueRef
{
    int32_t nameID = -1;
    const void* value = nullptr; // null for a missing value
    int32_t bufferOffset = 0;
    int32_t source = 0; // where the value was found (Tintforge's property sources)
};

struct ParamTextureRef
{
    enum
    {
        kTextureFromGlobal = 1, // the texture comes from the global or built-in properties (or the sheet, see above)
        kMatrixFromGlobal = 2,  // its matrix comes from the global or built-in properties, or is missing (or the sheet)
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
    bool withSheetValues = false;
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

// Whether refs (when given) keep a value of this source; source 0 is the sheet's own.
inline bool RecordsPropertySource(const ParamPropertyRefs* refs, int source)
{
    return refs != nullptr && (IsRecordedPropertySource(source) || (source == 0 && refs->withSheetValues));
}
