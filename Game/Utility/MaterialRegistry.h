#pragma once
// MaterialRegistry: an authored list of (object, material) pairs, grouped by the main texture of
// their material (one group per texture, for batching objects that share an atlas), and material
// lookups. Engine objects compare as the engine does: a destroyed one equals null.
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Rendering/Material.h"

namespace Game
{
class MaterialEntry final : public managed::Object
{
    MANAGED_CLASS(MaterialEntry, managed::Object)
public:
    MaterialEntry() = default;
    MaterialEntry(managed::Ref<ZelvoEngine::Object> owner_, managed::Ref<ZelvoEngine::Material> material_)
        : owner(std::move(owner_)), material(std::move(material_))
    {
    }

    managed::Ref<ZelvoEngine::Object> owner;
    managed::Ref<ZelvoEngine::Material> material;
};

class TextureGroup final : public managed::Object
{
    MANAGED_CLASS(TextureGroup, managed::Object)
public:
    using OwnerList = managed::List<managed::Ref<ZelvoEngine::Object>>;

    TextureGroup() = default;
    explicit TextureGroup(managed::Ref<ZelvoEngine::Object> texture_) : texture(std::move(texture_)) {}

    managed::Ref<ZelvoEngine::Object> texture;
    managed::Ref<OwnerList> owners = managed::New<OwnerList>();
};

class MaterialRegistry : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(MaterialRegistry, ZelvoEngine::MonoBehaviour)
public:
    using EntryList = managed::List<managed::Ref<MaterialEntry>>;
    using GroupList = managed::List<managed::Ref<TextureGroup>>;

    void Construct();

    // One group per distinct main texture, in the order the textures first appear.
    managed::Ref<GroupList> GroupByTexture();
    // The owners of every entry whose material shows the texture, in list order.
    managed::Ref<TextureGroup> MakeGroup(managed::Ref<ZelvoEngine::Object> texture);
    // The material of the first entry whose owner or material is the object; null when none.
    managed::Ref<ZelvoEngine::Material> FindMaterial(managed::Ref<ZelvoEngine::Object> object);
    bool ContainsOwner(managed::Ref<ZelvoEngine::Object> object);
    bool ContainsMaterial(managed::Ref<ZelvoEngine::Object> object);

    managed::Ref<EntryList> entries;
};
}  // namespace Game
