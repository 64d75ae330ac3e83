/*
 * Answers questions about a list of owner and material pairs by scanning it from the start on each
 * call. No result is cached, so changes to the list or to a material's texture show in the next
 * call. GroupByTexture first collects the distinct textures, then has MakeGroup scan the whole
 * list once for each of them.
 */
#include "Game/Utility/MaterialRegistry.h"

#include "Game/Framework/GameScripts.h"
#include "Platform/Managed/Collections/HashSet.h"
#include "ScriptApi/Rendering/Texture.h"

MANAGED_REGISTER(Game::MaterialEntry, Game::kGameImage, "", "MaterialEntry")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(owner);
    MANAGED_FIELD(material);
}

MANAGED_REGISTER(Game::TextureGroup, Game::kGameImage, "", "TextureGroup")
{
    builder.Sealed();
    MANAGED_FIELD(texture);
    MANAGED_FIELD(owners);
}

MANAGED_REGISTER(Game::MaterialRegistry, Game::kGameImage, "", "MaterialRegistry")
{
    MANAGED_FIELD(entries);
    MANAGED_METHOD(GroupByTexture);
    MANAGED_METHOD(MakeGroup);
    MANAGED_METHOD(FindMaterial);
    MANAGED_METHOD(ContainsOwner);
    MANAGED_METHOD(ContainsMaterial);
}

namespace Game
{
using managed::Ref;

namespace
{
// Reads through the material, so grouping needs a material in each entry, while the lookups below
// only compare references.
Ref<ZelvoEngine::Object> MainTextureOf(const Ref<MaterialEntry>& entry) { return entry->material->get_mainTexture(); }
}  // namespace

void MaterialRegistry::Construct()
{
    MonoBehaviour::Construct();
    entries = managed::New<EntryList>();
}

Ref<MaterialRegistry::GroupList> MaterialRegistry::GroupByTexture()
{
    // Entries with textures A, B, A leave A and B in the set, giving two groups: A with the first
    // and third owners, B with the second.
    Ref<managed::HashSet<Ref<ZelvoEngine::Object>>> textures = managed::New<managed::HashSet<Ref<ZelvoEngine::Object>>>();
    for (const Ref<MaterialEntry>& entry : *entries)
        textures->Add(MainTextureOf(entry));
    Ref<GroupList> groups = managed::New<GroupList>();
    for (const Ref<ZelvoEngine::Object>& texture : *textures)
        groups->Add(MakeGroup(texture));
    return groups;
}

Ref<TextureGroup> MaterialRegistry::MakeGroup(Ref<ZelvoEngine::Object> texture)
{
    Ref<TextureGroup> group = managed::New<TextureGroup>(texture);
    // Adds one owner per matching entry, so an owner listed twice with this texture appears twice.
    for (const Ref<MaterialEntry>& entry : *entries)
        if (MainTextureOf(entry) == texture)
            group->owners->Add(entry->owner);
    return group;
}

Ref<ZelvoEngine::Material> MaterialRegistry::FindMaterial(Ref<ZelvoEngine::Object> object)
{
    // Owner and material are tested together for each entry, so an earlier match by material wins
    // over a later one by owner.
    for (const Ref<MaterialEntry>& entry : *entries)
        if (entry->owner == object || Ref<ZelvoEngine::Object>(entry->material) == object)
            return entry->material;
    return {};
}

bool MaterialRegistry::ContainsOwner(Ref<ZelvoEngine::Object> object)
{
    // A null argument matches an entry whose owner is unset or destroyed.
    for (const Ref<MaterialEntry>& entry : *entries)
        if (entry->owner == object)
            return true;
    return false;
}

bool MaterialRegistry::ContainsMaterial(Ref<ZelvoEngine::Object> object)
{
    for (const Ref<MaterialEntry>& entry : *entries)
        if (Ref<ZelvoEngine::Object>(entry->material) == object)
            return true;
    return false;
}
}  // namespace Game
