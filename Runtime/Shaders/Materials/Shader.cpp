/*
 * Turns shader text into a runtime shader that can draw, and puts a Shader on one shared default
 * runtime shader when its text yields nothing usable. Text comes in through SetScript, or through
 * TransferRead and then AwakeFromLoad; either way Parse builds the runtime shader, and PostLoad
 * must follow to find the shadow passes in it. The default runtime shader belongs to the error
 * shader and is shared by pointer, so code that deletes a runtime shader first compares it with
 * the default. Reloading and falling back drop a runtime shader together with the cached passes
 * that point into it.
 */
#include "Runtime/Shaders/Materials/Shader.h"

#include <memory>

#include "Runtime/Assets/BuiltinResourceManager.h"
#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Shaders/CurrentShaderName.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderErrorList.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/Shaders/Tintforge/IntShader.h"
#include "Runtime/Shaders/Tintforge/ParserShader.h"
#include "Runtime/Shaders/Tintforge/Pass.h"
#include "Runtime/Shaders/Tintforge/ShaderConversion.h"
#include "Runtime/Shaders/Tintforge/ShaderRuntimeState.h"
#include "Runtime/Shaders/Tintforge/SubShader.h"

namespace shader_detail
{
const char* const kErrorShaderName = "Internal-ErrorShader.shader";
const char* const kClearShaderName = "Internal-Clear.shader";

// The built-in shaders are kept as instance IDs, with 0 for none, so a destroyed one is found
// missing by lookup instead of leaving a dangling pointer.
struct ShaderRuntime
{
    bool started = false;
    int errorShaderID = 0;
    int clearShaderID = 0;
    std::unique_ptr<Tintforge::TexEnv> defaultTexEnvs[6];
};

// A function-local static is built on the first call, so it does not depend on the order in which
// other statics are initialised.
ShaderRuntime& Runtime()
{
    static ShaderRuntime runtime;
    return runtime;
}

// Null until AdoptErrorShader has run and again after ShutdownAll. Callers compare pointers with
// it, and a shader holding null then compares equal to it.
Tintforge::IntShader* DefaultRuntimeShader()
{
    return Tintforge::GetErrorShaderRuntime();
}

// Memory and construction are separate steps: the constructor runs in the given block, and a
// failed allocation returns null without running it.
Object* ProduceShader(MemoryLabel label, ObjectCreationMode mode)
{
    void* block = AllocateObjectMemory(sizeof(Shader), alignof(Shader), label);
    return block != nullptr ? new (block) Shader(label, mode) : nullptr;
}

void RegisterShaderClassRecord()
{
    // The base class record has to exist before Shader names it as its parent.
    RegisterBaseClassIfMissing(kTextAssetClassID);
    Object::RegisterClass(kShaderClassID, kTextAssetClassID, "Shader", sizeof(Shader), ProduceShader, false);
}

std::vector<Shader*> LiveShaders()
{
    std::vector<Object*> objects;
    Object::FindObjectsOfType(kShaderClassID, &objects, true);
    std::vector<Shader*> shaders;
    // The cast holds because the search was made by Shader's own class ID.
    for (Object* object : objects)
        shaders.push_back(static_cast<Shader*>(object));
    return shaders;
}

// Falls back to 0 without a device, so text can be parsed before one is set.
int RendererType()
{
    GfxDevice* device = GetGfxDevice();
    return device != nullptr ? device->GetRenderer() : 0;
}

bool IsShadowLightMode(int lightMode)
{
    return lightMode == Tintforge::kLightModeShadowCaster || lightMode == Tintforge::kLightModeShadowCollector;
}

bool HasOnlyShadowPasses(const Tintforge::SubShader& subShader)
{
    // An empty subshader would pass the loop below without a single test, so it is ruled out here
    // and gets no default pass from Parse.
    if (subShader.GetPassCount() == 0)
        return false;
    for (int i = 0; i < subShader.GetPassCount(); ++i)
        if (!IsShadowLightMode(subShader.GetPass(i)->GetLightMode()))
            return false;
    return true;
}

// The pass of the subshader at the index noted by the analysis, null when none.
Tintforge::Pass* SubShaderPass(const Tintforge::SubShader& subShader, int index)
{
    return index >= 0 && index < subShader.GetPassCount() ? subShader.GetPass(index) : nullptr;
}
}  // namespace shader_detail

using namespace shader_detail;

Shader::Shader(MemoryLabel label, ObjectCreationMode mode) : TextAsset(label)
{
    // This sets up the runtime-wide state but loads no error shader, so the default can still be
    // null below. PostLoad accepts that and returns early.
    if (DefaultRuntimeShader() == nullptr)
        InitializeShaderRuntime();
    m_RuntimeShader = DefaultRuntimeShader();
    // An object made off the main thread skips this step here; AwakeFromLoad or EnsureParsed runs
    // it after parsing.
    if (mode != kCreateObjectFromNonMainThread)
        PostLoad();
}

Shader::~Shader()
{
    DestroyRuntimeShader();
    // Forgetting the ID makes the next GetErrorShader load the shader again. The error shader's
    // runtime shader outlives it, because DestroyRuntimeShader leaves the default one alone.
    if (Runtime().errorShaderID != 0 && Runtime().errorShaderID == GetInstanceID())
        Runtime().errorShaderID = 0;
    if (Runtime().clearShaderID != 0 && Runtime().clearShaderID == GetInstanceID())
        Runtime().clearShaderID = 0;
}

void Shader::DestroyRuntimeShader()
{
    // Shaders that failed to parse share the default by pointer, so deleting it here would leave
    // the others pointing at freed memory.
    if (m_RuntimeShader != nullptr && m_RuntimeShader != DefaultRuntimeShader())
        delete m_RuntimeShader;
    // Set to null in both cases, so a second call does nothing.
    m_RuntimeShader = nullptr;
}

void Shader::UseDefaultRuntimeShader()
{
    DestroyRuntimeShader();
    m_RuntimeShader = DefaultRuntimeShader();
}

// The two pointers refer to passes owned by the runtime shader, so they must be cleared when that
// one is replaced or deleted.
void Shader::ClearShadowPasses()
{
    m_ShadowCasterPass = nullptr;
    m_ShadowCollectorPass = nullptr;
}

int Shader::ReleaseMainThreadResources()
{
    // The default runtime shader is skipped because other shaders may still be drawing with it.
    if (m_RuntimeShader != nullptr && m_RuntimeShader != DefaultRuntimeShader())
        m_RuntimeShader->ReleaseMainThreadResources();
    return 1;
}

void Shader::AwakeFromLoad(AwakeFromLoadMode)
{
    // TransferRead only stored the text. Parse leaves the shadow passes null, so PostLoad has to
    // come after it.
    Parse(GetScript().data(), GetScript().size());
    PostLoad();
}

void Shader::AwakeFromLoadThreaded()
{
    // This also holds when both pointers are null, so a shader created before the error shader
    // exists is marked for parsing too.
    if (m_RuntimeShader == DefaultRuntimeShader())
    {
        m_RuntimeShader = nullptr;
        ClearShadowPasses();
        m_NeedsParse = true;
    }
}

bool Shader::SetScript(const std::string& text)
{
    StoreScript(text);
    // Parse deletes the old runtime shader before it clears these pointers itself, so clearing
    // them first keeps them from referring to freed passes while the new text is parsed.
    ClearShadowPasses();
    Parse(GetScript().data(), GetScript().size());
    PostLoad();
    return IsSupported();
}

// The text goes through "%s" because it contains a shader name: a percent sign in the name would
// otherwise be read as a format.
void Shader::PrintWarning(const char* kind, const std::string& message) const
{
    ConsolePrintf("%s", kind);
    ConsolePrintf("%s", message.c_str());
}

void Shader::Parse(const char* text, size_t length)
{
    // Cleared before the work starts, so a failed parse is not repeated by each later
    // EnsureParsed; the shader stays on the default until its text is set or it is reloaded.
    m_NeedsParse = false;
    DestroyRuntimeShader();

    ShaderErrorList errors;
    std::unique_ptr<Tintforge::ParserShader> parsed;
    // While this is set EnsureParsed returns at once, so a fallback that leads back to this shader
    // cannot start a second parse through it.
    m_BeingParsed = true;
    Tintforge::IntShader* result = Tintforge::ParseShader(text, length, m_Dependencies, m_ShaderIsBaked, parsed,
                                                          errors, RendererType(), &GetShaderAssetLookup());
    m_BeingParsed = false;
    parsed.reset();
    m_RuntimeShader = result;

    ClearShadowPasses();
    // The name is held in global state that another parse can replace, so it is copied right after
    // this one.
    m_ShaderName = Tintforge::GetCurrentShaderName();

    Tintforge::IntShader* defaultShader = DefaultRuntimeShader();
    // Without fixed function, a first choice of subshader that holds only shadow passes would show
    // nothing. The default shader's pass 0 goes in front: passes caster, collector become default,
    // caster, collector, and the later indices move up by one. The checks on the default shader
    // come first because it may be null or empty, as when the error shader itself is parsed.
    if (!GetDeviceCaps().hasFixedFunction && result != nullptr && result->GetSubShaderCount() > 0
        && defaultShader != nullptr && defaultShader->GetSubShaderCount() > 0
        && defaultShader->GetActiveSubShader().GetPassCount() > 0)
    {
        Tintforge::SubShader& first = result->GetActiveSubShader();
        if (HasOnlyShadowPasses(first))
        {
            PrintWarning("WARNING: Shader ", "Unsupported: '" + m_ShaderName + "' - Inserting default pass.\n");
            first.InsertPassAtFront(defaultShader->GetActiveSubShader().GetPass(0));
        }
    }

    // Nothing was built, so there is nothing to delete and the pointer is simply replaced. The
    // default may itself be null here, which the other methods accept.
    if (m_RuntimeShader == nullptr)
    {
        PrintWarning("WARNING: Shader ", "Unsupported: '" + m_ShaderName + "' - Setting to default shader.\n");
        m_RuntimeShader = defaultShader;
    }
    else if (m_RuntimeShader->GetSubShaderCount() == 0)
    {
        PrintWarning("ERROR: Shader ", m_ShaderName + " - Has No SubShaders - Setting to default shader.\n");
        // Formatted without a fixed buffer: the name comes from the text.
        ErrorStringObject("No valid subshaders in '" + m_ShaderName + "'.shader", GetInstanceID());
        // Here a runtime shader does exist but is empty, so it has to be deleted before the
        // switch, which this method does.
        UseDefaultRuntimeShader();
    }
}

void Shader::PostLoad()
{
    // Cleared ahead of the early return, so a shader without a runtime shader keeps no old passes.
    ClearShadowPasses();
    if (m_RuntimeShader == nullptr)
        return;
    // The default runtime shader is shared and was post-loaded with the error shader.
    if (m_RuntimeShader != DefaultRuntimeShader() || GetInstanceID() == Runtime().errorShaderID)
        m_RuntimeShader->PostLoad();
    // Searched once here, so the shadow pass getters can fall back on them without walking the
    // subshaders for each request.
    m_ShadowCasterPass = FindPassWithLightMode(Tintforge::kLightModeShadowCaster);
    m_ShadowCollectorPass = FindPassWithLightMode(Tintforge::kLightModeShadowCollector);
}

void Shader::EnsureParsed()
{
    // The first condition makes repeated calls cheap; the second stops a shader from parsing
    // itself again while its own parse is running.
    if (!m_NeedsParse || m_BeingParsed)
        return;
    Parse(GetScript().data(), GetScript().size());
    PostLoad();
}

// This only compares pointers. The error shader reports false once adopted, because its own
// runtime shader is then the default, and a shader waiting to be parsed holds null and reports
// true while a default exists. Callers that need the runtime shader must test it for null as well.
bool Shader::IsSupported() const
{
    return m_RuntimeShader != DefaultRuntimeShader();
}

Tintforge::PropertySheet* Shader::MakeProperties() const
{
    return m_RuntimeShader != nullptr ? m_RuntimeShader->MakeProperties() : nullptr;
}

Tintforge::Pass* Shader::FindPassWithLightMode(int lightMode) const
{
    if (m_RuntimeShader == nullptr)
        return nullptr;
    for (int s = 0; s < m_RuntimeShader->GetSubShaderCount(); ++s)
    {
        const Tintforge::SubShader& subShader = m_RuntimeShader->GetSubShader(s);
        // Bounded by both counts: passes beyond countedPasses are not candidates, and the index
        // never runs past the stored passes.
        for (int p = 0; p < subShader.countedPasses && p < subShader.GetPassCount(); ++p)
            if (subShader.GetPass(p)->GetLightMode() == lightMode)
                return subShader.GetPass(p);
    }
    return nullptr;
}

const VertexChannelBinding* Shader::ApplyPass(int subShaderIndex, int passIndex, int32_t stateKey,
                                              const Tintforge::PropertySheet* sheet)
{
    if (m_RuntimeShader == nullptr)
        return nullptr;
    // Each step may come up empty, and null is handed on to the caller. The pass index counts
    // within the counted passes, not the raw list.
    Tintforge::SubShader* subShader = m_RuntimeShader->FindSubShader(subShaderIndex);
    Tintforge::Pass* pass = subShader != nullptr ? subShader->GetCountedPass(passIndex) : nullptr;
    return pass != nullptr ? pass->ApplyPass(stateKey, sheet, GetInstanceID()) : nullptr;
}

Tintforge::Pass* Shader::GetShadowCasterPass(int subShaderIndex) const
{
    if (m_RuntimeShader == nullptr)
        return nullptr;
    const Tintforge::SubShader* subShader = m_RuntimeShader->FindSubShader(subShaderIndex);
    // An unknown subshader index gets the pass found across the whole shader.
    if (subShader == nullptr)
        return m_ShadowCasterPass;
    if (!subShader->castsShadows)
        return nullptr;
    // The index may be outside the list when the subshader has no caster of its own; SubShaderPass
    // turns that into null, and the shader-wide pass is used.
    if (Tintforge::Pass* own = SubShaderPass(*subShader, subShader->shadowCasterPass))
        return own;
    return m_ShadowCasterPass;
}

Tintforge::Pass* Shader::GetShadowCollectorPass(int subShaderIndex) const
{
    if (m_RuntimeShader == nullptr)
        return nullptr;
    // Unlike for the caster, castsShadows is not consulted here, so a subshader that casts nothing
    // can still get a collector pass.
    const Tintforge::SubShader* subShader = m_RuntimeShader->FindSubShader(subShaderIndex);
    if (subShader != nullptr)
        if (Tintforge::Pass* own = SubShaderPass(*subShader, subShader->shadowCollectorPass))
            return own;
    return m_ShadowCollectorPass;
}

int Shader::GetActiveSubShaderIndex() const
{
    return m_RuntimeShader != nullptr ? m_RuntimeShader->activeSubShader : 0;
}

int Shader::FindSubShaderWithTag(int tagID, int valueTagID) const
{
    return m_RuntimeShader != nullptr ? m_RuntimeShader->FindSubShaderWithTag(tagID, valueTagID) : -1;
}

Shader* Shader::GetDependency(const std::string& dependencyName)
{
    if (m_RuntimeShader == nullptr)
        return nullptr;
    // Two lookups: the runtime shader maps the dependency's name to a shader name, then that name
    // is resolved with the help of the stored dependency IDs and the baked flag.
    const std::string* shaderName = m_RuntimeShader->FindDependencyShaderName(dependencyName);
    if (shaderName == nullptr || shaderName->empty())
        return nullptr;
    return FindReferencedShader(*shaderName, m_Dependencies, m_ShaderIsBaked);
}

template <class TransferFunction>
void Shader::TransferShaderFields(TransferFunction& transfer)
{
    TransferName(transfer);
    // One template serves reading and writing, so the fields pass through local copies. Only a
    // read stores them back, and SetScriptText keeps the text without parsing it. The order of the
    // calls is the layout of the data, so it has to stay the same for both directions.
    std::string script = GetScript();
    transfer.TransferString(script, "m_Script", kInternalFieldFlag);
    transfer.Align();
    std::string pathName = GetPathName();
    transfer.TransferString(pathName, "m_PathName", kInternalFieldFlag);
    transfer.Align();
    if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
    {
        SetScriptText(script);
        SetPathName(pathName);
    }
}

void Shader::TransferWrite(BinaryWriteTransfer& transfer)
{
    TransferShaderFields(transfer);
    // The count goes first because TransferRead needs it to size its vector before reading the
    // IDs.
    transfer.WriteArraySize(int32_t(m_Dependencies.size()));
    for (int32_t dependency : m_Dependencies)
        transfer.TransferPPtr(dependency);
    // Written shaders carry their dependencies: they are baked.
    const bool baked = true;
    transfer.Transfer(baked);
    transfer.Align();
}

void Shader::TransferRead(BinaryReadTransfer& transfer)
{
    TransferShaderFields(transfer);
    int32_t count = 0;
    transfer.ReadArraySize(count, 8);
    // Sized up front so the loop fills the entries in place; whatever the vector held before is
    // gone, and a count of 0 leaves it empty.
    m_Dependencies.assign(size_t(count), 0);
    for (int32_t& dependency : m_Dependencies)
        transfer.TransferPPtr(dependency);
    transfer.Transfer(m_ShaderIsBaked);
    transfer.Align();
}

void Shader::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    // Each ID is rewritten in place, so the order and number of the dependencies stay the same.
    for (int32_t& dependency : m_Dependencies)
        transfer.RemapPPtr(dependency);
}

// Describes the fields in the order in which TransferWrite puts them out, so a field added,
// removed or moved there has to change here and in TransferRead too.
void Shader::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "Shader", this, kNoFieldFlags);
    TransferName(transfer);
    transfer.TransferString(GetScript(), "m_Script", kInternalFieldFlag);
    transfer.TransferString(GetPathName(), "m_PathName", kInternalFieldFlag);
    transfer.BeginTransfer("m_Dependencies", "vector", &m_Dependencies, kNoFieldFlags);
    transfer.BeginArrayTransfer("Array", "Array", nullptr, kNoFieldFlags);
    // A stand-alone element describes the array's type, so this works for an empty vector as well.
    const int32_t element = 0;
    transfer.TransferPPtr(element, "data", "PPtr<Shader>");
    transfer.EndArrayTransfer();
    transfer.EndTransfer();
    transfer.Transfer(m_ShaderIsBaked, "m_ShaderIsBaked");
    transfer.Align();
    transfer.EndTransfer();
}

// Only notes the ID. The runtime shader is in use while drawing, so replacing it waits for
// ApplyFallbacks.
void Shader::RecordFallback(const Shader* shader)
{
    Tintforge::NoteShaderDrewWithErrorShader(shader != nullptr ? shader->GetInstanceID() : 0);
}

void Shader::ApplyFallbacks()
{
    const std::vector<int32_t> noted = Tintforge::TakeShadersDrawnWithErrorShader();
    if (noted.empty())
        return;
    for (int32_t instanceID : noted)
    {
        // IDs are resolved again because a shader may have been destroyed since it was noted. One
        // already on the default is skipped.
        Shader* shader = CastResolvedObject<Shader>(Object::IDToPointer(instanceID));
        if (shader == nullptr || shader->m_RuntimeShader == DefaultRuntimeShader())
            continue;
        shader->UseDefaultRuntimeShader();
        shader->ClearShadowPasses();
    }
    // Done after the loop, so no material goes on using a cached pass of a runtime shader deleted
    // above.
    Material::ClearAllPassCaches();
}

void Shader::ReloadAll()
{
    // IDs are collected instead of pointers because parsing can bring in other shaders, and each
    // ID is resolved afresh in both loops.
    std::vector<int> ids;
    Object::FindInstanceIDsOfType(kShaderClassID, &ids, true);
    for (int id : ids)
    {
        Shader* shader = CastResolvedObject<Shader>(Object::IDToPointer(id));
        if (shader == nullptr || shader->m_RuntimeShader == DefaultRuntimeShader())
            continue;
        // All old runtime shaders go before the first new parse. Parsing may look up another
        // shader as a fallback, and that one must already be marked instead of offering its old
        // state.
        shader->DestroyRuntimeShader();
        shader->ClearShadowPasses();
        shader->m_NeedsParse = true;
    }
    Material::ClearAllPassCaches();
    for (int id : ids)
    {
        Shader* shader = CastResolvedObject<Shader>(Object::IDToPointer(id));
        // The error shader keeps its runtime shader, since that is the default the others are
        // compared with and fall back to.
        if (shader == nullptr || id == Runtime().errorShaderID)
            continue;
        // A fallback may already have parsed it through the lookup.
        if (shader->m_NeedsParse || shader->m_RuntimeShader == DefaultRuntimeShader())
        {
            shader->Parse(shader->GetScript().data(), shader->GetScript().size());
            shader->PostLoad();
        }
    }
    // Comes last, when the shaders have their new runtime shaders.
    Material::UpdateAllHashes();
}

void Shader::ShutdownAll()
{
    Tintforge::IntShader* defaultShader = DefaultRuntimeShader();
    // No shader may keep pointing at the freed default runtime shader.
    for (Shader* shader : LiveShaders())
        if (shader->m_RuntimeShader == defaultShader)
        {
            shader->m_RuntimeShader = nullptr;
            shader->ClearShadowPasses();
        }
    // The global pointer is cleared before the delete, so DefaultRuntimeShader cannot return freed
    // memory. Shaders with a runtime shader of their own keep it and delete it in their
    // destructors.
    Tintforge::SetErrorShaderRuntime(nullptr);
    delete defaultShader;
    CleanupShaderRuntime();
}

// Adopting also moves ownership: the runtime shader now equals the default, so the shader's
// destructor no longer deletes it and ShutdownAll does. A null shader resets the ID but leaves the
// default runtime shader as it is.
void AdoptErrorShader(Shader* shader)
{
    Runtime().errorShaderID = shader != nullptr ? shader->GetInstanceID() : 0;
    if (shader != nullptr && shader->GetRuntimeShader() != nullptr)
        Tintforge::SetErrorShaderRuntime(shader->GetRuntimeShader());
}

void AdoptClearShader(Shader* shader)
{
    Runtime().clearShaderID = shader != nullptr ? shader->GetInstanceID() : 0;
}

Shader* GetErrorShader()
{
    // A shader destroyed since the last call no longer resolves, and the resource is fetched
    // again. If that fails the ID is not set, so the next call tries once more.
    if (Shader* kept = CastResolvedObject<Shader>(Object::IDToPointer(Runtime().errorShaderID)))
        return kept;
    Shader* shader = GetBuiltinResource<Shader>(kErrorShaderName);
    if (shader != nullptr)
        AdoptErrorShader(shader);
    return shader;
}

Shader* GetClearShader()
{
    // A shader given to AdoptClearShader is found here first, so the built-in resource is not
    // fetched.
    if (Shader* kept = CastResolvedObject<Shader>(Object::IDToPointer(Runtime().clearShaderID)))
        return kept;
    Shader* shader = GetBuiltinResource<Shader>(kClearShaderName);
    if (shader != nullptr)
        AdoptClearShader(shader);
    return shader;
}

void InitializeShaderRuntime()
{
    ShaderRuntime& runtime = Runtime();
    if (runtime.started)
        return;
    runtime.started = true;
    // The largest 32-bit int, so the global LOD sets no limit until something lowers it.
    Tintforge::SetGlobalMaximumLOD(2147483647);
    for (int dimension = 0; dimension < 6; ++dimension)
    {
        // The index doubles as the declared dimension: entry 2 is declared with dimension 2.
        runtime.defaultTexEnvs[dimension] = std::make_unique<Tintforge::TexEnv>();
        runtime.defaultTexEnvs[dimension]->SetDeclaredDimension(dimension);
    }
}

void CleanupShaderRuntime()
{
    ShaderRuntime& runtime = Runtime();
    for (auto& texEnv : runtime.defaultTexEnvs)
        texEnv.reset();
    // With the flag cleared, a later InitializeShaderRuntime builds the state again, and with the
    // IDs at 0 the built-in shaders are looked up anew.
    runtime.started = false;
    runtime.errorShaderID = 0;
    runtime.clearShaderID = 0;
    Tintforge::ResetShaderRuntimeState();
    Tintforge::ResetGlobalProperties();
    Tintforge::CleanupPropertyNames();
    // Tag IDs stay: code keeps them in statics ("Queue" and others), and an engine started again in
    // this process must read the same words under the same IDs.
    CleanupShaderKeywords();
    Tintforge::SetCurrentShaderName("");
}

void RegisterShaderClass()
{
    // Hands the record function over as a callback instead of calling it here; the other callbacks
    // are not used.
    RegisterClassCallbacks(kShaderClassID, RegisterShaderClassRecord, nullptr, nullptr, nullptr);
}
