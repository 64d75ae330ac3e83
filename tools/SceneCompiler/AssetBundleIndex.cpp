/*
 * Turns the "bundles" of a scene description into sections that carry their own index object. For
 * one bundle it first gives ids to the objects and records what a game object holds, then checks
 * the references, then walks out from the listed assets to fill a single preload table, and last
 * inserts an "AssetBundle" object built from the results. The order matters: checking needs the
 * complete id map, and the walk relies on checked references. The description is edited in place,
 * so after a failure it may already hold added ids, transforms and finished indexes.
 */
#include "tools/SceneCompiler/AssetBundleIndex.h"

#include <cctype>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "Runtime/Core/StringUtility.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Object.h"

namespace assetbundleindex_detail
{
const char* const kBundleFolder = "Raw/Bundles/";
const char* const kBundleExtension = ".bundle";
constexpr size_t kMaxNameLength = 100;

// The single "ref" of a reference value, or null.
const std::string* ReferencedId(const SceneValue& value)
{
    // The match is exact: {"ref": "a"} is a reference, while {"ref": "a", "x": 1} is an ordinary
    // record whose members are searched in turn. The returned pointer aims into the value and
    // lives no longer than it does.
    if (value.kind != SceneValue::kObject || value.members.size() != 1 || value.members[0].key != "ref" ||
        value.members[0].value.kind != SceneValue::kString)
        return nullptr;
    return &value.members[0].value.text;
}

// The cast to unsigned char is needed because std::tolower is undefined for negative values other
// than EOF, which a signed char above 127 would give.
std::string Lowered(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Builds the same one-member shape that ReferencedId recognizes. The line is that of the
// description's text which caused the reference.
SceneValue Reference(const std::string& id, int line)
{
    SceneValue value = MakeSceneRecord(line);
    value.members.push_back(SceneMember{"ref", MakeSceneString(id, line)});
    return value;
}

// One bundle section: its objects by id, what each reaches, and the index made from them.
class BundleIndexer
{
public:
    // Both arguments are kept as references and must outlive the indexer. The name set is shared
    // by the bundles of one list, which is how a repeated name is noticed.
    BundleIndexer(const std::string& sourceName, std::set<std::string>& bundleNames)
        : m_Source(sourceName), m_BundleNames(bundleNames)
    {
    }

    // Works on one bundle per indexer, since the entries, the made-id counter and the preload
    // table are not reset. On false, GetError holds the message and no index object has been
    // added.
    bool Index(SceneValue& bundle)
    {
        if (bundle.kind != SceneValue::kObject)
            return Fail(bundle.line, std::string("a bundle must be an object, found ") + bundle.KindName());
        const SceneValue* name = bundle.Find("name");
        if (name == nullptr || name->kind != SceneValue::kString || !IsValidAssetBundleName(name->text))
            return Fail(bundle.line, "a bundle needs a \"name\" of letters, digits, '_', '-' and '.' (not first), "
                                     "at most 100 characters");
        m_Name = name->text;
        // The insert both tests and records the name. The comparison is exact, so "ui" and "UI"
        // count as two names.
        if (!m_BundleNames.insert(m_Name).second)
            return Fail(name->line, FormatString("the bundle '%s' is described twice", m_Name.c_str()));
        if (!CollectSection(bundle))
            return false;
        // This waits until the whole section is collected, so an object may refer to one described
        // further down. The map is walked in id order, so with several bad references the one
        // reported need not be the first in the text.
        for (const auto& [id, entry] : m_Entries)
            if (!CheckReferences(*entry))
                return false;
        SceneValue fields = MakeSceneRecord(bundle.line);
        fields.members.push_back(SceneMember{"m_Name", MakeSceneString(m_Name, bundle.line)});
        SceneValue container = MakeSceneList(bundle.line);
        if (!IndexAssets(bundle, container))
            return false;
        // Stays an empty record when no main asset is given. Otherwise it gets a slice of its own
        // at the end of the table, even if the same object is also listed under "assets".
        SceneValue mainAsset = MakeSceneRecord(bundle.line);
        if (const SceneValue* main = bundle.Find("mainAsset"))
            if (!Slice(*main, mainAsset))
                return false;
        // The table is copied here, so this must come after the last call to Slice; anything
        // appended later would be missing from the stored fields.
        fields.members.push_back(SceneMember{"m_PreloadTable", m_PreloadTable});
        fields.members.push_back(SceneMember{"m_Container", std::move(container)});
        fields.members.push_back(SceneMember{"m_MainAsset", std::move(mainAsset)});
        // Must be the last step: it rebuilds the bundle's member list and shifts its objects,
        // which leaves the pointers from Find and in m_Entries stale.
        AddBundleObject(bundle, std::move(fields));
        return true;
    }

    const std::string& GetError() const { return m_Error; }

private:
    bool Fail(int line, const std::string& message)
    {
        m_Error = FormatString("%s:%d: %s", m_Source.c_str(), line, message.c_str());
        return false;
    }

    // Fills m_Entries and m_Parts from "objects" and "gameObjects" and ignores other members. An
    // empty id from either collector means that the error is already set.
    bool CollectSection(SceneValue& bundle)
    {
        for (SceneMember& member : bundle.members)
        {
            const bool gameObjects = member.key == "gameObjects";
            if (member.key != "objects" && !gameObjects)
                continue;
            if (member.value.kind != SceneValue::kArray)
                return Fail(member.value.line, FormatString("\"%s\" of the bundle '%s' must be a list",
                                                            member.key.c_str(), m_Name.c_str()));
            for (SceneValue& entry : member.value.items)
                if ((gameObjects ? CollectGameObject(entry) : Collect(entry)).empty())
                    return false;
        }
        return true;
    }

    // The entry's id, given or made; empty after an error.
    std::string Collect(SceneValue& entry)
    {
        if (entry.kind != SceneValue::kObject)
        {
            Fail(entry.line, std::string("expected an object, found ") + entry.KindName());
            return std::string();
        }
        const SceneValue* given = entry.Find("id");
        if (given != nullptr && given->kind != SceneValue::kString)
        {
            Fail(given->line, "\"id\" must be a string");
            return std::string();
        }
        // The counter is raised before use, so the first two unnamed objects of a bundle "ui"
        // become "ui#1" and "ui#2".
        std::string id = given != nullptr ? given->text : FormatString("%s#%d", m_Name.c_str(), ++m_MadeIds);
        // The made id is written into the entry as well, so that the references placed in the
        // preload table name something the description really contains.
        if (given == nullptr)
            entry.members.push_back(SceneMember{"id", MakeSceneString(id, entry.line)});
        m_Entries[id] = &entry;
        return id;
    }

    // Registers a game object and, recursively, its components and children. The result is the
    // object's id, or empty as soon as one part fails.
    std::string CollectGameObject(SceneValue& entry)
    {
        std::string id = Collect(entry);
        if (id.empty())
            return id;
        // Has to precede the loop below, so that the added transform gets an id and is listed
        // among the parts. It can also grow the member list, which must not happen while that list
        // is being iterated.
        AddMissingTransform(entry);
        std::vector<std::string> parts;
        // Going by key first puts components ahead of children whatever their order in the text,
        // and this order carries over to the preload table.
        for (const char* key : {"components", "children"})
            for (SceneMember& member : entry.members)
                if (member.key == key && member.value.kind == SceneValue::kArray)
                    for (SceneValue& part : member.value.items)
                    {
                        std::string partId = std::string(key) == "children" ? CollectGameObject(part) : Collect(part);
                        if (partId.empty())
                            return partId;
                        parts.push_back(partId);
                    }
        m_Parts[id] = std::move(parts);
        return id;
    }

    // The transform the compiler would add is given here, so that the preload table can name it.
    static void AddMissingTransform(SceneValue& gameObject)
    {
        SceneValue* components = nullptr;
        for (SceneMember& member : gameObject.members)
            if (member.key == "components")
                components = &member.value;
        // A malformed "components" is left as it stands, and the collecting loop passes over it
        // too.
        if (components != nullptr && components->kind != SceneValue::kArray)
            return;
        if (components != nullptr)
            for (const SceneValue& component : components->items)
            {
                // The test accepts derived classes, so a component whose class derives from
                // Transform keeps a second transform from being added.
                const SceneValue* className = component.Find("class");
                if (className != nullptr && className->kind == SceneValue::kString &&
                    IsDerivedFromClassID(Object::StringToClassID(className->text), kTransformClassID))
                    return;
            }
        if (components == nullptr)
        {
            gameObject.members.push_back(SceneMember{"components", MakeSceneList(gameObject.line)});
            // Taken again from the back because push_back may have moved the members.
            components = &gameObject.members.back().value;
        }
        SceneValue transform = MakeSceneRecord(gameObject.line);
        transform.members.push_back(SceneMember{"class", MakeSceneString("Transform", gameObject.line)});
        // The transform goes ahead of the components already given.
        components->items.insert(components->items.begin(), std::move(transform));
    }

    // The bundle is read apart from the data folder: a reference to another described file would
    // name nothing there.
    bool CheckReferences(const SceneValue& value)
    {
        if (const std::string* id = ReferencedId(value))
        {
            if (m_Entries.count(*id) == 0)
                return Fail(value.line, FormatString("'%s' is not an object of the bundle '%s': a bundle's objects "
                                                     "refer only to each other, or to files by path",
                                                     id->c_str(), m_Name.c_str()));
            return true;
        }
        for (const SceneValue& item : value.items)
            if (!CheckReferences(item))
                return false;
        // Components and children are skipped because they have entries of their own in m_Entries,
        // and Index checks those separately.
        for (const SceneMember& member : value.members)
            if (member.key != "components" && member.key != "children" && !CheckReferences(member.value))
                return false;
        return true;
    }

    // Gathers referenced ids depth first, in the order of the text and with repeats; Reached
    // removes the duplicates. A reference ends the descent, as it holds nothing but its id.
    void AddReferenced(const SceneValue& value, std::vector<std::string>& found) const
    {
        if (const std::string* id = ReferencedId(value))
        {
            found.push_back(*id);
            return;
        }
        for (const SceneValue& item : value.items)
            AddReferenced(item, found);
        for (const SceneMember& member : value.members)
            AddReferenced(member.value, found);
    }

    // Everything the asset reaches, in the order it is reached, without the asset itself.
    std::vector<std::string> Reached(const std::string& asset) const
    {
        // Breadth-first walk in which the list is also the queue. If A holds B and C, and B refers
        // to C and D, it grows from A to A, B, C and then A, B, C, D; the result is B, C, D.
        // Seeding the set with the asset keeps a cycle back to it from adding it again, and cycles
        // elsewhere end the same way.
        std::vector<std::string> order{asset};
        std::set<std::string> seen{asset};
        // The size is read anew on each pass because the body appends. An index is used since
        // push_back would invalidate iterators.
        for (size_t next = 0; next < order.size(); ++next)
        {
            std::vector<std::string> links;
            auto parts = m_Parts.find(order[next]);
            if (parts != m_Parts.end())
                links = parts->second;
            // Only "fields" is searched for references, after the parts. The at() call throws for
            // an unknown id, so the walk depends on CheckReferences having run and on Slice
            // testing the starting id.
            if (const SceneValue* fields = m_Entries.at(order[next])->Find("fields"))
                AddReferenced(*fields, links);
            for (const std::string& link : links)
                if (seen.insert(link).second)
                    order.push_back(link);
        }
        order.erase(order.begin());
        return order;
    }

    // An asset's entry: its slice of the preload table, appended now, and the asset.
    bool Slice(const SceneValue& reference, SceneValue& info)
    {
        const std::string* id = ReferencedId(reference);
        if (id == nullptr || m_Entries.count(*id) == 0)
            return Fail(reference.line, FormatString("an asset of the bundle '%s' must be {\"ref\": id} of one of "
                                                     "its objects",
                                                     m_Name.c_str()));
        const std::vector<std::string> reached = Reached(*id);
        // The index is the table's size before the append. If the first asset reaches three
        // objects and the second two, their slices are index 0 with size 3 and index 3 with size
        // 2. An object reached by both appears in the table twice, which keeps each slice
        // contiguous. An asset that reaches nothing gets size 0.
        info.members.push_back(
            SceneMember{"preloadIndex", MakeSceneInteger(static_cast<int64_t>(m_PreloadTable.items.size()), reference.line)});
        info.members.push_back(SceneMember{"preloadSize", MakeSceneInteger(static_cast<int64_t>(reached.size()), reference.line)});
        info.members.push_back(SceneMember{"asset", Reference(*id, reference.line)});
        for (const std::string& part : reached)
            m_PreloadTable.items.push_back(Reference(part, reference.line));
        return true;
    }

    // Adds one name and info pair per listed asset, in the order given. Without an "assets" member
    // the container stays empty, which is not an error.
    bool IndexAssets(const SceneValue& bundle, SceneValue& container)
    {
        const SceneValue* assets = bundle.Find("assets");
        if (assets == nullptr)
            return true;
        if (assets->kind != SceneValue::kArray)
            return Fail(assets->line, FormatString("\"assets\" of the bundle '%s' must be a list", m_Name.c_str()));
        for (const SceneValue& asset : assets->items)
        {
            const SceneValue* name = asset.Find("name");
            const SceneValue* reference = asset.Find("asset");
            // Exactly two members, with both keys found, rules out any extra or misspelled key.
            if (asset.kind != SceneValue::kObject || asset.members.size() != 2 || name == nullptr ||
                name->kind != SceneValue::kString || name->text.empty() || reference == nullptr)
                return Fail(asset.line, "an asset is {\"name\": text, \"asset\": {\"ref\": id}}");
            SceneValue pair = MakeSceneRecord(asset.line);
            SceneValue info = MakeSceneRecord(asset.line);
            if (!Slice(*reference, info))
                return false;
            // Names are stored in lower case, so "UI/Main" becomes "ui/main" and a lookup has to
            // use that form.
            pair.members.push_back(SceneMember{"first", MakeSceneString(Lowered(name->text), name->line)});
            pair.members.push_back(SceneMember{"second", std::move(info)});
            container.items.push_back(std::move(pair));
        }
        return true;
    }

    // The index replaces the description's "assets" and "mainAsset", first among the objects.
    void AddBundleObject(SceneValue& bundle, SceneValue fields)
    {
        SceneValue object = MakeSceneRecord(bundle.line);
        object.members.push_back(SceneMember{"class", MakeSceneString("AssetBundle", bundle.line)});
        object.members.push_back(SceneMember{"localID", MakeSceneInteger(1, bundle.line)});
        object.members.push_back(SceneMember{"fields", std::move(fields)});
        std::vector<SceneMember> kept;
        SceneValue* objects = nullptr;
        // The members are moved rather than copied, and the two dropped keys have already been
        // read by Index.
        for (SceneMember& member : bundle.members)
            if (member.key != "assets" && member.key != "mainAsset")
                kept.push_back(std::move(member));
        bundle.members = std::move(kept);
        // Searched only after the list is replaced, because a pointer into the old one would
        // dangle.
        for (SceneMember& member : bundle.members)
            if (member.key == "objects")
                objects = &member.value;
        if (objects == nullptr)
        {
            bundle.members.push_back(SceneMember{"objects", MakeSceneList(bundle.line)});
            objects = &bundle.members.back().value;
        }
        objects->items.insert(objects->items.begin(), std::move(object));
    }

    const std::string& m_Source;
    std::set<std::string>& m_BundleNames;
    std::string m_Name;
    std::string m_Error;
    int m_MadeIds = 0;
    // Pointers into the section, which keeps its shape until the index is added.
    std::map<std::string, SceneValue*> m_Entries;
    // A game object's components and children.
    std::map<std::string, std::vector<std::string>> m_Parts;
    SceneValue m_PreloadTable = MakeSceneList(0);
};
}  // namespace assetbundleindex_detail

using namespace assetbundleindex_detail;

// A length of exactly 100 is still accepted. Slashes are refused along with other punctuation, so
// a name cannot lead out of the bundle folder.
bool IsValidAssetBundleName(const std::string& name)
{
    if (name.empty() || name.size() > kMaxNameLength || name[0] == '.')
        return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.')
            return false;
    return true;
}

// Joins without checking, so the name should have passed IsValidAssetBundleName. For "ui" the
// result is "Raw/Bundles/ui.bundle".
std::string AssetBundleFilePath(const std::string& bundleName) { return kBundleFolder + bundleName + kBundleExtension; }

// A root that is not an object, or that has no "bundles", succeeds unchanged. The error text is
// written only on failure, and the first failing bundle stops the work.
bool ResolveAssetBundleIndexes(SceneValue& root, const std::string& sourceName, std::string& error)
{
    if (root.kind != SceneValue::kObject)
        return true;
    for (SceneMember& member : root.members)
    {
        if (member.key != "bundles")
            continue;
        if (member.value.kind != SceneValue::kArray)
        {
            error = FormatString("%s:%d: \"bundles\" must be a list", sourceName.c_str(), member.value.line);
            return false;
        }
        std::set<std::string> names;
        for (SceneValue& bundle : member.value.items)
        {
            // A new indexer per bundle keeps ids local, so two bundles may use the same id and
            // neither can refer to the other's objects.
            BundleIndexer indexer(sourceName, names);
            if (!indexer.Index(bundle))
            {
                error = indexer.GetError();
                return false;
            }
        }
    }
    return true;
}
