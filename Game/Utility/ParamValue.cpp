/*
 * Keeps call arguments as editable data and turns them back into real objects. Merge shapes a list
 * of entries after a member's parameters, SetValue fills an entry from an object, and
 * ArgumentValues builds the array for the call. The parameter type of an entry decides which of
 * its value fields is written and read, so the type has to be in place before a value is set.
 */
#include "Game/Utility/ParamValue.h"

#include "Game/Framework/GameScripts.h"
#include "Platform/Managed/Boxing.h"
#include "Platform/Managed/Class.h"
#include "Platform/Managed/Text/Enum.h"
#include "Platform/Managed/Text/Numbers.h"
#include "Platform/Managed/Text/StringFunctions.h"

MANAGED_REGISTER(Game::ParamValue, Game::kGameImage, "", "ParamValue")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(parameterType);
    MANAGED_FIELD(typeDisplayName);
    MANAGED_FIELD(parameterName);
    MANAGED_FIELD(stringValue);
    MANAGED_FIELD(intValue);
    MANAGED_FIELD(boolValue);
    MANAGED_METHOD(SetValue);
}

namespace Game
{
namespace
{
using managed::Class;
using managed::Ref;

Class* ClassOfEntry(const ParamValue& entry)
{
    return entry.parameterType.IsNull() ? nullptr : Class::FromSystemType(entry.parameterType.Get());
}

// Only type and names are filled in; the value fields keep their defaults of empty text, 0 and
// false. A third parameter without a name, at index 2, becomes "arg2".
Ref<ParamValue> FreshEntry(const ParamValue::Shape& parameter, int32_t index)
{
    Ref<ParamValue> entry = managed::New<ParamValue>();
    entry->parameterType = Ref<managed::Object>(parameter.klass->GetSystemType());
    entry->typeDisplayName = managed::String::FromUtf8(parameter.klass->GetName());
    // Method metadata keeps no parameter names: there the position names the parameter.
    entry->parameterName = parameter.name != nullptr ? managed::String::FromUtf8(parameter.name)
                                                     : MANAGED_STR("arg") + managed::Int32::ToString(index);
    return entry;
}
}  // namespace

void ParamValue::SetValue(Ref<managed::Object> value)
{
    Class* type = ClassOfEntry(*this);
    // The classes must be identical, so an integer offered to an enumeration parameter, or an
    // object of a derived class, leaves the entry unchanged.
    if (value.IsNull() || type == nullptr || value->GetClass() != type)
        return;
    // An enumeration has a class of its own that no comparison below would match, so it is
    // recognised by its kind and stored as text.
    if (type->IsEnum())
        stringValue = managed::Enum::ToString(value.Get());
    else if (type == managed::ClassOf<int32_t>())
        intValue = managed::Unbox<int32_t>(value.Get());
    else if (type == managed::ClassOf<bool>())
        boolValue = managed::Unbox<bool>(value.Get());
    else if (type == managed::ClassOf<managed::String>())
        stringValue = managed::Cast<managed::String>(value);
}

Ref<ParamValue::ParamList> ParamValue::Merge(Ref<ParamList>& cached, const std::vector<Shape>& shape)
{
    Ref<ParamList> fresh = managed::New<ParamList>();
    for (std::size_t i = 0; i < shape.size(); ++i)
        fresh->Add(FreshEntry(shape[i], static_cast<int32_t>(i)));
    if (cached.IsNull())
    {
        cached = fresh;
        return cached;
    }
    // Existing entry objects are updated in place rather than replaced, which keeps their values.
    // With three cached entries and two parameters, entries 0 and 1 take the new types and entry 2
    // becomes typeless.
    const int32_t freshCount = fresh->get_Count();
    for (int32_t i = 0; i < cached->get_Count(); ++i)
    {
        const Ref<ParamValue>& entry = cached->get_Item(i);
        if (i < freshCount)
        {
            const Ref<ParamValue>& source = fresh->get_Item(i);
            entry->parameterType = source->parameterType;
            entry->typeDisplayName = source->typeDisplayName;
            entry->parameterName = source->parameterName;
        }
        else
        {
            // The entry and its values stay in the list, so a later merge with a longer shape can
            // give it a type again.
            entry->parameterType = nullptr;
        }
    }
    for (int32_t i = cached->get_Count(); i < freshCount; ++i)
        cached->Add(fresh->get_Item(i));
    return cached;
}

Ref<managed::Array<Ref<managed::Object>>> ParamValue::ArgumentValues(const Ref<ParamList>& parameters)
{
    // The typed entries are counted here, but the loop below reads the first count positions. This
    // relies on typeless entries standing at the end, as Merge leaves them: two typed entries
    // followed by a typeless one give an array of two.
    int32_t count = 0;
    for (const Ref<ParamValue>& entry : *parameters)
        if (!entry.IsNull() && !entry->parameterType.IsNull())
            ++count;
    Ref<managed::Array<Ref<managed::Object>>> values = managed::Array<Ref<managed::Object>>::New(count);
    for (int32_t i = 0; i < count; ++i)
    {
        const Ref<ParamValue>& entry = parameters->get_Item(i);
        Class* type = entry.IsNull() ? nullptr : ClassOfEntry(*entry);
        if (type == nullptr)
            continue;
        if (type->IsEnum())
            // No name entered yet (a fresh entry) is the enumeration's zero value, so that a binding
            // can be made before its value is set.
            values->Data()[i] = managed::IsNullOrEmpty(entry->stringValue)
                                    ? type->CreateInstance()
                                    : managed::Enum::Parse(entry->parameterType.Get(), entry->stringValue, false);
        else if (type == managed::ClassOf<int32_t>())
            values->Data()[i] = managed::Box(entry->intValue);
        else if (type == managed::ClassOf<bool>())
            values->Data()[i] = managed::Box(entry->boolValue);
        else if (type == managed::ClassOf<managed::String>())
            values->Data()[i] = entry->stringValue;
    }
    return values;
}
}  // namespace Game
