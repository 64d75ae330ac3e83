/*
 * Hands out masked copies of materials from one static list, so that users of the same base and
 * reference share a copy. Add searches the list by base and id, and either raises the entry's
 * count or builds a new entry; Remove searches by the copy and lowers that count. Each successful
 * Add therefore needs one Remove with the material it returned, not with the base.
 */
#include "ScriptApi/UI/StencilMaterial.h"

#include <string>

#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/UI/Misc.h"

MANAGED_REGISTER(ZelvoEngine::UI::MatEntry, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "MatEntry")
{
    MANAGED_FIELD(baseMat);
    MANAGED_FIELD(customMat);
    MANAGED_FIELD(count);
    MANAGED_FIELD(stencilID);
}

MANAGED_REGISTER(ZelvoEngine::UI::StencilMaterial, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "StencilMaterial")
{
    MANAGED_STATIC_FIELD(m_List).Private();
    MANAGED_METHOD(Add);
    MANAGED_METHOD(Remove);
}

namespace stencilmaterial_detail
{
using managed::Ref;
using ZelvoEngine::Material;

// The string is built on first use and kept, so repeated lookups create no new ones.
const Ref<managed::String>& StencilProperty()
{
    static const Ref<managed::String> s_Name = managed::String::FromUtf8("_Stencil");
    return s_Name;
}

const Ref<managed::String>& StencilCompareProperty()
{
    static const Ref<managed::String> s_Name = managed::String::FromUtf8("_StencilCompare");
    return s_Name;
}

std::string NameOf(const Ref<Material>& material)
{
    Ref<managed::String> name = material->get_name();
    return name.IsNull() ? std::string() : name->ToUtf8();
}
}  // namespace stencilmaterial_detail

namespace ZelvoEngine::UI
{
using namespace stencilmaterial_detail;

managed::Ref<StencilMaterial::EntryList> StencilMaterial::m_List = managed::New<StencilMaterial::EntryList>();

managed::Ref<Material> StencilMaterial::Add(managed::Ref<Material> baseMat, int32_t stencilID)
{
    if (stencilID < 1 || !ZelvoEngine::Object::op_Implicit(baseMat.Get()))
        return {};
    if (!baseMat->HasProperty(StencilProperty()))
    {
        Debug::LogWarning(managed::String::FromUtf8("Material " + NameOf(baseMat) +
                                                    " has no stencil reference property: it is drawn unmasked"),
                          baseMat);
        return {};
    }
    // A second request for the same base with id 2 raises the count to 2 and returns the first
    // copy; the same base with id 3 gets a copy of its own.
    for (int32_t i = 0; i < m_List->get_Count(); ++i)
    {
        Ref<MatEntry> entry = m_List->get_Item(i);
        if (ZelvoEngine::Object::op_Equality(entry->baseMat.Get(), baseMat.Get()) && entry->stencilID == stencilID)
        {
            ++entry->count;
            return entry->customMat;
        }
    }
    Ref<MatEntry> entry = managed::New<MatEntry>();
    entry->count = 1;
    entry->baseMat = baseMat;
    entry->stencilID = stencilID;
    entry->customMat = Material::CreateCopy(baseMat);
    entry->customMat->set_name(managed::String::FromUtf8("Stencil Id:" + std::to_string(stencilID) + ", Material " +
                                                         NameOf(baseMat) + " (masked)"));
    entry->customMat->set_hideFlags(kHiddenCopyFlags);
    // The compare property is optional: a base without it still gets its copy and its reference
    // value.
    if (baseMat->HasProperty(StencilCompareProperty()))
        entry->customMat->SetInt(StencilCompareProperty(), 3);
    entry->customMat->SetInt(StencilProperty(), stencilID);
    m_List->Add(entry);
    return entry->customMat;
}

void StencilMaterial::Remove(managed::Ref<Material> customMat)
{
    if (!ZelvoEngine::Object::op_Implicit(customMat.Get()))
        return;
    for (int32_t i = 0; i < m_List->get_Count(); ++i)
    {
        Ref<MatEntry> entry = m_List->get_Item(i);
        if (!ZelvoEngine::Object::op_Equality(entry->customMat.Get(), customMat.Get()))
            continue;
        // With a count of 2, the first Remove leaves 1 and keeps the copy; the second destroys it
        // and drops the entry.
        if (--entry->count == 0)
        {
            Misc::DestroyImmediate(entry->customMat);
            entry->baseMat = nullptr;
            m_List->RemoveAt(i);
        }
        // The search ends at the first match, so taking an element out of the list does not
        // disturb the loop.
        return;
    }
}
}  // namespace ZelvoEngine::UI
