// Transform hierarchy: re-parenting, sibling order, lookup by path and messages to a subtree.

#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/RectTransformReparentHooks.h"
#include "Runtime/Objects/Transform.h"

namespace transform_hierarchy_detail
{
// Moves transforms between fathers, reorders siblings, finds transforms by path and carries
// messages down a subtree. A link is held twice, as the child's m_Father and as an entry in the
// father's m_Children, and SetParent updates both between its before and after messages. Lookups
// start at a transform or at the scene's active game objects, hand path remainders to one another
// and share one nesting count. The upward walks have no cycle guard of their own: they rely on
// SetParent refusing cycles and on the link check after loading.
constexpr int kMaxFindNesting = 2000;
// Shared by every lookup: nested lookups deeper than kMaxFindNesting give null.
int g_FindNesting = 0;

// Counts a lookup for as long as it is on the stack; the destructor keeps the count balanced on
// every return path.
struct NestingScope
{
    NestingScope() { ++g_FindNesting; }
    ~NestingScope() { --g_FindNesting; }
};

// A null transform, or one without a game object, counts as not being destroyed, so
// SetParent(nullptr) passes this test.
bool IsGameObjectDestroying(Transform* transform)
{
    GameObject* gameObject = transform ? transform->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr && gameObject->IsDestroying();
}

bool IsGameObjectActivating(Transform* transform)
{
    GameObject* gameObject = transform ? transform->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr && gameObject->IsActivating();
}

void SendToGameObjectOf(Transform* transform, const ComponentMessage& message)
{
    GameObject* gameObject = transform ? transform->GetGameObjectPtr() : nullptr;
    if (gameObject == nullptr)
        return;
    MessageData none;
    gameObject->SendMessageAny(message, none);
}

// The segment is a slice of a longer path and need not end at length, so the lengths are compared
// first; this also keeps memcmp inside the name.
bool NameMatches(GameObject* gameObject, const char* segment, size_t length)
{
    if (gameObject == nullptr)
        return false;
    const char* name = gameObject->GetName();
    return std::strlen(name) == length && std::memcmp(name, segment, length) == 0;
}

bool IsActiveInHierarchy(Transform* transform)
{
    GameObject* gameObject = transform ? transform->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr && gameObject->IsActiveInHierarchy();
}

// SetParent tests the entries for null before calling them, so re-parenting also works with no
// hooks installed.
RectTransformReparentHooks g_RectTransformHooks;

bool IsRectTransform(const Transform& transform)
{
    return transform.GetClassID() == kRectTransformClassID;
}
}

void SetRectTransformReparentHooks(const RectTransformReparentHooks& hooks)
{
    transform_hierarchy_detail::g_RectTransformHooks = hooks;
}

const RectTransformReparentHooks& GetRectTransformReparentHooks()
{
    return transform_hierarchy_detail::g_RectTransformHooks;
}

// Returns false before anything is changed or sent when the move is refused. Passing the current
// father is not refused: the entry is erased and appended again, so with children A, B, C,
// re-parenting A gives B, C, A.
bool Transform::SetParent(Transform* newFather, int options)
{
    using namespace transform_hierarchy_detail;
    Transform* oldFather = GetParent();
    if (IsGameObjectDestroying(this) || IsGameObjectDestroying(newFather))
        return false;
    if (IsGameObjectActivating(oldFather) || IsGameObjectActivating(newFather))
    {
        LogAtLine(kLogModeError, "Cannot change GameObject hierarchy while activating or deactivating the parent.", 583, GetInstanceID());
        return false;
    }
    // Starting at newFather itself rejects both this transform and its descendants as father.
    // Linking to one of them would close a cycle, and walks such as GetRoot would never end.
    for (Transform* t = newFather; t != nullptr; t = t->GetParent())
        if (t == this)
            return false;

    bool linksOnly = (options & kLinksOnly) != 0;
    if (!linksOnly)
        SendBeforeParentChanged();

    // World values are computed through the father chain, so they must be read while the old
    // father is still linked.
    Vector3f worldPosition;
    Quaternionf worldRotation;
    GetPositionAndRotation(worldPosition, worldRotation);
    Matrix3x3f worldRotationAndScale = GetWorldRotationAndScale();
    const RectTransformReparentHooks& rectHooks = g_RectTransformHooks;
    const bool isRect = IsRectTransform(*this);
    Vector3f rectWorldPosition;
    Vector2f rectSize;
    if (isRect && rectHooks.capture != nullptr)
        rectHooks.capture(*this, rectWorldPosition, rectSize);

    if (oldFather != nullptr)
    {
        int slot = oldFather->FindChildSlot(this);
        if (slot < oldFather->GetChildCount())
            oldFather->m_Children.erase(oldFather->m_Children.begin() + slot);
    }
    if (newFather != nullptr)
        newFather->m_Children.push_back(LazyPtr<Transform>(this));
    m_Father.SetObject(newFather);

    if (!linksOnly)
    {
        // The rotation goes in before the scale, because the local scale is fitted to a world
        // matrix that includes the rotation. Only kParentChanged is announced, as the world values
        // are meant to stay. kLinksOnly takes precedence over this option.
        if (options & kWorldPositionStays)
        {
            SetPositionAndRotationWithoutNotification(worldPosition, worldRotation);
            SetWorldRotationAndScale(worldRotationAndScale);
            if (isRect && rectHooks.capture != nullptr && rectHooks.restore != nullptr)
                rectHooks.restore(*this, rectWorldPosition, rectSize);
            SendTransformChanged(kParentChanged);
        }
        else
        {
            // The local values stand under a new father, so position, rotation and scale in the
            // world may all differ: 32 + 8 + 2 + 1 = 43.
            SendTransformChanged(kParentChanged | kScaleChanged | kRotationChanged | kPositionChanged);
        }
        SendToGameObjectOf(oldFather, kOnTransformChildrenChanged);
        SendToGameObjectOf(newFather, kOnTransformChildrenChanged);
    }

    // With kLinksOnly nothing above has announced the move, so matrices computed under the old
    // father must be dropped here.
    InvalidateCachedMatrices();
    return true;
}

void Transform::SendBeforeParentChanged()
{
    transform_hierarchy_detail::SendToGameObjectOf(this, kOnBeforeTransformParentChanged);
    // The size is read again on each round and GetChild may give null, so a receiver that changes
    // the children does not push the loop past the end.
    for (size_t i = 0; i < m_Children.size(); ++i)
        if (Transform* child = GetChild(static_cast<int>(i)))
            child->SendBeforeParentChanged();
}

void Transform::RemoveFromParent(bool notify)
{
    Transform* father = GetParent();
    if (father == nullptr)
        return;
    bool hasGameObject = GetGameObjectPtr() != nullptr;
    if (notify && hasGameObject)
        SendBeforeParentChanged();

    ChildList& siblings = father->m_Children;
    // Removing the last child needs neither a search nor a shift of the other entries.
    if (!siblings.empty() && siblings.back().Get() == this)
        siblings.pop_back();
    else
        father->RemoveChildEntry(this);

    if (notify && hasGameObject)
    {
        SendTransformChanged(kParentChanged);
        transform_hierarchy_detail::SendToGameObjectOf(father, kOnTransformChildrenChanged);
    }
}

void Transform::SetAsFirstSibling()
{
    Transform* father = GetParent();
    if (father == nullptr || father->GetChildCount() < 2)
        return;
    int slot = father->FindChildSlot(this);
    // Already first, or not listed by the father: nothing moves and no message goes out.
    if (slot == 0 || slot >= father->GetChildCount())
        return;
    ChildList& siblings = father->m_Children;
    siblings.erase(siblings.begin() + slot);
    siblings.insert(siblings.begin(), LazyPtr<Transform>(this));
    SendTransformChanged(kSiblingOrderChanged);
}

void Transform::RemoveChildEntry(Transform* child)
{
    int slot = FindChildSlot(child);
    if (slot < GetChildCount())
        m_Children.erase(m_Children.begin() + slot);
}

// A null child asks for the first entry that resolves to no transform, which may load children
// along the way. GetChildCount() means not found, so callers must compare before they erase.
int Transform::FindChildSlot(Transform* child) const
{
    // By instance ID, so that looking for one child loads no other, and
    // without reading the other children's objects.
    const int instanceID = child != nullptr ? child->GetInstanceID() : 0;
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        const bool found = child != nullptr ? m_Children[i].Names(child, instanceID)
                                            : GetChild(static_cast<int>(i)) == nullptr;
        if (found)
            return static_cast<int>(i);
    }
    return GetChildCount();
}

bool Transform::IsChildOrSameTransform(const Transform* other) const
{
    // A null other gives false, since the loop ends before null is compared.
    for (const Transform* t = this; t != nullptr; t = t->GetParent())
        if (t == other)
            return true;
    return false;
}

int Transform::GetAncestorCount() const
{
    int count = 0;
    for (const Transform* t = GetParent(); t != nullptr; t = t->GetParent())
        ++count;
    return count;
}

Transform& Transform::GetRoot()
{
    Transform* root = this;
    while (Transform* father = root->GetParent())
        root = father;
    return *root;
}

// Each further segment is one more nested call. An empty remainder returns the transform reached,
// so "a/" finds the same child as "a".
Transform* Transform::FindDescendant(const char* path)
{
    using namespace transform_hierarchy_detail;
    NestingScope nesting;
    if (g_FindNesting > kMaxFindNesting || path == nullptr)
        return nullptr;
    if (path[0] == '\0')
        return this;

    // Only ".." as a whole segment means the father; a name such as "..x" falls through to the
    // child search. At a root, ".." gives null.
    if (path[0] == '.' && path[1] == '.')
    {
        if (path[2] == '\0')
            return GetParent();
        if (path[2] == '/')
        {
            Transform* father = GetParent();
            return father ? father->FindDescendant(path + 3) : nullptr;
        }
    }
    if (path[0] == '/')
        return FindByScenePath(path);

    const char* slash = std::strchr(path, '/');
    size_t length = slash ? size_t(slash - path) : std::strlen(path);
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        Transform* child = GetChild(static_cast<int>(i));
        if (child == nullptr || !NameMatches(child->GetGameObjectPtr(), path, length))
            continue;
        if (slash == nullptr)
            return child;
        // Siblings may share a name, so a failed branch moves on to the next match: with two
        // children "a", "a/b" is found even if only the second has a "b".
        if (Transform* found = child->FindDescendant(slash + 1))
            return found;
    }
    return nullptr;
}

Transform* Transform::MatchSceneRootPath(GameObject& candidate, const char* path, size_t segmentLength, bool rootsOnly)
{
    using namespace transform_hierarchy_detail;
    if (!NameMatches(&candidate, path, segmentLength))
        return nullptr;
    Component* component = candidate.QueryTransform();
    if (component == nullptr || !component->IsDerivedFrom(kTransformClassID))
        return nullptr;
    Transform* transform = static_cast<Transform*>(component);
    // Without rootsOnly the first segment may match a game object at any depth, so "B/C" also
    // finds a B that has a father.
    if (rootsOnly && transform->GetParent() != nullptr)
        return nullptr;
    Transform* found = path[segmentLength] == '\0' ? transform : transform->FindDescendant(path + segmentLength + 1);
    // The candidate comes from the active lists, but a descendant reached by the path may be
    // inactive and is then not returned.
    return IsActiveInHierarchy(found) ? found : nullptr;
}

Transform* Transform::FindByScenePath(const char* path)
{
    if (path == nullptr)
        return nullptr;
    bool rootsOnly = path[0] == '/';
    if (rootsOnly)
        ++path;
    if (path[0] == '\0')
        return nullptr;
    const char* slash = std::strchr(path, '/');
    size_t length = slash ? size_t(slash - path) : std::strlen(path);

    // Tagged game objects are searched first, so they win over untagged ones that match the same
    // path.
    for (ActiveGameObjectListKind kind : {kTaggedGameObjects, kUntaggedGameObjects})
    {
        const ActiveGameObjectNode& head = GetActiveGameObjectList(kind);
        // The list is circular with the head as sentinel, so coming back to the head ends it.
        for (const ActiveGameObjectNode* node = head.next; node != nullptr && node != &head; node = node->next)
        {
            if (node->owner == nullptr)
                continue;
            if (Transform* found = MatchSceneRootPath(*node->owner, path, length, rootsOnly))
                return found;
        }
    }
    return nullptr;
}

Transform* FindActiveTransformByPath(const char* path)
{
    return Transform::FindByScenePath(path);
}

// All receivers get the same data object, so what one writes into it is seen by those after it.
void Transform::BroadcastMessageInHierarchy(const ComponentMessage& message, MessageData& data)
{
    SendToGameObject(message, data);
    for (size_t i = 0; i < m_Children.size(); ++i)
        if (Transform* child = GetChild(static_cast<int>(i)))
            child->BroadcastMessageInHierarchy(message, data);
}
