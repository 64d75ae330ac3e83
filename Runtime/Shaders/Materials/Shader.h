#pragma once
// The Shader asset: a text in the shader language and, once parsed, its
// runtime shader. A text that cannot draw here leaves the shader on the error
// shader's runtime shader (the default one). This file also holds the shader
// runtime's start and shutdown, the built-in error and clear shaders, the
// switch to the error shader of shaders whose programs fell back while
// drawing, and the reload of every shader after a device loss.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Mono/TextAsset.h"

class VertexChannelBinding;

namespace Tintforge
{
class IntShader;
class Pass;
class PropertySheet;
}

class Shader : public TextAsset
{
public:
    static constexpr int kClassID = kShaderClassID;

    Shader(MemoryLabel label, ObjectCreationMode mode);
    ~Shader() override;

    int ReleaseMainThreadResources() override;
    // Parses the stored text, then PostLoad.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // On the loading thread: a shader still on the default runtime shader drops it and waits to be parsed.
    void AwakeFromLoadThreaded() override;
    // The name declared in the text.
    const char* GetName() const override { return m_ShaderName.c_str(); }
    int GetClassIDVirtual() const override { return kClassID; }
    // Writes 1 for "m_ShaderIsBaked" whatever the field holds.
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    // Stores and parses the text; whether the shader can draw with it.
    bool SetScript(const std::string& text) override;
    const std::string& GetScriptName() const { return m_ShaderName; }

    // Parses the text into a new runtime shader, or falls back to the default one.
    void Parse(const char* text, size_t length);
    // The runtime shader's post-load, then the shadow passes.
    void PostLoad();
    // Parses the stored text now when the shader was marked for it (and is not being parsed).
    void EnsureParsed();
    bool IsBeingParsed() const { return m_BeingParsed; }
    bool NeedsParse() const { return m_NeedsParse; }

    bool IsSupported() const;
    // Null before the error shader exists and while the shader waits to be parsed.
    Tintforge::IntShader* GetRuntimeShader() const { return m_RuntimeShader; }
    // A new sheet with the runtime shader's defaults (one reference for the caller); null without one.
    Tintforge::PropertySheet* MakeProperties() const;
    // First pass over every subshader whose light mode is the given one.
    Tintforge::Pass* FindPassWithLightMode(int lightMode) const;
    // Applies a pass; null for a subshader or pass index outside the shader.
    const VertexChannelBinding* ApplyPass(int subShaderIndex, int passIndex, int32_t stateKey,
                                          const Tintforge::PropertySheet* sheet);
    // None for a subshader that casts no shadows; else its own, else the shader's.
    Tintforge::Pass* GetShadowCasterPass(int subShaderIndex) const;
    Tintforge::Pass* GetShadowCollectorPass(int subShaderIndex) const;
    int GetActiveSubShaderIndex() const;
    int FindSubShaderWithTag(int tagID, int valueTagID) const;
    // The shader that a dependency of this name names, found as fallbacks are.
    Shader* GetDependency(const std::string& dependencyName);

    std::vector<int32_t>& GetDependencies() { return m_Dependencies; }
    bool IsBaked() const { return m_ShaderIsBaked; }
    void SetBaked(bool baked) { m_ShaderIsBaked = baked; }

    // Notes a shader that drew with the error shader's programs (null notes 0).
    static void RecordFallback(const Shader* shader);
    // Switches every noted shader to the default runtime shader once and clears the material caches.
    static void ApplyFallbacks();
    // Re-parses every shader but the error shader (after the device lost its resources).
    static void ReloadAll();
    // Frees the default runtime shader, then the runtime-wide state.
    static void ShutdownAll();

private:
    void DestroyRuntimeShader();
    void UseDefaultRuntimeShader();
    void ClearShadowPasses();
    void PrintWarning(const char* kind, const std::string& message) const;
    template <class TransferFunction>
    void TransferShaderFields(TransferFunction& transfer);

    Tintforge::IntShader* m_RuntimeShader = nullptr;
    Tintforge::Pass* m_ShadowCasterPass = nullptr;
    Tintforge::Pass* m_ShadowCollectorPass = nullptr;
    std::string m_ShaderName;
    std::vector<int32_t> m_Dependencies;
    bool m_ShaderIsBaked = false;
    bool m_NeedsParse = false;
    bool m_BeingParsed = false;
};

// Loads "Internal-ErrorShader.shader" on first call; its runtime shader becomes the default one.
Shader* GetErrorShader();
// Loads "Internal-Clear.shader" on first call.
Shader* GetClearShader();
// Makes the shader the error shader (what GetErrorShader does with the loaded one).
void AdoptErrorShader(Shader* shader);
// Makes the shader the clear shader (what GetClearShader does with the loaded one).
void AdoptClearShader(Shader* shader);

// Once per process until CleanupShaderRuntime: global LOD, global sheet, default texture environments.
void InitializeShaderRuntime();
void CleanupShaderRuntime();

// Registers Shader (and its bases when missing).
void RegisterShaderClass();
