/*
 * Keeps text pairs in two parallel lists, where the key at an index belongs to the value at the
 * same index, so adding and removing must touch both lists alike. IndexOf is the search behind
 * lookups and edits: its result of -1 becomes a missing-key exception in Get, Set and Remove, and
 * permission to append in Add. The table constructor and ToHashtable convert from and to a
 * dictionary.
 */
#include "Game/Levels/ConfigSection.h"

#include "Game/Framework/GameScripts.h"
#include "Platform/Managed/StandardExceptions.h"
#include "Platform/Managed/Text/StringFunctions.h"

MANAGED_REGISTER(Game::ConfigSection, Game::kGameImage, "", "ConfigSection")
{
    builder.Sealed();
    MANAGED_FIELD(Name);
    MANAGED_FIELD(keys).Private();
    MANAGED_FIELD(values).Private();
    MANAGED_METHOD(get_Name);
    MANAGED_METHOD(set_Name);
    MANAGED_METHOD(get_Count);
    MANAGED_METHOD(get_Keys);
    MANAGED_METHOD(get_Values);
    MANAGED_METHOD(ContainsKey);
    MANAGED_METHOD(Get);
    MANAGED_METHOD(Set);
    MANAGED_METHOD(Remove);
    MANAGED_METHOD(Add);
    MANAGED_METHOD(ToHashtable);
}

namespace Game
{
using managed::Ref;
using managed::String;

namespace
{
const char* const kMissingKeyMessage = "The configuration section has no such key.";
const char* const kDuplicateKeyMessage = "The configuration section already has this key.";

[[noreturn]] void ThrowMissingKey() { managed::Throw<managed::KeyNotFoundException>(kMissingKeyMessage); }

Ref<String> AsText(const Ref<managed::Object>& value)
{
    if (value.IsNull())
        return nullptr;
    Ref<String> text = managed::As<String>(value);
    if (text.IsNull())
        managed::ThrowInvalidCast(value.Get(), String::StaticClass());
    return text;
}
}  // namespace

ConfigSection::ConfigSection(Ref<String> name)
    : Name(std::move(name)), keys(managed::New<Texts>()), values(managed::New<Texts>())
{
}

ConfigSection::ConfigSection(Ref<String> name, const Ref<Table>& table) : ConfigSection(std::move(name))
{
    for (const auto& entry : *table)
    {
        keys->Add(AsText(entry.Key));
        values->Add(AsText(entry.Value));
    }
}

int32_t ConfigSection::IndexOf(const Ref<String>& key)
{
    // A default-constructed section has no lists; with this test it reports a key as absent
    // instead of following a null reference.
    if (keys.IsNull())
        return -1;
    for (int32_t i = 0; i < keys->get_Count(); ++i)
        if (managed::StringEquals((*keys)[i], key))
            return i;
    return -1;
}

bool ConfigSection::ContainsKey(Ref<String> key) { return IndexOf(key) >= 0; }

Ref<String> ConfigSection::Get(Ref<String> key)
{
    const int32_t index = IndexOf(key);
    if (index < 0)
        ThrowMissingKey();
    return (*values)[index];
}

void ConfigSection::Set(Ref<String> key, Ref<String> value)
{
    const int32_t index = IndexOf(key);
    if (index < 0)
        ThrowMissingKey();
    values->set_Item(index, std::move(value));
}

void ConfigSection::Remove(Ref<String> key)
{
    const int32_t index = IndexOf(key);
    if (index < 0)
        ThrowMissingKey();
    // Removing at one index from both lists keeps the pairs aligned: with keys a, b, c, removing b
    // moves c and its value to index 1.
    keys->RemoveAt(index);
    values->RemoveAt(index);
}

void ConfigSection::Add(Ref<String> key, Ref<String> value)
{
    // The test comes before either list changes, so a refused key leaves the section as it was.
    if (IndexOf(key) >= 0)
        managed::Throw<managed::ArgumentException>(kDuplicateKeyMessage);
    keys->Add(std::move(key));
    values->Add(std::move(value));
}

Ref<ConfigSection::Table> ConfigSection::ToHashtable()
{
    // The table is new on each call, so adding to it or removing from it does not reach the
    // section.
    Ref<Table> table = managed::New<Table>();
    for (int32_t i = 0; i < keys->get_Count(); ++i)
        table->Add((*keys)[i], (*values)[i]);
    return table;
}
}  // namespace Game
