/*
 * Manages the shared passes of one subshader from assembly to use. ValidatePasses drops or
 * uncounts passes the device cannot run, and Analyze derives render paths, shadow pass indexes and
 * the queue from the passes present, so it has to follow any change to them. Each entry of
 * m_Passes stands for one reference, gained on the way in and released on removal or destruction.
 * Tags are compared as registry IDs, with -1 for an absent tag.
 */
#include "Runtime/Shaders/Tintforge/SubShader.h"

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/Shaders/CurrentShaderName.h"
#include "Runtime/Shaders/Tintforge/IntShader.h"
#include "Runtime/Shaders/Tintforge/PropertyReferences.h"
#include "Runtime/Shaders/Tintforge/Pass.h"
#include "Runtime/Shaders/Tintforge/ShaderTagRegistry.h"

namespace Tintforge
{
namespace
{

// The registry ignores letter case, so "LIGHTMODE" yields the ID of a shader's "LightMode" tag. A
// pass without the tag gives -1 and does not match.
bool HasLightModeTag(const Pass& pass, int valueID)
{
    static const int kLightModeTag = GetShaderTagID("LIGHTMODE");
    const int value = pass.GetTag(kLightModeTag);
    return value != -1 && value == valueID;
}
}

// The copy counts the full pass list, including passes the source had uncounted, and takes a
// reference on each for its own destructor to release. referencedPropertyIDs is not copied.
SubShader::SubShader(const SubShader& source)
    : countedPasses(int32_t(source.m_Passes.size())), tags(source.tags), requiredChannels(source.requiredChannels),
      lod(source.lod), castsShadows(source.castsShadows), shadowCasterPass(source.shadowCasterPass),
      shadowCollectorPass(source.shadowCollectorPass), m_Passes(source.m_Passes)
{
    for (Pass* pass : m_Passes)
        pass->Retain();
}

SubShader::~SubShader()
{
    for (Pass* pass : m_Passes)
        pass->Release();
}

// Leaves countedPasses as it is, unlike InsertPassAtFront.
void SubShader::AppendPass(Pass* pass)
{
    m_Passes.push_back(pass);
}

// Existing passes move up one index, so stored shadow pass indexes are out of step until Analyze
// runs again.
void SubShader::InsertPassAtFront(Pass* pass)
{
    pass->Retain();
    m_Passes.insert(m_Passes.begin(), pass);
    ++countedPasses;
}


int SubShader::GetTag(int tagID) const
{
    const auto found = tags.find(tagID);
    return found != tags.end() ? found->second : -1;
}

// False means the subshader is unusable; passes removed or uncounted up to that point stay so. An
// empty list is accepted at once.
bool SubShader::ValidatePasses(const PropertySheet* sheet)
{
    static const int kShadowCaster = GetShaderTagID("SHADOWCASTER");
    static const int kShadowCollector = GetShaderTagID("SHADOWCOLLECTOR");
    static const int kVertexLMRGBM = GetShaderTagID("VertexLMRGBM");
    if (m_Passes.empty())
        return true;
    bool removed = false;
    size_t cursor = 0;
    while (cursor < m_Passes.size())
    {
        Pass* pass = m_Passes[cursor];
        if (pass->IsSupported(sheet))
        {
            ++cursor;
            continue;
        }
        if (HasLightModeTag(*pass, kShadowCaster) || HasLightModeTag(*pass, kShadowCollector))
        {
            // An unsupported shadow pass keeps its place and only the count drops: an ordinary
            // pass followed by an unsupported caster leaves GetPassCount at 2 and countedPasses at
            // 1.
            --countedPasses;
            ++cursor;
            continue;
        }
        if (!GetDeviceCaps().hasFixedFunction)
        {
            PrintShaderWarning(FormatString("Unsupported: '%s' - Pass '%s' removed.\n", GetCurrentShaderName().c_str(),
                                          pass->name.c_str()));
            // Comes after the warning, which reads pass->name, because this may be the last
            // reference.
            pass->Release();
            // The cursor stays put: erasing index 1 of three moves the old index 2 there, and it
            // is tested next.
            m_Passes.erase(m_Passes.begin() + long(cursor));
            --countedPasses;
            removed = true;
            continue;
        }
        // Dropped without setting removed, so losing only such passes skips the checks after the
        // loop.
        if (HasLightModeTag(*pass, kVertexLMRGBM))
        {
            pass->Release();
            m_Passes.erase(m_Passes.begin() + long(cursor));
            --countedPasses;
            continue;
        }
        // Where fixed function exists, any other unsupported pass rejects the whole subshader.
        return false;
    }
    if (!removed)
        return true;
    if (m_Passes.empty())
    {
        PrintShaderWarning(FormatString("Unsupported: '%s' - All passes removed\n", GetCurrentShaderName().c_str()));
        return false;
    }
    // After a removal the subshader survives only if all remaining passes are shadow casters or
    // collectors; one ordinary pass rejects it, even a supported one.
    for (Pass* pass : m_Passes)
    {
        if (!HasLightModeTag(*pass, kShadowCaster) && !HasLightModeTag(*pass, kShadowCollector))
        {
            PrintShaderWarning(FormatString("Unsupported: '%s' - Has unsupported passes\n", GetCurrentShaderName().c_str()));
            return false;
        }
    }
    onlyShadowPasses = true;
    return true;
}

void SubShader::Analyze()
{
    static const int kShadowSupportTag = GetShaderTagID("SHADOWSUPPORT");
    static const int kForceNoShadowTag = GetShaderTagID("ForceNoShadowCasting");
    static const int kQueueTag = GetShaderTagID("QUEUE");
    static const int kTrue = GetShaderTagID("true");
    // Cleared so that a repeated call keeps no path of a pass since removed. castsShadows is not
    // reset here and can only change to false.
    renderPathFlags = 0;
    hasForwardAdd = false;
    forwardAddShadows = false;
    bool hasAlways = false;
    for (Pass* pass : m_Passes)
    {
        switch (pass->ComputeLightMode())
        {
        case kLightModeVertex: renderPathFlags |= kRenderPathVertex; break;
        case kLightModeVertexLM:
        case kLightModeVertexLMRGBM: renderPathFlags |= kRenderPathVertexLM; break;
        case kLightModeForwardBase: renderPathFlags |= kRenderPathForward; break;
        case kLightModePrePassBase:
        case kLightModePrePassFinal: renderPathFlags |= kRenderPathPrePass; break;
        case kLightModeForwardAdd:
            hasForwardAdd = true;
            if (pass->renderState.UsesShadowKeywords() || pass->GetTag(kShadowSupportTag) != -1)
                forwardAddShadows = true;
            break;
        case kLightModeAlways: hasAlways = true; break;
        default: break;
        }
    }
    // Always passes matter only when no other pass set a flag; the result is then 1 | 4 = 5.
    // ForwardAdd sets no flag, so Always plus ForwardAdd also gives 5.
    if (renderPathFlags == 0 && hasAlways)
        renderPathFlags = kRenderPathVertex | kRenderPathForward;
    shadowCasterPass = FindPassByLightMode(kLightModeShadowCaster);
    shadowCollectorPass = FindPassByLightMode(kLightModeShadowCollector);
    if (GetTag(kForceNoShadowTag) == kTrue)
        castsShadows = false;
    // Stays -1 both for a missing tag and for one that ParseQueue refuses; only the second reports
    // an error.
    queue = -1;
    const int queueValue = GetTag(kQueueTag);
    if (queueValue != -1)
    {
        int parsed = 0;
        if (ParseQueue(GetShaderTagName(queueValue), parsed))
            queue = parsed;
        else
            ErrorString(("Undefined Queue: '" + GetShaderTagName(queueValue) + "'").c_str());
    }
}

int SubShader::FindPassByLightMode(int lightMode) const
{
    static const int kLightModeTag = GetShaderTagID("LIGHTMODE");
    const char* name = GetLightModeName(lightMode);
    if (name == nullptr)
        return -1;
    // Uncounted places at the end are not searched: with two passes and a count of 1, a shadow
    // caster at index 1 is not found.
    for (int i = 0; i < countedPasses && i < int(m_Passes.size()); ++i)
    {
        const int value = m_Passes[size_t(i)]->GetTag(kLightModeTag);
        if (value != -1 && StrICmp(GetShaderTagName(value).c_str(), name) == 0)
            return i;
    }
    return -1;
}

void SubShader::CollectPassesByName(const std::string& name, std::vector<Pass*>& out) const
{
    for (Pass* pass : m_Passes)
    {
        if (pass->name == name)
        {
            pass->Retain();
            out.push_back(pass);
        }
    }
}

void SubShader::ComputeRequiredChannels(const PropertySheet* sheet)
{
    requiredChannels = 0;
    for (Pass* pass : m_Passes)
        requiredChannels |= pass->ComputeRequiredChannels(sheet);
}

void SubShader::ResetPasses()
{
    for (Pass* pass : m_Passes)
        pass->ReleaseMainThreadResources();
}
}
