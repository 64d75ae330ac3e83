/*
 * Gives native code one set of calls for creating managed objects, strings and arrays and for
 * reading and writing reference slots. The string overloads all end in one UTF-8 conversion each
 * way, and reference element access goes through one address calculation. Stores into arrays end
 * in ScriptingSetReferenceField, which keeps the reference counts right. Object and array creation
 * report failure as an empty reference, so callers must test the result.
 */
#include "Runtime/Mono/ScriptingObjects.h"

#include <cstring>

#include "Platform/Managed/Managed.h"
#include "Runtime/Mono/ScriptingExceptions.h"

// ---- Objects ----

managed::Ref<managed::Object> ScriptingObjectNew(managed::Class* klass)
{
    try
    {
        return klass->CreateInstance();
    }
    catch (...)
    {
        return {};
    }
}

void ScriptingRunDefaultConstructor(managed::Object* object)
{
    if (object == nullptr)
        return;
    // Holds a count for the whole call, so the object outlives a constructor that drops the other
    // references to it.
    managed::Ref<managed::Object> keepAlive(object);
    try
    {
        object->GetClass()->RunDefaultConstructor(object);
    }
    catch (const managed::ManagedException& thrown)
    {
        LogScriptingException(thrown.GetException().Get(), 0);
    }
    catch (const std::exception& thrown)
    {
        // LogScriptingException takes a managed exception, so a native one is wrapped with its
        // text as the message.
        managed::Ref<managed::Exception> wrapped = managed::New<managed::Exception>(managed::String::FromUtf8(thrown.what()));
        LogScriptingException(wrapped.Get(), 0);
    }
    catch (...)
    {
        managed::Ref<managed::Exception> wrapped = managed::New<managed::Exception>(managed::String::FromUtf8("native exception"));
        LogScriptingException(wrapped.Get(), 0);
    }
}

// ---- Strings ----

std::string ScriptingStringToCpp(managed::String* string)
{
    if (string == nullptr)
        return std::string();
    return managed::Utf16ToUtf8(string->View());
}

std::string ScriptingStringToCpp(managed::Object* string)
{
    // The cast is unchecked, so a caller unsure of the type has to test it first, as ResultText
    // does with dynamic_cast.
    return ScriptingStringToCpp(static_cast<managed::String*>(string));
}

std::string ScriptingStringFieldToCpp(const void* fieldAddress)
{
    if (fieldAddress == nullptr)
        return std::string();
    return ScriptingStringToCpp(*static_cast<managed::String* const*>(fieldAddress));
}

managed::Ref<managed::String> CreateScriptingString(const char* text)
{
    return managed::String::FromUtf8(text != nullptr ? std::string_view(text) : std::string_view());
}

managed::Ref<managed::String> CreateScriptingString(const std::string& text)
{
    // Passing c_str() drops the length: a five-byte "ab\0cd" becomes "ab".
    // CreateScriptingStringWithLength passes the full length on.
    return CreateScriptingString(text.c_str());
}

managed::Ref<managed::String> CreateScriptingStringWithLength(const char* bytes, std::size_t length)
{
    if (bytes == nullptr)
        length = 0;
    return managed::String::FromUtf8(std::string_view(bytes, length));
}

// ---- Arrays ----

managed::Ref<managed::ArrayBase> CreateScriptingArray(managed::Class* elementClass, int elementSize, int length)
{
    (void)elementSize;
    // A length of 0 passes this test and asks for an empty array.
    if (elementClass == nullptr || length < 0)
        return {};
    try
    {
        return elementClass->GetArrayClass()->CreateArray(length);
    }
    catch (...)
    {
        return {};
    }
}

managed::Class* ScriptingArrayClass(managed::Class* elementClass)
{
    return elementClass->GetArrayClass();
}

int ScriptingArrayElementSize(managed::Class* arrayClass)
{
    return static_cast<int>(arrayClass->GetElementClass()->GetValueSize());
}

int ScriptingArrayLength(managed::ArrayBase* array)
{
    return array != nullptr ? array->GetLength() : 0;
}

void* ScriptingArrayElementPtr(managed::ArrayBase* array, int index, int elementSize)
{
    // The index is widened before multiplying, so large arrays do not overflow int. Index 3 with
    // size 8 gives 24 bytes past the data start. The caller must keep the index between 0 and
    // length - 1.
    return static_cast<char*>(array->GetData()) + static_cast<std::ptrdiff_t>(index) * elementSize;
}

managed::Object** ScriptingArrayObjectElementPtr(managed::ArrayBase* array, int index)
{
    return static_cast<managed::Object**>(ScriptingArrayElementPtr(array, index, sizeof(managed::Object*)));
}

managed::Object* ScriptingArrayGetObject(managed::ArrayBase* array, int index)
{
    return *ScriptingArrayObjectElementPtr(array, index);
}

managed::Object* ScriptingArrayGetElement(managed::ArrayBase* array, int index)
{
    return ScriptingArrayGetObject(array, index);
}

void ScriptingArraySetObject(managed::ArrayBase* array, int index, managed::Object* object)
{
    ScriptingSetReferenceField(ScriptingArrayObjectElementPtr(array, index), object);
}

// ---- Reference fields ----

void ScriptingSetReferenceField(void* slot, managed::Object* object)
{
    // A reference slot holds a Ref<T>: one counted pointer.
    auto** reference = static_cast<managed::Object**>(slot);
    // Counting the new object first matters when it is already in the slot: a sole reference goes
    // 1, 2, 1 instead of reaching 0 in between.
    if (object != nullptr)
        object->AddRef();
    // The slot is overwritten before the release, so code that runs during Release finds the new
    // value there.
    managed::Object* previous = *reference;
    *reference = object;
    if (previous != nullptr)
        previous->Release();
}
