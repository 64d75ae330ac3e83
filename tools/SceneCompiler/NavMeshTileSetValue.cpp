/*
 * Replaces a {"navMeshTileSet": ...} object in the description tree by a string of hexadecimal
 * digits, the form of the built tile set's bytes. ResolveNavMeshTileSets walks the tree, passes
 * the description as JSON text to the navtiles reader and builder, and stops at the first error.
 */
#include "tools/SceneCompiler/NavMeshTileSetValue.h"

#include <nlohmann/json.hpp>

#include "tools/Writers/NavMeshTiles/NavTileBuilder.h"

namespace navmeshtilesetvalue_detail
{
// Kinds without a case of their own become JSON null. When a key occurs twice in an object, the
// later member's value wins.
nlohmann::json ToJson(const SceneValue& value)
{
    switch (value.kind)
    {
    case SceneValue::kBool: return value.boolean;
    case SceneValue::kInteger: return value.integer;
    case SceneValue::kUnsigned: return value.unsignedInteger;
    case SceneValue::kFloat: return value.number;
    case SceneValue::kString: return value.text;
    case SceneValue::kArray:
    {
        nlohmann::json list = nlohmann::json::array();
        for (const SceneValue& item : value.items)
            list.push_back(ToJson(item));
        return list;
    }
    case SceneValue::kObject:
    {
        nlohmann::json object = nlohmann::json::object();
        for (const SceneMember& member : value.members)
            object[member.key] = ToJson(member.value);
        return object;
    }
    default: return nullptr;
    }
}

// Two digits per byte, high half first: 0x3f gives "3f".
std::string HexDigits(const std::vector<uint8_t>& bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (uint8_t byte : bytes)
    {
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 15]);
    }
    return text;
}
}  // namespace navmeshtilesetvalue_detail

bool ResolveNavMeshTileSets(SceneValue& root, const std::string& sourceName, std::string& error)
{
    using namespace navmeshtilesetvalue_detail;
    if (root.kind == SceneValue::kObject && root.members.size() == 1 && root.members[0].key == "navMeshTileSet")
    {
        const SceneValue& description = root.members[0].value;
        // A string is passed on as it stands, as text already in the reader's format; other kinds
        // are first written out as JSON.
        const std::string text = description.kind == SceneValue::kString ? description.text : ToJson(description).dump();
        navtiles::TileSet set;
        std::string message;
        if (!navtiles::ReadTileSetDescription(text, set, message))
        {
            error = sourceName + ":" + std::to_string(root.line) + ": navigation tile set: " + message;
            return false;
        }
        const int line = root.line;
        // This ends the life of what description refers to, so text and set must be complete
        // before it.
        root = SceneValue();
        root.kind = SceneValue::kString;
        root.line = line;
        root.text = HexDigits(navtiles::BuildTileSet(set));
        return true;
    }
    for (SceneValue& item : root.items)
        if (!ResolveNavMeshTileSets(item, sourceName, error))
            return false;
    for (SceneMember& member : root.members)
        if (!ResolveNavMeshTileSets(member.value, sourceName, error))
            return false;
    return true;
}
