#pragma once
// ConfigSection: one named section of the configuration tables, its text keys and values in two
// lists that keep insertion order. Lookups compare keys ordinally and walk the lists.
#include "Platform/Managed/Collections/Dictionary.h"
#include "Platform/Managed/List.h"

namespace Game
{
class ConfigSection final : public managed::Object
{
    MANAGED_CLASS(ConfigSection, managed::Object)
public:
    using Table = managed::Dictionary<managed::Ref<managed::Object>, managed::Ref<managed::Object>>;
    using Texts = managed::List<managed::Ref<managed::String>>;

    managed::Ref<managed::String> Name;
    managed::Ref<Texts> keys;
    managed::Ref<Texts> values;

    ConfigSection() = default;
    explicit ConfigSection(managed::Ref<managed::String> name);
    // InvalidCastException for a key or value that is not a string (null is taken).
    ConfigSection(managed::Ref<managed::String> name, const managed::Ref<Table>& table);

    managed::Ref<managed::String> get_Name() { return Name; }
    void set_Name(managed::Ref<managed::String> name) { Name = std::move(name); }
    int32_t get_Count() { return keys->get_Count(); }
    managed::Ref<managed::Array<managed::Ref<managed::String>>> get_Keys() { return keys->ToArray(); }
    managed::Ref<managed::Array<managed::Ref<managed::String>>> get_Values() { return values->ToArray(); }
    bool ContainsKey(managed::Ref<managed::String> key);
    // KeyNotFoundException for a missing key.
    managed::Ref<managed::String> Get(managed::Ref<managed::String> key);
    void Set(managed::Ref<managed::String> key, managed::Ref<managed::String> value);
    void Remove(managed::Ref<managed::String> key);
    // ArgumentException for a key already there.
    void Add(managed::Ref<managed::String> key, managed::Ref<managed::String> value);
    managed::Ref<Table> ToHashtable();

private:
    int32_t IndexOf(const managed::Ref<managed::String>& key);
};
}  // namespace Game
