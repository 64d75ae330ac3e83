#pragma once
// SpriteAtlas: the sprite records of the game's atlases, read from two tab-separated text assets
// in the resources on the first lookup: the sprite table (one 14- or 15-field row per sprite, all
// other rows skipped) and the UV table (ID and UV rectangle per row). A load that fails (a missing
// asset, a number that does not parse) leaves the table unbuilt, so the next lookup tries again.
// A persistent singleton. Main thread only.
#include <string_view>

#include "Game/Framework/SingletonBehaviour.h"
#include "Game/Utility/SpriteDef.h"
#include "Platform/Managed/Collections/Dictionary.h"

namespace Game
{
class SpriteAtlas : public SingletonBehaviour<SpriteAtlas>
{
    MANAGED_CLASS(SpriteAtlas, SingletonBehaviour<SpriteAtlas>)
public:
    using SpriteList = managed::List<managed::Ref<SpriteDef>>;
    using SpriteTable = managed::Dictionary<managed::Ref<managed::String>, managed::Ref<SpriteDef>>;

    // Resource paths of the two tables.
    static constexpr const char* kSpriteTablePath = "SpriteTable";
    static constexpr const char* kUvTablePath = "SpriteUvTable";

    managed::Ref<SpriteTable> sprites;

    // The record of the ID, building the tables first when they are not; null when absent.
    managed::Ref<SpriteDef> GetSprite(managed::Ref<managed::String> id);
    void Build();
    // A later record with the same ID replaces an earlier one.
    void FillDictionary(managed::Ref<SpriteList> list);
    // Clears the list and reads both tables from the resources into it.
    static void TextAssetDataParser(managed::Ref<SpriteList> list);

    // The two passes over text, as the loader runs them. FormatException or OverflowException for a
    // number that does not parse; ArgumentOutOfRangeException for a record's name shorter than two
    // characters. A UV row sets the rectangle of the last record with its ID (the one a lookup
    // finds); a UV row for an unknown ID is ignored.
    static void ReadSpriteTable(std::u16string_view text, SpriteList& list);
    static void ReadUvTable(std::u16string_view text, SpriteList& list);

    void Awake();
};
}  // namespace Game
