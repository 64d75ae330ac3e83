/*
 * Holds two process-wide tables: the callbacks that classes hand in by ID, and the type records
 * made through Object::RegisterClass. RegisterClassCallbacks has to fill the first before
 * CallClassRegisterCallbacks runs it; that pass then derives the kind-of bitset from the finished
 * records, which object creation and name look-ups also read. Cleanup deletes the callback table
 * but leaves the records, so registering the same classes again after a restart changes nothing.
 */
#include "Runtime/Objects/ClassRegistry.h"

#include <cstring>
#include <map>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Objects/ObjectTable.h"

namespace classregistry_detail
{
// Class IDs below this are also found through a plain array.
constexpr int kMaxDirectClassID = 1 << 16;

// Orders names by their text; the default order of const char* keys would compare addresses, and a
// look-up with another copy of the name would miss.
struct CStringLess
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

struct ClassCallbackEntry
{
    ClassCallback registerClass = nullptr;
    ClassCallback init = nullptr;
    ClassCallback postInit = nullptr;
    ClassCallback cleanup = nullptr;

    bool IsEmpty() const { return !registerClass && !init && !postInit && !cleanup; }
};

struct ClassRegistry
{
    // std::map nodes never move, so the name map may point into the records.
    std::map<int, TypeRecord> classes;
    std::map<const char*, int, CStringLess> names;
    // The records again by class ID, for the look-up of every object creation.
    std::vector<const TypeRecord*> byID;
};

ClassRegistry& GetRegistry()
{
    static ClassRegistry* registry = new ClassRegistry();
    return *registry;
}

std::vector<ClassCallbackEntry>*& CallbackTable()
{
    // Held through a pointer so that cleanup can free the table and a later registration can make
    // a new one.
    static std::vector<ClassCallbackEntry>* table = nullptr;
    return table;
}

std::vector<ClassCallbackEntry>& GetCallbackTable()
{
    if (CallbackTable() == nullptr)
        CallbackTable() = new std::vector<ClassCallbackEntry>();
    return *CallbackTable();
}

template <class Member>
void CallEachCallback(Member member)
{
    // The table may grow while callbacks run: re-read its length each time.
    for (size_t i = 0; i < GetCallbackTable().size(); ++i)
    {
        // The pointer is copied out before the call, since a callback that registers another class
        // may resize the table and move its entries.
        ClassCallback callback = GetCallbackTable()[i].*member;
        if (callback)
            callback();
    }
}
}

using namespace classregistry_detail;

void RegisterClassCallbacks(int classID, ClassCallback registerClass, ClassCallback init, ClassCallback postInit,
                            ClassCallback cleanup)
{
    std::vector<ClassCallbackEntry>& table = GetCallbackTable();
    if (classID < 0)
        return;
    // The table is indexed by class ID: registering 114 first makes 115 entries, and the empty
    // ones are passed over when callbacks run.
    if (table.size() <= static_cast<size_t>(classID))
        table.resize(classID + 1);
    ClassCallbackEntry& entry = table[classID];
    if (!entry.IsEmpty())
    {
        std::string message =
            FormatString("ClassID: %d is already registered. ClassID's have to be unique", classID);
        LogMessage(message.c_str(), 0, "", __LINE__, 0x8011, 0, 0);
    }
    entry = ClassCallbackEntry{registerClass, init, postInit, cleanup};
}

void RegisterBaseClassIfMissing(int baseClassID)
{
    // A base that is already registered ends the work here. Otherwise its own callback may call
    // this function for its base in turn, so a chain is registered from the root down.
    if (baseClassID < 0 || Object::GetTypeRecord(baseClassID) != nullptr)
        return;
    std::vector<ClassCallbackEntry>& table = GetCallbackTable();
    if (static_cast<size_t>(baseClassID) < table.size() && table[baseClassID].registerClass)
        table[baseClassID].registerClass();
}

void CallClassRegisterCallbacks()
{
    CallEachCallback(&ClassCallbackEntry::registerClass);
    BuildDerivedFromBitset();
}

void CallClassInitCallbacks()
{
    CallEachCallback(&ClassCallbackEntry::init);
}

void CallClassPostInitCallbacks()
{
    CallEachCallback(&ClassCallbackEntry::postInit);
}

void CallClassCleanupCallbacks()
{
    CallEachCallback(&ClassCallbackEntry::cleanup);
    delete CallbackTable();
    CallbackTable() = nullptr;
}

uint64_t gDerivedFromBits[kClassCount][kDerivedFromWordsPerClass] = {};

void BuildDerivedFromBitset()
{
    std::vector<uint64_t> rows(static_cast<size_t>(kClassCount) * kDerivedFromWordsPerClass, 0);
    for (const auto& [derivedID, record] : GetRegistry().classes)
    {
        if (derivedID < 0 || derivedID >= kClassCount)
            continue;
        // Each class gets a bit for itself and for its ancestors. A base with ID 114 sets bit 50
        // of word 1, as 114 >> 6 is 1 and 114 & 63 is 50. A base outside the range sets no bit,
        // but the walk goes on through it.
        for (const TypeRecord* base = &record; base != nullptr; base = base->base)
            if (base->classID >= 0 && base->classID < kClassCount)
                rows[static_cast<size_t>(derivedID) * kDerivedFromWordsPerClass + (base->classID >> 6)] |=
                    uint64_t(1) << (base->classID & 63);
    }
    // A restart registers the same classes again: only words that change are
    // written, so look-ups on other threads never see a word being rebuilt.
    for (int derivedID = 0; derivedID < kClassCount; ++derivedID)
        for (int word = 0; word < kDerivedFromWordsPerClass; ++word)
        {
            const uint64_t bits = rows[static_cast<size_t>(derivedID) * kDerivedFromWordsPerClass + word];
            if (gDerivedFromBits[derivedID][word] != bits)
                gDerivedFromBits[derivedID][word] = bits;
        }
}

int GetHighestRegisteredClassID()
{
    const auto& classes = GetRegistry().classes;
    // The map is sorted by ID, so its last key is the highest.
    return classes.empty() ? -1 : classes.rbegin()->first;
}

void Object::RegisterClass(int classID, int baseClassID, const char* name, int size, ObjectFactory factory,
                           bool isAbstract)
{
    ClassRegistry& registry = GetRegistry();
    // A repeated registration keeps the first record, so the pointers that subclasses and byID
    // hold to it stay valid.
    if (registry.classes.count(classID) != 0)
        return;
    TypeRecord& record = registry.classes[classID];
    // Resolved only now: a base registered later would leave this null and cut the class off from
    // its ancestors.
    record.base = GetTypeRecord(baseClassID);
    record.factory = factory;
    record.classID = classID;
    record.name = name;
    record.size = size;
    record.isAbstract = isAbstract;
    // A later class of the same name takes the name over.
    registry.names[record.name.c_str()] = classID;
    if (classID >= 0 && classID < kMaxDirectClassID)
    {
        if (registry.byID.size() <= static_cast<size_t>(classID))
            registry.byID.resize(static_cast<size_t>(classID) + 1, nullptr);
        registry.byID[static_cast<size_t>(classID)] = &record;
    }
}

const TypeRecord* Object::GetTypeRecord(int classID)
{
    const ClassRegistry& registry = GetRegistry();
    // Within the array a null slot already means unregistered, because RegisterClass fills the
    // slot of each ID in the direct range. Negative and large IDs need the map.
    if (classID >= 0 && static_cast<size_t>(classID) < registry.byID.size())
        return registry.byID[static_cast<size_t>(classID)];
    const auto& classes = registry.classes;
    auto found = classes.find(classID);
    return found == classes.end() ? nullptr : &found->second;
}

Object* Object::CreateByClassID(int classID, int instanceID, MemoryLabel label, ObjectCreationMode mode)
{
    const TypeRecord* record = GetTypeRecord(classID);
    if (record == nullptr || record->factory == nullptr)
        return nullptr;
    Object* object = record->factory(label, mode);
    if (object == nullptr)
        return nullptr;

    // An instance ID of 0 asks for a fresh one. In the no-lock mode the ID is taken and the object
    // entered without locking here, so the caller has to hold the object table lock.
    if (instanceID == 0)
    {
        if (mode == kCreateObjectDefaultNoLock)
        {
            object->SetInstanceIDAndClass(TakeRuntimeInstanceIDUnlocked());
            RegisterInObjectTable(object);
        }
        else
        {
            AllocateInstanceID(object);
        }
        return object;
    }

    object->SetInstanceIDAndClass(instanceID);
    // With a given ID, only the two default modes enter the object in the table; in another mode
    // it is returned with its ID set but not entered.
    if (mode == kCreateObjectDefault)
    {
        Mutex::AutoLock lock(GetObjectTableLock());
        RegisterInObjectTable(object);
    }
    else if (mode == kCreateObjectDefaultNoLock)
    {
        RegisterInObjectTable(object);
    }
    return object;
}

void Object::FindAllDerivedClasses(int classID, std::vector<int>& output, bool onlyNonAbstract)
{
    for (const auto& [id, record] : GetRegistry().classes)
    {
        if (onlyNonAbstract && record.isAbstract)
            continue;
        // The walk starts at the record itself, so a class is listed among its own derived
        // classes. Matches are appended in ascending ID order, and what output already held is
        // kept.
        for (const TypeRecord* base = &record; base != nullptr; base = base->base)
        {
            if (base->classID == classID)
            {
                output.push_back(id);
                break;
            }
        }
    }
}

const std::string& Object::ClassIDToString(int classID)
{
    // The result is a reference, so the empty name for an unknown class needs storage that
    // outlives the call.
    static const std::string* empty = new std::string();
    const TypeRecord* record = GetTypeRecord(classID);
    return record ? record->name : *empty;
}

int Object::StringToClassID(const char* name)
{
    if (name == nullptr)
        return kNoClassID;
    const auto& names = GetRegistry().names;
    auto found = names.find(name);
    return found == names.end() ? kNoClassID : found->second;
}

int Object::GetSuperClassID(int classID)
{
    const TypeRecord* record = GetTypeRecord(classID);
    // An unknown class and a class without a base both give 0, so the result alone does not tell
    // them apart.
    return (record && record->base) ? record->base->classID : 0;
}
