/*
 * Works in two passes, because an include cannot know which ids later includes will bring. Scope
 * renames a taken value's ids at once but only marks its references. When the tree is complete,
 * CollectIds gathers every object id and Resolve settles each marked reference against that set.
 */
#include "tools/SceneCompiler/SceneIdScopes.h"

#include <set>

#include "tools/SceneCompiler/SceneValue.h"

namespace sceneidscopes_detail
{
// The member that marks a reference of a scope until every include has been taken.
constexpr const char* kScopeMark = "idScope";

std::string Scoped(const std::string& scope, const std::string& id) { return scope + "/" + id; }

SceneValue* FindMember(SceneValue& value, const char* key)
{
    for (SceneMember& member : value.members)
        if (member.key == key)
            return &member.value;
    return nullptr;
}

bool IsReference(const SceneValue& value)
{
    const SceneValue* label = value.Find("ref");
    return value.kind == SceneValue::kObject && label != nullptr && label->kind == SceneValue::kString;
}

// With scope "s", an object id "door" becomes "s/door", while a reference to "door" keeps its text
// and gains the mark. inFields stays true below a "fields" member: ids there are left alone, but
// references are still marked.
bool Scope(SceneValue& value, const std::string& scope, bool inFields, std::string& message)
{
    if (IsReference(value))
    {
        if (value.Find(kScopeMark) != nullptr)
        {
            message = "an \"idScope\" include takes a value that holds another scope's references: scopes do not nest";
            return false;
        }
        value.members.push_back({kScopeMark, MakeSceneString(scope, value.line)});
        return true;
    }
    for (SceneValue& item : value.items)
        if (!Scope(item, scope, inFields, message))
            return false;
    for (SceneMember& member : value.members)
    {
        if (member.key == "id" && !inFields && member.value.kind == SceneValue::kString)
            member.value.text = Scoped(scope, member.value.text);
        else if (!Scope(member.value, scope, inFields || member.key == "fields", message))
            return false;
    }
    return true;
}

void CollectIds(const SceneValue& value, bool inFields, std::set<std::string>& ids)
{
    for (const SceneValue& item : value.items)
        CollectIds(item, inFields, ids);
    for (const SceneMember& member : value.members)
    {
        if (member.key == "id" && !inFields && member.value.kind == SceneValue::kString)
            ids.insert(member.value.text);
        else
            CollectIds(member.value, inFields || member.key == "fields", ids);
    }
}

void Resolve(SceneValue& value, const std::set<std::string>& ids)
{
    if (IsReference(value))
    {
        const SceneValue* mark = value.Find(kScopeMark);
        if (mark == nullptr)
            return;
        // Not null here, since IsReference has found a string under this key.
        SceneValue* label = FindMember(value, "ref");
        const std::string scoped = Scoped(mark->text, label->text);
        // A reference to "door" marked "s" becomes "s/door" only if that id was collected, and
        // otherwise stays "door".
        if (ids.count(scoped) != 0)
            label->text = scoped;
        std::erase_if(value.members, [](const SceneMember& member) { return member.key == kScopeMark; });
        return;
    }
    for (SceneValue& item : value.items)
        Resolve(item, ids);
    for (SceneMember& member : value.members)
        Resolve(member.value, ids);
}
}  // namespace sceneidscopes_detail

bool ScopeSceneIds(SceneValue& taken, const std::string& scope, std::string& message)
{
    return sceneidscopes_detail::Scope(taken, scope, false, message);
}

// Ids are collected from the whole tree before the first lookup, so a reference may precede its
// object.
void ResolveScopedSceneReferences(SceneValue& root)
{
    std::set<std::string> ids;
    sceneidscopes_detail::CollectIds(root, false, ids);
    sceneidscopes_detail::Resolve(root, ids);
}
