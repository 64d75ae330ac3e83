/*
 * Copies objects in two passes. The first creates an empty clone for each source object and notes
 * the pair of instance IDs in a TempRemapTable, also building the component lists and parent links
 * of the new hierarchy. The second moves the fields of each source through memory into its clone
 * and remaps the references with the same table, which by then holds every pair. Naming and
 * placing follow, and the awake comes last. Callers of CloneAndPlace or CopyObjectsIntoClones must
 * hand the same table to AwakeClones themselves.
 */
#include "Runtime/Objects/CloneObject.h"

#include <string>
#include <vector>

#include "Runtime/Objects/AwakeFromLoadInScriptOrder.h"
#include "Runtime/Objects/ComponentListVersion.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectQueries.h"
#include "Runtime/Objects/ScriptComponentSupport.h"
#include "Runtime/Objects/TempRemapTable.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"

namespace cloneobject_detail
{
constexpr size_t kInitialTableCapacity = 64;

// Makes an object of the same class with none of the source's fields yet; null when the class
// cannot be created. A script component also gets its script here, so the script is set before
// CopyFields reads into the clone.
Object* ProduceCloneOf(Object& object)
{
    Object* clone = Object::CreateByClassID(object.GetClassID(), 0, kMemBaseObject, kCreateObjectDefault);
    if (clone == nullptr || !object.IsDerivedFrom(kMonoBehaviourClassID))
        return clone;
    ScriptComponentSupport* support = GetScriptComponentSupport();
    if (support != nullptr)
    {
        Component& sourceComponent = static_cast<Component&>(object);
        ScriptingClass* scriptClass = support->GetComponentScriptClass(sourceComponent);
        // Without a script class the lookup is skipped, but SetScript is still called, with null
        // for both.
        Object* scriptObject = scriptClass != nullptr ? support->FindScriptObjectOfClass(scriptClass) : nullptr;
        support->SetScript(*static_cast<Component*>(clone), scriptObject, scriptClass);
    }
    return clone;
}

// Returns the clone of the transform (null without one).
Transform* ProduceHierarchyClones(GameObject& gameObject, Transform* transform, TempRemapTable& table)
{
    // Works depth first: the game object, its components, then each child by recursion, adding the
    // pairs to the one shared table.
    GameObject* clone = static_cast<GameObject*>(
        Object::CreateByClassID(kGameObjectClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (clone == nullptr)
        return nullptr;
    table.Add(gameObject.GetInstanceID(), clone->GetInstanceID());

    GameObject::ComponentContainer& components = clone->GetComponentContainerInternal();
    components.reserve(static_cast<size_t>(gameObject.GetComponentCount()));
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Component* component = gameObject.GetComponentPtrAtIndex(i);
        Object* componentClone = component != nullptr ? ProduceCloneOf(*component) : nullptr;
        // Empty slots and components that could not be created are left out, so indices can shift:
        // a source list of A, null, B gives a clone list of two, with B's clone at index 1.
        if (componentClone == nullptr)
            continue;
        ComponentPair pair;
        pair.classID = gameObject.GetComponentClassIDAtIndex(i);
        pair.component.SetObject(static_cast<Component*>(componentClone));
        components.push_back(pair);
        // Component::Transfer leaves the game object link out when cloning, so the clone gets its
        // link here and not from the copied fields.
        static_cast<Component*>(componentClone)->SetGameObjectInternal(clone);
        table.Add(component->GetInstanceID(), componentClone->GetInstanceID());
    }
    // The list was filled directly, so the change is reported here, once per game object.
    // Otherwise results cached under the old count would still pass as current.
    AdvanceComponentListVersion();

    if (transform == nullptr)
        return nullptr;
    // Must follow the component loop, which is what gives the clone its transform. Without a
    // transform on either side the descendants are not cloned.
    Transform* cloneTransform = GetTransformOf(*clone);
    if (cloneTransform == nullptr)
        return nullptr;
    Transform::ChildList& children = cloneTransform->GetChildrenInternal();
    children.reserve(static_cast<size_t>(transform->GetChildCount()));
    for (int i = 0; i < transform->GetChildCount(); ++i)
    {
        Transform* child = transform->GetChild(i);
        GameObject* childGameObject = child != nullptr ? child->GetGameObjectPtr() : nullptr;
        if (childGameObject == nullptr)
            continue;
        Transform* childClone = ProduceHierarchyClones(*childGameObject, child, table);
        if (childClone == nullptr)
            continue;
        // Both directions of the link are set by hand, and children are appended in source order,
        // so siblings keep their order.
        childClone->SetParentInternal(cloneTransform);
        children.push_back(LazyPtr<Transform>(childClone));
    }
    return cloneTransform;
}

// A component leads to its whole game object. One that is detached has none and falls through to
// the single copy at the end, like any object that is neither a component nor a game object.
void ProduceClonesFor(Object& source, TempRemapTable& table)
{
    table.Reserve(kInitialTableCapacity);
    GameObject* gameObject = nullptr;
    if (source.IsDerivedFrom(kGameObjectClassID))
        gameObject = static_cast<GameObject*>(&source);
    else if (source.IsDerivedFrom(kComponentClassID))
        gameObject = static_cast<Component&>(source).GetGameObjectPtr();

    if (gameObject != nullptr)
    {
        // The returned transform is not used: only children get a parent in the recursion, so the
        // topmost clone is given none here.
        ProduceHierarchyClones(*gameObject, GetTransformOf(*gameObject), table);
        return;
    }
    if (Object* clone = ProduceCloneOf(source))
        table.Add(source.GetInstanceID(), clone->GetInstanceID());
}

// Writes the source to memory and reads it back into the clone with the same transfer flag, so
// both sides agree on which fields are present.
void CopyFields(Object& source, Object& clone, BlockMemoryCacheWriter& memory, RemapPPtrTransfer& remap)
{
    BinaryWriteTransfer write(kCloneTransferFlag);
    write.GetCachedWriter().Init(memory);
    source.TransferWrite(write);
    // Writing has to be completed before the blocks and the written length are taken for reading.
    write.GetCachedWriter().CompleteWriting();

    MemoryCacherReadBlocks blocks(memory.GetCacheBlocks(), memory.GetWrittenLength(), memory.GetBlockSize());
    BinaryReadTransfer read(kCloneTransferFlag);
    read.GetCachedReader().Init(blocks, 0, memory.GetWrittenLength());
    clone.TransferRead(read);
    read.GetCachedReader().End();

    // The clone now holds the source's references. Only the clone is remapped; the source keeps
    // its own.
    clone.TransferRemapPPtrs(remap);
}

// Component's GetName and SetName go to the game object, so for a cloned component on "Lamp" the
// new game object becomes "Lamp(Clone)". Descendants keep their names.
void AppendCloneSuffix(Object& clone)
{
    std::string name = clone.GetName();
    name += "(Clone)";
    clone.SetName(name.c_str());
}
}  // namespace cloneobject_detail

using namespace cloneobject_detail;

Object* CopyObjectsIntoClones(Object& source, TempRemapTable& table)
{
    ProduceClonesFor(source, table);
    // Sorted once all pairs are in, ahead of the lookups by the remap functor and Find.
    table.Sort();

    BlockMemoryCacheWriter memory(kMemTempAlloc);
    RemapFunctorTempRemapTable functor(table);
    RemapPPtrTransfer remap(kCloneTransferFlag, true);
    remap.SetGenerateIDFunctor(&functor);
    for (const TempRemapTable::Pair& pair : table.GetPairs())
    {
        Object* original = ResolveInstanceID(pair.first);
        Object* clone = ResolveInstanceID(pair.second);
        if (original != nullptr && clone != nullptr)
            CopyFields(*original, *clone, memory, remap);
    }
    // Looks up the source itself, not its game object: with the pairs 10 to 50 (game object) and
    // 11 to 51 (component), cloning 11 returns object 51.
    return ResolveInstanceID(table.Find(source.GetInstanceID()));
}

void AwakeClones(TempRemapTable& table)
{
    std::vector<Object*> clones;
    clones.reserve(table.GetSize());
    for (const TempRemapTable::Pair& pair : table.GetPairs())
    {
        Object* clone = ResolveInstanceID(pair.second);
        if (clone == nullptr)
            continue;
        // Comes after the field copy, so flags copied from the source do not survive. All clones
        // are collected and cleared before the first one awakes.
        clone->SetHideFlags(0);
        clones.push_back(clone);
    }
    AwakeFromLoadInScriptOrder(clones, kCreatedAwakeFromLoad);
}

Object* CloneSingle(Object& source)
{
    TempRemapTable table;
    Object* clone = CopyObjectsIntoClones(source, table);
    // Renamed before the awake, so code that runs in it sees the final name.
    if (clone != nullptr)
        AppendCloneSuffix(*clone);
    AwakeClones(table);
    return clone;
}

Object* CloneAndPlace(Object& source, const Vector3f& position, const Quaternionf& rotation, TempRemapTable& table)
{
    Object* clone = CopyObjectsIntoClones(source, table);
    // Returns without an awake, as on success; the caller still runs AwakeClones on the table.
    if (clone == nullptr)
        return nullptr;

    Transform* transform = nullptr;
    if (clone->IsDerivedFrom(kComponentClassID))
    {
        GameObject* gameObject = static_cast<Component*>(clone)->GetGameObjectPtr();
        transform = gameObject != nullptr ? GetTransformOf(*gameObject) : nullptr;
    }
    else if (clone->IsDerivedFrom(kGameObjectClassID))
    {
        transform = GetTransformOf(*static_cast<GameObject*>(clone));
    }
    AppendCloneSuffix(*clone);
    if (transform != nullptr)
    {
        // A rect transform gets an awake of its own before it is placed, ahead of the one for all
        // clones in AwakeClones.
        if (transform->GetClassID() == kRectTransformClassID)
            transform->AwakeFromLoad(kDefaultAwakeFromLoad);
        transform->SetPosition(position);
        transform->SetRotation(rotation);
    }
    return clone;
}

Object* InstantiateSingle(Object& source, const Vector3f& position, const Quaternionf& rotation)
{
    TempRemapTable table;
    Object* clone = CloneAndPlace(source, position, rotation, table);
    // Runs after placing, so awake code sees the clone at its position, and also when the clone is
    // null, for whatever the table holds.
    AwakeClones(table);
    return clone;
}
