/*
 * Reads the members of one decoded JSON object as text. DecodedRecordObject turns a list element
 * into such an object, and the two text readers then look up keys in it, the required one building
 * on the optional one.
 */
#include "Game/Services/JsonRecordFields.h"

#include "Platform/Managed/Exception.h"

namespace Game
{
using managed::Ref;
using managed::String;

Ref<String> OptionalRecordText(const Ref<DecodedObject>& decoded, const char* key)
{
    Ref<managed::Object> value;
    // A null object counts as one without the key. Other values go through ToString, so a number
    // also comes back as text.
    if (!decoded || !decoded->TryGetValue(String::FromUtf8(key), value) || !value)
        return nullptr;
    return value->ToString();
}

Ref<String> RequiredRecordText(const Ref<DecodedObject>& decoded, const char* key)
{
    Ref<String> text = OptionalRecordText(decoded, key);
    if (!text)
        managed::Throw<managed::NullReferenceException>(std::string("The entry has no '") + key + "'.");
    return text;
}

Ref<DecodedObject> DecodedRecordObject(const Ref<managed::Object>& element)
{
    // A null element passes the cast without an exception, so it is caught separately here.
    Ref<DecodedObject> decoded = managed::Cast<DecodedObject>(element);
    if (!decoded)
        managed::Throw<managed::NullReferenceException>("The list holds a null entry.");
    return decoded;
}
}  // namespace Game
