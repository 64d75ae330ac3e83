#pragma once
// The runtime form of one shader: its subshaders (best first), the subshader
// each render path uses, the active subshader, queue, default property sheet,
// fallback and dependency names.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tintforge
{
class PropertySheet;
class ShaderLookup;
class SubShader;

enum { kRenderPathCount = 4 };

class IntShader
{
public:
    IntShader();
    ~IntShader();
    IntShader(const IntShader&) = delete;
    IntShader& operator=(const IntShader&) = delete;

    void ReleaseMainThreadResources();
    // Analysis of every subshader, path selection, active subshader, queue, projector flag.
    void PostLoad();
    // Active-only: the active subshader's value; else the first subshader's that has the tag. -1 none.
    int GetTag(int tagID, bool activeOnly) const;
    int FindSubShaderWithTag(int tagID, int valueID) const;
    int GetSubShaderQueue(int index) const;
    // Null when there is no such dependency.
    const std::string* FindDependencyShaderName(const std::string& dependencyName) const;
    // A new copy of the default sheet (one reference for the caller).
    PropertySheet* MakeProperties() const;
    // Appends copies of the fallback's subshaders; prints a line when it is missing.
    void ResolveFallback(ShaderLookup* lookup, std::vector<int32_t>& dependencies, bool useDependencyList);
    // Loads the named dependencies, drops unsupported subshaders, computes channels and state dependencies.
    void ResolveDependencies(ShaderLookup* lookup, std::vector<int32_t>& dependencies, bool useDependencyList);
    // Every counted pass makes its device states for the key.
    void UpdatePassStates(int32_t key, const PropertySheet* sheet);

    int GetSubShaderCount() const { return int(m_SubShaders.size()); }
    SubShader& GetSubShader(int index) const { return *m_SubShaders[size_t(index)]; }
    // Null outside 0 .. count - 1.
    SubShader* FindSubShader(int index) const
    {
        if (index < 0 || index >= int(m_SubShaders.size()))
            return nullptr;
        return m_SubShaders[size_t(index)].get();
    }
    SubShader& GetActiveSubShader() const { return GetSubShader(activeSubShader); }
    void AppendSubShader(SubShader* subShader);
    // Destroys and removes the subshader at index.
    void RemoveSubShader(int index);
    const PropertySheet* GetDefaultProperties() const { return m_DefaultSheet; }
    // Takes over one reference.
    void SetDefaultProperties(PropertySheet* sheet);
    const std::vector<int32_t>& GetStateDependencyIDs() const { return stateDependencyIDs; }

    int32_t pathSubShaders[kRenderPathCount] = {-1, -1, -1, -1};
    int32_t activeSubShader = 0;
    int32_t queue = 2000;
    int32_t maximumLOD = -1;
    bool ignoreProjector = false;
    std::vector<int32_t> stateDependencyIDs;
    std::string customEditorName;
    std::string fallbackName;
    std::vector<std::pair<std::string, std::string>> dependencies; // (dependency name, shader name)

private:
    std::vector<std::unique_ptr<SubShader>> m_SubShaders;
    PropertySheet* m_DefaultSheet = nullptr;
};

// A queue name (BACKGROUND 1000, GEOMETRY 2000, ALPHATEST 2450, TRANSPARENT
// 3000, OVERLAY 4000; any case) optionally followed by a signed offset.
bool ParseQueue(const std::string& text, int& outQueue);
std::string ToUpper(const std::string& text);
void ToUpperInPlace(std::string& text);
}
