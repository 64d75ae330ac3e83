// Transform after loading: repair of the stored values and hierarchy links, then the announcement.
//
// Stored links come from files and downloaded bundles and may contradict each
// other. Every walk of the hierarchy (world values, messages, activation,
// destruction) relies on a forest of transforms that are their game object's
// transform, so the links are checked before first use: in the awake that
// follows the read, and again by CheckConsistency. A link that cannot stand is
// dropped, never followed, and the repair is logged.

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Math/MathUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

namespace transform_loading_detail
{
const char kFatherCycle[] = "CheckConsistency: Transform father chain is a cycle; removed the father that closes it";
const char kFatherNotAGameObjectTransform[] =
    "CheckConsistency: Transform father is not the transform of its GameObject; removed the father";
const char kNotAGameObjectTransform[] =
    "CheckConsistency: Transform is not the transform of its GameObject; removed it from the hierarchy";
const char kChildNotAGameObjectTransform[] =
    "CheckConsistency: Transform child is not the transform of its GameObject";

// The instance IDs that appear more than once in the list, sorted.
template <class ChildList>
std::vector<int> FindRepeatedChildIDs(const ChildList& children)
{
    std::vector<int> repeated;
    if (children.size() < 2)
        return repeated;
    std::vector<int> ids;
    ids.reserve(children.size());
    for (const auto& entry : children)
        ids.push_back(entry.GetInstanceID());
    std::sort(ids.begin(), ids.end());
    for (size_t i = 1; i < ids.size(); ++i)
        if (ids[i] == ids[i - 1] && (repeated.empty() || repeated.back() != ids[i]))
            repeated.push_back(ids[i]);
    return repeated;
}

void ZeroIfNonFinite(float& value)
{
    if (IsNonFiniteBits(value))
        value = 0.0f;
}
}

using namespace transform_loading_detail;

void Transform::CheckConsistency()
{
    Component::CheckConsistency();

    for (int i = 0; i < 4; ++i)
        ZeroIfNonFinite(m_LocalRotation[i]);
    for (int i = 0; i < 3; ++i)
    {
        ZeroIfNonFinite(m_LocalPosition[i]);
        ZeroIfNonFinite(m_LocalScale[i]);
    }
    m_LocalRotation = NormalizeSafe(m_LocalRotation);

    // The links are checked again, whatever was checked before, and the whole
    // father chain is walked.
    m_FatherChainSound = false;
    EnsureFatherChainSound(false);
    if (m_LinkCheck == kLinksChecked)
        m_LinkCheck = kLinksUnchecked;
    EnsureLinksChecked();
}

void Transform::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Component::AwakeFromLoad(mode);
    EnsureLinksChecked();
    InvalidateCachedMatrices();
    if ((int(mode) & 1) == 0)
    {
        MarkScaleKindDirty();
        SendTransformChanged(kLoadedOrRebuilt | kScaleChanged | kRotationChanged | kPositionChanged);
    }
}

bool Transform::IsTransformOfGameObject() const
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return false;
    gameObject->EnsureComponentsChecked();
    return gameObject->QueryTransform() == this;
}

void Transform::EnsureLinksChecked()
{
    // Loads nest: a transform may be asked for while its own check runs further
    // up the stack. Its father chain is made sound at once even then, so
    // whoever asked can walk it.
    EnsureFatherChainSound(true);
    if (m_LinkCheck != kLinksUnchecked)
        return;
    m_LinkCheck = kCheckingFather;
    CheckFatherLink();
    m_LinkCheck = kCheckingChildren;
    CheckChildLinks();
    m_LinkCheck = kLinksChecked;
}

void Transform::CheckFatherLink()
{
    RelinkToGameObject(false);
    if (Transform* father = GetParent())
    {
        // Checked ancestors have finite, sound chains; the check may cut this
        // transform off its father.
        father->EnsureLinksChecked();
        father = GetParent();
        if (father != nullptr && !father->IsTransformOfGameObject())
            DropFather(kFatherNotAGameObjectTransform);
    }
    if (!IsTransformOfGameObject())
    {
        CutOutOfHierarchy();
        return;
    }
    Transform* father = GetParent();
    if (father != nullptr && father->FindChildSlot(this) == father->GetChildCount())
        father->m_Children.push_back(LazyPtr<Transform>(this));
}

void Transform::EnsureFatherChainSound(bool trustSoundChains)
{
    // The chain above a transform that has been through a walk has no cycle
    // (links only ever get dropped while loading), so a walk stops there. The
    // walk loads the fathers; their checks may walk the same chain meanwhile.
    if (m_FatherChainSound)
        return;
    Transform* firstFather = GetParent();
    if (firstFather == nullptr || (trustSoundChains && firstFather->m_FatherChainSound))
    {
        m_FatherChainSound = true;
        return;
    }
    std::vector<Transform*> chain(1, this);
    std::unordered_set<Transform*> seen(chain.begin(), chain.end());
    Transform* last = this;
    while (Transform* father = last->GetParent())
    {
        if (trustSoundChains && father->m_FatherChainSound)
            break;
        if (!seen.insert(father).second)
        {
            LogAtLine(kLogModeError, kFatherCycle, 0, last->GetInstanceID());
            last->DropFather(nullptr);
            break;
        }
        chain.push_back(father);
        last = father;
    }
    for (Transform* transform : chain)
        transform->m_FatherChainSound = true;
}

void Transform::CheckChildLinks()
{
    // A stored list may name a child more than once. The check never adds a
    // second entry for a child, so later entries are looked for only for the
    // children named more than once when the check starts.
    const std::vector<int> repeatedChildren = FindRepeatedChildIDs(m_Children);
    size_t i = 0;
    while (i < m_Children.size())
    {
        Transform* child = GetChild(static_cast<int>(i));
        if (i >= m_Children.size())
            break;
        if (child == nullptr)
        {
            m_Children.erase(m_Children.begin() + long(i));
            LogAtLine(kLogModeError, "CheckConsistency: Transform child can't be loaded", 1821, GetInstanceID());
            continue;
        }
        if (child == this || child->GetParent() != this)
        {
            EraseChildEntries(*child);
            LogAtLine(kLogModeError, "CheckConsistency: Transform child has another parent", 1845, child->GetInstanceID());
            continue;
        }
        if (child->m_LinkCheck == kLinksUnchecked)
        {
            // Its check may cut it off; the entry is looked at again afterwards
            // (at once when it still names the child).
            child->EnsureLinksChecked();
            if (i >= m_Children.size() || !m_Children[i].IsSameAs(LazyPtr<Transform>(child)) ||
                child->GetParent() != this)
                continue;
        }
        if (!child->IsTransformOfGameObject())
        {
            EraseChildEntries(*child);
            child->m_Father.SetObject(nullptr);
            child->InvalidateCachedMatrices();
            LogAtLine(kLogModeError, kChildNotAGameObjectTransform, 0, child->GetInstanceID());
            continue;
        }
        if (std::binary_search(repeatedChildren.begin(), repeatedChildren.end(), child->GetInstanceID()) &&
            EraseLaterChildEntries(i))
            LogAtLine(kLogModeError, "CheckConsistency: Transform child is linked multiple times to parent; removed extraneous links from parent", 1864, child->GetInstanceID());
        ++i;
    }
}

bool Transform::EraseLaterChildEntries(size_t index)
{
    const int instanceID = m_Children[index].GetInstanceID();
    auto later = std::remove_if(m_Children.begin() + long(index) + 1, m_Children.end(),
                                [instanceID](const LazyPtr<Transform>& entry) { return entry.GetInstanceID() == instanceID; });
    if (later == m_Children.end())
        return false;
    m_Children.erase(later, m_Children.end());
    return true;
}

void Transform::DropFather(const char* message)
{
    Transform* father = m_Father.IsTagged() ? nullptr : m_Father.Get();
    m_Father.SetObject(nullptr);
    if (father != nullptr)
        father->EraseChildEntries(*this);
    InvalidateCachedMatrices();
    if (message != nullptr)
        LogAtLine(kLogModeError, message, 0, GetInstanceID());
}

void Transform::CutOutOfHierarchy()
{
    if (m_Father.IsNull() && m_Children.empty())
        return;
    LogAtLine(kLogModeError, kNotAGameObjectTransform, 0, GetInstanceID());
    DropFather(nullptr);
    // Loaded children that name this transform lose their father; the others
    // find out at their own check.
    for (const LazyPtr<Transform>& entry : m_Children)
    {
        if (entry.IsTagged() || entry.IsNull())
            continue;
        Transform* child = entry.Get();
        if (!child->m_Father.IsTagged() && child->m_Father.Get() == this)
        {
            child->m_Father.SetObject(nullptr);
            child->InvalidateCachedMatrices();
        }
    }
    m_Children.clear();
}

void Transform::EraseChildEntries(const Transform& child)
{
    const int instanceID = child.GetInstanceID();
    for (size_t i = 0; i < m_Children.size();)
    {
        if (m_Children[i].GetInstanceID() == instanceID)
            m_Children.erase(m_Children.begin() + long(i));
        else
            ++i;
    }
}
