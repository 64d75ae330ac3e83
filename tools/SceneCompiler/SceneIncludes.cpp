/*
 * Replaces include requests in a parsed description by the values they name in other files.
 * Resolve walks the tree: an object with "jsonFile" is replaced through Take, and a list item with
 * "jsonItems" is replaced by a run of items through Splice. Both get their value from Fetch, which
 * loads the file, follows the "at" pointer and resolves the copy in turn, so includes nest.
 * References into id scopes are settled at the end, over the complete tree.
 */
#include "tools/SceneCompiler/SceneIncludes.h"

#include <map>
#include <memory>

#include "Runtime/Core/StringUtility.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Files/PathNameUtility.h"
#include "tools/SceneCompiler/SceneIdScopes.h"
#include "tools/SceneCompiler/SceneValue.h"

namespace sceneincludes_detail
{
// Files including files: deeper than this is taken for a loop.
constexpr int kMaximumIncludeDepth = 8;

class Includer
{
public:
    explicit Includer(std::string& error) : m_Error(error) {}

    // An include named an id scope: its references are resolved once every include is taken.
    bool UsedScopes() const { return m_UsedScopes; }

    // The source and folder are those of the file the value was written in, for messages and
    // relative paths. The depth counts files, not levels of the tree, so it is passed on unchanged
    // here and raised in Fetch.
    bool Resolve(SceneValue& value, const std::string& source, const std::string& folder, int depth)
    {
        if (value.kind == SceneValue::kObject && value.Find("jsonFile") != nullptr)
            return Take(value, source, folder, depth);
        if (value.kind == SceneValue::kArray)
        {
            // The list is built anew because one request can yield no item, one or many.
            std::vector<SceneValue> items;
            for (SceneValue& item : value.items)
            {
                if (item.kind == SceneValue::kObject && item.Find("jsonItems") != nullptr)
                {
                    if (!Splice(item, source, folder, depth, items))
                        return false;
                    continue;
                }
                if (!Resolve(item, source, folder, depth))
                    return false;
                items.push_back(std::move(item));
            }
            value.items = std::move(items);
            return true;
        }
        for (SceneMember& member : value.members)
            if (!Resolve(member.value, source, folder, depth))
                return false;
        return true;
    }

private:
    struct File
    {
        std::string source;
        std::string folder;
        SceneValue root;
    };

    bool Fail(const std::string& source, int line, const std::string& message)
    {
        m_Error = FormatString("%s:%d: %s", source.c_str(), line, message.c_str());
        return false;
    }

    // The value at the pointer of the named file, its includes and text files resolved.
    bool Fetch(const SceneValue& request, const char* key, const std::string& source, const std::string& folder, int depth,
               SceneValue& out)
    {
        const SceneValue* path = request.Find(key);
        // The path is never null, as both callers have found the key before they call.
        if (path->kind != SceneValue::kString || path->text.empty())
            return Fail(source, request.line, FormatString("\"%s\" must name a file", key));
        // The root is at depth 0, so a chain of eight included files passes and the ninth is
        // refused. This is what ends a file that includes itself.
        if (depth >= kMaximumIncludeDepth)
            return Fail(source, request.line, FormatString("descriptions include one another deeper than %d files", kMaximumIncludeDepth));
        // A relative path starts from the folder of the including file.
        const File* file = Load(path->text[0] == '/' ? path->text : AppendPathName(folder, path->text), source, request.line);
        if (file == nullptr)
            return false;
        const SceneValue* at = request.Find("at");
        if (at != nullptr && at->kind != SceneValue::kString)
            return Fail(source, request.line, "\"at\" must be a pointer such as \"/mainData/gameObjects\"");
        const SceneValue* found = &file->root;
        // The pointer is followed in the file as parsed, before its own includes are resolved, so
        // it cannot lead into a value that such an include would bring.
        if (at != nullptr && !Walk(at->text, found))
            return Fail(source, request.line, FormatString("%s has nothing at \"%s\"", file->source.c_str(), at->text.c_str()));
        // A copy, so that the cached file stays as parsed for the next include that takes from it.
        out = *found;
        // Resolved with the taken file's own source and folder. This has to happen before the
        // value moves into the including tree, where that origin is no longer known.
        return Resolve(out, file->source, file->folder, depth + 1) &&
               ResolveSceneTextFiles(out, file->source, file->folder, m_Error);
    }

    bool Take(SceneValue& value, const std::string& source, const std::string& folder, int depth)
    {
        SceneValue taken;
        if (!Fetch(value, "jsonFile", source, folder, depth, taken))
            return false;
        if (const SceneValue* with = value.Find("with"))
        {
            SceneValue changes = *with;
            if (changes.kind != SceneValue::kObject || taken.kind != SceneValue::kObject)
                return Fail(source, value.line, "\"with\" must be an object of members, taken into an object");
            // The changes were written in the including file, so their includes are relative to
            // its folder, unlike those of the taken value.
            if (!Resolve(changes, source, folder, depth))
                return false;
            MergeInto(taken, std::move(changes));
        }
        // The scope comes after the merge, so ids and references brought by "with" enter it too.
        if (!ApplyScope(value, taken, source))
            return false;
        // Last, because the request that is overwritten here holds the "with" and "idScope"
        // members read above.
        value = std::move(taken);
        return true;
    }

    // The taken value's ids into the request's "idScope", when it names one.
    bool ApplyScope(const SceneValue& request, SceneValue& taken, const std::string& source)
    {
        const SceneValue* scope = request.Find("idScope");
        if (scope == nullptr)
            return true;
        // The slash separates scope and id in the new names, so a scope may not contain one.
        if (scope->kind != SceneValue::kString || scope->text.empty() || scope->text.find('/') != std::string::npos)
            return Fail(source, request.line, "\"idScope\" must be a name without \"/\"");
        std::string message;
        if (!ScopeSceneIds(taken, scope->text, message))
            return Fail(source, request.line, message);
        m_UsedScopes = true;
        return true;
    }

    // Members of `changes` replace the taken value's; where both are objects they merge member by member.
    static void MergeInto(SceneValue& target, SceneValue&& changes)
    {
        // Merging {"b": {"y": 3}} into {"a": 1, "b": {"x": 1, "y": 2}} gives b the members x 1 and
        // y 3 and keeps a. A list is replaced as a whole.
        for (SceneMember& change : changes.members)
        {
            SceneMember* existing = nullptr;
            for (SceneMember& member : target.members)
                if (member.key == change.key)
                    existing = &member;
            if (existing == nullptr)
                target.members.push_back(std::move(change));
            else if (existing->value.kind == SceneValue::kObject && change.value.kind == SceneValue::kObject)
                MergeInto(existing->value, std::move(change.value));
            else
                existing->value = std::move(change.value);
        }
    }

    bool Splice(const SceneValue& request, const std::string& source, const std::string& folder, int depth,
                std::vector<SceneValue>& items)
    {
        SceneValue list;
        if (!Fetch(request, "jsonItems", source, folder, depth, list))
            return false;
        // Checked after Fetch, so the pointer may also lead to an include that itself yields a
        // list.
        if (list.kind != SceneValue::kArray)
            return Fail(source, request.line, FormatString("\"jsonItems\" must point at a list, found %s", list.KindName()));
        const SceneValue* only = request.Find("classes");
        const SceneValue* except = request.Find("exceptClasses");
        const SceneValue* exceptNames = request.Find("exceptNames");
        const SceneValue* exceptIds = request.Find("exceptIds");
        const SceneValue* onlyIds = request.Find("ids");
        for (SceneValue& item : list.items)
        {
            // An item must pass every filter the request gives, and a filter left out stops
            // nothing. With "classes" naming Camera and Light and "exceptIds" naming "main", a
            // Light with the id "lamp" is kept and a Camera with the id "main" is dropped.
            const std::string name = MemberText(item, "class");
            if ((only != nullptr && !Lists(*only, name)) || (except != nullptr && Lists(*except, name)) ||
                (exceptNames != nullptr && Lists(*exceptNames, MemberText(item, "name"))) ||
                (exceptIds != nullptr && Lists(*exceptIds, MemberText(item, "id"))) ||
                (onlyIds != nullptr && !Lists(*onlyIds, MemberText(item, "id"))))
                continue;
            // The filters have already run, so "ids" and "exceptIds" compare ids without this
            // request's scope.
            if (!ApplyScope(request, item, source))
                return false;
            items.push_back(std::move(item));
        }
        return true;
    }

    static std::string MemberText(const SceneValue& item, const char* key)
    {
        const SceneValue* member = item.Find(key);
        return member != nullptr && member->kind == SceneValue::kString ? member->text : "";
    }

    static bool Lists(const SceneValue& names, const std::string& name)
    {
        for (const SceneValue& entry : names.items)
            if (entry.kind == SceneValue::kString && entry.text == name)
                return true;
        return false;
    }

    // Moves the value along the pointer, one step per slash. For "/mainData/gameObjects" the first
    // slash is at 0 and the next at 9, so the first step is the 8 characters "mainData". An empty
    // pointer stays at the file's root. A step cannot contain a slash.
    static bool Walk(const std::string& pointer, const SceneValue*& value)
    {
        size_t at = 0;
        while (at < pointer.size())
        {
            if (pointer[at] != '/')
                return false;
            const size_t end = pointer.find('/', at + 1);
            const std::string step = pointer.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
            value = Step(*value, step);
            if (value == nullptr)
                return false;
            at = end == std::string::npos ? pointer.size() : end;
        }
        return true;
    }

    // Objects are entered by key, lists by a selector or an index, and other kinds have nothing
    // below them.
    static const SceneValue* Step(const SceneValue& value, const std::string& step)
    {
        if (value.kind == SceneValue::kObject)
            return value.Find(step);
        if (value.kind != SceneValue::kArray)
            return nullptr;
        // "[key=value]": the first item whose member `key` is the string `value`.
        const size_t equals = step.find('=');
        if (step.size() > 2 && step.front() == '[' && step.back() == ']' && equals != std::string::npos)
        {
            // In "[name=Player]" the equals sign is at 5 of 13 characters, so the key is the 4
            // characters from 1 and the wanted value the 6 characters from 6.
            const std::string key = step.substr(1, equals - 1);
            const std::string wanted = step.substr(equals + 1, step.size() - equals - 2);
            for (const SceneValue& item : value.items)
                if (const SceneValue* member = item.Find(key))
                    if (member->kind == SceneValue::kString && member->text == wanted)
                        return &item;
            return nullptr;
        }
        // At most nine digits are let through, so the conversion below cannot overflow or throw.
        if (step.empty() || step.find_first_not_of("0123456789") != std::string::npos || step.size() > 9)
            return nullptr;
        const size_t index = std::stoul(step);
        return index < value.items.size() ? &value.items[index] : nullptr;
    }

    // Each file is read and parsed once per compile.
    const File* Load(const std::string& path, const std::string& source, int line)
    {
        // The cache goes by the path's text, so two spellings of one path are read separately.
        auto found = m_Files.find(path);
        if (found != m_Files.end())
            return found->second.get();
        std::string text;
        if (!ReadWholeFileToString(text, path))
        {
            Fail(source, line, FormatString("%s could not be read", path.c_str()));
            return nullptr;
        }
        auto file = std::make_unique<File>();
        file->source = path;
        file->folder = DeleteLastPathNameComponent(path);
        // Only a file that parses enters the cache.
        if (!ParseSceneValue(text, path, file->root, m_Error))
            return nullptr;
        // The map owns each file through a pointer, so the address handed out stays valid while
        // nested includes load more files.
        return m_Files.emplace(path, std::move(file)).first->second.get();
    }

    std::string& m_Error;
    std::map<std::string, std::unique_ptr<File>> m_Files;
    bool m_UsedScopes = false;
};
}  // namespace sceneincludes_detail

// Resolves the tree in place. After a failure, parts of it may already have been replaced, so the
// root should not be used.
bool ResolveSceneIncludes(SceneValue& root, const std::string& sourceName, const std::string& baseFolder, std::string& error)
{
    sceneincludes_detail::Includer includer(error);
    if (!includer.Resolve(root, sourceName, baseFolder, 0))
        return false;
    // Scoped references wait until here, since the object one names may come from another include
    // of the same scope.
    if (includer.UsedScopes())
        ResolveScopedSceneReferences(root);
    return true;
}
