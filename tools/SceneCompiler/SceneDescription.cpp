/*
 * Flattens a parsed description tree into two lists, files and objects, whose entries refer to one
 * another by index. ReadRoot takes the files in a fixed order, ReadFile opens each one and makes
 * it current, and AddObject appends every object to the shared list and to the current file. A
 * game object is read depth first: its own entry, its components, the links between them, then its
 * children. The first error goes to the diagnostics and travels up as false or a negative index,
 * which ends the reading. Field and resource pointers lead into the parsed tree, so that tree must
 * outlive the result.
 */
#include "tools/SceneCompiler/SceneDescription.h"

#include <algorithm>
#include <initializer_list>

#include "Runtime/Core/StringUtility.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "tools/SceneCompiler/SceneDiagnostics.h"

namespace scenedescription_detail
{
// Reads one description into the object it was constructed with. The methods share m_FileIndex, so
// objects can only be added after ReadFile has opened a file.
class DescriptionReader
{
public:
    DescriptionReader(SceneDiagnostics& diagnostics, SceneDescription& description)
        : m_Diagnostics(diagnostics), m_Description(description)
    {
    }

    // The file list comes out as main data, levels, shared assets and then the default resources
    // when they are described. The order matters to object indices too, which count on across
    // files.
    bool ReadRoot(const SceneValue& root)
    {
        if (root.kind != SceneValue::kObject)
            return m_Diagnostics.Fail(root.line, "the description must be an object");
        // Both lists are checked for their kind before the first file is read, because the loops
        // below index their items directly.
        if (!CheckKeys(root, {"mainData", "levels", "sharedAssets", "defaultResources", "streamingAssets"},
                       "the description"))
            return false;
        const SceneValue* levels = root.Find("levels");
        const SceneValue* sharedAssets = root.Find("sharedAssets");
        if (!CheckList(levels, "levels") || !CheckList(sharedAssets, "sharedAssets"))
            return false;

        // Level 0 lives in the main data file; level i in "level%d" with i - 1.
        const SceneValue* mainData = root.Find("mainData");
        // Stands in for a file that the description leaves out. It has no members, so no pointer
        // to this local value can end up in the result, and it carries a line so that a message
        // can still name a place.
        SceneValue empty;
        empty.kind = SceneValue::kObject;
        empty.line = root.line;
        if (!ReadFile(mainData != nullptr ? *mainData : empty, "mainData", 0, true))
            return false;
        // With two entries in "levels" the count is 3: the main data is level 0, the first entry
        // becomes "level0" with index 1 and the second "level1" with index 2. Without the list the
        // count is 1 and the loop, which dereferences the list, does not run.
        size_t levelCount = 1 + (levels != nullptr ? levels->items.size() : 0);
        for (size_t i = 1; i < levelCount; ++i)
            if (!ReadFile(levels->items[i - 1], FormatString("level%d", static_cast<int>(i - 1)), static_cast<int>(i),
                          true))
                return false;
        // Every level has its shared-assets file, empty when not described.
        size_t sharedCount = std::max(levelCount, sharedAssets != nullptr ? sharedAssets->items.size() : 0);
        // Three levels and a "sharedAssets" list of one entry give three files, the last two
        // empty. A list of five entries gives five files, so entries beyond the last level are
        // kept.
        for (size_t i = 0; i < sharedCount; ++i)
        {
            bool described = sharedAssets != nullptr && i < sharedAssets->items.size();
            empty.line = sharedAssets != nullptr ? sharedAssets->line : root.line;
            if (!ReadFile(described ? sharedAssets->items[i] : empty,
                          FormatString("sharedassets%d.assets", static_cast<int>(i)), static_cast<int>(i), false))
                return false;
        }
        // The engine's built-in assets, at the local IDs of the built-in resource table.
        if (const SceneValue* defaultResources = root.Find("defaultResources"))
            if (!ReadFile(*defaultResources, "zelvo default resources", 0, false))
                return false;
        return true;
    }

private:
    // Reads one file entry. The level index only serves the default scene name, and "name" is an
    // accepted key for level files alone.
    bool ReadFile(const SceneValue& entry, const std::string& name, int levelIndex, bool isLevel)
    {
        if (entry.kind != SceneValue::kObject)
            return m_Diagnostics.Fail(entry.line, FormatString("%s: expected an object, found %s", name.c_str(),
                                                               entry.KindName()));
        // The two lists are named variables because a braced list cannot be an operand of the
        // conditional operator in the call below.
        std::initializer_list<const char*> levelKeys = {"name", "objects", "gameObjects", "resources"};
        std::initializer_list<const char*> assetKeys = {"objects", "gameObjects", "resources"};
        if (!CheckKeys(entry, isLevel ? levelKeys : assetKeys, name))
            return false;
        SceneFile file;
        file.name = name;
        file.isLevel = isLevel;
        file.line = entry.line;
        file.resources = entry.Find("resources");
        if (isLevel)
        {
            // The default when no "name" is given: "Level0" for the main data, "Level1" for the
            // file "level0".
            file.levelName = FormatString("Level%d", levelIndex);
            if (const SceneValue* levelName = entry.Find("name"))
            {
                if (levelName->kind != SceneValue::kString)
                    return m_Diagnostics.Fail(levelName->line, FormatString("%s: \"name\" must be a string",
                                                                            name.c_str()));
                file.levelName = levelName->text;
            }
        }
        // The file is appended before its objects are read, since AddObject writes their indices
        // into the entry at m_FileIndex. What the file itself holds must be set before this copy
        // is made.
        int fileIndex = static_cast<int>(m_Description.files.size());
        m_Description.files.push_back(file);
        m_FileIndex = fileIndex;

        const SceneValue* objects = entry.Find("objects");
        const SceneValue* gameObjects = entry.Find("gameObjects");
        if (!CheckList(objects, name + ".objects") || !CheckList(gameObjects, name + ".gameObjects"))
            return false;
        // Plain objects are read first, so within a file their indices are lower than those of its
        // game objects.
        if (objects != nullptr)
            for (const SceneValue& object : objects->items)
                if (!ReadObject(object))
                    return false;
        // The parent index -1 marks the root of a hierarchy.
        if (gameObjects != nullptr)
            for (const SceneValue& gameObject : gameObjects->items)
                if (ReadGameObject(gameObject, -1) < 0)
                    return false;
        return true;
    }

    bool ReadObject(const SceneValue& entry)
    {
        // Class -1 makes AddObject read the "class" key, and the missing owner name lets the
        // object's id serve in its display name.
        int index = AddObject(entry, {"class", "id", "localID", "fields"}, -1, "");
        if (index < 0)
            return false;
        int classID = m_Description.objects[index].classID;
        // A script object with no game object (a skin, for one) is an asset of its own.
        if (classID == kMonoBehaviourClassID)
            return true;
        // Game objects and components need the links that ReadGameObject makes, so they are
        // refused here. Script objects have already returned above and are exempt from this test.
        if (IsDerivedFromClassID(classID, kGameObjectClassID) || IsDerivedFromClassID(classID, kComponentClassID))
            return m_Diagnostics.Fail(entry.line, FormatString("%s: game objects and their components go under "
                                                               "\"gameObjects\"",
                                                               m_Description.objects[index].displayName.c_str()));
        return true;
    }

    // The index of the game object's transform, or -1 on error.
    int ReadGameObject(const SceneValue& entry, int parentTransform)
    {
        // The game object takes its index before its components and children. If it gets 4, its
        // two listed components get 5 and 6, and a transform that has to be added gets 7. "class"
        // is not an accepted key, as the class is fixed.
        int gameObject =
            AddObject(entry, {"name", "id", "localID", "fields", "components", "children"}, kGameObjectClassID, "");
        if (gameObject < 0)
            return -1;
        // Game objects of a scene are active unless the description says otherwise.
        SceneValue active;
        active.kind = SceneValue::kBool;
        active.boolean = true;
        active.line = entry.line;
        At(gameObject).defaultFields.push_back(SceneMember{"m_IsActive", active});
        std::string ownerName;
        if (const SceneValue* name = entry.Find("name"))
        {
            if (name->kind != SceneValue::kString)
                return Failed(name->line, "a game object's \"name\" must be a string");
            ownerName = name->text;
            At(gameObject).displayName = FormatString("GameObject '%s'", ownerName.c_str());
            // The name goes in as a filled field. Without a "name" no m_Name is filled in, and the
            // components are called by their own ids in messages.
            At(gameObject).filledFields.push_back(SceneMember{"m_Name", MakeSceneString(ownerName, name->line)});
        }
        std::vector<int> components;
        if (!ReadComponents(entry, ownerName, components))
            return -1;
        int transform = FindTransform(components);
        // Several transforms have already been reported, so only the error value is passed on.
        if (transform == -2)
            return -1;
        if (transform < 0)
        {
            // Every game object has a transform; one left out is added first, with default values.
            SceneValue defaultTransform;
            defaultTransform.kind = SceneValue::kObject;
            defaultTransform.line = entry.line;
            // The result needs no check: an entry without members holds no key, id, local ID or
            // fields that AddObject could refuse, and the class is given.
            transform = AddComponent(defaultTransform, kTransformClassID, ownerName);
            // First in the component list, though its object index is higher than those of the
            // listed components: with indices 5, 6 and 7 the list becomes 7, 5, 6.
            components.insert(components.begin(), transform);
        }
        // Linking waits until the transform is settled, or an added one would be missing from
        // m_Component and have no m_GameObject.
        LinkComponents(gameObject, components);
        // A parent's transform exists before its children are read, so its index is known here. A
        // root gets a default-constructed value instead of a link.
        At(transform).filledFields.push_back(SceneMember{
            "m_Father", parentTransform >= 0 ? MakeObjectLink(parentTransform, entry.line) : SceneValue()});
        return ReadChildren(entry, transform) ? transform : -1;
    }

    // Appends the object indices in the order of the description. A missing list is valid and
    // leaves the vector as it was.
    bool ReadComponents(const SceneValue& entry, const std::string& ownerName, std::vector<int>& components)
    {
        const SceneValue* list = entry.Find("components");
        if (!CheckList(list, "components"))
            return false;
        if (list == nullptr)
            return true;
        for (const SceneValue& item : list->items)
        {
            int component = AddComponent(item, -1, ownerName);
            if (component < 0)
                return false;
            // The class is known only once AddObject has read it, so this test follows the adding.
            // A failure ends the whole reading, so the object already added does no harm to later
            // indices.
            if (!IsDerivedFromClassID(At(component).classID, kComponentClassID))
                return m_Diagnostics.Fail(item.line, FormatString("%s is not a component",
                                                                  At(component).displayName.c_str()));
            components.push_back(component);
        }
        return true;
    }

    // The transform among the components; -1 when there is none, -2 (reported) when there are several.
    int FindTransform(const std::vector<int>& components)
    {
        // Classes derived from the transform class count as well, so such a component takes the
        // place of the default transform and also clashes with a plain one.
        int transform = -1;
        for (int component : components)
        {
            if (!IsDerivedFromClassID(At(component).classID, kTransformClassID))
                continue;
            if (transform >= 0)
            {
                m_Diagnostics.Fail(At(component).line, "a game object has one transform only");
                return -2;
            }
            transform = component;
        }
        return transform;
    }

    // Writes the links in both directions. For game object 4 with component 5, m_Component of
    // object 4 gains a pair of the component's class ID and a link to 5, and m_GameObject of
    // object 5 links back to 4.
    void LinkComponents(int gameObject, const std::vector<int>& components)
    {
        int line = At(gameObject).line;
        SceneValue list = MakeSceneList(line);
        for (int component : components)
        {
            SceneValue pair;
            pair.kind = SceneValue::kObject;
            pair.line = line;
            pair.members.push_back(SceneMember{"first", MakeSceneInteger(At(component).classID, line)});
            pair.members.push_back(SceneMember{"second", MakeObjectLink(component, line)});
            list.items.push_back(pair);
            At(component).filledFields.push_back(SceneMember{"m_GameObject", MakeObjectLink(gameObject, line)});
        }
        At(gameObject).filledFields.push_back(SceneMember{"m_Component", list});
    }

    // Calls ReadGameObject for each child, which calls back here for the grandchildren, so a
    // child's whole subtree is added before its next sibling.
    bool ReadChildren(const SceneValue& entry, int transform)
    {
        const SceneValue* children = entry.Find("children");
        if (!CheckList(children, "children"))
            return false;
        SceneValue links = MakeSceneList(entry.line);
        if (children != nullptr)
            for (const SceneValue& child : children->items)
            {
                int childTransform = ReadGameObject(child, transform);
                if (childTransform < 0)
                    return false;
                links.items.push_back(MakeObjectLink(childTransform, child.line));
            }
        // Written even when there are no children, so each transform read here has an m_Children
        // list.
        At(transform).filledFields.push_back(SceneMember{"m_Children", links});
        return true;
    }

    int AddComponent(const SceneValue& entry, int classID, const std::string& ownerName)
    {
        return AddObject(entry, {"class", "id", "localID", "fields"}, classID, ownerName);
    }

    // Reads the common keys of an entry; classID -1 takes it from "class". -1 on error.
    int AddObject(const SceneValue& entry, std::initializer_list<const char*> keys, int classID,
                  const std::string& ownerName)
    {
        // The entry is checked in full before anything is appended, so a refused entry leaves no
        // object behind.
        if (entry.kind != SceneValue::kObject)
            return Failed(entry.line, FormatString("expected an object, found %s", entry.KindName()));
        if (!CheckKeys(entry, keys, "an object entry"))
            return -1;
        SceneObject object;
        object.fileIndex = m_FileIndex;
        object.line = entry.line;
        // ReadClass stores the class it finds in the parameter, which is used from here on.
        if (classID < 0 && !ReadClass(entry, classID))
            return -1;
        object.classID = classID;
        const SceneValue* label = entry.Find("id");
        // An empty label means that the object has no id, so an empty "id" cannot be accepted as
        // one.
        if (label != nullptr && (label->kind != SceneValue::kString || label->text.empty()))
            return Failed(label->line, "\"id\" must be a string that is not empty");
        if (label != nullptr)
            object.label = label->text;
        const SceneValue* localID = entry.Find("localID");
        if (localID != nullptr)
        {
            // Zero is kept for "not given", hence the lower bound of 1. The upper bound makes the
            // cast to 32 bits below lossless.
            if (localID->kind != SceneValue::kInteger || localID->integer < 1 || localID->integer > INT32_MAX)
                return Failed(localID->line, "\"localID\" must be an integer from 1 to 2147483647");
            object.localID = static_cast<int32_t>(localID->integer);
        }
        // Only the address is kept, and the values stay in the parsed tree.
        object.fields = entry.Find("fields");
        if (object.fields != nullptr && object.fields->kind != SceneValue::kObject)
            return Failed(object.fields->line, "\"fields\" must be an object");
        // The owner's name wins over the id: a camera on 'Player' with the id "eye" is "Camera of
        // 'Player'", and without an owner name it is "Camera 'eye'".
        object.displayName = Object::ClassIDToString(classID);
        if (!ownerName.empty())
            object.displayName += FormatString(" of '%s'", ownerName.c_str());
        else if (!object.label.empty())
            object.displayName += FormatString(" '%s'", object.label.c_str());

        // The index is the position the object is about to take. The label is entered first, so a
        // duplicate is refused before the push. Ids are unique across the whole description, not
        // just within a file.
        int index = static_cast<int>(m_Description.objects.size());
        if (!object.label.empty() && !m_Description.labels.emplace(object.label, index).second)
            return Failed(label->line, FormatString("the id '%s' is given twice", object.label.c_str()));
        m_Description.objects.push_back(object);
        // The file's list and the object's fileIndex must agree, so both come from m_FileIndex.
        m_Description.files[m_FileIndex].objects.push_back(index);
        return index;
    }

    bool ReadClass(const SceneValue& entry, int& classID)
    {
        const SceneValue* name = entry.Find("class");
        if (name == nullptr)
            return m_Diagnostics.Fail(entry.line, "an object entry needs a \"class\"");
        if (name->kind != SceneValue::kString)
            return m_Diagnostics.Fail(name->line, "\"class\" must be a class name");
        // A negative result means an unknown name, which is why the engine's classes must be
        // registered before a description is read.
        classID = Object::StringToClassID(name->text);
        if (classID < 0)
            return m_Diagnostics.Fail(name->line, FormatString("unknown class '%s'", name->text.c_str()));
        // A class with no type record or no factory gets the same message as an abstract one,
        // since no object of it can be created.
        const TypeRecord* record = Object::GetTypeRecord(classID);
        if (record == nullptr || record->factory == nullptr || record->isAbstract)
            return m_Diagnostics.Fail(name->line, FormatString("class '%s' is abstract", name->text.c_str()));
        return true;
    }

    // Reports a misspelt key at its own line, where the Find calls would merely treat the intended
    // key as absent.
    bool CheckKeys(const SceneValue& entry, std::initializer_list<const char*> keys, const std::string& what)
    {
        for (const SceneMember& member : entry.members)
        {
            bool known = false;
            for (const char* key : keys)
                known = known || member.key == key;
            if (!known)
                return m_Diagnostics.Fail(member.value.line, FormatString("unknown key \"%s\" in %s",
                                                                          member.key.c_str(), what.c_str()));
        }
        return true;
    }

    // A null value passes, so callers must still test the pointer before they use the items.
    bool CheckList(const SceneValue* value, const std::string& what)
    {
        if (value == nullptr || value->kind == SceneValue::kArray)
            return true;
        return m_Diagnostics.Fail(value->line, FormatString("\"%s\" must be a list", what.c_str()));
    }

    // The counterpart of the diagnostics' Fail for methods that return an index.
    int Failed(int line, const std::string& message)
    {
        m_Diagnostics.Fail(line, message);
        return -1;
    }

    // The reference holds only until the next AddObject, which may move the vector's storage.
    // Callers therefore keep indices and ask again each time.
    SceneObject& At(int index) { return m_Description.objects[static_cast<size_t>(index)]; }

    SceneDiagnostics& m_Diagnostics;
    SceneDescription& m_Description;
    // The file that receives new objects, set by ReadFile.
    int m_FileIndex = 0;
};
}  // namespace scenedescription_detail

using namespace scenedescription_detail;

// The integer is a position in the description's object list, not a local ID, so links can be made
// before local IDs are assigned.
SceneValue MakeObjectLink(int objectIndex, int line)
{
    SceneValue value;
    value.kind = SceneValue::kObjectLink;
    value.integer = objectIndex;
    value.line = line;
    return value;
}

bool ReadSceneDescription(const SceneValue& root, SceneDiagnostics& diagnostics, SceneDescription& description)
{
    // Starts from an empty result, because indices and labels must count from this description
    // alone. After a failure it holds whatever was read up to the error.
    description = SceneDescription();
    DescriptionReader reader(diagnostics, description);
    return reader.ReadRoot(root);
}
