#pragma once
// The engine's own assets in the default resources file: shaders, the default
// font with its material and texture, primitive meshes, the sprite material,
// the GUI skin and a few script classes. Each (name, class) pair has a fixed
// local ID in that file; set-up gives every entry its instance ID, and the
// object loads only when it is first asked for. Before set-up only a few
// shader names could be asked for, and the table is still empty then.

#include <cstdint>
#include <string>
#include <vector>

class Object;

struct BuiltinResource
{
    std::string name;
    int classID = -1;
    int32_t localID = 0;
    int32_t instanceID = 0;
};

class BuiltinResourceManager
{
public:
    // The path under which the persistent manager knows the file; start-up maps it to the real file.
    static constexpr const char* kResourcePath = "Library/zelvo default resources";

    // Registers the whole table and opens it to every name.
    void SetupDefaultResources();
    // Class from its name in the class registry, instance ID from the persistent manager.
    void RegisterResource(int32_t localID, const char* name, const char* className);
    // Exact (name, class) match, loaded on demand; null when absent (silent) or when the
    // file does not provide it (logged each time).
    Object* GetResource(int classID, const std::string& name);

    const std::vector<BuiltinResource>& GetResources() const { return m_Resources; }
    bool IsOpenToAllNames() const { return m_OpenToAllNames; }
    // Changes whenever the table changes: an answer remembered with it holds while it stays.
    uint32_t GetTableVersion() const { return m_TableVersion; }

private:
    std::string m_ResourcePath;
    uint32_t m_TableVersion = 0;
    bool m_OpenToAllNames = false;
    // By name (bytes), then class ID.
    std::vector<BuiltinResource> m_Resources;
};

// The one holder, created empty by a static initialiser and freed by its clean-up.
BuiltinResourceManager& GetBuiltinResourceManager();
// Graphics start-up, after the default resources file's path is mapped.
void InitializeBuiltinResources();
// Registers the holder's creation and destruction with the start-up and shut-down lists.
void RegisterBuiltinResourceManagerStatics();

// The typed lookup engine code uses.
template <class T>
T* GetBuiltinResource(const std::string& name)
{
    return static_cast<T*>(GetBuiltinResourceManager().GetResource(T::kClassID, name));
}
