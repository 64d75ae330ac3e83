/*
 * Holds what a texture property binds and turns it into the record the device takes. SetTexture
 * decides the texture in use, falling back to the property's default, copies UV scale and mip bias
 * from the texture object and registers with it. From then on the texture reports changes through
 * SetUVScale and SetMipBias, which mark the owning sheet's owner as changed. PrepareBinding comes
 * last and combines texture, matrix and UV scale, with a per-dimension default texture as the last
 * resort. The built-in environments and those default textures are shared by the whole process.
 */
#include "Runtime/Shaders/TexEnv.h"

#include <cmath>
#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/TexturePropertyRecord.h"
#include "Runtime/Shaders/DefaultTextures.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/TexEnvTexture.h"

namespace texenv_detail
{
const float kPlacementEpsilon = 1e-6f;

// Indexed by FastPropertyName::BuiltinIndex() of a built-in texture name.
Tintforge::TexEnv g_BuiltinTexEnvs[kBuiltinTexturePropertyCount];
// One for each TexEnvDimension value, 0 until set.
TextureID g_DefaultTextures[6] = {};
}

namespace Tintforge
{
const char* GetTexEnvDimensionName(int dimension)
{
    static const char* const kNames[6] = {"NONE", "1D", "2D", "3D", "cubemap", "any"};
    return dimension >= 0 && dimension < 6 ? kNames[dimension] : "";
}

TexEnv* GetBuiltinTexEnv(int index)
{
    if (index < 0 || index >= kBuiltinTexturePropertyCount)
        return nullptr;
    return &texenv_detail::g_BuiltinTexEnvs[index];
}

TextureID GetDefaultTextureForDimension(int dimension)
{
    return dimension >= 0 && dimension < 6 ? texenv_detail::g_DefaultTextures[dimension] : 0;
}

void SetDefaultTextureForDimension(int dimension, TextureID texture)
{
    if (dimension >= 0 && dimension < 6)
        texenv_detail::g_DefaultTextures[dimension] = texture;
}

TexEnv::TexEnv() = default;

TexEnv::TexEnv(const char* matrixName, const char* defaultName, int dimension, int texGenMode)
    : m_Dimension(dimension), m_DeclaredDimension(dimension), m_TexGenMode(texGenMode)
{
    m_DefaultTexture = GetPropertyID(defaultName != nullptr ? defaultName : "");
    if (matrixName != nullptr && matrixName[0] != '\0')
    {
        m_MatrixProperty = GetPropertyID(matrixName);
        // The matrix is known only when PrepareBinding looks the property up, so it cannot be
        // promised to be the identity.
        m_Identity = false;
    }
}

TexEnv::TexEnv(const TexEnv& source)
    : m_Dimension(source.m_Dimension), m_DeclaredDimension(source.m_DeclaredDimension),
      m_AssignedTexture(source.m_AssignedTexture), m_TextureInUse(source.m_TextureInUse),
      m_UVScaleX(source.m_UVScaleX), m_UVScaleY(source.m_UVScaleY), m_MipBias(source.m_MipBias),
      m_Matrix(source.m_Matrix), m_MatrixProperty(source.m_MatrixProperty), m_ScaleX(source.m_ScaleX),
      m_ScaleY(source.m_ScaleY), m_OffsetX(source.m_OffsetX), m_OffsetY(source.m_OffsetY),
      m_Identity(source.m_Identity), m_TexGenMode(source.m_TexGenMode), m_DefaultTexture(source.m_DefaultTexture)
{
    // The link and index of the source are not copied: they name the source's own entry in the
    // texture's list. Registering gives the copy an entry of its own, which its destructor can
    // remove.
    if (source.m_AttachedTexture != nullptr)
        AttachTo(source.m_AttachedTexture);
}

TexEnv::~TexEnv()
{
    Detach();
}

void TexEnv::AttachTo(TexEnvTexture* texture)
{
    if (texture == m_AttachedTexture)
        return;
    // There is room for one link only, so the old texture must let go before the new one sets it.
    Detach();
    if (texture != nullptr)
        texture->AddTexEnvUser(this);
}

void TexEnv::Detach()
{
    // The texture needs the index to find the entry, so the link is cleared only afterwards.
    if (m_AttachedTexture != nullptr)
        m_AttachedTexture->RemoveTexEnvUser(this, m_UserIndex);
    m_AttachedTexture = nullptr;
    m_UserIndex = 0;
}

void TexEnv::MarkOwnerChanged()
{
    // Environments without a sheet, and sheets without an owner, have nobody to tell.
    if (m_Owner != nullptr && m_Owner->GetOwner() != nullptr)
        m_Owner->GetOwner()->MarkPropertiesChanged();
}

void TexEnv::SetTexture(TextureID handle, int dimension, TexEnvTexture* texture, Vector4f* scaleOffset)
{
    // Only the pointer is stored here; UpdateScaleOffsetVector writes the values.
    m_ScaleOffset = scaleOffset;
    m_AssignedTexture = handle;
    m_TextureInUse = handle;
    m_Dimension = dimension;
    // m_AssignedTexture stays 0, so an empty property can still be told from one that was given
    // its default's texture.
    if (handle == 0)
        TakeDefaultTexture();
    // Reset before the early return, so that a bare handle does not keep the scale and bias of the
    // texture before it.
    m_UVScaleX = m_UVScaleY = 1.0f;
    m_MipBias = 0.0f;
    if (texture == nullptr)
    {
        // A property without a texture object no longer hears of the old one.
        Detach();
        return;
    }
    m_UVScaleX = texture->GetUVScaleX();
    m_UVScaleY = texture->GetUVScaleY();
    m_MipBias = texture->GetMipMapBias();
    AttachTo(texture);
    // A mismatch is reported but the assignment stands.
    if (m_DeclaredDimension != kTexEnvDimensionAny && m_DeclaredDimension != texture->GetDimension())
    {
        std::string message = "Error assigning ";
        message += GetTexEnvDimensionName(texture->GetDimension());
        message += " texture to ";
        message += GetTexEnvDimensionName(m_DeclaredDimension);
        message += " texture property: Dimensions must match";
        ErrorString(message);
    }
}

void TexEnv::TakeDefaultTexture()
{
    const TexEnv* source = nullptr;
    if (m_DefaultTexture.IsBuiltinTexture())
        source = GetBuiltinTexEnv(m_DefaultTexture.BuiltinIndex());
    else if (m_DefaultTexture.IsValid())
        source = GetGlobalProperties().GetTexEnv(m_DefaultTexture);
    // The ID is copied now: a default that changes later is not followed until the property is
    // assigned again. A missing source gives 0, so past the next check source is not null.
    m_TextureInUse = source != nullptr ? source->GetTextureInUse() : 0;
    if (m_TextureInUse == 0)
        return;
    // The default binds with its own dimension: with none the device would not bind it at all.
    int defaultDimension = source->GetDimension();
    // If the default has no definite dimension, the declared one is used, and 2D if that is
    // indefinite too: declared cube gives cube, declared "any" gives 2D.
    if (defaultDimension == kTexEnvDimensionNone || defaultDimension == kTexEnvDimensionAny)
        defaultDimension = m_DeclaredDimension != kTexEnvDimensionNone && m_DeclaredDimension != kTexEnvDimensionAny
                               ? m_DeclaredDimension
                               : kTexEnvDimension2D;
    m_Dimension = defaultDimension;
}

void TexEnv::SetTextureObject(TexEnvTexture* texture, Vector4f* outTexelInfo, int builtinVectorIndex)
{
    if (texture == nullptr)
    {
        SetTexture(0, kTexEnvDimensionNone, nullptr, nullptr);
        return;
    }
    // SetTexture overwrites m_ScaleOffset, so the present pointer is passed through to keep it.
    SetTexture(texture->GetTextureID(), texture->GetDimension(), texture, m_ScaleOffset);
    const Vector4f texelInfo(texture->GetTexelSizeX(), texture->GetTexelSizeY(), float(texture->GetGLWidth()),
                             float(texture->GetGLHeight()));
    if (outTexelInfo != nullptr)
        *outTexelInfo = texelInfo;
    if (builtinVectorIndex >= 0 && builtinVectorIndex < kBuiltinVectorParamCount)
        if (GfxDevice* device = GetGfxDevice())
            device->GetBuiltinParamValues().SetVectorParam(builtinVectorIndex, texelInfo);
}

void TexEnv::SetRawTexture(TextureID handle, float uvScaleX, float uvScaleY)
{
    m_TextureInUse = handle;
    m_MipBias = 0.0f;
    // Otherwise a later change of the old texture would overwrite the values set here.
    Detach();
    m_UVScaleX = uvScaleX;
    m_UVScaleY = uvScaleY;
    m_ScaleOffset = nullptr;
}

void TexEnv::RefreshMatrixPlacement()
{
    // Column order: 0 and 5 are the scales, 12 and 13 the translation. The other elements stay as
    // they are.
    m_Matrix[0] = m_ScaleX;
    m_Matrix[5] = m_ScaleY;
    m_Matrix[12] = m_OffsetX;
    m_Matrix[13] = m_OffsetY;
}

void TexEnv::SetScale(float x, float y)
{
    using namespace texenv_detail;
    // Both axes must be close: (1.0000005, 1) becomes (1, 1), but (1, 2) is stored as given.
    // Returning to (1, 1) does not raise m_Identity again, as an offset or a matrix may still be
    // set; ResetPlacement raises it.
    if (std::fabs(x - 1.0f) < kPlacementEpsilon && std::fabs(y - 1.0f) < kPlacementEpsilon)
        m_ScaleX = m_ScaleY = 1.0f;
    else
    {
        m_ScaleX = x;
        m_ScaleY = y;
        m_Identity = false;
    }
    m_Matrix[0] = m_ScaleX;
    m_Matrix[5] = m_ScaleY;
}

void TexEnv::SetOffset(float x, float y)
{
    using namespace texenv_detail;
    if (std::fabs(x) < kPlacementEpsilon && std::fabs(y) < kPlacementEpsilon)
        m_OffsetX = m_OffsetY = 0.0f;
    else
    {
        m_OffsetX = x;
        m_OffsetY = y;
        m_Identity = false;
    }
    m_Matrix[12] = m_OffsetX;
    m_Matrix[13] = m_OffsetY;
}

void TexEnv::SetPlacementComponent(int index, float value)
{
    float* components[4] = {&m_ScaleX, &m_ScaleY, &m_OffsetX, &m_OffsetY};
    if (index < 0 || index > 3)
        return;
    // Cleared whatever the value is, even for a scale of 1.
    m_Identity = false;
    *components[index] = value;
    RefreshMatrixPlacement();
}

void TexEnv::SetMatrix(const float matrix[16])
{
    // A matrix property would take precedence in PrepareBinding and hide the matrix copied here.
    m_MatrixProperty = FastPropertyName();
    std::memcpy(m_Matrix.GetPtr(), matrix, sizeof(float) * 16);
    m_Identity = false;
}

void TexEnv::ResetPlacement()
{
    m_Matrix.SetIdentity();
    m_MatrixProperty = FastPropertyName();
    m_ScaleX = m_ScaleY = 1.0f;
    m_OffsetX = m_OffsetY = 0.0f;
    m_Identity = true;
    UpdateScaleOffsetVector();
}

void TexEnv::UpdateScaleOffsetVector()
{
    // The UV scale applies to the scale only: scale 2 with UV scale 0.5 gives 1, and the offset is
    // written as it is.
    if (m_ScaleOffset != nullptr)
        *m_ScaleOffset = Vector4f(m_ScaleX * m_UVScaleX, m_ScaleY * m_UVScaleY, m_OffsetX, m_OffsetY);
}

void TexEnv::SetUVScale(float x, float y)
{
    m_UVScaleX = x;
    m_UVScaleY = y;
    UpdateScaleOffsetVector();
    MarkOwnerChanged();
}

void TexEnv::SetMipBias(float bias)
{
    m_MipBias = bias;
    MarkOwnerChanged();
}

bool TexEnv::IsDimensionSupported(int dimension)
{
    return dimension != kTexEnvDimension3D || GetDeviceCaps().hasTexture3D;
}

void TexEnv::PrepareBinding(int unit, FastPropertyName matrixOverride, const PropertySheet* sheet,
                            TexturePropertyRecord& out) const
{
    out = TexturePropertyRecord();
    if (m_TextureInUse == 0)
    {
        int dimension = m_DeclaredDimension;
        if (dimension == kTexEnvDimensionNone || dimension == kTexEnvDimensionAny)
            dimension = kTexEnvDimension2D;
        // Stored in mutable members although the method is const, so later bindings and
        // IsUsableFor see this texture and its dimension.
        m_TextureInUse = GetDefaultTextureForDimension(dimension);
        m_Dimension = dimension;
    }
    out.textureID = m_TextureInUse;
    out.textureUnit = unit;
    out.mipBias = m_MipBias;
    const float* matrix = m_Matrix.GetPtr();
    bool identity = m_Identity;
    // The caller's matrix name goes first, then the property's own, and m_Matrix serves only when
    // neither is set.
    const FastPropertyName matrixProperty = matrixOverride.IsValid() ? matrixOverride : m_MatrixProperty;
    if (matrixProperty.IsValid())
    {
        uint32_t count = 0;
        int source = 0;
        // Asks for 16 values; a sheet holding fewer gets the identity matrix instead, so the copy
        // below has a full matrix to read.
        matrix = PropertySheet::FindFloatArray(sheet, matrixProperty, 16, count, source);
        identity = false;
    }
    std::memcpy(out.matrix.GetPtr(), matrix, sizeof(float) * 16);
    if (m_UVScaleX != 1.0f || m_UVScaleY != 1.0f)
    {
        // Scales the first two rows, so the UV scale acts on the finished coordinates, translation
        // included: offset 0.5 with UV scale 0.5 gives 0.25 in element 12.
        for (int i = 0; i < 16; i += 4)
        {
            out.matrix[i] *= m_UVScaleX;
            out.matrix[i + 1] *= m_UVScaleY;
        }
        identity = false;
    }
    // Dimension and coordinate generation get four bits each; the masks keep a larger value from
    // spilling into its neighbour.
    out.flags = uint16_t((m_Dimension & 0xF) | ((m_TexGenMode & 0xF) << TexturePropertyRecord::kTexGenShift) |
                         (identity ? TexturePropertyRecord::kIdentityMatrixFlag : 0));
}
}
