/*
 * Holds a material's values twice: saved properties, which are serialized, and a property sheet
 * built for the shader, which passes draw with. EnsureProperties builds the sheet on demand. The
 * float, colour and texture setters update both and then call OnPropertyChanged, which refreshes
 * only the hashes and state key that depend on the property. Setting a pass adds the material's
 * keywords to the global set for the length of the call and gives the shader the state key and the
 * sheet. Loading or changing the shader rebuilds the sheet and what is derived from it.
 */
#include "Runtime/Shaders/Materials/Material.h"

#include <algorithm>

#include "Runtime/Core/Log.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Tintforge/IntShader.h"
#include "Runtime/Shaders/Tintforge/Pass.h"
#include "Runtime/Shaders/Tintforge/PassRenderState.h"
#include "Runtime/Shaders/Tintforge/ShaderTagRegistry.h"
#include "Runtime/Shaders/Tintforge/SubShader.h"
#include "Runtime/Textures/Texture.h"

namespace material_detail
{
const char* const kEditModeInstantiation =
    "Instantiating material due to calling renderer.material during edit mode. This will leak materials into the "
    "scene. You most likely want to use renderer.sharedMaterial instead.";

constexpr int kHiddenInternalFlags = 13;

void RegisterMaterialClassRecord()
{
    // The base class record has to exist before a class naming it as parent is registered.
    RegisterBaseClassIfMissing(kNamedObjectClassID);
    Object::RegisterClass(kMaterialClassID, kNamedObjectClassID, "Material", sizeof(Material),
                          ProduceObject<Material>, false);
}

std::vector<Material*> LiveMaterials()
{
    std::vector<Object*> objects;
    Object::FindObjectsOfType(kMaterialClassID, &objects, false);
    std::vector<Material*> materials;
    materials.reserve(objects.size());
    // The cast is unchecked and relies on the query having asked for the material class ID.
    for (Object* object : objects)
        materials.push_back(static_cast<Material*>(object));
    return materials;
}

bool Contains(const SortedIntSet& set, FastPropertyName id)
{
    return set.Contains(id.index);
}

// A material's keywords stay in the global set only while a pass is set up.
class GlobalKeywordScope
{
public:
    // Saves the whole global set before the union, so the destructor can put it back exactly.
    // Switching the material's keywords off again instead would also drop those that were already
    // on globally.
    explicit GlobalKeywordScope(const ShaderKeywordSet& keywords) : m_Saved(GetGlobalShaderKeywords())
    {
        GetGlobalShaderKeywords().Union(keywords);
    }
    ~GlobalKeywordScope() { GetGlobalShaderKeywords() = m_Saved; }
    // A copy would restore the saved set a second time, at the wrong moment.
    GlobalKeywordScope(const GlobalKeywordScope&) = delete;
    GlobalKeywordScope& operator=(const GlobalKeywordScope&) = delete;

private:
    ShaderKeywordSet m_Saved;
};
}  // namespace material_detail

using namespace material_detail;

Material::Material(MemoryLabel label) : NamedObject(label) {}

Material::~Material()
{
    ReleasePropertySheet();
    ClearPassCache();
}

// Null when the reference is empty, does not resolve or resolves to something that is not a
// shader.
Shader* Material::GetResolvedShader() const
{
    return CastResolvedObject<Shader>(ResolveInstanceID(m_Shader));
}

// Falls back to the error shader, which may itself be null, so callers still check the result.
Shader* Material::GetShader() const
{
    if (Shader* shader = GetResolvedShader())
        return shader;
    return GetErrorShader();
}

// May leave the sheet null when no shader can supply one; callers test m_Properties again
// afterwards.
void Material::EnsureProperties()
{
    if (m_Properties == nullptr)
        BuildProperties();
}

const Tintforge::PropertySheet* Material::GetPropertiesBuilt()
{
    EnsureProperties();
    return m_Properties;
}

void Material::ReleasePropertySheet()
{
    if (m_Properties != nullptr)
    {
        // The sheet is reference counted and may live on after Release, so its pointer back to
        // this material is cleared first.
        m_Properties->SetOwner(nullptr);
        m_Properties->Release();
        m_Properties = nullptr;
    }
    // Set even when there was no sheet, so that the next pass of the material's own shader drops
    // the cached passes.
    m_Changed = true;
}

// Replaces the sheet in a fixed order: drop the old one, make an empty or default one from the
// shader, add the shader's defaults to the saved properties, apply those, then hash. It uses the
// error shader when the material's own does not resolve.
void Material::BuildProperties()
{
    if (m_Properties != nullptr)
    {
        m_Properties->SetOwner(nullptr);
        m_Properties->Release();
        m_Properties = nullptr;
    }
    Shader* shader = GetShader();
    if (shader == nullptr || shader->GetRuntimeShader() == nullptr)
        return;
    m_Properties = shader->MakeProperties();
    if (m_Properties == nullptr)
        return;
    m_Properties->SetOwner(this);
    // Done before ApplyToSheet, so one pass over the saved properties also covers what this shader
    // declares.
    if (const Tintforge::PropertySheet* defaults = shader->GetRuntimeShader()->GetDefaultProperties())
        m_SavedProperties.AddShaderDefaults(*defaults);
    m_SavedProperties.ApplyToSheet(*m_Properties);
    // Last, because the hashes read the finished sheet.
    UpdateHashes();
}

void Material::BuildKeywordSet()
{
    // Starts from an empty set, so keywords removed from the list do not linger in the mask.
    m_ShaderKeywordSet = ShaderKeywordSet();
    for (const std::string& keyword : m_ShaderKeywords)
        m_ShaderKeywordSet.Enable(GetShaderKeywordIndex(keyword));
}

void Material::UpdateHashes()
{
    // Cleared up front, so the early return below, or a shader without one of the two passes,
    // leaves 0 and not a value from an earlier shader.
    m_ShadowCasterHash = m_ShadowCollectorHash = m_StateKey = 0;
    // Uses the resolved shader only: a material drawn with the error shader keeps zeros.
    Shader* shader = GetResolvedShader();
    if (shader == nullptr || m_Properties == nullptr || shader->GetRuntimeShader() == nullptr)
        return;
    Tintforge::IntShader& runtime = *shader->GetRuntimeShader();
    if (Tintforge::Pass* caster = shader->FindPassWithLightMode(Tintforge::kLightModeShadowCaster))
        m_ShadowCasterHash = int32_t(caster->ComputeProgramValuesHash(m_ShaderKeywordSet.mask, m_Properties));
    if (Tintforge::Pass* collector = shader->FindPassWithLightMode(Tintforge::kLightModeShadowCollector))
        m_ShadowCollectorHash = int32_t(collector->ComputeProgramValuesHash(m_ShaderKeywordSet.mask, m_Properties));
    m_StateKey = Tintforge::HashStateProperties(runtime.GetStateDependencyIDs(), m_Properties);
    // Needs the key computed just above, as the pass states are updated under it.
    runtime.UpdatePassStates(m_StateKey, m_Properties);
}

// The cheap counterpart of UpdateHashes for one property. Call it after the sheet has been
// written, since the hashes read it. A property used by the shadow caster and by the render state
// but not by the collector costs two recomputations, and the counter rises by 2.
void Material::OnPropertyChanged(FastPropertyName id)
{
    Shader* shader = GetResolvedShader();
    if (shader == nullptr || m_Properties == nullptr || shader->GetRuntimeShader() == nullptr)
        return;
    if (Tintforge::Pass* caster = shader->FindPassWithLightMode(Tintforge::kLightModeShadowCaster))
        if (Contains(caster->referencedPropertyIDs, id))
        {
            m_ShadowCasterHash = int32_t(caster->ComputeProgramValuesHash(m_ShaderKeywordSet.mask, m_Properties));
            ++m_HashRecomputeCount;
        }
    if (Tintforge::Pass* collector = shader->FindPassWithLightMode(Tintforge::kLightModeShadowCollector))
        if (Contains(collector->referencedPropertyIDs, id))
        {
            m_ShadowCollectorHash =
                int32_t(collector->ComputeProgramValuesHash(m_ShaderKeywordSet.mask, m_Properties));
            ++m_HashRecomputeCount;
        }
    Tintforge::IntShader& runtime = *shader->GetRuntimeShader();
    const std::vector<int32_t>& stateIDs = runtime.GetStateDependencyIDs();
    // Only properties that the shader's render state depends on can alter the state key.
    if (std::find(stateIDs.begin(), stateIDs.end(), id.index) != stateIDs.end())
    {
        m_StateKey = Tintforge::HashStateProperties(stateIDs, m_Properties);
        runtime.UpdatePassStates(m_StateKey, m_Properties);
        ++m_HashRecomputeCount;
    }
}

void Material::AwakeFromLoad(AwakeFromLoadMode)
{
    // The keyword set comes first, because BuildProperties ends in UpdateHashes, which reads its
    // mask.
    BuildKeywordSet();
    ReleasePropertySheet();
    BuildProperties();
}

void Material::Reset()
{
    NamedObject::Reset();
    // Negative means no queue of its own; GetRenderQueue then asks the shader.
    m_CustomRenderQueue = -1;
    ReleasePropertySheet();
    m_SavedProperties.Clear();
    // With neither shader there is nothing to build a sheet from, so the sheet stays null.
    if (GetResolvedShader() != nullptr || GetErrorShader() != nullptr)
    {
        BuildKeywordSet();
        BuildProperties();
    }
}

size_t Material::GetRuntimeMemorySize() const
{
    // Counts the sheet only while one is built, so the figure changes as sheets are released and
    // rebuilt.
    return NamedObject::GetRuntimeMemorySize() + (m_Properties != nullptr ? m_Properties->GetMemorySize() : 0);
}

Material* Material::CreateFromCode(int hideFlags)
{
    Material* material =
        static_cast<Material*>(Object::CreateByClassID(kMaterialClassID, 0, kMemShader, kCreateObjectDefault));
    if (material == nullptr)
        return nullptr;
    material->SetHideFlags(hideFlags);
    // Reset gives the fields their defaults before AwakeFromLoad derives the keyword set and the
    // sheet from them.
    material->Reset();
    material->AwakeFromLoad(kCreatedAwakeFromLoad);
    return material;
}

Material* Material::CreateMaterial(Shader& shader, int hideFlags)
{
    Material* material = CreateFromCode(hideFlags);
    material->SetName(shader.GetName());
    material->m_Shader = shader.GetInstanceID();
    // CreateFromCode ran before the shader was assigned, so any sheet it built belongs to another
    // shader and has to be replaced.
    material->BuildProperties();
    return material;
}

Material* Material::CreateCopy(const Material& source, int hideFlags)
{
    Material* material = CreateFromCode(hideFlags);
    material->SetName(source.GetName());
    material->m_Shader = source.m_Shader;
    // Merged before the build, which applies the saved properties to the new sheet.
    material->m_SavedProperties.AddMissingFrom(source.m_SavedProperties);
    material->BuildProperties();
    return material;
}

Material* Material::GetInstantiatedMaterial(Material* source, Object* renderer, bool quiet)
{
    if (source == nullptr)
        source = GetDefaultMaterial();
    if (source == nullptr)
        return nullptr;
    const int rendererID = renderer != nullptr ? renderer->GetInstanceID() : 0;
    // A material already instantiated for this renderer is returned as it is, so repeated calls do
    // not pile up copies.
    if (source->m_OwnerRenderer == rendererID)
        return source;
    if (!quiet && !IsPlayMode())
        ErrorStringObject(kEditModeInstantiation, rendererID);

    Material* copy = source->CreateInstanceCopy();
    copy->SetName((std::string(source->GetName()) + " (Instance)").c_str());
    copy->m_Shader = source->m_Shader;
    copy->m_OwnerRenderer = rendererID;
    if (source->m_Properties != nullptr)
    {
        // Lets go of any sheet the new copy already has, which the assignment below would
        // otherwise leak.
        copy->ReleasePropertySheet();
        // The sheet is duplicated rather than rebuilt, so values that exist only in it, such as
        // matrices, carry over.
        copy->m_Properties = new Tintforge::PropertySheet(*source->m_Properties);
        copy->m_Properties->SetOwner(copy);
    }
    copy->m_CustomRenderQueue = source->m_CustomRenderQueue;
    copy->m_SavedProperties = source->m_SavedProperties;
    copy->m_ShaderKeywords = source->m_ShaderKeywords;
    copy->m_ShaderKeywordSet = source->m_ShaderKeywordSet;
    // These derive from the shader, sheet and keywords taken over above, so they are copied and
    // not computed again.
    copy->m_ShadowCasterHash = source->m_ShadowCasterHash;
    copy->m_ShadowCollectorHash = source->m_ShadowCollectorHash;
    copy->m_StateKey = source->m_StateKey;
    return copy;
}

Material* Material::GetDefaultMaterial()
{
    // An ID is kept rather than a pointer: once the material is destroyed the lookup fails and a
    // new one is made.
    static int s_DefaultMaterialID = 0;
    if (Material* kept = CastResolvedObject<Material>(Object::IDToPointer(s_DefaultMaterialID)))
        return kept;
    Shader* shader = nullptr;
    if (ScriptMapper* mapper = GetScriptMapper())
        shader = mapper->FindShader("Diffuse");
    // The error shader stands in when there is no mapper or it does not know the name.
    if (shader == nullptr)
        shader = GetErrorShader();
    if (shader == nullptr)
        return nullptr;
    Material* material = CreateMaterial(*shader, kHiddenInternalFlags);
    s_DefaultMaterialID = material->GetInstanceID();
    return material;
}

void Material::SetShader(Shader* shader)
{
    if (shader == nullptr)
    {
        m_Shader = 0;
        return;
    }
    m_Shader = shader->GetInstanceID();
    // Needs the new reference in place, as it finds the shader through m_Shader. The cached passes
    // go afterwards because they were made for the previous shader.
    BuildProperties();
    ClearPassCache();
}

void Material::SetShaderKeywords(const std::vector<std::string>& keywords)
{
    m_ShaderKeywords = keywords;
    BuildKeywordSet();
    // The keyword mask feeds both shadow hashes. The sheet does not depend on it and stays.
    UpdateHashes();
}

int Material::GetRenderQueue() const
{
    // 0 is a valid custom queue. With -1 the shader's queue is used, or 2000 when there is no
    // runtime shader.
    if (m_CustomRenderQueue >= 0)
        return m_CustomRenderQueue;
    Shader* shader = GetShader();
    return shader != nullptr && shader->GetRuntimeShader() != nullptr ? shader->GetRuntimeShader()->queue : 2000;
}

int Material::GetPassCount() const
{
    Shader* shader = GetShader();
    // The count is tested before the active subshader is asked for, so a shader with no subshaders
    // reports 0 passes.
    if (shader == nullptr || shader->GetRuntimeShader() == nullptr
        || shader->GetRuntimeShader()->GetSubShaderCount() == 0)
        return 0;
    return shader->GetRuntimeShader()->GetActiveSubShader().countedPasses;
}

std::string Material::GetTag(const std::string& tag, bool currentSubShaderOnly, const std::string& defaultValue) const
{
    const int tagID = GetShaderTagID(tag);
    Shader* shader = GetResolvedShader();
    if (shader == nullptr || shader->GetRuntimeShader() == nullptr)
        return defaultValue;
    const int value = shader->GetRuntimeShader()->GetTag(tagID, currentSubShaderOnly);
    // Tag values are IDs as well, turned back into text here; a negative one means the tag was not
    // found.
    return value >= 0 ? GetShaderTagName(value) : defaultValue;
}

// Being const, this does not build the sheet and answers false while there is none.
bool Material::HasProperty(FastPropertyName id) const
{
    return m_Properties != nullptr && m_Properties->HasProperty(id);
}

float Material::GetFloat(FastPropertyName id)
{
    EnsureProperties();
    return m_Properties != nullptr ? m_Properties->GetFloat(id) : 0.0f;
}

ColorRGBA Material::GetColor(FastPropertyName id)
{
    EnsureProperties();
    if (m_Properties == nullptr)
        return ColorRGBA(0, 0, 0, 0);
    Vector4f value = m_Properties->GetVector(id);
    // In a linear project the sheet holds colour properties converted, so they are turned back;
    // other vectors are returned as stored. A channel set to 0.5 is kept as about 0.214 and read
    // as 0.5 again.
    if (m_Properties->IsColorProperty(id) && IsLinearColorSpace())
        value = LinearToGammaSpaceRGB(value);
    return ColorRGBA(value.x, value.y, value.z, value.w);
}

Texture* Material::GetTexture(FastPropertyName id)
{
    EnsureProperties();
    // The texture is read from the saved reference, not from the sheet, so a property without a
    // saved entry gives null.
    const ZelvoTexEnv* saved = m_SavedProperties.FindTexEnv(id);
    if (saved == nullptr)
        return nullptr;
    return CastResolvedObject<Texture>(ResolveInstanceID(saved->texture));
}

Vector2f Material::GetTextureOffset(FastPropertyName id)
{
    EnsureProperties();
    // The sheet answers first, then the saved entry, then the neutral offset of 0.
    if (const Tintforge::TexEnv* texEnv = m_Properties != nullptr ? m_Properties->GetTexEnv(id) : nullptr)
        return Vector2f(texEnv->GetOffsetX(), texEnv->GetOffsetY());
    if (const ZelvoTexEnv* saved = m_SavedProperties.FindTexEnv(id))
        return saved->offset;
    return Vector2f(0, 0);
}

Vector2f Material::GetTextureScale(FastPropertyName id)
{
    EnsureProperties();
    // Same order as for the offset; the neutral scale is 1.
    if (const Tintforge::TexEnv* texEnv = m_Properties != nullptr ? m_Properties->GetTexEnv(id) : nullptr)
        return Vector2f(texEnv->GetScaleX(), texEnv->GetScaleY());
    if (const ZelvoTexEnv* saved = m_SavedProperties.FindTexEnv(id))
        return saved->scale;
    return Vector2f(1, 1);
}

void Material::SetFloat(FastPropertyName id, float value)
{
    EnsureProperties();
    // Only an existing saved entry is overwritten. A property unknown to the saved set is not
    // added, so its value lives in the sheet alone.
    if (float* saved = m_SavedProperties.FindFloat(id))
        *saved = value;
    if (m_Properties != nullptr)
    {
        // Makes ApplyOwnShaderPass clear the cached passes before it next draws.
        m_Changed = true;
        m_Properties->SetFloat(id, value);
    }
    OnPropertyChanged(id);
}

void Material::SetColor(FastPropertyName id, const ColorRGBA& color)
{
    EnsureProperties();
    // The saved copy keeps the colour as authored; only the value bound for the sheet is
    // converted.
    if (ColorRGBA* saved = m_SavedProperties.FindColor(id))
        *saved = color;
    if (m_Properties != nullptr)
    {
        m_Changed = true;
        Vector4f value(color.r, color.g, color.b, color.a);
        if (m_Properties->IsColorProperty(id) && IsLinearColorSpace())
            value = GammaToLinearSpaceRGB(value);
        m_Properties->SetVector(id, value);
    }
    OnPropertyChanged(id);
}

void Material::SetColorComponent(FastPropertyName id, int component, float value)
{
    // The component indexes the four colour channels directly, so anything else is ignored.
    if (component < 0 || component > 3)
        return;
    EnsureProperties();
    if (ColorRGBA* saved = m_SavedProperties.FindColor(id))
        (*saved)[component] = value;
    if (m_Properties != nullptr)
    {
        m_Changed = true;
        const bool convert = m_Properties->IsColorProperty(id) && IsLinearColorSpace();
        m_Properties->SetVectorComponent(id, component, convert ? GammaToLinearSpace(value) : value);
    }
    OnPropertyChanged(id);
}

// Matrices go into the sheet only. Whatever rebuilds it, such as a shader change, discards them,
// and they must be set again.
void Material::SetMatrix(FastPropertyName id, const float values[16])
{
    EnsureProperties();
    if (m_Properties != nullptr)
    {
        m_Changed = true;
        m_Properties->SetFloatArray(id, values, 16);
    }
    OnPropertyChanged(id);
}

void Material::SetTexture(FastPropertyName id, Texture* texture)
{
    if (ZelvoTexEnv* saved = m_SavedProperties.FindTexEnv(id))
        saved->texture = texture != nullptr ? texture->GetInstanceID() : 0;
    Shader* shader = GetResolvedShader();
    // While the shader does not resolve, only the saved reference changes; a later BuildProperties
    // applies it to the sheet.
    if (shader != nullptr && shader->GetRuntimeShader() != nullptr)
    {
        EnsureProperties();
        if (m_Properties != nullptr)
        {
            m_Changed = true;
            m_Properties->SetTexture(id, texture);
        }
    }
    OnPropertyChanged(id);
}

void Material::SetTextureOffset(FastPropertyName id, const Vector2f& offset)
{
    EnsureProperties();
    if (ZelvoTexEnv* saved = m_SavedProperties.FindTexEnv(id))
        saved->offset = offset;
    if (m_Properties != nullptr)
    {
        m_Changed = true;
        m_Properties->SetTextureOffset(id, offset.x, offset.y);
    }
    OnPropertyChanged(id);
}

void Material::SetTextureScale(FastPropertyName id, const Vector2f& scale)
{
    EnsureProperties();
    if (ZelvoTexEnv* saved = m_SavedProperties.FindTexEnv(id))
        saved->scale = scale;
    if (m_Properties != nullptr)
    {
        m_Changed = true;
        m_Properties->SetTextureScale(id, scale.x, scale.y);
    }
    OnPropertyChanged(id);
}

void Material::SetTexturePlacementComponent(FastPropertyName id, int index, float value)
{
    if (index < 0 || index > 3)
        return;
    EnsureProperties();
    if (ZelvoTexEnv* saved = m_SavedProperties.FindTexEnv(id))
    {
        // Index order is scale x, scale y, offset x, offset y, so index 2 with 0.25 sets the x
        // offset to 0.25.
        float* placement[4] = { &saved->scale.x, &saved->scale.y, &saved->offset.x, &saved->offset.y };
        *placement[index] = value;
    }
    if (m_Properties != nullptr)
    {
        m_Changed = true;
        m_Properties->SetTexturePlacementComponent(id, index, value);
    }
    OnPropertyChanged(id);
}

const VertexChannelBinding* Material::SetPass(int passIndex, int subShaderIndex)
{
    Shader* shader = GetShader();
    return shader != nullptr ? ApplyOwnShaderPass(*shader, passIndex, subShaderIndex) : nullptr;
}

const VertexChannelBinding* Material::ApplyOwnShaderPass(Shader& shader, int passIndex, int subShaderIndex)
{
    // Lives until the function returns, so the keywords are still in the global set while
    // ApplyPass runs.
    GlobalKeywordScope keywords(m_ShaderKeywordSet);
    // May build the sheet and with it the state key, so it has to come before both are passed on.
    EnsureProperties();
    if (m_Changed)
        ClearPassCache();
    return shader.ApplyPass(subShaderIndex, passIndex, m_StateKey, m_Properties);
}

const VertexChannelBinding* Material::SetPassWithShader(int passIndex, Shader* shader, int subShaderIndex)
{
    if (shader == nullptr)
        return SetPass(passIndex, subShaderIndex);
    // A live shader with the ID the material refers to is the one the reference resolves to:
    // the material's own shader goes to its pass without a table lookup.
    if (shader->GetInstanceID() == m_Shader)
        return ApplyOwnShaderPass(*shader, passIndex, subShaderIndex);
    // Another shader draws with this material's sheet, keywords and state key. The cached passes
    // are not touched on this path.
    GlobalKeywordScope keywords(m_ShaderKeywordSet);
    EnsureProperties();
    return shader->ApplyPass(subShaderIndex, passIndex, m_StateKey, m_Properties);
}

// Shared by the two shadow passes. A shader lacking the pass gives null before the keywords or the
// sheet are touched.
const VertexChannelBinding* Material::ApplyWithKeywords(Shader& shader, Tintforge::Pass* pass)
{
    if (pass == nullptr)
        return nullptr;
    GlobalKeywordScope keywords(m_ShaderKeywordSet);
    EnsureProperties();
    return pass->ApplyPass(m_StateKey, m_Properties, shader.GetInstanceID());
}

const VertexChannelBinding* Material::SetShadowCasterPass(int subShaderIndex, Shader* shader)
{
    // A shader given by the caller takes precedence over the material's own.
    Shader* used = shader != nullptr ? shader : GetShader();
    if (used == nullptr)
        return nullptr;
    return ApplyWithKeywords(*used, used->GetShadowCasterPass(subShaderIndex));
}

const VertexChannelBinding* Material::SetShadowCollectorPass(int subShaderIndex, Shader* shader)
{
    Shader* used = shader != nullptr ? shader : GetShader();
    if (used == nullptr)
        return nullptr;
    return ApplyWithKeywords(*used, used->GetShadowCollectorPass(subShaderIndex));
}

void Material::CopyPropertiesFromMaterial(Material& other)
{
    m_SavedProperties = other.m_SavedProperties;
    ReleasePropertySheet();
    // The other material may not have built its sheet yet, which is why it is not taken as const.
    other.EnsureProperties();
    if (other.m_Properties != nullptr)
    {
        m_Properties = new Tintforge::PropertySheet(*other.m_Properties);
        m_Properties->SetOwner(this);
    }
    m_Changed = true;
    // Shader, keywords and queue stay this material's own, so the hashes are computed afresh and
    // not copied from the other.
    UpdateHashes();
}

// Reading and writing share this one list, so their field order cannot drift apart.
// TransferMaterialTypeTree describes the same fields and must change with it.
template <class TransferFunction>
void Material::TransferMaterialFields(TransferFunction& transfer)
{
    TransferName(transfer);
    transfer.TransferPPtr(m_Shader);
    transfer.TransferStringVector(m_ShaderKeywords);
    transfer.Transfer(m_CustomRenderQueue);
}

void Material::TransferWrite(BinaryWriteTransfer& transfer)
{
    // BuildProperties normally adds the shader's defaults to the saved properties. Without a sheet
    // that may not have happened, so it is done here before they are written.
    if (m_Properties == nullptr)
    {
        Shader* shader = GetResolvedShader();
        if (shader != nullptr && shader->GetRuntimeShader() != nullptr)
            if (const Tintforge::PropertySheet* defaults = shader->GetRuntimeShader()->GetDefaultProperties())
                m_SavedProperties.AddShaderDefaults(*defaults);
    }
    TransferMaterialFields(transfer);
    m_SavedProperties.TransferWrite(transfer);
}

// Fills the stored fields only; the keyword set, sheet and hashes are derived afterwards in
// AwakeFromLoad.
void Material::TransferRead(BinaryReadTransfer& transfer)
{
    TransferMaterialFields(transfer);
    m_SavedProperties.TransferRead(transfer);
}

// Covers the material's own shader reference and then whatever references the saved properties
// hold.
void Material::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    transfer.RemapPPtr(m_Shader);
    m_SavedProperties.TransferRemapPPtrs(transfer);
}

void Material::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "Material", this, kNoFieldFlags);
    TransferMaterialTypeTree(transfer);
    transfer.EndTransfer();
}

// Names the stream's fields in the order they are written: name, shader, keywords, queue, saved
// properties. The version is set first, while the enclosing node has just been opened.
void Material::TransferMaterialTypeTree(TypeTreeTransfer& transfer)
{
    transfer.SetVersion(kVersion);
    TransferName(transfer);
    transfer.TransferPPtr(m_Shader, "m_Shader", "PPtr<Shader>");
    transfer.TransferStringVector(m_ShaderKeywords, "m_ShaderKeywords");
    transfer.Transfer(m_CustomRenderQueue, "m_CustomRenderQueue");
    transfer.BeginTransfer("m_SavedProperties", "ZelvoPropertySheet", &m_SavedProperties, kNoFieldFlags);
    m_SavedProperties.TransferTypeTree(transfer);
    transfer.EndTransfer();
}

void Material::ClearAllPassCaches()
{
    for (Material* material : LiveMaterials())
        material->ClearPassCache();
}

void Material::UpdateAllHashes()
{
    for (Material* material : LiveMaterials())
        material->UpdateHashes();
}

// Each material builds its sheet again on the next access that calls EnsureProperties.
void Material::ReleaseAllPropertySheets()
{
    for (Material* material : LiveMaterials())
        material->ReleasePropertySheet();
}

// Every caller gets the same material, so values set by one are still there for the next. It is
// found again by ID and made anew if it has been destroyed.
Material* GetSharedScratchMaterial()
{
    static int s_ScratchID = 0;
    if (Material* kept = CastResolvedObject<Material>(Object::IDToPointer(s_ScratchID)))
        return kept;
    Material* material = Material::CreateFromCode(kHiddenInternalFlags);
    s_ScratchID = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

void RegisterMaterialClass()
{
    // Hands the registration function over as a callback and does not call it here.
    RegisterClassCallbacks(kMaterialClassID, RegisterMaterialClassRecord, nullptr, nullptr, nullptr);
}
