#pragma once
// One alternative of a runtime shader: its passes (shared, reference counted),
// tags, LOD and what the analysis found (render paths, shadow passes, queue).

#include <cstdint>
#include <vector>

#include "Runtime/Shaders/Tintforge/ParserPassState.h"

namespace Tintforge
{
class Pass;
class PropertySheet;

enum RenderPathFlags
{
    kRenderPathVertex = 1,
    kRenderPathVertexLM = 2,
    kRenderPathForward = 4,
    kRenderPathPrePass = 8,
};

class SubShader
{
public:
    SubShader() = default;
    // For fallbacks: shares the passes, copies tags, channels, LOD, shadow
    // data; analysis results start clear.
    SubShader(const SubShader& source);
    ~SubShader();
    SubShader& operator=(const SubShader&) = delete;

    // Takes over the caller's reference.
    void AppendPass(Pass* pass);
    // Takes a reference; counted passes + 1.
    void InsertPassAtFront(Pass* pass);
    // Support test; unsupported passes are removed or uncounted as the rules say.
    bool ValidatePasses(const PropertySheet* sheet);
    void Analyze();
    int FindPassByLightMode(int lightMode) const;
    // Appends every pass named exactly name, with a new reference each.
    void CollectPassesByName(const std::string& name, std::vector<Pass*>& out) const;
    void ComputeRequiredChannels(const PropertySheet* sheet);
    void ResetPasses();
    // The value of a tag, -1 when absent.
    int GetTag(int tagID) const;

    int GetPassCount() const { return int(m_Passes.size()); }
    Pass* GetPass(int index) const { return m_Passes[size_t(index)]; }
    // Null outside 0 .. counted passes - 1.
    Pass* GetCountedPass(int index) const
    {
        if (index < 0 || index >= countedPasses || index >= int(m_Passes.size()))
            return nullptr;
        return m_Passes[size_t(index)];
    }

    int32_t countedPasses = 0;
    ShaderTagMap tags;
    uint32_t requiredChannels = 0;
    std::vector<int32_t> referencedPropertyIDs;
    int32_t lod = 0;
    uint32_t renderPathFlags = 0;
    bool hasForwardAdd = false;
    bool forwardAddShadows = false;
    bool onlyShadowPasses = false;
    bool castsShadows = true;
    int32_t shadowCasterPass = -1;
    int32_t shadowCollectorPass = -1;
    int32_t queue = -1;

private:
    std::vector<Pass*> m_Passes;
};
}
