/*
 * Fills a table of built-in assets from constant rows, asks the persistent manager for each row's
 * instance ID, and sorts the table so that a lookup can use binary search. Set-up must run after
 * the persistent manager exists, since the IDs are fetched while rows are registered. A lookup
 * finds the row by name and class and only then resolves its instance ID to an object. One global
 * manager, created on first use or by the static initialiser, serves all callers.
 */
#include "Runtime/Assets/BuiltinResourceManager.h"

#include <algorithm>
#include <iterator>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StaticInitializers.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Persistent/PersistentManager.h"

namespace builtinresourcemanager_detail
{
BuiltinResourceManager* g_Manager = nullptr;

struct TableRow
{
    int32_t localID;
    const char* className;
    const char* name;
};

// A name alone does not identify a row: "Arial.ttf" appears as a Material, a Font and a Texture2D
// with three local IDs. The rows may stand in any order here because set-up sorts them.
const TableRow kDefaultResources[] = {
    {17, "Shader", "Internal-ErrorShader.shader"},
    {60, "Shader", "Shadow-ScreenBlur.shader"},
    {61, "Shader", "Camera-DepthTexture.shader"},
    {62, "Shader", "Camera-DepthNormalTexture.shader"},
    {63, "Shader", "Internal-PrePassLighting.shader"},
    {64, "Shader", "Internal-PrePassCollectShadows.shader"},
    {65, "Shader", "Internal-CombineDepthNormals.shader"},
    {66, "Shader", "Internal-BlitCopy.shader"},
    {67, "Shader", "Shadow-ScreenBlurRotated.shader"},
    {68, "Shader", "Internal-Clear.shader"},
    {102, "Shader", "Internal-Flare.shader"},
    {105, "Shader", "Internal-Halo.shader"},
    {10001, "Texture2D", "Soft.psd"},
    {9000, "Shader", "Internal-GUITextureClip.shader"},
    {9001, "Shader", "Internal-GUITextureClipText.shader"},
    {9002, "Shader", "Internal-GUITexture.shader"},
    {9003, "Shader", "Internal-GUITextureBlit.shader"},
    {10100, "Material", "Arial.ttf"},
    {10101, "Shader", "Font.shader"},
    {10102, "Font", "Arial.ttf"},
    {10103, "Texture2D", "Arial.ttf"},
    {10202, "Mesh", "Cube.fbx"},
    {10206, "Mesh", "New-Cylinder.fbx"},
    {10207, "Mesh", "New-Sphere.fbx"},
    {10208, "Mesh", "New-Capsule.fbx"},
    {10209, "Mesh", "New-Plane.fbx"},
    {10210, "Mesh", "Quad.fbx"},
    {10211, "Mesh", "icosphere.fbx"},
    {10212, "Mesh", "icosahedron.fbx"},
    {10213, "Mesh", "pyramid.fbx"},
    {10200, "Mesh", "Sphere.fbx"},
    {10203, "Mesh", "Cylinder.fbx"},
    {10204, "Mesh", "Plane.fbx"},
    {10205, "Mesh", "Capsule.fbx"},
    {10401, "Texture2D", "EscToExit_back.png"},
    {10402, "Texture2D", "EscToExit_text.png"},
    {10411, "Texture2D", "WarningSign.psd"},
    {10753, "Shader", "Sprites-Default.shader"},
    {10754, "Material", "Sprites-Default.mat"},
    {11000, "MonoBehaviour", "GameSkin/GameSkin.guiskin"},
};

// Local IDs 11001 to 11026, in this order.
const char* const kGUISkinTextures[] = {
    "GameSkin/box.png",
    "GameSkin/button active.png",
    "GameSkin/button hover.png",
    "GameSkin/button on hover.png",
    "GameSkin/button on.png",
    "GameSkin/button.png",
    "GameSkin/horizontal scrollbar thumb.png",
    "GameSkin/horizontal scrollbar.png",
    "GameSkin/horizontalslider.png",
    "GameSkin/slider thumb active.png",
    "GameSkin/slider thumb.png",
    "GameSkin/slidert humb hover.png",
    "GameSkin/toggle active.png",
    "GameSkin/toggle hover.png",
    "GameSkin/toggle on hover.png",
    "GameSkin/toggle on.png",
    "GameSkin/toggle on active.png",
    "GameSkin/toggle.png",
    "GameSkin/vertical scrollbar thumb.png",
    "GameSkin/vertical scrollbar.png",
    "GameSkin/verticalslider.png",
    "GameSkin/window on.png",
    "GameSkin/window.png",
    "GameSkin/textfield.png",
    "GameSkin/textfield on.png",
    "GameSkin/textfield hover.png",
};
// A texture's ID is this number plus its position in the list, so "GameSkin/button.png" at index 5
// gets 11006. Inserting or moving a name would shift the IDs after it away from those in the
// resources file.
constexpr int32_t kFirstGUISkinTextureID = 11001;

const TableRow kScriptClasses[] = {
    {11998, "MonoScript", "DeveloperConsole"},
    {11999, "MonoScript", "UserAuthorizationDialog"},
    {12000, "MonoScript", "Terrain"},
    {12001, "MonoScript", "GUISkin"},
};

// The names that may be asked for before the table is set up.
const char* const kNamesOpenBeforeSetup[] = {
    "Internal-Halo.shader", "Internal-GUITexture.shader", "UI/UI-Default.shader", "UI/UI-DefaultFont.shader",
    "Normal-Diffuse.shader",
};

bool IsOpenBeforeSetup(const std::string& name)
{
    for (const char* open : kNamesOpenBeforeSetup)
        if (name == open)
            return true;
    return false;
}

// The sort and the binary search must both use this order. Rows that share a name lie side by
// side, ordered by class ID, which makes each (name, class) pair a distinct key.
bool ByNameThenClass(const BuiltinResource& a, const BuiltinResource& b)
{
    const int order = a.name.compare(b.name);
    return order < 0 || (order == 0 && a.classID < b.classID);
}

void CreateBuiltinResourceManager()
{
    // An early lookup may already have created the manager; the static initialiser then keeps that
    // one and its table.
    if (g_Manager == nullptr)
        g_Manager = new BuiltinResourceManager();
}

void DestroyBuiltinResourceManager()
{
    delete g_Manager;
    // Cleared so that a later lookup creates a new manager instead of using the deleted one.
    g_Manager = nullptr;
}
}  // namespace builtinresourcemanager_detail

using namespace builtinresourcemanager_detail;

void BuiltinResourceManager::SetupDefaultResources()
{
    // Set before any row is registered, because RegisterResource combines this path with the local
    // ID to get the instance ID.
    m_ResourcePath = kResourcePath;
    m_OpenToAllNames = true;
    // Emptied first, so running set-up again rebuilds the table, with fresh instance IDs, instead
    // of doubling it.
    m_Resources.clear();
    ++m_TableVersion;
    for (const TableRow& row : kDefaultResources)
        RegisterResource(row.localID, row.name, row.className);
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kGUISkinTextures)); ++i)
        RegisterResource(kFirstGUISkinTextureID + i, kGUISkinTextures[i], "Texture2D");
    for (const TableRow& row : kScriptClasses)
        RegisterResource(row.localID, row.name, row.className);
    // Registering appends rows in source order; the binary search in GetResource gives right
    // answers only once they are sorted.
    std::sort(m_Resources.begin(), m_Resources.end(), ByNameThenClass);
}

// Adds the row at the end without checking for duplicates or keeping the order. Whoever registers
// rows must sort the table before the next lookup, as set-up does.
void BuiltinResourceManager::RegisterResource(int32_t localID, const char* name, const char* className)
{
    BuiltinResource resource;
    resource.name = name;
    resource.classID = Object::StringToClassID(className);
    resource.localID = localID;
    // Without a persistent manager the row is still added, but its instance ID stays 0.
    if (PersistentManager* persistent = GetPersistentManager())
        resource.instanceID = persistent->InstanceIDForPathAndLocalID(m_ResourcePath, localID);
    m_Resources.push_back(resource);
    ++m_TableVersion;
}

Object* BuiltinResourceManager::GetResource(int classID, const std::string& name)
{
    // Until set-up has run, a name outside the short list is refused here; a listed name goes on
    // to search whatever the table holds.
    if (!m_OpenToAllNames && !IsOpenBeforeSetup(name))
        return nullptr;
    BuiltinResource key;
    key.name = name;
    key.classID = classID;
    auto found = std::lower_bound(m_Resources.begin(), m_Resources.end(), key, ByNameThenClass);
    // lower_bound gives the first row not ordered before the key, which may be another name, or
    // the same name with another class, so both are compared again.
    if (found == m_Resources.end() || found->name != name || found->classID != classID)
        return nullptr;
    Object* object = ResolveInstanceID(found->instanceID);
    // The typed GetBuiltinResource casts the result without a check of its own, so an object of
    // the wrong class must not leave this method.
    if (object != nullptr && object->IsDerivedFrom(found->classID))
        return object;
    ErrorString("The resource " + name + " could not be loaded from the resource file!");
    return nullptr;
}

BuiltinResourceManager& GetBuiltinResourceManager()
{
    // Also before the static initialisers ran (tools and tests).
    CreateBuiltinResourceManager();
    return *g_Manager;
}

void InitializeBuiltinResources()
{
    GetBuiltinResourceManager().SetupDefaultResources();
}

void RegisterBuiltinResourceManagerStatics()
{
    RegisterStaticInitAndCleanup(nullptr, CreateBuiltinResourceManager, DestroyBuiltinResourceManager, 0);
}
