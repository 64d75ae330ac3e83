/*
 * Applies a depth-structured text description to a live object, its components and its children,
 * largely through reflection. Apply matches the first line to the object, ApplyObject walks
 * components and children, ApplyMembers chooses a reader for each member by the line's type word,
 * and SetMember writes simple values. One reader is handed through all these methods and carries
 * the position, so a method works on lines of its own depth and leaves a line of another depth to
 * its caller. Structs are changed in a boxed copy, which must be written back to its owner
 * afterwards.
 */
#include "Game/Levels/ComponentDescription.h"

#include <cstring>
#include <string>

#include "Game/Framework/GameScripts.h"
#include "Game/Levels/DescriptionKeywords.h"
#include "Platform/Managed/Boxing.h"
#include "Platform/Managed/Reflection/TypeFunctions.h"
#include "Platform/Managed/StandardExceptions.h"
#include "Platform/Managed/Text/NumberParser.h"
#include "ScriptApi/Core/Behaviour.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/ParticleSystem.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector4.h"
#include "ScriptApi/Physics/BoxCollider.h"

MANAGED_REGISTER(Game::ComponentDescription, Game::kGameImage, "", "ComponentDescription")
{
    builder.Sealed();
    MANAGED_METHOD(Apply);
}

namespace Game
{
using managed::Class;
using managed::ClassOf;
using managed::Ref;
using managed::String;
using Keywords = DescriptionKeywords;
using ObjectRef = ComponentDescription::ObjectRef;
using ZelvoEngine::Vector3;

namespace
{
// The most elements an array property is grown to.
constexpr int32_t kMaxArrayLength = 1 << 16;
// Non-public members are included, so a description can reach private fields as well as public
// ones.
constexpr managed::BindingFlags kInstanceMembers =
    managed::BindingFlags::Instance | managed::BindingFlags::Public | managed::BindingFlags::NonPublic;

// A null text equals no word, so a line without a type or name simply fails each comparison.
bool Is(const Ref<String>& text, std::u16string_view word) { return text && text->View() == word; }

// 1 to 7 for a composite word, 0 otherwise.
int CompositeNumber(const Ref<String>& word)
{
    // The position in compositeWords is the number that the switch in ReadElementValue and the
    // tests against 1 rely on, so reordering the words changes what they mean.
    for (int i = 0; i < 7; ++i)
        if (Is(word, Keywords::compositeWords[i]))
            return i + 1;
    return 0;
}

Ref<String> WordText(std::u16string_view text) { return String::New(text); }

// For error messages only: null becomes an empty text and long names are cut to 80 bytes of UTF-8.
std::string Utf8(const Ref<String>& text) { return text ? text->ToUtf8().substr(0, 80) : std::string(); }

// Element lines carry their index in the place of a member name, so the name "3" gives 3, while a
// missing name or "x" throws. Negative numbers pass here; the range is left to the list or array
// that takes the index.
int32_t NameAsIndex(const Ref<DescriptionLine>& line)
{
    int64_t index = 0;
    if (!line->memberName ||
        managed::ParseInteger(line->memberName->View(), INT32_MIN, INT32_MAX, index) != managed::ParseStatus::Ok)
        managed::Throw<managed::FormatException>("element index '" + Utf8(line->memberName) + "' is not an integer");
    return static_cast<int32_t>(index);
}

Ref<managed::FieldInfo> FindField(Class* klass, const Ref<String>& name)
{
    Ref<managed::FieldInfo> field = managed::GetField(klass->GetSystemType(), name, kInstanceMembers);
    // A static field counts as not found, because the values are written to one target object.
    return field && !field->get_IsStatic() ? field : nullptr;
}

Ref<managed::FieldInfo> FindField(const ObjectRef& target, const Ref<String>& name)
{
    return FindField(target->GetClass(), name);
}

// This is the declared class of the field, not the class of the object it holds at the moment.
Class* FieldClass(const Ref<managed::FieldInfo>& field) { return Class::FromSystemType(field->get_FieldType()); }

// The field's object, made with its class's parameterless constructor when the field holds none.
ObjectRef FieldObject(const ObjectRef& target, const Ref<managed::FieldInfo>& field)
{
    ObjectRef value = field->GetValue(target.Get());
    if (value.IsNull())
    {
        value = managed::CreateInstance(field->get_FieldType());
        // Stored at once, so that changes made through the returned reference already belong to
        // the target's field.
        field->SetValue(target.Get(), value.Get());
    }
    return value;
}

// The reflection view of a List<T>: its element class and its methods.
struct ListAccess
{
    ObjectRef list;
    Class* element = nullptr;

    explicit ListAccess(ObjectRef list_) : list(std::move(list_))
    {
        Class* klass = list->GetClass();
        const std::vector<Class*> arguments = klass->GetGenericArguments();
        // A list is recognised by its shape, not its name: one generic argument, a get_Count
        // without arguments and an Insert with two. Anything else is refused before a method is
        // invoked on it.
        if (arguments.size() != 1 || klass->FindMethod("get_Count", 0) == nullptr || klass->FindMethod("Insert", 2) == nullptr)
            managed::Throw<managed::ArgumentException>(std::string("member of class ") + klass->GetFullName() +
                                                       " is not a list");
        element = arguments[0];
    }
    // Finds the method by name and argument count alone and passes the arguments as an object
    // array, so value arguments such as indexes must be boxed by the caller.
    ObjectRef Call(const char* name, std::initializer_list<ObjectRef> arguments)
    {
        const managed::Method* method = list->GetClass()->FindMethod(name, static_cast<int>(arguments.size()));
        Ref<managed::Array<ObjectRef>> values = managed::Array<ObjectRef>::New(static_cast<int32_t>(arguments.size()));
        int32_t i = 0;
        for (const ObjectRef& argument : arguments)
            values->Data()[i++] = argument;
        return managed::New<managed::MethodInfo>(method)->Invoke(list.Get(), values);
    }
    int32_t Count() { return managed::Unbox<int32_t>(Call("get_Count", {}).Get()); }
    ObjectRef Item(int32_t index) { return Call("get_Item", {managed::Box(index)}); }
    // Replaces below the count and inserts otherwise. With three elements, index 1 overwrites the
    // second and index 3 appends a fourth; a greater index goes to Insert unchanged.
    void Put(int32_t index, const ObjectRef& value)
    {
        CheckElement(value);
        if (index < Count())
            Call("set_Item", {managed::Box(index), value});
        else
            Call("Insert", {managed::Box(index), value});
    }
    void CheckElement(const ObjectRef& value)
    {
        // A value element must be boxed as exactly the element class, so a boxed int is refused by
        // a list of floats, and so is null. A reference element may be null, but otherwise has to
        // pass the subclass test.
        if (element->IsValueType() ? value.IsNull() || value->GetClass() != element
                                   : !value.IsNull() && !value->GetClass()->IsSubclassOf(element))
            managed::Throw<managed::ArgumentException>(std::string("list element is not a ") + element->GetFullName());
    }
};

// Copies one element between arrays of the same element class.
void CopyElement(managed::ArrayBase& from, int32_t fromIndex, managed::ArrayBase& to, int32_t toIndex)
{
    // Value elements are copied as raw bytes, using the element size of the destination, so both
    // arrays must have the same layout. References are assigned through ObjectRef instead, so that
    // its assignment operator runs.
    if (to.GetElementClass()->IsValueType())
        std::memcpy(to.GetElementAddress(toIndex), from.GetElementAddress(fromIndex), to.GetElementSize());
    else
        *static_cast<ObjectRef*>(to.GetElementAddress(toIndex)) = *static_cast<ObjectRef*>(from.GetElementAddress(fromIndex));
}

// For a value element the result is a boxed copy, and changes to it reach the array only through
// StoreElement. For a reference element it is the stored object itself, which may be null.
ObjectRef BoxedElement(managed::ArrayBase& array, int32_t index)
{
    array.CheckIndex(index);
    Class* element = array.GetElementClass();
    if (element->IsValueType())
        return element->Box(array.GetElementAddress(index));
    return *static_cast<ObjectRef*>(array.GetElementAddress(index));
}

// Does no index check of its own: callers fetch the same index with BoxedElement first, which
// does. For value elements the value must be a non-null box of the element class, since its bytes
// are copied in unconverted.
void StoreElement(managed::ArrayBase& array, int32_t index, const ObjectRef& value)
{
    Class* element = array.GetElementClass();
    if (element->IsValueType())
        std::memcpy(array.GetElementAddress(index), Class::Unbox(value.Get()), array.GetElementSize());
    else
        *static_cast<ObjectRef*>(array.GetElementAddress(index)) = value;
}

// Adds a component by type name only when the name is a component class that can be added.
Ref<ZelvoEngine::Component> AddComponentNamed(const Ref<ZelvoEngine::GameObject>& object, const Ref<String>& typeName)
{
    const std::string name = typeName->ToUtf8();
    // The engine namespace is tried before the bare name, so an engine class wins over a game
    // class of the same short name.
    Class* klass = managed::FindClassByName("ZelvoEngine." + name);
    if (klass == nullptr)
        klass = managed::FindClassByName(name);
    // The name comes from text, so the class is tested before AddComponent: an unknown, abstract,
    // interface or non-component class gives null instead of an instance.
    if (klass == nullptr || klass->IsAbstract() || klass->IsInterface() ||
        !klass->IsSubclassOf(ClassOf<ZelvoEngine::Component>()))
        return nullptr;
    return object->AddComponent(klass->GetSystemType());
}

template <class T>
T UnboxAs(const ObjectRef& value, const char* member)
{
    // The class must match exactly and no conversion is made, so a boxed int offered to a float
    // setter throws.
    if (value.IsNull() || value->GetClass() != ClassOf<T>())
        managed::Throw<managed::InvalidCastException>(std::string("member ") + member + " takes a " +
                                                      ClassOf<T>()->GetFullName());
    return managed::Unbox<T>(value.Get());
}
}  // namespace

void ComponentDescription::Apply(const Ref<ZelvoEngine::GameObject>& object, const Ref<ComponentTextReader>& reader)
{
    const Ref<DescriptionLine> first = reader->ExpectKeyLine();
    // A description of some other object, or a first line that is not an object line, ends the
    // call without an error and without a change. The name comparison is exact, including case.
    if (!Is(first->lineType, Keywords::objectWord) || !first->valueText ||
        !object->get_name() || first->valueText->View() != object->get_name()->View())
        return;
    // The first line names the object itself, so its components and children are expected one
    // level deeper, at depth 1.
    ApplyObject(object, *reader, 1);
}

// Handles the lines at exactly the given depth and returns at the first line of another depth.
// Children are handled by recursion with the depth raised by one.
void ComponentDescription::ApplyObject(const Ref<ZelvoEngine::GameObject>& object, ComponentTextReader& reader,
                                       int32_t depth)
{
    while (reader.PeekDepth() == depth)
    {
        const Ref<DescriptionLine> line = reader.ExpectKeyLine();
        if (Is(line->lineType, Keywords::componentWord))
        {
            const std::u16string_view full = line->valueText->View();
            // Only the part after the last separator is kept, and a name without a separator is
            // used whole. AddComponentNamed puts the engine namespace back when it looks for the
            // class.
            const size_t separator = full.rfind(Keywords::namespaceSeparator);
            const Ref<String> typeName = WordText(separator == std::u16string_view::npos ? full : full.substr(separator + 1));
            // A component already on the object is reused and changed in place; one is added only
            // when this lookup finds none.
            Ref<ZelvoEngine::Component> component = object->GetComponent(typeName);
            if (!component)
                component = AddComponentNamed(object, typeName);
            if (!component)
                continue;
            // Particle settings are grouped in modules and go through dedicated setters, so they
            // cannot take the general path that looks members up by name.
            if (component->GetClass() == ClassOf<ZelvoEngine::ParticleSystem>())
                ApplyParticleModules(static_cast<ZelvoEngine::ParticleSystem&>(*component), reader, depth + 1);
            else
                ApplyMembers(component, reader, depth + 1);
        }
        else if (Is(line->lineType, Keywords::objectWord))
        {
            Ref<ZelvoEngine::Transform> child = object->get_transform()->Find(line->valueText);
            // Children are never created here, unlike components: a described child that Find does
            // not return stops the whole application with an exception.
            if (!child)
                managed::Throw<managed::ArgumentException>("described child '" + Utf8(line->valueText) + "' of '" +
                                                           Utf8(object->get_name()) + "' does not exist");
            Ref<ZelvoEngine::GameObject> childObject = child->get_gameObject();
            if (childObject)
                ApplyObject(childObject, reader, depth + 1);
        }
    }
}

// The type word decides both how the value is read and how many deeper lines belong to it. A
// branch must use up those deeper lines, because the loop ends as soon as the next depth differs.
// A line whose word matches no branch is consumed and changes nothing.
void ComponentDescription::ApplyMembers(const ObjectRef& target, ComponentTextReader& reader, int32_t depth)
{
    // Checked before any line is read, so a member without an object is reported even if the
    // reader has no lines for it. ApplyNested avoids this for values without members.
    if (target.IsNull())
        managed::Throw<managed::NullReferenceException>("described members of a member that holds no object");
    while (reader.PeekDepth() == depth)
    {
        const Ref<DescriptionLine> line = reader.ExpectTypedLine();
        const Ref<String>& type = line->lineType;
        const Ref<String>& name = line->memberName;
        if (Is(type, Keywords::intWordA) || Is(type, Keywords::intWordB))
            SetMember(target, name, managed::Box(line->AsInt()));
        else if (Is(type, Keywords::floatWord))
            SetMember(target, name, managed::Box(line->AsFloat()));
        else if (Is(type, Keywords::stringWord))
        {
            SetMember(target, name, line->AsString());
            reader.ReadLine();
        }
        else if (Is(type, Keywords::boolWord))
            SetMember(target, name, managed::Box(line->AsBool()));
        else if (Is(type, Keywords::boundsWord))
            SetMember(target, name, managed::Box(ReadBounds(reader, depth + 1)));
        else if (Is(type, Keywords::referenceWord))
        {
            // The line holds a number that the reader resolves to an object. A null result is
            // still written, so it clears the member rather than leaving the old reference.
            Ref<ZelvoEngine::Object> reference = reader.GetReference(line->AsInt());
            SetMember(target, name, reference ? ObjectRef(reference) : ObjectRef());
            // Up to two deeper lines may follow a reference. They are dropped here, since
            // otherwise the loop would meet depth + 1 and stop before the remaining members.
            for (int i = 0; i < 2; ++i)
                if (reader.PeekDepth() == depth + 1)
                    reader.ReadLine();
        }
        else if (Is(type, Keywords::listWord))
            ApplyList(target, name, reader, depth + 1);
        else if (Is(type, Keywords::arrayPropertyWord))
            ApplyArrayProperty(target, name, reader, depth + 1);
        else if (CompositeNumber(type) != 0)
            ApplyComposite(target, name, reader, depth);
    }
}

// Expects three levels: the module line at depth, a value's header one deeper and its number two
// deeper. Only start lifetime, start speed and emission rate are taken over.
void ComponentDescription::ApplyParticleModules(ZelvoEngine::ParticleSystem& particles, ComponentTextReader& reader,
                                                int32_t depth)
{
    while (reader.PeekDepth() == depth)
    {
        const Ref<DescriptionLine> line = reader.ExpectTypedLine();
        if (CompositeNumber(line->lineType) != 1)
            continue;
        int module = -1;
        for (int i = 0; i < 3; ++i)
            if (Is(line->memberName, Keywords::particleModuleNames[i]))
                module = i;
        if (module < 0)
            continue;
        // Module 3 holds bool lines that no setting takes: they are read and dropped.
        while (reader.PeekDepth() == depth + 1)
        {
            const Ref<DescriptionLine> member = reader.ExpectTypedLine();
            // The line has already been read at this point, so continuing is what drops it, for
            // the third module as well as for members that are not composite 1.
            if (module == 2 || CompositeNumber(member->lineType) != 1)
                continue;
            const int value = Is(member->memberName, Keywords::particleValueNames[0])   ? 0
                              : Is(member->memberName, Keywords::particleValueNames[1]) ? 1
                              : Is(member->memberName, Keywords::particleValueNames[2]) ? 2
                                                                                         : -1;
            // The first module takes values 0 and 1, the second takes value 2. For module 0 and
            // value 1 both sides are true and the value is accepted; for module 1 and value 1 they
            // are false and true, so it is passed over. The number must also follow one level
            // deeper.
            if (value < 0 || (module == 0) != (value < 2) || reader.PeekDepth() != depth + 2)
                continue;
            const float number = reader.ExpectTypedLine()->AsFloat();
            if (value == 0)
                particles.set_startLifetime(number);
            else if (value == 1)
                particles.set_startSpeed(number);
            else
                particles.set_emissionRate(number);
        }
    }
}

// A field of the given name comes first. Otherwise a few engine properties are handled by hand,
// each by filling a boxed value from the nested lines and passing it to the setter, because a
// property has no storage that ApplyNested could change directly.
void ComponentDescription::ApplyComposite(const ObjectRef& target, const NameRef& name, ComponentTextReader& reader,
                                          int32_t depth)
{
    if (Ref<managed::FieldInfo> field = FindField(target, name))
    {
        ObjectRef value = field->GetValue(target.Get());
        ApplyNested(value, reader, depth + 1);
        // A struct field was read as a boxed copy, so without this write the nested changes would
        // be lost. An object of a reference class has been changed in place and needs no write.
        if (FieldClass(field)->IsValueType())
            field->SetValue(target.Get(), value.Get());
        return;
    }
    Class* klass = target->GetClass();
    if (klass == ClassOf<ZelvoEngine::Camera>() && Is(name, Keywords::cameraBackgroundName))
    {
        // Starts from zeros, not from the camera's current colour, so a channel that is not
        // described becomes 0. Describing red alone as 1 gives (1, 0, 0, 0), with alpha 0 too.
        ObjectRef colour = managed::Box(ZelvoEngine::Color(0, 0, 0, 0));
        ApplyNested(colour, reader, depth + 1);
        static_cast<ZelvoEngine::Camera&>(*target).set_backgroundColor(managed::Unbox<ZelvoEngine::Color>(colour.Get()));
    }
    else if (klass == ClassOf<ZelvoEngine::BoxCollider>() &&
             (Is(name, Keywords::boxCentreName) || Is(name, Keywords::boxSizeName)))
    {
        auto& box = static_cast<ZelvoEngine::BoxCollider&>(*target);
        const bool centre = Is(name, Keywords::boxCentreName);
        // Starts from the current value, so axes that are not described keep theirs: a size of (1,
        // 2, 3) with only y described as 5 becomes (1, 5, 3).
        ObjectRef value = managed::Box(centre ? box.get_center() : box.get_size());
        ApplyNested(value, reader, depth + 1);
        if (centre)
            box.set_center(managed::Unbox<Vector3>(value.Get()));
        else
            box.set_size(managed::Unbox<Vector3>(value.Get()));
    }
    else if (klass->IsSubclassOf(ClassOf<ZelvoEngine::Transform>()))
    {
        auto& transform = static_cast<ZelvoEngine::Transform&>(*target);
        if (Is(name, Keywords::localRotationName))
        {
            // The nested lines set the four quaternion components, not angles. Components that are
            // not described keep their current values, and the result is not normalised here.
            ObjectRef value = managed::Box(transform.get_localRotation());
            ApplyNested(value, reader, depth + 1);
            transform.set_localRotation(managed::Unbox<ZelvoEngine::Quaternion>(value.Get()));
        }
        else if (Is(name, Keywords::localPositionName) || Is(name, Keywords::localScaleName))
        {
            const bool position = Is(name, Keywords::localPositionName);
            ObjectRef value = managed::Box(position ? transform.get_localPosition() : transform.get_localScale());
            ApplyNested(value, reader, depth + 1);
            if (position)
                transform.set_localPosition(managed::Unbox<Vector3>(value.Get()));
            else
                transform.set_localScale(managed::Unbox<Vector3>(value.Get()));
        }
    }
}

// Tries a field, then a property, then the engine settings handled by hand, and last the
// redirected Vector4 names. The first match wins, and a name that matches nothing is ignored
// without an error. The name is taken by value because aliases replace it on the way.
void ComponentDescription::SetMember(const ObjectRef& target, NameRef name, const ObjectRef& value)
{
    Class* klass = target->GetClass();
    const bool vector4 = klass == ClassOf<ZelvoEngine::Vector4>();
    // The Vector4 alias is applied before the field lookup, so the replaced name is the one
    // searched for.
    if (vector4 && Is(name, Keywords::vectorAliasFrom))
        name = WordText(Keywords::vectorAliasTo);
    if (Ref<managed::FieldInfo> field = FindField(klass, name))
    {
        field->SetValue(target.Get(), value.Get());
        return;
    }
    // The camera alias comes after the field lookup, so a field with the original name would take
    // precedence and only the property and later lookups see the new name.
    if (klass == ClassOf<ZelvoEngine::Camera>() && Is(name, Keywords::cameraAliasFrom))
        name = WordText(Keywords::cameraAliasTo);
    if (Ref<managed::PropertyInfo> property = managed::GetProperty(klass->GetSystemType(), name, kInstanceMembers))
    {
        property->SetValue(target.Get(), value.Get());
        return;
    }
    // Reached only when reflection has found neither a field nor a property of this name, so the
    // setter is called directly.
    if (klass->IsSubclassOf(ClassOf<ZelvoEngine::Behaviour>()) && Is(name, Keywords::enabledName))
    {
        static_cast<ZelvoEngine::Behaviour&>(*target).set_enabled(UnboxAs<bool>(value, "enabled"));
        return;
    }
    if (klass == ClassOf<ZelvoEngine::Camera>() && Is(name, Keywords::orthographicSizeName))
    {
        static_cast<ZelvoEngine::Camera&>(*target).set_orthographicSize(UnboxAs<float>(value, "orthographicSize"));
        return;
    }
    // A last resort for Vector4: two further names are mapped to other fields, and only after the
    // given name has failed as a field and as a property.
    if (vector4)
        for (int i = 0; i < 2; ++i)
            if (Is(name, Keywords::vectorRedirectFrom[i]))
                if (Ref<managed::FieldInfo> field = FindField(klass, WordText(Keywords::vectorRedirectTo[i])))
                    field->SetValue(target.Get(), value.Get());
}

// The first deeper line gives the size and the element lines follow. The size only shortens the
// list; growth comes from the elements themselves, so elements that are not described keep their
// old contents.
void ComponentDescription::ApplyList(const ObjectRef& target, const NameRef& name, ComponentTextReader& reader,
                                     int32_t depth)
{
    Ref<managed::FieldInfo> field = FindField(target, name);
    if (!field)
        return;
    ListAccess list(FieldObject(target, field));
    int32_t size = 0;
    // Without a size line the size stays 0, and the loop below then empties the list.
    if (reader.PeekDepth() == depth)
        size = reader.ExpectTypedLine()->AsInt();
    // Removes from the end, so the remaining indexes do not shift: five elements and a size of 3
    // remove index 4, then 3. The test against 0 stops a negative size at an empty list.
    for (int32_t count = list.Count(); count > size && count > 0; --count)
        list.Call("RemoveAt", {managed::Box(count - 1)});

    Class* element = list.element;
    while (reader.PeekDepth() == depth)
    {
        const Ref<DescriptionLine> line = reader.ExpectTypedLine();
        if (!Is(line->lineType, Keywords::elementWord))
            continue;
        int32_t index = NameAsIndex(line);
        if (element->IsValueType())
        {
            // An index past the end is pulled back to it after one default element has been added.
            // With two elements and index 5, the default goes to 2 and the value to 3. For a class
            // DefaultValueFor does not know, the default is null and CheckElement throws.
            if (index > list.Count())
            {
                list.Put(list.Count(), DefaultValueFor(element));
                index = list.Count();
            }
            // If no value line follows, the result is null, which CheckElement refuses for a value
            // element.
            list.Put(index, ReadElementValue(reader, depth + 1));
        }
        else if (element->IsSubclassOf(ClassOf<ZelvoEngine::Object>()))
        {
            // The line after the element's header holds the reference number. A reference that
            // resolves to null is stored as a null element, which keeps the later indexes in
            // place.
            Ref<ZelvoEngine::Object> reference = reader.GetReference(reader.ExpectTypedLine()->AsInt());
            list.Put(index, reference);
        }
        else
        {
            reader.ReadLine();
            // A missing element is created first, so that Item has an object to return. Being a
            // reference, it is then changed in place and needs no Put afterwards.
            if (index >= list.Count())
                list.Call("Insert", {managed::Box(index), managed::CreateInstance(element->GetSystemType())});
            ApplyNested(list.Item(index), reader, depth + 1);
        }
    }
}

// Rebuilds the array behind a property of the field's object. The name selects the field, while
// the property's name is fixed in the keywords. Elements are copied to a new array, changed there,
// and handed over through the property setter once all of them have been read.
void ComponentDescription::ApplyArrayProperty(const ObjectRef& target, const NameRef& name,
                                              ComponentTextReader& reader, int32_t depth)
{
    Ref<managed::FieldInfo> field = FindField(target, name);
    if (!field)
        return;
    ObjectRef holder = FieldObject(target, field);
    const Ref<String> propertyName = WordText(Keywords::arrayPropertyName);
    while (reader.PeekDepth() == depth)
    {
        reader.ReadLine();
        Ref<managed::PropertyInfo> property =
            managed::GetProperty(holder->GetClass()->GetSystemType(), propertyName, kInstanceMembers);
        if (!property)
            managed::Throw<managed::ArgumentException>("member '" + Utf8(name) + "' has no array property");
        Ref<managed::ArrayBase> current = managed::As<managed::ArrayBase>(property->GetValue(holder.Get()));
        int32_t size = 0;
        if (reader.PeekDepth() == depth + 1)
            size = reader.ExpectTypedLine()->AsInt();
        // At least one element must exist already, because for reference elements the first one
        // supplies the class of those to be created.
        if (!current || current->GetLength() == 0)
            managed::Throw<managed::InvalidOperationException>("array property of '" + Utf8(name) + "' is empty");
        // Checked before the array is allocated, so a damaged size cannot request a huge one. The
        // limit is inclusive: 65536 passes and 65537 throws. A missing size line leaves 0, which
        // gives an empty array.
        if (size < 0 || size > kMaxArrayLength)
            managed::Throw<managed::ArgumentOutOfRangeException>("array size " + std::to_string(size) + " of '" +
                                                                 Utf8(name) + "' is out of range");
        Class* element = current->GetElementClass();
        if (!element->IsValueType())
        {
            ObjectRef first = BoxedElement(*current, 0);
            if (first.IsNull())
                managed::Throw<managed::NullReferenceException>("array property of '" + Utf8(name) + "' starts empty");
            // The first element's actual class replaces the declared one, both for the new array
            // and for the elements created below.
            element = first->GetClass();
        }
        else if (!element->GetReferenceOffsets().empty())
            managed::Throw<managed::NotSupportedException>("array elements holding references are not described");
        Ref<managed::ArrayBase> rebuilt = element->GetArrayClass()->CreateArray(size);
        // Copies only what both arrays have room for. Going from two elements to four keeps 0 and
        // 1 and leaves 2 and 3 to the next loop; going from two to one keeps only 0.
        for (int32_t i = 0; i < size && i < current->GetLength(); ++i)
            CopyElement(*current, i, *rebuilt, i);
        // A boxed value element is not null, so in practice this fills reference elements: the
        // ones added at the end and any that were null in the old array.
        for (int32_t i = 0; i < size; ++i)
            if (BoxedElement(*rebuilt, i).IsNull())
                StoreElement(*rebuilt, i, managed::CreateInstance(element->GetSystemType()));
        while (reader.PeekDepth() == depth + 1)
        {
            const Ref<DescriptionLine> line = reader.ExpectTypedLine();
            if (!Is(line->lineType, Keywords::elementWord))
                continue;
            const int32_t index = NameAsIndex(line);
            while (reader.PeekDepth() == depth + 2)
            {
                const Ref<DescriptionLine> header = reader.ExpectTypedLine();
                // Only these two kinds of header introduce a value; other lines at this depth are
                // read and passed over.
                if (CompositeNumber(header->lineType) != 1 && !Is(header->lineType, Keywords::extraValueWord))
                    continue;
                ObjectRef value = BoxedElement(*rebuilt, index);
                // The value's members are read at the header's own depth, not one deeper as in
                // ApplyComposite.
                ApplyNested(value, reader, depth + 2);
                // Needed for value elements, where the box is a copy; for reference elements it
                // stores the same object again.
                StoreElement(*rebuilt, index, value);
            }
        }
        // The order matters when the holder is a struct: its box must receive the new array before
        // it is copied back into the field.
        property->SetValue(holder.Get(), rebuilt.Get());
        field->SetValue(target.Get(), holder.Get());
    }
}

// ApplyMembers already runs until the depth changes, so the loop acts as a guard: with no line at
// this depth it is not called, and a null value passes without an exception. Struct changes stay
// in the caller's box, and the caller writes them back.
void ComponentDescription::ApplyNested(const ObjectRef& value, ComponentTextReader& reader, int32_t depth)
{
    while (reader.PeekDepth() == depth)
        ApplyMembers(value, reader, depth);
}

// The layout is fixed: a header and its axes for the centre, then the same for the extents. The
// headers are consumed without a look at their names or depth, so only their order tells the two
// apart. The extents are half the size.
ZelvoEngine::Bounds ComponentDescription::ReadBounds(ComponentTextReader& reader, int32_t depth)
{
    ZelvoEngine::Bounds bounds;
    reader.PeekDepth();
    reader.ReadLine();
    bounds.center = ReadAxes(reader, depth + 1);
    reader.PeekDepth();
    reader.ReadLine();
    bounds.extents = ReadAxes(reader, depth + 1);
    return bounds;
}

// Reads at most three lines and goes by their names, so the axes may come in any order. A missing
// axis stays 0: a single y line of 2 gives (0, 2, 0). A line at another depth is left unread for
// the caller.
Vector3 ComponentDescription::ReadAxes(ComponentTextReader& reader, int32_t depth)
{
    Vector3 axes(0, 0, 0);
    for (int round = 0; round < 3; ++round)
    {
        if (reader.PeekDepth() != depth)
            continue;
        const Ref<DescriptionLine> line = reader.ExpectTypedLine();
        if (Is(line->memberName, Keywords::axisNames[0]))
            axes.x = line->AsFloat();
        else if (Is(line->memberName, Keywords::axisNames[1]))
            axes.y = line->AsFloat();
        else if (Is(line->memberName, Keywords::axisNames[2]))
            axes.z = line->AsFloat();
    }
    return axes;
}

// Returns the first value it recognises, boxed, and passes over other lines at the same depth.
// Null means that the depth changed before a value was found.
ObjectRef ComponentDescription::ReadElementValue(ComponentTextReader& reader, int32_t depth)
{
    for (;;)
    {
        if (reader.PeekDepth() != depth)
            return nullptr;
        const Ref<DescriptionLine> line = reader.ExpectTypedLine();
        const Ref<String>& type = line->lineType;
        if (Is(type, Keywords::intWordA) || Is(type, Keywords::intWordB))
            return managed::Box(line->AsInt());
        if (Is(type, Keywords::floatWord))
            return managed::Box(line->AsFloat());
        if (Is(type, Keywords::stringWord))
            return line->AsString();
        if (Is(type, Keywords::boolWord))
            return managed::Box(line->AsBool());
        if (Is(type, Keywords::boundsWord))
            return managed::Box(ReadBounds(reader, depth + 1));
        ObjectRef value;
        // Composite words without a case, numbers 1 and 6, leave the value null, so the search
        // moves on to the next line. The extra value word is not among the composites and is
        // therefore tested under default.
        switch (CompositeNumber(type))
        {
        case 2: value = DefaultValueFor(ClassOf<ZelvoEngine::Color>()); break;
        case 3: value = DefaultValueFor(ClassOf<ZelvoEngine::Vector2>()); break;
        case 4: value = DefaultValueFor(ClassOf<Vector3>()); break;
        case 5: value = DefaultValueFor(ClassOf<ZelvoEngine::Rect>()); break;
        case 7: value = DefaultValueFor(ClassOf<ZelvoEngine::Quaternion>()); break;
        default:
            if (Is(type, Keywords::extraValueWord))
                value = DefaultValueFor(ClassOf<ZelvoEngine::Vector4>());
            break;
        }
        if (value.IsNull())
            continue;
        // The members follow at the header's own depth. They are written into the box made above,
        // so components that are not described stay zero.
        ApplyNested(value, reader, depth);
        return value;
    }
}

// Each call makes a fresh box, so a caller may change it freely. Classes are compared exactly, and
// one that is not listed gives null, which callers must handle.
ObjectRef ComponentDescription::DefaultValueFor(Class* type)
{
    if (type == ClassOf<int32_t>())
        return managed::Box(int32_t(0));
    if (type == ClassOf<float>())
        return managed::Box(0.0f);
    if (type == ClassOf<String>())
        return String::Empty();
    if (type == ClassOf<bool>())
        return managed::Box(false);
    // All-zero values: a quaternion of four zeros, not the identity.
    const Class* zeroed[] = {ClassOf<ZelvoEngine::Bounds>(), ClassOf<ZelvoEngine::Color>(),
                             ClassOf<ZelvoEngine::Vector2>(), ClassOf<Vector3>(),
                             ClassOf<ZelvoEngine::Quaternion>(), ClassOf<ZelvoEngine::Rect>(),
                             ClassOf<ZelvoEngine::Vector4>()};
    for (const Class* klass : zeroed)
        if (type == klass)
            return type->CreateInstance();
    return nullptr;
}
}  // namespace Game
