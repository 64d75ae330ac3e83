/*
 * Writes float, vector and texture values into a prepared buffer and, when refs are given, notes
 * the source of those that may need refreshing. Each resolver looks the property up in the sheet,
 * writes the result, then lets the source decide whether an entry is added with its byte offset
 * from bufferStart.
 */
#include "Runtime/GfxDevice/Programs/ParamPropertyRefs.h"

#include "Runtime/Shaders/PropertySheet.h"

using Tintforge::PropertySheet;

void ResolveFloatRef(ParamPropertyRefs* refs, const FloatValueRef& ref, float* out, const uint8_t* bufferStart,
                     const PropertySheet* properties)
{
    // A literal does not depend on properties, so it is never recorded.
    if (ref.propertyID == -1)
    {
        *out = ref.literal;
        return;
    }
    int source = 0;
    // Kept as a reference because the entry below stores its address; a local copy would leave a
    // dangling pointer.
    const float& value = PropertySheet::FindFloat(properties, FastPropertyName(ref.propertyID), source);
    *out = value;
    if (RecordsPropertySource(refs, source))
        refs->floats.push_back({ ref.propertyID, source == Tintforge::kSourceDefault ? nullptr : &value,
                                 int32_t(reinterpret_cast<const uint8_t*>(out) - bufferStart), source });
}

void ResolveVectorRef(ParamPropertyRefs* refs, const VectorValueRef& ref, float* out, const uint8_t* bufferStart,
                      const PropertySheet* properties)
{
    if (ref.vectorPropertyID == -1)
    {
        // Each component may be a literal or a property of its own, so entries go to floats, with
        // offsets 4 bytes apart.
        for (int i = 0; i < 4; ++i)
            ResolveFloatRef(refs, ref.components[i], out + i, bufferStart, properties);
        return;
    }
    int source = 0;
    const Vector4f& value = PropertySheet::FindVector(properties, FastPropertyName(ref.vectorPropertyID), source);
    for (int i = 0; i < 4; ++i)
        out[i] = value[i];
    if (RecordsPropertySource(refs, source))
        refs->vectors.push_back({ ref.vectorPropertyID, source == Tintforge::kSourceDefault ? nullptr : &value,
                                  int32_t(reinterpret_cast<const uint8_t*>(out) - bufferStart), source });
}

bool ResolveTextureRef(ParamPropertyRefs* refs, int32_t textureNameID, int32_t matrixNameID, int dimension,
                       TexturePropertyRecord& slot, const uint8_t* bufferStart, const PropertySheet* properties)
{
    int textureSource = 0;
    const Tintforge::TexEnv& texEnv =
        PropertySheet::FindTexEnv(properties, FastPropertyName(textureNameID), dimension, textureSource);
    Tintforge::FillTextureBindingSlot(texEnv, FastPropertyName(matrixNameID), properties, slot);
    // The slot is already filled at this point, so a missing texture still leaves the default's
    // values in it.
    if (textureSource == Tintforge::kSourceDefault)
        return false;

    uint8_t flags = 0;
    if (textureSource == Tintforge::kSourceGlobal || textureSource == Tintforge::kSourceBuiltin ||
        (textureSource == Tintforge::kSourceSheet && refs != nullptr && refs->withSheetValues))
        flags |= ParamTextureRef::kTextureFromGlobal;
    // An explicit matrix name wins over the one the texture environment supplies.
    const FastPropertyName matrixProperty =
        matrixNameID != -1 ? FastPropertyName(matrixNameID) : texEnv.GetMatrixProperty();
    if (matrixProperty.IsValid())
    {
        uint32_t count = 0;
        int matrixSource = 0;
        // Only matrixSource matters here; the returned values are not used.
        PropertySheet::FindFloatArray(properties, matrixProperty, 16, count, matrixSource);
        if (IsRecordedPropertySource(matrixSource) || RecordsPropertySource(refs, matrixSource))
            flags |= ParamTextureRef::kMatrixFromGlobal;
    }
    // One flag is enough: a sheet texture with a global matrix is recorded with kMatrixFromGlobal
    // alone.
    if (refs != nullptr && flags != 0)
    {
        ParamTextureRef ref;
        ref.textureNameID = textureNameID;
        ref.matrixNameID = matrixNameID;
        // Copied after the slot was filled, so the entry holds the resolved binding.
        ref.record = slot;
        ref.dimension = dimension;
        ref.bufferOffset = int32_t(reinterpret_cast<const uint8_t*>(&slot) - bufferStart);
        ref.flags = flags;
        refs->textures.push_back(ref);
    }
    return true;
}
