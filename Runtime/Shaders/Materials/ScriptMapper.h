#pragma once
// The project's shaders by name: the global manager that "Find" and the
// engine's own lookups ask, with a fixed table of renamed shaders. The lookup
// a shader uses to resolve the shaders its text names (fallbacks, use-passes,
// dependencies) lives here too.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Objects/GameManager.h"

class Shader;

namespace Tintforge
{
class ShaderLookup;
}

// Shaders by name: one name per shader; several shaders may share a name.
class NameToObjectMap
{
public:
    // Adds the pair unless the shader already has a name; false when it had one.
    bool Add(int32_t shaderInstanceID, const std::string& name);
    // Rebuilds the by-name map from the by-shader map.
    void RebuildNameMap();
    void Clear();
    // Of the shaders of that exact name that resolve, the last in instance-ID order
    // that is not hidden (hide flags 13 or 15), else the first; null when none resolve.
    Shader* Find(const std::string& name) const;

    const std::map<int32_t, std::string>& GetObjectToName() const { return m_ObjectToName; }
    std::map<int32_t, std::string>& GetObjectToName() { return m_ObjectToName; }

private:
    std::map<int32_t, std::string> m_ObjectToName;
    std::multimap<std::string, int32_t> m_NameToObject;
};

class ScriptMapper : public GlobalGameManager
{
public:
    static constexpr int kClassID = kScriptMapperClassID;

    explicit ScriptMapper(MemoryLabel label) : GlobalGameManager(label) {}

    int GetClassIDVirtual() const override { return kClassID; }
    bool SkipInUnusedAssetScan() const override { return true; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    // The first name of a shader listed twice wins.
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    // By exact name, then by the rename table's new name; null when neither finds one.
    Shader* FindShader(const std::string& name) const;
    // Adds a shader under a name (the stored form holds the same pairs).
    void AddShader(const Shader* shader, const std::string& name);

    NameToObjectMap& GetShaders() { return m_Shaders; }

private:
    NameToObjectMap m_Shaders;
};

// The manager of context index 4, or null.
ScriptMapper* GetScriptMapper();

// The new name of an old shader name, null when the table has no such row.
const char* FindRenamedShaderName(const std::string& oldName);

// A shader that a shader's text names. searchListOnly: only the shaders of the
// list match (their parsed names, or the rename table's new name); otherwise
// the script mapper is asked and a found shader is appended to the list once.
// The found shader is parsed first when it was waiting for it.
Shader* FindReferencedShader(const std::string& name, std::vector<int32_t>& dependencies, bool searchListOnly);

// The lookup handed to the shader conversion: a shader without a runtime
// shader, or one being parsed right now (a fallback cycle), is not found.
Tintforge::ShaderLookup& GetShaderAssetLookup();

void RegisterScriptMapperClass();
