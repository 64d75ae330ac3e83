/*
 * Finds the objects nothing refers to by marking from the roots and listing what stays unmarked;
 * it deletes nothing itself. The steps run in a fixed order: list the objects and mark roots, map
 * the remaining candidates, follow references until the mark stack is empty, then collect the
 * unmarked. All steps share one entry vector, and the maps and the stack hold indices into it, so
 * it must not be reordered or resized after listing. References come from native fields through
 * the remap transfer and, if asked for, from the managed heap through the liveness scan.
 */
#include "Runtime/Assets/GenericSlowGarbageCollector.h"

#include <algorithm>

#include "Runtime/Assets/ScriptUnloadHooks.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingCollection.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectTable.h"
#include "Runtime/Objects/Transform.h"

namespace genericslowgarbagecollector_detail
{
// The transfer options of the reference walk.
constexpr uint32_t kRemapTransferFlags = 0x2002000;
// Hide-flag value 4: kept whether referenced or not.
constexpr int kDontUnloadHideFlag = 4;

void NoWorldCallback() {}
}  // namespace genericslowgarbagecollector_detail

GenericSlowGarbageCollector::GenericSlowGarbageCollector(bool includeManagedHeap)
    : m_IncludeManagedHeap(includeManagedHeap),
      m_RemapTransfer(genericslowgarbagecollector_detail::kRemapTransferFlags, false)
{
    // Each reference the transfer meets in TraverseObject comes back to this object's
    // GenerateInstanceID, which is where it is marked.
    m_RemapTransfer.SetGenerateIDFunctor(this);
}

GenericSlowGarbageCollector::~GenericSlowGarbageCollector()
{
    // Still set only when MarkReachable did not get to its end, since it clears the pointer after
    // ending the scan.
    if (m_Liveness != nullptr)
        ScriptingLivenessEnd(m_Liveness);
}

// Entries of these classes are marked but not pushed on the stack. A texture reached from a
// material is kept, and the walk stops there.
bool GenericSlowGarbageCollector::IsLeafClass(int classID)
{
    // The exact class, not derivation: a bundle, the resource manager and a level's preload
    // data do not keep what they list alive.
    switch (classID)
    {
    case kTextureClassID:
    case kTexture2DClassID:
    case kMeshClassID:
    case kTagManagerClassID:
    case kRenderTextureClassID:
    case kCubemapClassID:
    case kScriptMapperClassID:
    case kMonoScriptClassID:
    case kTexture3DClassID:
    case kAssetBundleClassID:
    case kResourceManagerClassID:
    case kNetworkManagerClassID:
    case kPreloadDataClassID:
    case kWebCamTextureClassID:
        return true;
    default:
        return false;
    }
}

int32_t GenericSlowGarbageCollector::GenerateInstanceID(int32_t instanceID, int32_t)
{
    MarkInstanceID(instanceID);
    return instanceID;
}

// The entry must not be marked yet. Each entry is therefore pushed at most once, which bounds the
// stack by the number of entries and lets reference cycles end.
void GenericSlowGarbageCollector::MarkEntry(int index)
{
    Entry& entry = m_Entries[static_cast<size_t>(index)];
    entry.flags |= kMarkedBit;
    if (!IsLeafClass(static_cast<int>(entry.flags & kClassIDMask)))
        m_MarkStack.push_back(index);
}

// Needs the class and persistent bits already in the entry's flags. A persistent object is a root
// only as an asset bundle. Otherwise components and asset bundles are roots, except that a script
// object without a game object is a candidate like any other asset made at run time. The hide flag
// overrides all this: flags 6 contain the 4 and keep the object, flags 3 do not.
bool GenericSlowGarbageCollector::IsRoot(const Entry& entry)
{
    using namespace genericslowgarbagecollector_detail;
    Object& object = *entry.object;
    const int classID = static_cast<int>(entry.flags & kClassIDMask);
    bool root;
    if ((entry.flags & kPersistentBit) != 0)
        root = classID == kAssetBundleClassID;
    else if (classID == kMonoBehaviourClassID)
        root = static_cast<Component&>(object).GetGameObjectPtr() != nullptr;
    else
        root = IsDerivedFromClassID(classID, kComponentClassID) || classID == kAssetBundleClassID;
    return root || (object.GetHideFlags() & kDontUnloadHideFlag) != 0;
}

void GenericSlowGarbageCollector::ListObjectsAndMarkRoots()
{
    m_CountAtStart = GetObjectTable().GetLiveCount();
    m_Entries.reserve(static_cast<size_t>(m_CountAtStart));
    m_MarkStack.reserve(static_cast<size_t>(m_CountAtStart));
    // This pass copies just pointers and IDs; the flags need a read of the object itself and are
    // filled in by the prefetching loop below.
    GetObjectTable().ForEach([this](int instanceID, Object* object) {
        if (object != nullptr)
            m_Entries.push_back(Entry{object, 0, instanceID});
    });

    // Objects lie in table order, not memory order: each is fetched a few entries ahead.
    constexpr size_t kPrefetchDistance = 8;
    // The vector is compacted in place. The write position never passes the read position, so with
    // a run-time transform at index 1, the entry at index 2 moves down to 1 and nothing unread is
    // overwritten.
    size_t kept = 0;
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        if (i + kPrefetchDistance < m_Entries.size())
            __builtin_prefetch(m_Entries[i + kPrefetchDistance].object);
        Entry entry = m_Entries[i];
        const int classID = entry.object->GetClassID();
        const bool persistent = entry.object->IsPersistent();
        // Scene objects made at run time are neither roots nor candidates.
        if (!persistent && (classID == kGameObjectClassID || classID == kTransformClassID))
            continue;
        // The class ID takes the low 29 bits, bit 29 is the mark and bit 30 means persistent:
        // class ID 114 on a persistent object gives 0x40000072.
        entry.flags = (static_cast<uint32_t>(classID) & kClassIDMask) | (persistent ? kPersistentBit : 0u);
        m_Entries[kept] = entry;
        // Marking works by index, so the entry has to be stored in its final slot first.
        if (IsRoot(entry))
            MarkEntry(static_cast<int>(kept));
        ++kept;
    }
    m_Entries.resize(kept);
}

void GenericSlowGarbageCollector::MapCandidates()
{
    // dense_hash_map needs its reserved keys set before use, so no candidate may have the instance
    // ID -1 or -2.
    m_IDToIndex.set_empty_key(-1);
    m_IDToIndex.set_deleted_key(-2);
    // Starting at 0 gives the direct array at least one slot even if all candidate IDs are
    // negative. FindCandidate relies on this: an empty array means that the hash map holds all
    // candidates.
    int32_t largest = 0;
    size_t mapped = 0;
    for (const Entry& entry : m_Entries)
    {
        if ((entry.flags & kMarkedBit) != 0)
            continue;
        largest = std::max(largest, entry.instanceID);
        ++mapped;
    }
    // The largest ID decides for the whole pass. With 500 the array gets 501 slots filled with -1;
    // with 64000 no array is made and positive IDs go to the hash map too.
    const bool direct = largest < kDirectIndexLimit;
    if (direct)
        m_DirectIndex.assign(static_cast<size_t>(largest) + 1, -1);
    // Sized once, so inserting never rehashes.
    m_IDToIndex.resize(mapped);
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        if ((m_Entries[i].flags & kMarkedBit) != 0)
            continue;
        const int32_t id = m_Entries[i].instanceID;
        // Negative IDs cannot index the array, so they go to the hash map even when the array is
        // in use.
        if (direct && id > 0)
            m_DirectIndex[static_cast<size_t>(id)] = static_cast<int32_t>(i);
        else
            m_IDToIndex[id] = static_cast<int32_t>(i);
    }
}

// Returns the entry index, or -1 for an ID that is not a candidate. When the direct array exists
// it holds every positive candidate, so an ID past its end, such as 700 with 501 slots, is
// answered without trying the hash map.
int GenericSlowGarbageCollector::FindCandidate(int32_t instanceID) const
{
    if (instanceID > 0 && !m_DirectIndex.empty())
        return static_cast<size_t>(instanceID) < m_DirectIndex.size() ? m_DirectIndex[static_cast<size_t>(instanceID)]
                                                                       : -1;
    auto found = m_IDToIndex.find(instanceID);
    return found != m_IDToIndex.end() ? found->second : -1;
}

void GenericSlowGarbageCollector::MarkInstanceID(int32_t instanceID)
{
    // 0 is the null reference.
    if (instanceID == 0)
        return;
    const int index = FindCandidate(instanceID);
    // An index of -1 covers roots, objects left out of the list and IDs with no listed object;
    // none of them needs marking. The flag test stops a candidate reached a second time.
    if (index < 0 || (m_Entries[static_cast<size_t>(index)].flags & kMarkedBit) != 0)
        return;
    MarkEntry(index);
}

void GenericSlowGarbageCollector::MarkObject(const Object* object)
{
    if (object != nullptr)
        MarkInstanceID(object->GetInstanceID());
}

// The liveness scan calls this with the collector pointer that was given to
// ScriptingLivenessBegin.
void GenericSlowGarbageCollector::MarkManagedBatch(managed::Object** wrappers, int32_t count, void* collector)
{
    auto* self = static_cast<GenericSlowGarbageCollector*>(collector);
    for (int32_t i = 0; i < count; ++i)
        self->MarkInstanceID(ScriptingWrapperToInstanceID(wrappers[i]));
}

void GenericSlowGarbageCollector::MarkReachable()
{
    using namespace genericslowgarbagecollector_detail;
    // A slot may have no manager; MarkObject ignores null.
    for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
        MarkObject(GetManagerFromContext(slot));

    if (m_IncludeManagedHeap)
    {
        // The managed class every engine-object wrapper derives from; without one no wrapper can
        // be told apart, so the managed heap is not scanned.
        managed::Class* filter = GetMonoManager().GetScriptingClassForClassID(kObjectClassID);
        if (filter == nullptr)
            filter = GetMonoManager().GetCommonClasses().engineObject;
        // Batches of one: each wrapper is marked as it is found, so what it keeps alive is
        // followed by the traversal below rather than after it.
        if (filter != nullptr)
            m_Liveness = ScriptingLivenessBegin(filter, 1, MarkManagedBatch, this, NoWorldCallback, NoWorldCallback);
        // Without a scan state the pass goes on with native references alone, and
        // ScanManagedObject does nothing.
        if (m_Liveness != nullptr)
            ScriptingLivenessFromStatics(m_Liveness);
    }

    constexpr size_t kPrefetchDistance = 4;
    // Following an object may push more entries, so the stack is tested anew each round. The loop
    // ends when no newly marked entry is left.
    while (!m_MarkStack.empty())
    {
        const int index = m_MarkStack.back();
        // Popped before the object is followed, since following it pushes on the same stack.
        m_MarkStack.pop_back();
        // The objects popped next are fetched while this one is followed.
        if (m_MarkStack.size() >= kPrefetchDistance)
            __builtin_prefetch(m_Entries[static_cast<size_t>(m_MarkStack[m_MarkStack.size() - kPrefetchDistance])].object);
        // The prefetch above looks four pops ahead: with 6 entries left it fetches index 2, which
        // is popped after 5, 4 and 3 if nothing new is pushed.
        TraverseObject(index);
    }

    if (m_Liveness != nullptr)
    {
        ScriptingLivenessEnd(m_Liveness);
        // Cleared so that the destructor does not end the same scan twice.
        m_Liveness = nullptr;
    }
}

// Game objects, transforms and script components are followed through their own accessors, and
// other classes through the general transfer. The entry reference stays valid throughout, because
// marking changes flags and the stack but does not resize the entry vector.
void GenericSlowGarbageCollector::TraverseObject(int index)
{
    const Entry& entry = m_Entries[static_cast<size_t>(index)];
    Object& object = *entry.object;
    switch (static_cast<int>(entry.flags & kClassIDMask))
    {
    case kGameObjectClassID:
        TraverseGameObject(object);
        return;
    case kTransformClassID:
        TraverseTransform(object);
        return;
    case kMonoBehaviourClassID:
        // Without the managed heap a script component is followed by the transfer below, like any
        // other object.
        if (m_IncludeManagedHeap && object.IsScriptComponent())
        {
            TraverseScriptComponent(object);
            return;
        }
        break;
    default:
        break;
    }
    object.TransferRemapPPtrs(m_RemapTransfer);
}

void GenericSlowGarbageCollector::TraverseGameObject(Object& object)
{
    GameObject& gameObject = static_cast<GameObject&>(object);
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        MarkObject(gameObject.GetComponentPtrAtIndex(i));
}

void GenericSlowGarbageCollector::MarkGameObjectOf(Object& component)
{
    MarkObject(static_cast<Component&>(component).GetGameObjectPtr());
}

// Going both up to the parent and down to the children means that one marked transform keeps its
// whole loaded hierarchy, siblings and their game objects included.
void GenericSlowGarbageCollector::TraverseTransform(Object& object)
{
    Transform& transform = static_cast<Transform&>(object);
    MarkGameObjectOf(transform);
    for (int i = 0; i < transform.GetChildCount(); ++i)
        MarkObject(transform.GetChild(i));
    MarkObject(transform.GetParent());
}

void GenericSlowGarbageCollector::ScanManagedObject(managed::Object* root)
{
    // Both may be null: the managed heap may not be scanned, and a script component may have no
    // managed instance.
    if (m_Liveness != nullptr && root != nullptr)
        ScriptingLivenessFromRoot(root, m_Liveness);
}

void GenericSlowGarbageCollector::TraverseScriptComponent(Object& object)
{
    MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(object);
    MarkGameObjectOf(behaviour);
    MarkInstanceID(behaviour.GetScript().GetInstanceID());
    ScanManagedObject(behaviour.GetInstance());
    if (ScriptUnloadHooks* hooks = GetScriptUnloadHooks())
    {
        // What a coroutine's local variables refer to is held by its enumerator, which need not be
        // reachable from the component's managed instance, so each enumerator is scanned as a root
        // of its own.
        std::vector<managed::Object*> enumerators;
        hooks->CollectCoroutineEnumerators(behaviour, enumerators);
        for (managed::Object* enumerator : enumerators)
            ScanManagedObject(enumerator);
    }
}

// Meaningful after MarkReachable; before it, candidates still in use would be listed too. IDs are
// appended without clearing the vectors, and a script component's ID goes into both.
void GenericSlowGarbageCollector::CollectUnmarked(std::vector<int32_t>& all,
                                                  std::vector<int32_t>& scriptComponents) const
{
    for (const Entry& entry : m_Entries)
    {
        if ((entry.flags & kMarkedBit) != 0)
            continue;
        const int32_t id = entry.instanceID;
        all.push_back(id);
        if ((entry.flags & kClassIDMask) == static_cast<uint32_t>(kMonoBehaviourClassID))
            scriptComponents.push_back(id);
    }
}
