/*
 * Answers questions about a script-level class from its metadata: ancestry, members, attributes,
 * creation and where its instances hold references. Registration first fills a Class through the
 * setters and Add methods; lookups then walk the parent chain and the interface lists. Interface
 * answers are remembered per thread and tied to a global version that hierarchy changes raise.
 * Array classes and type objects are made on first use under the class-building lock, while
 * reference offsets are computed once, so parent, fields and value layout must be complete before
 * the offsets or the array class are asked for.
 */
#include "Platform/Managed/Class.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <typeinfo>

#include "Platform/Managed/Array.h"
#include "Platform/Managed/Image.h"
#include "Platform/Managed/Registration.h"
#include "Platform/Managed/RuntimeType.h"

namespace managed {

namespace {
bool HasAttributeOf(const std::vector<Ref<Object>>& attributes, const Class* attributeClass) {
    for (const Ref<Object>& attribute : attributes)
        if (attribute.Get() != nullptr && attribute->IsInstanceOf(attributeClass)) return true;
    return false;
}

// Counted up whenever a class is made or its parent or interfaces change: a thread's remembered
// answers stand while it is unchanged.
std::atomic<uint64_t> g_HierarchyVersion{1};

// Must come after the change itself: the release pairs with the acquire load in IsSubclassOf, so a
// thread that sees the new number also sees the change. The counter is global, so one change voids
// the answers of all threads.
void HierarchyChanged() { g_HierarchyVersion.fetch_add(1, std::memory_order_release); }

// The last interface answers of this thread: component searches ask the same few pairs for every
// script component they pass, and the walk through implemented lists is long.
struct RememberedSubclass {
    const Class* klass;
    const Class* other;
    uint64_t version;
    bool answer;
};
constexpr size_t kRememberedSubclasses = 8;
constinit thread_local RememberedSubclass t_RememberedSubclasses[kRememberedSubclasses] = {};

// Two pairs may share a slot, and the later one then overwrites the earlier. With klass at 0x1000
// and other at 0x2040 the key is 0x100 ^ 0x81 = 0x181, which lands in slot 1.
RememberedSubclass& RememberedSlot(const Class* klass, const Class* other) {
    const uintptr_t key = (reinterpret_cast<uintptr_t>(klass) >> 4) ^ (reinterpret_cast<uintptr_t>(other) >> 6);
    return t_RememberedSubclasses[key % kRememberedSubclasses];
}

// ValueType is not among these: ComputeReferenceOffsets looks inside such a field instead of
// recording the field's own offset.
bool IsReferenceCode(TypeCode code) {
    return code == TypeCode::String || code == TypeCode::Class || code == TypeCode::GenericInstance ||
           code == TypeCode::Object || code == TypeCode::SzArray;
}
}  // namespace

bool Field::HasAttribute(const Class* attributeClass) const { return HasAttributeOf(customAttributes, attributeClass); }
bool Method::HasAttribute(const Class* attributeClass) const { return HasAttributeOf(customAttributes, attributeClass); }

Class::Class(Image* image, const char* nameSpace, const char* name, Class* parent, TypeCode code)
    : m_Image(image), m_Namespace(nameSpace), m_Name(name), m_Parent(parent), m_Type{code, this} {
    HierarchyChanged();
}

void Class::SetParent(Class* parent) {
    m_Parent = parent;
    HierarchyChanged();
}

void Class::AddInterface(Class* interfaceClass) {
    m_Interfaces.push_back(interfaceClass);
    HierarchyChanged();
}

std::string Class::GetFullName() const {
    if (m_Namespace.empty()) return m_Name;
    return m_Namespace + "." + m_Name;
}

// Interfaces have no parent and implement only interfaces: a class is reached through the
// implemented lists only when it is an interface, and an interface's own answer beyond itself lies
// in its implemented list. Component searches ask this for every script component they pass.
bool Class::IsSubclassOf(const Class* other) const {
    if (other == nullptr) return false;
    if (!other->IsInterface()) {
        for (const Class* klass = this; klass != nullptr; klass = klass->m_Parent)
            if (klass == other) return true;
        return false;
    }
    // The version is read before the walk: should the hierarchy change meanwhile, the answer is
    // stored under the old number and the next call walks again.
    const uint64_t version = g_HierarchyVersion.load(std::memory_order_acquire);
    RememberedSubclass& slot = RememberedSlot(this, other);
    if (slot.klass == this && slot.other == other && slot.version == version) return slot.answer;
    const bool answer = WalksToSubclassOf(other);
    slot = {this, other, version, answer};
    return answer;
}

bool Class::WalksToSubclassOf(const Class* other) const {
    for (const Class* klass = this; klass != nullptr; klass = klass->m_Parent) {
        if (klass == other) return true;
        // If a base lists I2 and I2 lists I1, asking for I1 fails on I2 itself and succeeds one
        // recursion deeper. The lists must not form a cycle, or the recursion might not end.
        for (const Class* implemented : klass->m_Interfaces)
            if (implemented == other || (!implemented->m_Interfaces.empty() && implemented->WalksToSubclassOf(other)))
                return true;
    }
    return false;
}

bool Class::Implements(const Class* interfaceClass) const {
    // IsSubclassOf is true for the class itself, so an interface has to be ruled out here as its
    // own implementer.
    return interfaceClass != nullptr && interfaceClass->IsInterface() && interfaceClass != this && IsSubclassOf(interfaceClass);
}

namespace {
bool SameParameters(const Method* a, const Method* b) {
    return std::strcmp(a->name, b->name) == 0 && a->parameters == b->parameters;
}
}  // namespace

const Method* Class::FindInterfaceImplementation(const Method* interfaceMethod) const {
    if (interfaceMethod == nullptr || !Implements(interfaceMethod->klass)) return nullptr;
    for (const Class* klass = this; klass != nullptr; klass = klass->m_Parent)
        for (const Method* method : klass->m_Methods)
            if (!method->IsStatic() && SameParameters(method, interfaceMethod)) return method;
    return interfaceMethod;
}

std::vector<Class*> Class::GetGenericArguments() const {
    // Argument classes set at run time take precedence over the registered functions, which are
    // called anew on each request; a class with neither gives an empty list.
    if (!m_GenericArgumentClasses.empty()) return m_GenericArgumentClasses;
    std::vector<Class*> arguments;
    for (ClassFunction argument : m_GenericArguments) arguments.push_back(argument());
    return arguments;
}

const Field* Class::FindField(std::string_view name) const {
    for (const Field* field : m_Fields)
        if (name == field->name) return field;
    return nullptr;
}

const Method* Class::FindMethod(std::string_view name, int parameterCount) const {
    for (const Class* klass = this; klass != nullptr; klass = klass->m_Parent)
        for (const Method* method : klass->m_Methods)
            if (name == method->name && (parameterCount < 0 || parameterCount == method->GetParameterCount()))
                return method;
    return nullptr;
}

bool Class::HasAttribute(const Class* attributeClass) const { return HasAttributeOf(m_CustomAttributes, attributeClass); }

void Class::SetEnumBaseType(const Type* type) {
    m_EnumBaseType = type;
    m_ElementClass = type->klass;
}

// Overwrites all three, nulls included, so an array factory given earlier through SetArrayFactory
// is lost.
void Class::SetFactories(ObjectFactory create, BoxFactory box, ArrayFactory arrays) {
    m_Create = create;
    m_Box = box;
    m_ArrayFactory = arrays;
}

Field& Class::AddField(Field field) {
    m_Fields.push_back(new Field(std::move(field)));
    return *m_Fields.back();
}

Method& Class::AddMethod(Method method) {
    m_Methods.push_back(new Method(std::move(method)));
    return *m_Methods.back();
}

Class* Class::GetArrayClass() {
    detail::LockClassBuilding();
    if (m_ArrayClass == nullptr) {
        std::string name = m_Name + "[]";
        auto* arrayClass = new Class(m_Image, m_Namespace.c_str(), name.c_str(), ArrayBase::StaticClass(), TypeCode::SzArray);
        arrayClass->m_ElementClass = this;
        arrayClass->m_InstanceSize = ArrayBase::kHeaderSize;
        arrayClass->m_Flags = kClassSealed | kClassSerializable;
        // Elements have no entry in the array class's offsets, so an array whose elements are or
        // contain references is marked here, which makes its IsAcyclic false.
        arrayClass->m_HasHiddenReferences = !IsValueType() || !GetReferenceOffsets().empty();
        detail::RegisterClassInImage(arrayClass, false);
        m_ArrayClass = arrayClass;
    }
    Class* arrayClass = m_ArrayClass;
    detail::UnlockClassBuilding();
    return arrayClass;
}

Ref<Object> Class::CreateInstance() const {
    if (m_Create == nullptr || (m_Flags & (kClassAbstract | kClassInterface))) return {};
    return m_Create();
}

void Class::RunDefaultConstructor(Object* object) const {
    if (object != nullptr && m_Constructor != nullptr) m_Constructor(object);
}

Ref<Object> Class::Box(const void* value) const { return m_Box ? m_Box(value) : Ref<Object>(); }

// The value lies right after the Object header. The caller must pass a non-null box of the
// expected type and keep it alive while using the pointer into it.
void* Class::Unbox(Object* boxed) { return reinterpret_cast<char*>(boxed) + sizeof(Object); }

Ref<ArrayBase> Class::CreateArray(int32_t length) {
    if (!IsArray() || m_ElementClass->m_ArrayFactory == nullptr) return {};
    return m_ElementClass->m_ArrayFactory(this, length);
}

Object* Class::MakeSystemType() {
    // Made once and kept for the class's life: later calls need no lock.
    detail::LockClassBuilding();
    // A thread that waited for the lock finds the object already made. The counted m_SystemType is
    // what keeps the raw pointer in m_SystemTypeMade valid.
    if (m_SystemType.IsNull()) m_SystemType = New<RuntimeType>(this);
    Object* type = m_SystemType.Get();
    m_SystemTypeMade.store(type, std::memory_order_release);
    detail::UnlockClassBuilding();
    return type;
}

// RuntimeType is final: comparing the dynamic type answers what a dynamic cast would, for less.
Class* Class::FromSystemType(Object* type) {
    if (type == nullptr || typeid(*type) != typeid(RuntimeType)) return nullptr;
    return static_cast<RuntimeType*>(type)->GetRepresentedClass();
}

const std::vector<uint32_t>& Class::GetReferenceOffsets() {
    // Runs once per class: a parent or field added after the first call is not taken in.
    std::call_once(m_ReferenceOffsetsOnce, [this] { ComputeReferenceOffsets(); });
    return m_ReferenceOffsets;
}

bool Class::IsAcyclic() {
    int8_t known = m_Acyclic.load(std::memory_order_acquire);
    if (known < 0) {
        GetReferenceOffsets();
        known = m_Acyclic.load(std::memory_order_acquire);
    }
    return known == 1;
}

void Class::ComputeReferenceOffsets() {
    bool hidden = m_HasHiddenReferences;
    // A parent's offsets count from the object's start and apply unchanged to a derived class; a
    // value type counts from its value and takes none.
    if (m_Parent != nullptr && !m_IsValueType) {
        m_ReferenceOffsets = m_Parent->GetReferenceOffsets();
        hidden = hidden || !m_Parent->IsAcyclic();
    }
    // Value types keep offsets from the value's start; their fields report boxed offsets.
    const uint32_t valueBase = m_IsValueType ? sizeof(Object) : 0;
    for (const Field* field : m_Fields) {
        if (field->IsStatic()) continue;
        // With an Object of 16 bytes, a value type's field reported at 24 is kept as 8; a class
        // embedding that value at 32 then records 32 + 8 = 40.
        uint32_t offset = field->offset - valueBase;
        // Compared with this below because a value type may have an instance field of its own
        // type: entering it would call the same call_once from inside itself and never return.
        Class* fieldClass = field->type->klass;
        if (IsReferenceCode(field->type->code)) {
            m_ReferenceOffsets.push_back(offset);
        } else if (field->type->code == TypeCode::ValueType && fieldClass != this) {
            for (uint32_t inner : fieldClass->GetReferenceOffsets()) m_ReferenceOffsets.push_back(offset + inner);
        }
    }
    m_Acyclic.store(m_ReferenceOffsets.empty() && !hidden ? 1 : 0, std::memory_order_release);
}

}  // namespace managed
