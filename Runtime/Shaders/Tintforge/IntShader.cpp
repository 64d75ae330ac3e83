/*
 * Chooses which subshader of a shader is drawn on each render path, and derives the queue, tags
 * and device states from that choice. The subshader list is ordered by preference, and the path
 * table and active subshader are plain indices into it. Fallback copies are therefore appended
 * first, then ResolveDependencies drops the subshaders that fail validation, and PostLoad picks
 * indices from what remains. Changing the list afterwards leaves those indices stale until
 * PostLoad runs again. The default property sheet is reference counted and feeds validation,
 * channel computation and new property copies.
 */
#include "Runtime/Shaders/Tintforge/IntShader.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "Runtime/Core/Log.h"
#include "Runtime/Shaders/CurrentShaderName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Tintforge/Pass.h"
#include "Runtime/Shaders/Tintforge/ShaderConversion.h"
#include "Runtime/Shaders/Tintforge/ShaderRuntimeState.h"
#include "Runtime/Shaders/Tintforge/ShaderTagRegistry.h"
#include "Runtime/Shaders/Tintforge/SubShader.h"

namespace Tintforge
{
// Defined here, like the destructor, because the unique_ptr list needs the complete SubShader
// type, which the header only forward-declares.
IntShader::IntShader() = default;

IntShader::~IntShader()
{
    if (m_DefaultSheet != nullptr)
        m_DefaultSheet->Release();
}

// Resets the passes but keeps the subshaders in the list, so counts and stored indices stay valid.
void IntShader::ReleaseMainThreadResources()
{
    for (auto& sub : m_SubShaders)
        sub->ResetPasses();
}

void IntShader::PostLoad()
{
    static const int kQueueTag = GetShaderTagID("QUEUE");
    static const int kIgnoreProjectorTag = GetShaderTagID("IGNOREPROJECTOR");
    static const int kTrue = GetShaderTagID("true");
    for (auto& sub : m_SubShaders)
        sub->Analyze();
    const int maxLOD = maximumLOD != -1 ? maximumLOD : GetGlobalMaximumLOD();
    activeSubShader = -1;
    for (int path = 0; path < kRenderPathCount; ++path)
    {
        // The first subshader within the LOD limit that supports the path wins; -1 remains when
        // none does.
        pathSubShaders[path] = -1;
        for (int i = 0; i < int(m_SubShaders.size()); ++i)
        {
            const SubShader& sub = *m_SubShaders[size_t(i)];
            if (sub.lod > maxLOD)
                continue;
            // Set once, by the first subshader within the limit, whether or not it supports the
            // path being searched.
            if (activeSubShader == -1)
                activeSubShader = i;
            if ((sub.renderPathFlags & (1u << path)) != 0)
            {
                pathSubShaders[path] = i;
                break;
            }
        }
    }
    // A later path is dropped when an earlier path already uses a better subshader, one with a
    // lower index. With path 0 on subshader 0 and path 2 on subshader 1, path 2 goes back to -1.
    // Paths 0 and 1 are never dropped.
    for (int path = 2; path < kRenderPathCount; ++path)
    {
        const int chosen = pathSubShaders[path];
        if (chosen == -1)
            continue;
        for (int earlier = 0; earlier < path; ++earlier)
            if (pathSubShaders[earlier] != -1 && pathSubShaders[earlier] < chosen)
                pathSubShaders[path] = -1;
    }
    // When the LOD limit excludes every subshader the first one is used anyway; with an empty list
    // the lookup below returns null and the defaults set here stay.
    if (activeSubShader == -1)
        activeSubShader = 0;
    queue = 2000;
    ignoreProjector = false;
    const SubShader* active = FindSubShader(activeSubShader);
    if (active == nullptr)
        return;
    const int queueValue = active->GetTag(kQueueTag);
    if (queueValue != -1)
    {
        int parsed = 0;
        if (ParseQueue(GetShaderTagName(queueValue), parsed))
            queue = parsed;
        else
            ErrorString(("Undefined Queue: '" + GetShaderTagName(queueValue) + "'").c_str());
    }
    ignoreProjector = active->GetTag(kIgnoreProjectorTag) == kTrue;
}

int IntShader::GetTag(int tagID, bool activeOnly) const
{
    if (activeOnly)
    {
        const SubShader* active = FindSubShader(activeSubShader);
        return active != nullptr ? active->GetTag(tagID) : -1;
    }
    for (const auto& sub : m_SubShaders)
    {
        const int value = sub->GetTag(tagID);
        if (value != -1)
            return value;
    }
    return -1;
}

int IntShader::FindSubShaderWithTag(int tagID, int valueID) const
{
    // GetTag gives -1 for a missing tag, so without the valueID test a search for -1 would match a
    // subshader that lacks the tag.
    for (size_t i = 0; i < m_SubShaders.size(); ++i)
        if (m_SubShaders[i]->GetTag(tagID) == valueID && valueID != -1)
            return int(i);
    return -1;
}

int IntShader::GetSubShaderQueue(int index) const
{
    const SubShader* sub = FindSubShader(index);
    return sub != nullptr && sub->queue != -1 ? sub->queue : queue;
}

const std::string* IntShader::FindDependencyShaderName(const std::string& dependencyName) const
{
    for (const auto& dependency : dependencies)
        if (dependency.first == dependencyName)
            return &dependency.second;
    return nullptr;
}

PropertySheet* IntShader::MakeProperties() const
{
    return m_DefaultSheet != nullptr ? new PropertySheet(*m_DefaultSheet) : new PropertySheet();
}

void IntShader::ResolveFallback(ShaderLookup* lookup, std::vector<int32_t>& dependencyIDs, bool useDependencyList)
{
    if (fallbackName.empty())
        return;
    IntShader* fallback = FindReferencedIntShader(lookup, fallbackName, dependencyIDs, useDependencyList);
    if (fallback == nullptr || fallback == this)
    {
        ConsolePrintf("Shader '%s': fallback shader '%s' not found\n", GetCurrentShaderName().c_str(),
                      fallbackName.c_str());
        return;
    }
    // The fallback is not this shader, so the list being read does not grow during the loop.
    // Copies go to the end and rank below the shader's own subshaders.
    const int count = fallback->GetSubShaderCount();
    for (int i = 0; i < count; ++i)
        m_SubShaders.push_back(std::make_unique<SubShader>(fallback->GetSubShader(i)));
}

void IntShader::ResolveDependencies(ShaderLookup* lookup, std::vector<int32_t>& dependencyIDs, bool useDependencyList)
{
    for (const auto& dependency : dependencies)
    {
        if (FindReferencedIntShader(lookup, dependency.second, dependencyIDs, useDependencyList) == nullptr)
            ConsolePrintf("Shader '%s': dependency '%s' shader '%s' not found\n", GetCurrentShaderName().c_str(),
                          dependency.first.c_str(), dependency.second.c_str());
    }
    // Runs backwards because erasing shifts only the later entries, which have already been
    // checked. Channels and state dependencies are then computed for the survivors alone.
    for (int i = int(m_SubShaders.size()) - 1; i >= 0; --i)
        if (!m_SubShaders[size_t(i)]->ValidatePasses(m_DefaultSheet))
            RemoveSubShader(i);
    for (auto& sub : m_SubShaders)
    {
        sub->ComputeRequiredChannels(m_DefaultSheet);
        for (int p = 0; p < sub->GetPassCount(); ++p)
            sub->GetPass(p)->renderState.CollectDependencies(m_DefaultSheet, stateDependencyIDs);
    }
}

void IntShader::UpdatePassStates(int32_t key, const PropertySheet* sheet)
{
    for (auto& sub : m_SubShaders)
        for (int p = 0; p < sub->countedPasses && p < sub->GetPassCount(); ++p)
            sub->GetPass(p)->renderState.CreateDeviceStates(key, sheet);
}


void IntShader::AppendSubShader(SubShader* subShader)
{
    m_SubShaders.emplace_back(subShader);
}

void IntShader::RemoveSubShader(int index)
{
    m_SubShaders.erase(m_SubShaders.begin() + index);
}

// The old sheet loses the reference held here. Passing null leaves the shader without defaults,
// and MakeProperties then returns an empty sheet.
void IntShader::SetDefaultProperties(PropertySheet* sheet)
{
    if (m_DefaultSheet != nullptr)
        m_DefaultSheet->Release();
    m_DefaultSheet = sheet;
}

// On failure outQueue is left untouched, so PostLoad keeps its default of 2000.
bool ParseQueue(const std::string& text, int& outQueue)
{
    static const struct
    {
        const char* name;
        int queue;
    } kQueues[] = {{"BACKGROUND", 1000}, {"GEOMETRY", 2000}, {"ALPHATEST", 2450}, {"TRANSPARENT", 3000}, {"OVERLAY", 4000}};
    const std::string upper = ToUpper(text);
    for (const auto& row : kQueues)
    {
        const size_t length = std::char_traits<char>::length(row.name);
        if (upper.compare(0, length, row.name) != 0)
            continue;
        // "Geometry" matches in full and gives 2000; "Transparent-100" leaves "-100" for strtol
        // and gives 2900.
        if (upper.size() == length)
        {
            outQueue = row.queue;
            return true;
        }
        const char* rest = upper.c_str() + length;
        char* end = nullptr;
        errno = 0;
        const long offset = std::strtol(rest, &end, 10);
        // No digits after the name, as in "GEOMETRYX", means no match. Text after the digits is
        // ignored.
        if (end != rest)
        {
            // The clamp keeps the sum within a 32-bit int, even where long is 64 bits wide or
            // strtol has saturated.
            outQueue = row.queue + int(std::clamp<long>(offset, -1000000000L, 1000000000L));
            return true;
        }
    }
    return false;
}

std::string ToUpper(const std::string& text)
{
    std::string result = text;
    ToUpperInPlace(result);
    return result;
}

// Converts ASCII letters only, so the result doesn't depend on the locale and other bytes pass
// through unchanged.
void ToUpperInPlace(std::string& text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
}
}
