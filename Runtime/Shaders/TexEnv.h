#pragma once
// A texture property's binding state: the assigned texture with its dimension,
// the default texture used when none is assigned, scale and offset, the texture
// matrix with its coordinate generation, and what the texture contributes (UV
// scale, mip bias). While it holds a texture object it is registered with it,
// so that the texture's changes reach the property's sheet. Main thread only.

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/TextureID.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Vector4f.h"
#include "Runtime/Shaders/FastPropertyName.h"

struct TexturePropertyRecord;

namespace Tintforge
{
class PropertySheet;
class TexEnvTexture;

enum TexEnvDimension
{
    kTexEnvDimensionNone = 0,
    kTexEnvDimension1D = 1,
    kTexEnvDimension2D = 2,
    kTexEnvDimension3D = 3,
    kTexEnvDimensionCube = 4,
    kTexEnvDimensionAny = 5, // accepts every texture
};

// "NONE", "1D", "2D", "3D", "cubemap", "any"; "" outside 0 .. 5.
const char* GetTexEnvDimensionName(int dimension);

class TexEnv
{
public:
    // No texture, dimension "any", scale (1, 1), offset (0, 0), no default texture.
    TexEnv();
    // From a parsed texture property: the default texture and the matrix property
    // by name (an empty matrix name means the own matrix).
    TexEnv(const char* matrixName, const char* defaultName, int dimension, int texGenMode);
    // Copies everything but owner and scale-offset vector, and registers with the
    // source's texture.
    TexEnv(const TexEnv& source);
    TexEnv& operator=(const TexEnv&) = delete;
    // Unregisters from the texture.
    ~TexEnv();

    // Assigns a device texture (0: none, then the default texture is in use),
    // optionally with its texture object, and the sheet's "_ST" vector to keep.
    void SetTexture(TextureID handle, int dimension, TexEnvTexture* texture, Vector4f* scaleOffset);
    // SetTexture from a texture object, or clears it. Writes (texel width, texel
    // height, width, height) to outTexelInfo when given and to the device's
    // built-in vector builtinVectorIndex unless it is -1.
    void SetTextureObject(TexEnvTexture* texture, Vector4f* outTexelInfo, int builtinVectorIndex);
    // A device texture without an object (render surfaces): no registration, mip bias 0.
    void SetRawTexture(TextureID handle, float uvScaleX, float uvScaleY);

    // Values within 1e-6 of (1, 1) store exactly (1, 1) and keep the identity flag.
    void SetScale(float x, float y);
    // Values within 1e-6 of (0, 0) store exactly (0, 0) and keep the identity flag.
    void SetOffset(float x, float y);
    // index 0 scale x, 1 scale y, 2 offset x, 3 offset y.
    void SetPlacementComponent(int index, float value);
    void SetMatrix(const float matrix[16]);
    void SetTexGen(int mode) { m_TexGenMode = mode; }

    // Called by the texture.
    void SetUVScale(float x, float y);
    void SetMipBias(float bias);

    // The device binding of this property on the unit. Without a texture in use the
    // default texture of the declared dimension is taken (and kept).
    void PrepareBinding(int unit, FastPropertyName matrixOverride, const PropertySheet* sheet,
                        TexturePropertyRecord& out) const;

    // False only for volume textures on a device without them.
    static bool IsDimensionSupported(int dimension);

    // Has a texture in use whose dimension is the wanted one (or "any" is wanted).
    bool IsUsableFor(int wantedDimension) const
    {
        return m_TextureInUse != 0 && (m_Dimension == wantedDimension || wantedDimension == kTexEnvDimensionAny);
    }

    TextureID GetTextureInUse() const { return m_TextureInUse; }
    TextureID GetAssignedTexture() const { return m_AssignedTexture; }
    int GetDimension() const { return m_Dimension; }
    int GetDeclaredDimension() const { return m_DeclaredDimension; }
    void SetDeclaredDimension(int dimension) { m_DeclaredDimension = m_Dimension = dimension; }
    int GetTexGenMode() const { return m_TexGenMode; }
    float GetMipBias() const { return m_MipBias; }
    float GetUVScaleX() const { return m_UVScaleX; }
    float GetUVScaleY() const { return m_UVScaleY; }
    float GetScaleX() const { return m_ScaleX; }
    float GetScaleY() const { return m_ScaleY; }
    float GetOffsetX() const { return m_OffsetX; }
    float GetOffsetY() const { return m_OffsetY; }
    const Matrix4x4f& GetMatrix() const { return m_Matrix; }
    FastPropertyName GetMatrixProperty() const { return m_MatrixProperty; }
    bool IsIdentity() const { return m_Identity; }
    FastPropertyName GetDefaultTexture() const { return m_DefaultTexture; }
    void SetDefaultTexture(FastPropertyName name) { m_DefaultTexture = name; }
    // The scale-offset vector this environment keeps up to date ("_ST"), or null.
    Vector4f* GetScaleOffsetVector() const { return m_ScaleOffset; }
    void SetScaleOffsetVector(Vector4f* vector) { m_ScaleOffset = vector; }
    // Rewrites the scale-offset vector from scale, offset and UV scale.
    void UpdateScaleOffsetVector();
    // Identity matrix, no matrix property, scale (1, 1), offset (0, 0).
    void ResetPlacement();

    PropertySheet* GetOwner() const { return m_Owner; }
    void SetOwner(PropertySheet* owner) { m_Owner = owner; }

    // The texture whose list of users holds this environment, and its index there;
    // set by the texture.
    TexEnvTexture* GetAttachedTexture() const { return m_AttachedTexture; }
    size_t GetUserIndex() const { return m_UserIndex; }
    void SetUserLink(TexEnvTexture* texture, size_t index)
    {
        m_AttachedTexture = texture;
        m_UserIndex = index;
    }

private:
    // An empty property uses its default texture (built-in or global) with that texture's dimension.
    void TakeDefaultTexture();
    void AttachTo(TexEnvTexture* texture);
    void Detach();
    void MarkOwnerChanged();
    void RefreshMatrixPlacement();

    mutable int32_t m_Dimension = kTexEnvDimensionAny;
    int32_t m_DeclaredDimension = kTexEnvDimensionAny;
    TextureID m_AssignedTexture = 0;
    mutable TextureID m_TextureInUse = 0;
    TexEnvTexture* m_AttachedTexture = nullptr;
    size_t m_UserIndex = 0;
    PropertySheet* m_Owner = nullptr;
    Vector4f* m_ScaleOffset = nullptr;
    float m_UVScaleX = 1.0f;
    float m_UVScaleY = 1.0f;
    float m_MipBias = 0.0f;
    Matrix4x4f m_Matrix;
    FastPropertyName m_MatrixProperty;
    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
    float m_OffsetX = 0.0f;
    float m_OffsetY = 0.0f;
    bool m_Identity = true;
    int32_t m_TexGenMode = 0;
    FastPropertyName m_DefaultTexture;
};
}
