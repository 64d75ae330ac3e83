/*
 * Turns description text into serialized object files that stay in memory until everything has
 * compiled, and then writes them as a folder or hands back a single bundle. The text is parsed
 * into a value tree, the forms that stand for other content are replaced in it, and a compiler
 * object then numbers the described objects and encodes them file by file. All files are numbered
 * before the first is encoded, because a reference stores the local ID of an object that may lie
 * in a later file. Layouts are cached for the length of one compilation. Each stage returns false
 * on failure, which stops the stages after it.
 */
#include "tools/SceneCompiler/SceneCompiler.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "Runtime/Core/StringUtility.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Objects/ClassIDs.h"
#include "tools/Writers/SerializedFiles/SerializedFileWriter.h"
#include "tools/Writers/WebStreams/WebStreamWriter.h"
#include "tools/SceneCompiler/AnimatorAssetValue.h"
#include "tools/SceneCompiler/AssetBundleIndex.h"
#include "tools/SceneCompiler/BuiltInGUISkin.h"
#include "tools/SceneCompiler/BuiltInSpotCookie.h"
#include "tools/SceneCompiler/BuiltInUIShaders.h"
#include "tools/SceneCompiler/GlobalManagers.h"
#include "tools/SceneCompiler/LightVolumeMeshes.h"
#include "tools/SceneCompiler/LevelSceneValue.h"
#include "tools/SceneCompiler/NavMeshTileSetValue.h"
#include "tools/SceneCompiler/OcclusionTomeValue.h"
#include "tools/SceneCompiler/TerrainValue.h"
#include "tools/SceneCompiler/SceneDescription.h"
#include "tools/SceneCompiler/SceneDiagnostics.h"
#include "tools/SceneCompiler/SceneIncludes.h"
#include "tools/SceneCompiler/SceneOutputFolder.h"
#include "Runtime/Mono/MonoManager.h"
#include "tools/SceneCompiler/ScriptComponentLayout.h"
#include "tools/SceneCompiler/StoredClassLayout.h"
#include "tools/SceneCompiler/StoredFieldEncoder.h"
#include "tools/SceneCompiler/StreamingAssets.h"
#include "tools/SceneCompiler/SvgAtlasValue.h"

namespace scenecompiler_detail
{
// These are the keys accepted under "resources", and each also serves as the extension of the side
// file it makes.
const char* const kResourceExtensions[] = {"resG", "res", "resS"};

// References from the objects of one file: to its own objects by local ID,
// to any other file through its list of external files.
class FileReferences : public SceneReferenceResolver
{
public:
    // One resolver serves one file, since file IDs are relative to the file that holds the
    // reference.
    FileReferences(const SceneDescription& description, int fileIndex)
        : m_Description(description), m_FileIndex(fileIndex)
    {
    }

    // Tries a direct link, then a label, then a path with a number. The member counts are part of
    // the match, so a reference with an additional key is refused rather than half understood.
    bool Resolve(const SceneValue& value, int32_t& fileID, int32_t& pathID, std::string& message) override
    {
        // A link carries the index of its target in the description's object list, so it needs no
        // label.
        if (value.kind == SceneValue::kObjectLink)
            return ToObject(static_cast<int>(value.integer), fileID, pathID, message);
        const SceneValue* label = value.Find("ref");
        if (label != nullptr && value.members.size() == 1 && label->kind == SceneValue::kString)
        {
            auto found = m_Description.labels.find(label->text);
            if (found == m_Description.labels.end())
            {
                message = FormatString("no object has the id '%s'", label->text.c_str());
                return false;
            }
            return ToObject(found->second, fileID, pathID, message);
        }
        const SceneValue* file = value.Find("file");
        const SceneValue* localID = value.Find("localID");
        if (file != nullptr && localID != nullptr && value.members.size() == 2 && file->kind == SceneValue::kString &&
            !file->text.empty() && localID->kind == SceneValue::kInteger && localID->integer >= 0 &&
            localID->integer <= INT32_MAX)
        {
            // This form is not looked up in the description, so it can name a file that the
            // description does not make. The local ID is stored as given.
            fileID = ExternalFileID(file->text);
            pathID = static_cast<int32_t>(localID->integer);
            return true;
        }
        message = "expected a reference: null, {\"ref\": id} or {\"file\": path, \"localID\": number}";
        return false;
    }

    const std::vector<std::string>& GetExternals() const { return m_Externals; }

private:
    // The bundle rule works in one direction: an object inside a bundle can still refer to files
    // outside bundles, and to objects of its own bundle.
    bool ToObject(int objectIndex, int32_t& fileID, int32_t& pathID, std::string& message)
    {
        const SceneObject& target = m_Description.objects[static_cast<size_t>(objectIndex)];
        const SceneFile& targetFile = m_Description.files[static_cast<size_t>(target.fileIndex)];
        // A bundle is loaded apart from the data folder, and may be absent.
        if (!targetFile.bundleName.empty() && target.fileIndex != m_FileIndex)
        {
            message = FormatString("%s lies in the asset bundle '%s': other files cannot refer to it",
                                   target.displayName.c_str(), targetFile.bundleName.c_str());
            return false;
        }
        // File ID 0 stands for the file that holds the reference, which is why it is never entered
        // in the external list.
        fileID = target.fileIndex == m_FileIndex
                     ? 0
                     : ExternalFileID(m_Description.files[static_cast<size_t>(target.fileIndex)].name);
        // This number is final only once local IDs have been assigned in the target's file as
        // well.
        pathID = target.localID;
        return true;
    }

    // External files are numbered from 1 in the order they are first referenced.
    int32_t ExternalFileID(const std::string& path)
    {
        // A path seen before keeps its number. If "a" and then "b" are referenced, they get 1 and
        // 2, and a later reference to "a" gives 1 again.
        auto found = std::find(m_Externals.begin(), m_Externals.end(), path);
        if (found != m_Externals.end())
            return static_cast<int32_t>(found - m_Externals.begin()) + 1;
        m_Externals.push_back(path);
        return static_cast<int32_t>(m_Externals.size());
    }

    // The description is borrowed and must outlive the resolver.
    const SceneDescription& m_Description;
    int m_FileIndex;
    std::vector<std::string> m_Externals;
};

// Holds the state of one compilation: the description read from the tree, and the layouts that its
// objects share.
class Compiler
{
public:
    explicit Compiler(SceneDiagnostics& diagnostics) : m_Diagnostics(diagnostics) {}

    bool Compile(const SceneValue& root, std::vector<SceneOutputFile>& outputs)
    {
        if (!ReadSceneDescription(root, m_Diagnostics, m_Description))
            return false;
        for (SceneFile& file : m_Description.files)
            if (!AssignLocalIDs(file))
                return false;
        // This has to come before any file is built, because the fields are merged while an object
        // is being encoded.
        FillLevelList();
        for (size_t i = 0; i < m_Description.files.size(); ++i)
            if (!BuildFile(static_cast<int>(i), outputs))
                return false;
        return true;
    }

private:
    // Given local IDs stay; the others count up from 1 in description order, past the given ones.
    bool AssignLocalIDs(SceneFile& file)
    {
        // All given IDs are collected before any is handed out, so an early object cannot take a
        // number that a later one asks for. With objects that give none, 2, none and 1, the first
        // gets 3 and the third gets 4.
        std::set<int32_t> taken;
        for (int index : file.objects)
        {
            SceneObject& object = m_Description.objects[static_cast<size_t>(index)];
            // A local ID of 0 means that none was given, so several objects may have it at this
            // point.
            if (object.localID != 0 && !taken.insert(object.localID).second)
                return m_Diagnostics.Fail(object.line, FormatString("local ID %d is given twice in %s",
                                                                    object.localID, file.name.c_str()));
        }
        int32_t next = 1;
        for (int index : file.objects)
        {
            SceneObject& object = m_Description.objects[static_cast<size_t>(index)];
            if (object.localID != 0)
                continue;
            while (taken.count(next) != 0)
                ++next;
            // The new number need not be added to the taken set, because the counter only moves up
            // and cannot return to it.
            object.localID = next++;
        }
        return true;
    }

    // Build settings that do not list their levels get the levels of the description.
    void FillLevelList()
    {
        for (SceneObject& object : m_Description.objects)
        {
            if (object.classID != kBuildSettingsClassID)
                continue;
            SceneValue levels;
            levels.kind = SceneValue::kArray;
            levels.line = object.line;
            // The list follows the order of the description's files, and files that are not levels
            // are passed over.
            for (const SceneFile& file : m_Description.files)
            {
                if (!file.isLevel)
                    continue;
                SceneValue name;
                name.kind = SceneValue::kString;
                name.text = file.levelName;
                name.line = file.line;
                levels.items.push_back(name);
            }
            // As a default, this list gives way to a "levels" field in the description when the
            // fields are merged.
            object.defaultFields.push_back(SceneMember{"levels", levels});
        }
    }

    bool BuildFile(int fileIndex, std::vector<SceneOutputFile>& outputs)
    {
        const SceneFile& file = m_Description.files[static_cast<size_t>(fileIndex)];
        FileReferences references(m_Description, fileIndex);
        SerializedFileDescription stored;
        // Encoding runs in description order, and it also fills the resolver's list of external
        // files. That order therefore decides how the externals are numbered, whatever local IDs
        // the objects have.
        for (int index : file.objects)
        {
            const SceneObject& object = m_Description.objects[static_cast<size_t>(index)];
            SerializedObjectEntry entry;
            entry.localID = object.localID;
            entry.classID = object.classID;
            entry.typeID = object.classID;
            if (!EncodeObject(object, references, entry.data))
                return false;
            stored.objects.push_back(std::move(entry));
        }
        // The entries are stored by rising local ID, which may differ from description order when
        // some IDs are given. The IDs are unique within a file by now, so the sort has no ties to
        // settle.
        std::sort(stored.objects.begin(), stored.objects.end(),
                  [](const SerializedObjectEntry& a, const SerializedObjectEntry& b) { return a.localID < b.localID; });
        // The list is complete only after the last object has been encoded. Its order must be
        // kept, because the entry at index 0 is the one that encoded references call file ID 1.
        for (const std::string& path : references.GetExternals())
        {
            SerializedExternalEntry external;
            external.pathName = path;
            stored.externals.push_back(external);
        }
        std::vector<uint8_t> bytes = BuildSerializedFile(stored);
        // A bundle's serialized file is not output as it is: it becomes the only entry of a web
        // stream, under its bundle name with a "CAB-" prefix.
        if (!file.bundleName.empty())
            bytes = WriteWebStream(BuildWebStreamBody({WebStreamFile{"CAB-" + file.bundleName, std::move(bytes)}}), {});
        // The file goes into the outputs first and its side files follow it.
        outputs.push_back(SceneOutputFile{file.name, std::move(bytes)});
        return BuildResources(file, outputs);
    }

    // Gathers the layout and the merged fields of one object and passes them to the encoder. The
    // source only points at them: the layout belongs to the caches, while the fields live no
    // longer than this call.
    bool EncodeObject(const SceneObject& object, FileReferences& references, std::vector<uint8_t>& data)
    {
        const StoredClassLayout* layout = GetLayout(object);
        if (layout == nullptr)
            return false;
        SceneValue fields;
        if (!MergeFields(object, fields))
            return false;
        StoredObjectSource source;
        source.tree = &layout->tree;
        source.defaults = &layout->defaults;
        source.formerNames = &layout->formerNames;
        source.fields = &fields;
        source.line = object.line;
        source.objectName = object.displayName;
        return EncodeStoredFields(source, references, m_Diagnostics, data);
    }

    // The description's fields, the compiler's defaults it does not replace, and the fields the
    // compiler fills in, which it may not give.
    bool MergeFields(const SceneObject& object, SceneValue& fields)
    {
        // The members are copied, so the additions below do not alter the description. An object
        // without fields uses its own line for messages.
        fields.kind = SceneValue::kObject;
        fields.line = object.fields != nullptr ? object.fields->line : object.line;
        if (object.fields != nullptr)
            fields.members = object.fields->members;
        // The search also covers the defaults already added, so the first of two defaults with the
        // same key is the one kept.
        for (const SceneMember& chosen : object.defaultFields)
            if (fields.Find(chosen.key) == nullptr)
                fields.members.push_back(chosen);
        // Filled fields are added last and tolerate no field of the same name, whether the
        // description gave it or a default added it.
        for (const SceneMember& filled : object.filledFields)
        {
            if (const SceneValue* given = fields.Find(filled.key))
                return m_Diagnostics.Fail(given->line, FormatString("field '%s' of %s is filled in by the compiler",
                                                                    filled.key.c_str(),
                                                                    object.displayName.c_str()));
            fields.members.push_back(filled);
        }
        return true;
    }

    // A script component whose class cannot be found falls back to the plain layout of its engine
    // class, and this is not an error.
    const StoredClassLayout* GetLayout(const SceneObject& object)
    {
        if (object.classID == kMonoBehaviourClassID)
            if (managed::Class* scriptClass = FindScriptClassOf(object))
                return GetScriptComponentLayout(object, scriptClass);
        return GetClassLayout(object);
    }

    // The layout is described once for each class ID and then reused. Null means that the failure
    // has already been reported at the line of the object that first needed it.
    const StoredClassLayout* GetClassLayout(const SceneObject& object)
    {
        auto found = m_Layouts.find(object.classID);
        if (found != m_Layouts.end())
            return found->second.get();
        auto layout = std::make_unique<StoredClassLayout>();
        std::string message;
        if (!DescribeStoredClass(object.classID, *layout, message))
        {
            m_Diagnostics.Fail(object.line, message);
            return nullptr;
        }
        // The map holds pointers, so a layout stays at its address while further layouts are
        // added. The encoder relies on this when it is given the tree and the defaults by address.
        return (m_Layouts[object.classID] = std::move(layout)).get();
    }

    // A script component's layout holds its script's fields, so that a description can set them.
    const StoredClassLayout* GetScriptComponentLayout(const SceneObject& object, managed::Class* scriptClass)
    {
        // The script class is the key, so all components of one script share a layout.
        auto found = m_ScriptLayouts.find(scriptClass);
        if (found != m_ScriptLayouts.end())
            return found->second.get();
        // The script's fields are joined to the layout of the behaviour itself, which comes from
        // the other cache because the object has the behaviour's class ID.
        const StoredClassLayout* behaviour = GetClassLayout(object);
        if (behaviour == nullptr)
            return nullptr;
        auto layout = std::make_unique<StoredClassLayout>();
        std::string message;
        if (!DescribeScriptComponent(*behaviour, scriptClass, *layout, message))
        {
            m_Diagnostics.Fail(object.line, message);
            return nullptr;
        }
        return (m_ScriptLayouts[scriptClass] = std::move(layout)).get();
    }

    // The class of the MonoScript in the description that the behaviour's "m_Script" names; null
    // when it names none or the program has no loader for its assembly (the behaviour's own
    // fields can then still be given).
    managed::Class* FindScriptClassOf(const SceneObject& object) const
    {
        // Only a script named by a label is followed. A direct link or a path with a number has no
        // "ref" text, so it gives null and the component gets the plain layout.
        const SceneValue* script = object.fields != nullptr ? object.fields->Find("m_Script") : nullptr;
        const SceneValue* label = script != nullptr ? script->Find("ref") : nullptr;
        if (label == nullptr || label->kind != SceneValue::kString)
            return nullptr;
        // An unknown label is not reported here. The resolver has the message for a reference that
        // names no object.
        auto target = m_Description.labels.find(label->text);
        if (target == m_Description.labels.end())
            return nullptr;
        const SceneObject& scriptObject = m_Description.objects[static_cast<size_t>(target->second)];
        if (scriptObject.classID != kMonoScriptClassID || scriptObject.fields == nullptr)
            return nullptr;
        // A field that is missing or is not a string counts as empty text.
        auto text = [&scriptObject](const char* name) {
            const SceneValue* value = scriptObject.fields->Find(name);
            return value != nullptr && value->kind == SceneValue::kString ? value->text : std::string();
        };
        // The manager is made before the first class lookup and kept for later ones, so a
        // description without script components never creates it.
        if (m_ScriptManager == nullptr)
            m_ScriptManager = std::make_unique<ScriptManagerForCompile>(DescribedAssemblyNames(text("m_AssemblyName")));
        return FindScriptClassForScene(text("m_AssemblyName"), text("m_Namespace"), text("m_ClassName"));
    }

    // The assemblies of the description's script manager, or the engine's and the script's.
    std::vector<std::string> DescribedAssemblyNames(const std::string& scriptAssembly) const
    {
        std::vector<std::string> names;
        for (const SceneObject& object : m_Description.objects)
        {
            // The names of every script manager in the description are gathered, and entries that
            // are not strings are skipped.
            const SceneValue* assemblies = object.classID == kMonoManagerClassID && object.fields != nullptr
                                               ? object.fields->Find("m_AssemblyNames")
                                               : nullptr;
            if (assemblies != nullptr)
                for (const SceneValue& name : assemblies->items)
                    if (name.kind == SceneValue::kString)
                        names.push_back(name.text);
        }
        // This fallback applies when no names were found at all. A script from the engine's own
        // assembly yields one name here instead of the same name twice.
        if (names.empty())
        {
            names = {kEngineAssemblyName};
            if (scriptAssembly != kEngineAssemblyName)
                names.push_back(scriptAssembly);
        }
        return names;
    }

    // Side files: "resources": {"resS": bytes, ...} beside the file.
    bool BuildResources(const SceneFile& file, std::vector<SceneOutputFile>& outputs)
    {
        // No "resources" member means no side files, which is a success.
        if (file.resources == nullptr)
            return true;
        if (file.resources->kind != SceneValue::kObject)
            return m_Diagnostics.Fail(file.resources->line, "\"resources\" must be an object of side files");
        for (const SceneMember& member : file.resources->members)
        {
            // The key is a string object, so this compares text and not pointers. Case counts:
            // "resS" is accepted and "ress" is not.
            const char* const* extension = std::find(std::begin(kResourceExtensions), std::end(kResourceExtensions),
                                                     member.key);
            if (extension == std::end(kResourceExtensions))
                return m_Diagnostics.Fail(member.value.line, FormatString("unknown resource side file \"%s\" (use "
                                                                          "resG, res or resS)",
                                                                          member.key.c_str()));
            SceneOutputFile side;
            side.name = AppendPathNameExtension(file.name, member.key);
            std::string message;
            // The byte reader's message does not know which file it concerns, so the side file's
            // name is put in front of it.
            if (!GetSceneBytes(member.value, side.bytes, message))
                return m_Diagnostics.Fail(member.value.line, FormatString("%s: %s", side.name.c_str(),
                                                                          message.c_str()));
            outputs.push_back(std::move(side));
        }
        return true;
    }

    SceneDiagnostics& m_Diagnostics;
    SceneDescription m_Description;
    // Keyed by class ID. This map owns the layouts that are handed out as plain pointers, so
    // entries must not be removed while objects are being encoded.
    std::map<int, std::unique_ptr<StoredClassLayout>> m_Layouts;
    std::map<managed::Class*, std::unique_ptr<StoredClassLayout>> m_ScriptLayouts;
    // Made when the first script component is laid out; mutable as the lookup that needs it is.
    mutable std::unique_ptr<ScriptManagerForCompile> m_ScriptManager;
};

}  // namespace scenecompiler_detail

using namespace scenecompiler_detail;

namespace scenecompiler_detail
{
// The value forms that stand for other content, replaced by what they make.
bool ResolveDescriptionValues(SceneValue& root, const std::string& sourceName, std::string& error)
{
    // Includes and text files are looked up relative to the folder of the description, which is
    // taken from the source name.
    const std::string folder = DeleteLastPathNameComponent(sourceName);
    // The order matters. Includes are expanded first so that the later steps also reach the forms
    // inside included content, and text files come next because a form such as the tile set may
    // take its description as text. The chain stops at the first step that fails.
    return ResolveSceneIncludes(root, sourceName, folder, error) &&
           ResolveSceneTextFiles(root, sourceName, folder, error) && ResolveSvgAtlases(root, sourceName, error) &&
           ResolveNavMeshTileSets(root, sourceName, error) &&
           ResolveLevelScenes(root, sourceName, error) && ResolveOcclusionTomes(root, sourceName, error) &&
           ResolveTerrainValues(root, sourceName, error) && ResolveAnimatorAssets(root, sourceName, error) &&
           ResolveAssetBundleIndexes(root, sourceName, error);
}

// The streaming assets are added after the object files and report through the same diagnostics.
// On false the outputs may already hold some files, so callers must not use them.
bool CompileFiles(const SceneValue& root, const std::string& sourceName, std::vector<SceneOutputFile>& outputs,
                  std::string& error)
{
    // The compiler keeps a reference to the diagnostics, so they have to be created before it and
    // outlive it.
    SceneDiagnostics diagnostics(sourceName);
    Compiler compiler(diagnostics);
    if (compiler.Compile(root, outputs) && BuildStreamingAssets(root, diagnostics, outputs))
        return true;
    error = diagnostics.GetError();
    return false;
}

bool ReadDescriptionFile(const std::string& path, std::string& text, std::string& error)
{
    if (ReadWholeFileToString(text, path))
        return true;
    error = FormatString("%s could not be read", path.c_str());
    return false;
}
}  // namespace scenecompiler_detail

// Compiles a whole data folder. The source name appears in messages and also gives the folder from
// which included files are read.
bool CompileScene(const std::string& descriptionText, const std::string& sourceName,
                  const std::string& outputFolder, std::string& error)
{
    SceneValue root;
    if (!ParseSceneValue(descriptionText, sourceName, root, error) || !ResolveDescriptionValues(root, sourceName, error))
        return false;
    // The built-in content is added to the resolved tree, where objects from included files are
    // already in place. A bundle compiled alone skips these steps.
    AddBuiltInUIShaders(root);
    AddMissingGlobalManagers(root);
    AddLightVolumeMeshes(root);
    AddBuiltInSpotCookie(root);
    AddBuiltInGUISkin(root);
    std::vector<SceneOutputFile> outputs;
    // The folder is written only when compiling has succeeded, so an error in the description
    // leaves the disk as it was.
    return CompileFiles(root, sourceName, outputs, error) && WriteSceneOutputFolder(outputs, outputFolder, error);
}

// The path is passed on as the source name, which makes includes relative to the description file
// itself.
bool CompileSceneFile(const std::string& descriptionPath, const std::string& outputFolder, std::string& error)
{
    std::string text;
    return ReadDescriptionFile(descriptionPath, text, error) && CompileScene(text, descriptionPath, outputFolder, error);
}

// Wraps the bundle in a small description that has it as the only entry of "bundles", so that it
// takes the same route as a bundle within a whole scene.
bool CompileAssetBundle(const std::string& descriptionText, const std::string& sourceName, std::vector<uint8_t>& bytes,
                        std::string& error)
{
    SceneValue bundle;
    if (!ParseSceneValue(descriptionText, sourceName, bundle, error))
        return false;
    // The wrapper takes the bundle's line, so a message about the wrapper still points into the
    // given text.
    SceneValue root = MakeSceneRecord(bundle.line);
    root.members.push_back(SceneMember{"bundles", MakeSceneList(bundle.line)});
    // The bundle is moved, not copied, so from here on it must be reached through the root.
    root.members.back().value.items.push_back(std::move(bundle));
    std::vector<SceneOutputFile> outputs;
    // The forms are resolved on the wrapped tree and not on the bare bundle, so the bundle sits
    // under "bundles" when the indexing runs.
    if (!ResolveDescriptionValues(root, sourceName, error) || !CompileFiles(root, sourceName, outputs, error))
        return false;
    // The indexing checked the name.
    const std::string path = AssetBundleFilePath(root.members.back().value.items[0].Find("name")->text);
    // Compiling may yield other files beside the bundle. Only the output whose name equals the
    // bundle's path is handed back, and the rest are dropped.
    for (SceneOutputFile& output : outputs)
        if (output.name == path)
        {
            bytes = std::move(output.bytes);
            return true;
        }
    error = FormatString("%s: no bundle was made", sourceName.c_str());
    return false;
}

bool CompileAssetBundleFile(const std::string& descriptionPath, std::vector<uint8_t>& bytes, std::string& error)
{
    std::string text;
    return ReadDescriptionFile(descriptionPath, text, error) && CompileAssetBundle(text, descriptionPath, bytes, error);
}
