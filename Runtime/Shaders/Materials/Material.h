#pragma once
// A material binds a shader to property values and keywords. It keeps its
// saved values as authored and, built from its shader's defaults and those
// values, the property sheet a draw sees; the render loop sets up one pass of
// its shader for a draw with SetPass. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Vector2f.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Materials/ZelvoPropertySheet.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"

class Shader;
class Texture;
class VertexChannelBinding;

namespace Tintforge
{
class Pass;
}

class Material : public NamedObject, public Tintforge::PropertySheetOwner
{
public:
    static constexpr int kClassID = kMaterialClassID;
    static constexpr int kVersion = 3;

    explicit Material(MemoryLabel label);
    ~Material() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    size_t GetRuntimeMemorySize() const override;
    int GetClassIDVirtual() const override { return kClassID; }
    // Without a sheet the shader's defaults are merged into the saved values first.
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    // A texture of the sheet changed its UV scale.
    void MarkPropertiesChanged() override { m_Changed = true; }

    // Made by code: a run-time instance ID, Reset, AwakeFromLoad.
    static Material* CreateFromCode(int hideFlags = 0);
    static Material* CreateMaterial(Shader& shader, int hideFlags);
    // Saved values but neither keywords nor render queue are copied.
    static Material* CreateCopy(const Material& source, int hideFlags);
    // The renderer's own copy of the source (the default material for null); the
    // source itself when it already is that renderer's copy.
    static Material* GetInstantiatedMaterial(Material* source, Object* renderer, bool quiet);
    // A material made from the shader "Diffuse" (or the error shader), kept while it lives.
    static Material* GetDefaultMaterial();

    // The shader, or the error shader when the reference does not resolve.
    Shader* GetShader() const;
    int GetShaderInstanceID() const { return m_Shader; }
    // With a shader: rebuilds the sheet; null stores no shader and keeps the sheet.
    void SetShader(Shader* shader);
    void SetShaderKeywords(const std::vector<std::string>& keywords);
    const std::vector<std::string>& GetShaderKeywords() const { return m_ShaderKeywords; }
    const ShaderKeywordSet& GetShaderKeywordSet() const { return m_ShaderKeywordSet; }

    int GetCustomRenderQueue() const { return m_CustomRenderQueue; }
    void SetCustomRenderQueue(int queue) { m_CustomRenderQueue = queue; }
    // The custom queue when it is 0 or more, else the shader's.
    int GetRenderQueue() const;
    int GetPassCount() const;
    std::string GetTag(const std::string& tag, bool currentSubShaderOnly, const std::string& defaultValue) const;

    bool HasProperty(FastPropertyName id) const;
    float GetFloat(FastPropertyName id);
    ColorRGBA GetColor(FastPropertyName id);
    Texture* GetTexture(FastPropertyName id);
    Vector2f GetTextureOffset(FastPropertyName id);
    Vector2f GetTextureScale(FastPropertyName id);
    void SetFloat(FastPropertyName id, float value);
    void SetColor(FastPropertyName id, const ColorRGBA& color);
    void SetColorComponent(FastPropertyName id, int component, float value);
    void SetMatrix(FastPropertyName id, const float values[16]);
    void SetTexture(FastPropertyName id, Texture* texture);
    void SetTextureOffset(FastPropertyName id, const Vector2f& offset);
    void SetTextureScale(FastPropertyName id, const Vector2f& scale);
    // index 0 scale x, 1 scale y, 2 offset x, 3 offset y.
    void SetTexturePlacementComponent(FastPropertyName id, int index, float value);

    // Sets up a pass of the shader for a draw; null when the subshader or pass does not exist.
    const VertexChannelBinding* SetPass(int passIndex, int subShaderIndex = 0);
    const VertexChannelBinding* SetPassWithShader(int passIndex, Shader* shader, int subShaderIndex);
    const VertexChannelBinding* SetShadowCasterPass(int subShaderIndex, Shader* shader = nullptr);
    const VertexChannelBinding* SetShadowCollectorPass(int subShaderIndex, Shader* shader = nullptr);

    void BuildProperties();
    void CopyPropertiesFromMaterial(Material& other);
    void ClearPassCache() { m_Changed = false; }
    void UpdateHashes();
    void ReleasePropertySheet();

    // The sheet as it is (null before it is built).
    const Tintforge::PropertySheet* GetProperties() const { return m_Properties; }
    // Builds the sheet when there is none.
    const Tintforge::PropertySheet* GetPropertiesBuilt();
    ZelvoPropertySheet& GetSavedProperties() { return m_SavedProperties; }
    bool IsChanged() const { return m_Changed; }
    int GetOwnerRenderer() const { return m_OwnerRenderer; }
    int32_t GetShadowCasterHash() const { return m_ShadowCasterHash; }
    int32_t GetShadowCollectorHash() const { return m_ShadowCollectorHash; }
    int32_t GetStateKey() const { return m_StateKey; }
    // How many times a property change recomputed a hash or the state key.
    int GetHashRecomputeCount() const { return m_HashRecomputeCount; }

    // Every live material.
    static void ClearAllPassCaches();
    static void UpdateAllHashes();
    static void ReleaseAllPropertySheets();

protected:
    // The object an "(Instance)" copy starts from, before the material's own fields are copied.
    virtual Material* CreateInstanceCopy() { return CreateFromCode(0); }
    // The material's fields inside the root node a derived class opens with its own type name.
    void TransferMaterialTypeTree(TypeTreeTransfer& transfer);

private:
    void BuildKeywordSet();
    void EnsureProperties();
    // The shader reference resolved, without the error-shader fallback.
    Shader* GetResolvedShader() const;
    void OnPropertyChanged(FastPropertyName id);
    const VertexChannelBinding* ApplyWithKeywords(Shader& shader, Tintforge::Pass* pass);
    // SetPass once the material's own shader is known.
    const VertexChannelBinding* ApplyOwnShaderPass(Shader& shader, int passIndex, int subShaderIndex);
    template <class TransferFunction>
    void TransferMaterialFields(TransferFunction& transfer);

    int32_t m_Shader = 0;
    Tintforge::PropertySheet* m_Properties = nullptr;
    bool m_Changed = false;
    int32_t m_CustomRenderQueue = -1;
    int32_t m_OwnerRenderer = 0;
    ZelvoPropertySheet m_SavedProperties;
    std::vector<std::string> m_ShaderKeywords;
    ShaderKeywordSet m_ShaderKeywordSet;
    int32_t m_ShadowCollectorHash = 0;
    int32_t m_ShadowCasterHash = 0;
    int32_t m_StateKey = 0;
    int m_HashRecomputeCount = 0;
};

// One material without a shader, hidden, kept for the program's life (internal passes).
Material* GetSharedScratchMaterial();

void RegisterMaterialClass();
