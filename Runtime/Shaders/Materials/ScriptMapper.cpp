/*
 * Resolves shader names to loaded shaders through a table kept in two directions: by instance ID,
 * which is the form that is stored, and by name, which is derived from it. A change to the by-ID
 * map reaches name searches only after RebuildNameMap, so the add, read and remap paths each end
 * with it. A name is tried as given and also through a fixed rename table. FindReferencedShader
 * searches either that table or a shader's own dependency list, parses what it finds, and serves
 * the lookup object handed to shader conversion.
 */
#include "Runtime/Shaders/Materials/ScriptMapper.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Shaders/CurrentShaderName.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Tintforge/ShaderLookup.h"

namespace scriptmapper_detail
{
struct RenamedShader
{
    const char* oldName;
    const char* newName;
};

// Old names are compared exactly, so the leading space counts: " Glossy" becomes "Specular", while
// "Glossy" has no row. The table is applied once and not chained, so each row must give the final
// name directly.
const RenamedShader kRenamedShaders[] = {
    { " VertexLit", "VertexLit" },
    { " Diffuse", "Diffuse" },
    { " Glossy", "Specular" },
    { " Bumped", "Bumped Diffuse" },
    { " BumpedSpecular", "Bumped Specular" },
    { "ParallaxBump/Diffuse", "Parallax Diffuse" },
    { "ParallaxBump/Specular", "Parallax Specular" },
    { "Alpha/VertexLit", "Transparent/VertexLit" },
    { "Alpha/Diffuse", "Transparent/Diffuse" },
    { "Alpha/Glossy", "Transparent/Specular" },
    { "Alpha/Bumped", "Transparent/Bumped Diffuse" },
    { "Alpha/BumpedSpecular", "Transparent/Bumped Specular" },
    { "ParallaxBump/AlphaDiffuse", "Transparent/Parallax Diffuse" },
    { "ParallaxBump/AlphaSpecular", "Transparent/Parallax Specular" },
    { "Reflective/Glossy", "Reflective/Specular" },
    { "Reflective/Bumped", "Reflective/Bumped Diffuse" },
    { "Reflective/BumpedSpecular", "Reflective/Bumped Specular" },
    { "ParallaxBump/ReflectDiffuse", "Reflective/Parallax Diffuse" },
    { "ParallaxBump/ReflectSpecular", "Reflective/Parallax Specular" },
    { "Lightmapped/Glossy", "Legacy Shaders/Lightmapped/Specular" },
    { "Lightmapped/Bumped", "Legacy Shaders/Lightmapped/Bumped Diffuse" },
    { "Lightmapped/BumpedSpecular", "Legacy Shaders/Lightmapped/Bumped Specular" },
    { "Lightmapped/VertexLit", "Legacy Shaders/Lightmapped/VertexLit" },
    { "Lightmapped/Diffuse", "Legacy Shaders/Lightmapped/Diffuse" },
    { "Lightmapped/Specular", "Legacy Shaders/Lightmapped/Specular" },
    { "Lightmapped/Bumped Diffuse", "Legacy Shaders/Lightmapped/Bumped Diffuse" },
    { "Lightmapped/Bumped Specular", "Legacy Shaders/Lightmapped/Bumped Specular" },
    { "Diffuse Fast", "Legacy Shaders/Diffuse Fast" },
    { "Self-Illumin/Glossy", "Self-Illumin/Specular" },
    { "Self-Illumin/Bumped", "Self-Illumin/Bumped Diffuse" },
    { "Self-Illumin/BumpedSpecular", "Self-Illumin/Bumped Specular" },
    { "ParallaxBump/IlluminDiffuse", "Self-Illumin/Parallax Diffuse" },
    { "ParallaxBump/IlluminSpecular", "Self-Illumin/Parallax Specular" },
    { " DiffuseDetail", "Diffuse Detail" },
    { " Diffuse (fast)", "Legacy Shaders/Diffuse Fast" },
    { " Decal", "Decal" },
    { "Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", "Nature/Terrain/Diffuse" },
};

// Hide flags 1, 4 and 8 together: the engine's own hidden shaders.
constexpr int kHiddenShaderFlags = 1 | 4 | 8;

// The base class record goes in first because the ScriptMapper record names that class ID as its
// parent.
void RegisterScriptMapperClassRecord()
{
    RegisterBaseClassIfMissing(kGlobalGameManagerClassID);
    Object::RegisterClass(kScriptMapperClassID, kGlobalGameManagerClassID, "ScriptMapper", sizeof(ScriptMapper),
                          ProduceObject<ScriptMapper>, false);
}

// A resolved shader (loaded on demand), null for anything else.
Shader* ResolveShader(int32_t instanceID)
{
    return CastResolvedObject<Shader>(ResolveInstanceID(instanceID));
}

class ShaderAssetLookup : public Tintforge::ShaderLookup
{
public:
    Tintforge::IntShader* FindReferencedShader(const std::string& name, std::vector<int32_t>& dependencies,
                                               bool useDependencyList) override
    {
        // The leading :: is needed: inside this class the unqualified name would find the member
        // function, which hides the global one.
        Shader* shader = ::FindReferencedShader(name, dependencies, useDependencyList);
        // The global search has already run by now, so outside list-only mode a shader turned down
        // here still stands in the dependencies.
        if (shader == nullptr || shader->IsBeingParsed())
            return nullptr;
        return shader->GetRuntimeShader();
    }
};
}  // namespace scriptmapper_detail

using namespace scriptmapper_detail;

// emplace never overwrites, so a second name for the same ID is dropped and the first stays. The
// by-name map is left untouched, which lets a caller add many pairs and rebuild once.
bool NameToObjectMap::Add(int32_t shaderInstanceID, const std::string& name)
{
    return m_ObjectToName.emplace(shaderInstanceID, name).second;
}

// Walks the shaders in ascending instance ID, and a multimap keeps equal keys in insertion order,
// so shaders sharing a name end up in ID order. Find's choice depends on that order; inserting a
// late pair directly would put it last whatever its ID.
void NameToObjectMap::RebuildNameMap()
{
    m_NameToObject.clear();
    for (const auto& entry : m_ObjectToName)
        m_NameToObject.emplace(entry.second, entry.first);
}

void NameToObjectMap::Clear()
{
    m_ObjectToName.clear();
    m_NameToObject.clear();
}

Shader* NameToObjectMap::Find(const std::string& name) const
{
    Shader* candidate = nullptr;
    auto range = m_NameToObject.equal_range(name);
    for (auto it = range.first; it != range.second; ++it)
    {
        Shader* shader = ResolveShader(it->second);
        if (shader == nullptr)
            continue;
        // The first resolved shader is taken even when hidden; after that only one lacking at
        // least one of the three flags replaces it. With flags 13, 0, 13 in ID order the second
        // wins; with 13, 13 the first stays.
        if (candidate == nullptr || (shader->GetHideFlags() & kHiddenShaderFlags) != kHiddenShaderFlags)
            candidate = shader;
    }
    return candidate;
}

// The result points at a string literal in the table, so callers may keep it without copying.
const char* FindRenamedShaderName(const std::string& oldName)
{
    for (const RenamedShader& row : kRenamedShaders)
        if (oldName == row.oldName)
            return row.newName;
    return nullptr;
}

// The exact name goes first, so a shader still registered under an old name beats its renamed
// successor. "Alpha/Glossy" is searched as it stands, and only on a miss as
// "Transparent/Specular".
Shader* ScriptMapper::FindShader(const std::string& name) const
{
    if (Shader* shader = m_Shaders.Find(name))
        return shader;
    const char* newName = FindRenamedShaderName(name);
    return newName != nullptr ? m_Shaders.Find(newName) : nullptr;
}

void ScriptMapper::AddShader(const Shader* shader, const std::string& name)
{
    // The rebuild is skipped when nothing was added: for a null shader, or one whose ID already
    // has a name.
    if (shader != nullptr && m_Shaders.Add(shader->GetInstanceID(), name))
        m_Shaders.RebuildNameMap();
}

void ScriptMapper::TransferWrite(BinaryWriteTransfer& transfer)
{
    const auto& entries = m_Shaders.GetObjectToName();
    transfer.WriteArraySize(int32_t(entries.size()));
    for (const auto& entry : entries)
    {
        transfer.TransferPPtr(entry.first);
        transfer.TransferString(entry.second);
        transfer.Align();
    }
}

void ScriptMapper::TransferRead(BinaryReadTransfer& transfer)
{
    int32_t count = 0;
    // Each entry holds a reference and a name's length at least.
    transfer.ReadArraySize(count, 8 + 4);
    // Pairs held from before are dropped, since Add would otherwise keep their names over the ones
    // being read.
    m_Shaders.Clear();
    for (int32_t i = 0; i < count; ++i)
    {
        int32_t shader = 0;
        std::string name;
        transfer.TransferPPtr(shader);
        transfer.TransferString(name);
        transfer.Align();
        m_Shaders.Add(shader, name);
    }
    m_Shaders.RebuildNameMap();
}

void ScriptMapper::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    // Map keys can't be changed in place, so the remapped pairs are collected in a second map. If
    // two IDs remap to the same one, the name of the lower original ID is kept.
    std::map<int32_t, std::string> remapped;
    for (const auto& entry : m_Shaders.GetObjectToName())
    {
        int32_t id = entry.first;
        transfer.RemapPPtr(id);
        remapped.emplace(id, entry.second);
    }
    // Otherwise the references are only visited and the table stays as it was.
    if (transfer.IsReadingPPtrs())
    {
        m_Shaders.GetObjectToName() = std::move(remapped);
        m_Shaders.RebuildNameMap();
    }
}

// Describes the layout TransferWrite produces, so the two must change together. The local shader
// and name are placeholders that describe one pair, and every Begin needs its matching End in
// reverse order.
void ScriptMapper::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "ScriptMapper", this, kNoFieldFlags);
    transfer.BeginTransfer("m_Shaders", "NameToObjectMap", &m_Shaders, kNoFieldFlags);
    transfer.BeginTransfer("m_ObjectToName", "map", nullptr, kNoFieldFlags);
    transfer.BeginArrayTransfer("Array", "Array", nullptr, kNoFieldFlags);
    transfer.BeginTransfer("data", "pair", nullptr, kNoFieldFlags);
    const int32_t shader = 0;
    transfer.TransferPPtr(shader, "first", "PPtr<Shader>");
    const std::string name;
    transfer.TransferString(name, "second");
    transfer.EndTransfer();
    transfer.EndArrayTransfer();
    transfer.EndTransfer();
    transfer.EndTransfer();
    transfer.EndTransfer();
}

ScriptMapper* GetScriptMapper()
{
    return CastResolvedObject<ScriptMapper>(GetManagerFromContext(ManagerContext::kScriptMapper));
}

Shader* FindReferencedShader(const std::string& name, std::vector<int32_t>& dependencies, bool searchListOnly)
{
    // A copy, because resolving and parsing other shaders below may change the current name while
    // the caller is still working under it.
    const std::string savedName = Tintforge::GetCurrentShaderName();
    Shader* found = nullptr;
    if (searchListOnly)
    {
        const char* renamed = FindRenamedShaderName(name);
        for (size_t i = 0; i < dependencies.size() && found == nullptr; ++i)
        {
            Shader* shader = ResolveShader(dependencies[i]);
            if (shader == nullptr)
                continue;
            shader->EnsureParsed();
            const std::string& parsedName = shader->GetScriptName();
            // Both names are tested on each shader, so the first match in list order wins: an
            // earlier shader with the new name beats a later one with the exact name, unlike in
            // FindShader.
            if (parsedName == name || (renamed != nullptr && parsedName == renamed))
                found = shader;
        }
    }
    else if (ScriptMapper* mapper = GetScriptMapper())
    {
        found = mapper->FindShader(name);
    }
    Tintforge::SetCurrentShaderName(savedName);
    if (found == nullptr)
        return nullptr;
    // In mapper mode this is the first parse request made here for the shader, hence the second
    // restore of the name after it.
    found->EnsureParsed();
    Tintforge::SetCurrentShaderName(savedName);
    if (!searchListOnly && std::find(dependencies.begin(), dependencies.end(), found->GetInstanceID()) == dependencies.end())
        dependencies.push_back(found->GetInstanceID());
    return found;
}

Tintforge::ShaderLookup& GetShaderAssetLookup()
{
    static ShaderAssetLookup lookup;
    return lookup;
}

void RegisterScriptMapperClass()
{
    RegisterClassCallbacks(kScriptMapperClassID, RegisterScriptMapperClassRecord, nullptr, nullptr, nullptr);
}
