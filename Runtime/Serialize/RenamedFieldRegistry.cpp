/*
 * Maps a class name and a field's current name to the set of its former names. The map is filled
 * from the built-in table on first use, then extended by registrations; registering and looking up
 * run under one mutex. Only pointers are stored, so registered strings must outlive the map.
 */
#include "Runtime/Serialize/RenamedFieldRegistry.h"

#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "Runtime/Core/Mutex.h"

namespace
{
// Compares text rather than addresses, so the same name from two places counts as one.
struct CStringLess
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

// Orders by class name, then by new name when the classes match. MeshFilter and
// SkinnedMeshRenderer both have an m_Mesh key, yet stay separate entries.
struct RenamedFieldKeyLess
{
    bool operator()(const std::pair<const char*, const char*>& a, const std::pair<const char*, const char*>& b) const
    {
        int byClass = std::strcmp(a.first, b.first);
        if (byClass != 0)
            return byClass < 0;
        return std::strcmp(a.second, b.second) < 0;
    }
};

typedef std::map<std::pair<const char*, const char*>, std::set<const char*, CStringLess>, RenamedFieldKeyLess>
    RenamedFieldMap;

struct RenamedField
{
    const char* className;
    const char* oldName;
    const char* newName;
};

// The renames of the engine's classes. They are in place from the registry's
// creation; a class that registers its own rows again changes nothing.
const RenamedField kEngineRenamedFields[] = {
    {"Camera", "is ortho graphic", "orthographic"},
    {"RenderSettings", "m_Ambient", "m_AmbientLight"},
    {"SkinnedMeshRenderer", "m_LodMesh", "m_Mesh"},
    {"SkinnedMeshRenderer", "m_Animation", "m_DisableAnimationWhenOffscreen"},
    {"MeshFilter", "m_LodMesh", "m_Mesh"},
    {"LineRenderer", "m_WorldSpace", "m_UseWorldSpace"},
    {"PlayerSettings", "defaultWebScreenWidth", "defaultScreenWidthWeb"},
    {"PlayerSettings", "defaultWebScreenHeight", "defaultScreenHeightWeb"},
    {"GUISkin", "customStyles", "m_CustomStyles"},
    {"MonoBehaviour", "m_EditorClassIdentifier", "m_ScriptingClassIdentifier"},
    {"RectTransform", "m_Position", "m_AnchoredPosition"},
    {"Animation", "m_PlayFixedFrameRate", "m_AnimatePhysics"},
    {"Animation", "m_AnimateIfVisible", "m_AnimateOnlyIfVisible"},
    {"AnimationClip", "m_UseCompression", "m_Compressed"},
    {"AnimationClip", "m_MuscleClipInfo", "m_AnimationClipSettings"},
    {"AvatarConstant", "m_Skeleton", "m_AvatarSkeleton"},
    {"AvatarConstant", "m_SkeletonPose", "m_AvatarSkeletonPose"},
    {"ControllerConstant", "m_HumanLayerCount", "m_LayerCount"},
    {"ControllerConstant", "m_HumanLayerArray", "m_LayerArray"},
    {"StateConstant", "m_ID", "m_PathID"},
    {"Physics2DSettings", "m_DeleteStopsCallbacks", "m_ChangeStopsCallbacks"},
    {"PhysicMaterial", "bouncyness", "bounciness"},
    {"PhysicsManager", "m_BounceTreshold", "m_BounceThreshold"},
};

RenamedFieldMap CreateRegistry()
{
    RenamedFieldMap registry;
    // The key holds the new name, since lookups start from the current field; the set gathers
    // several old names for one key.
    for (const RenamedField& field : kEngineRenamedFields)
        registry[std::make_pair(field.className, field.newName)].insert(field.oldName);
    return registry;
}

// Callers hold RegistryMutex while they use the returned map. Creation on the first call lets
// registrations during static initialization find it ready.
RenamedFieldMap& Registry()
{
    static RenamedFieldMap registry = CreateRegistry();
    return registry;
}

Mutex& RegistryMutex()
{
    static Mutex mutex;
    return mutex;
}
}

void RegisterRenamedField(const char* className, const char* oldName, const char* newName)
{
    Mutex::AutoLock lock(RegistryMutex());
    Registry()[std::make_pair(className, newName)].insert(oldName);
}

std::vector<const char*> GetRenamedFieldOldNames(const char* className, const char* newName)
{
    Mutex::AutoLock lock(RegistryMutex());
    // Unlike operator[], find adds no empty entry when the field was never renamed.
    RenamedFieldMap::const_iterator found = Registry().find(std::make_pair(className, newName));
    if (found == Registry().end())
        return std::vector<const char*>();
    // Copied out under the lock, so later registrations cannot disturb the caller's list.
    return std::vector<const char*>(found->second.begin(), found->second.end());
}
