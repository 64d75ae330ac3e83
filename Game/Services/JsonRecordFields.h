#pragma once
// The fields of a JSON entry record: one decoded object's member texts, read by fixed keys.
// A required key that is absent, or null, fails with a NullReferenceException naming it.
#include <string>

#include "Platform/Managed/Array.h"
#include "Platform/Managed/Collections/Dictionary.h"
#include "Platform/Managed/String.h"

namespace Game
{
using DecodedObject = managed::Dictionary<managed::Ref<managed::Object>, managed::Ref<managed::Object>>;
using DecodedList = managed::Array<managed::Ref<managed::Object>>;

managed::Ref<managed::String> RequiredRecordText(const managed::Ref<DecodedObject>& decoded, const char* key);
// Null when the key is absent (or its value null).
managed::Ref<managed::String> OptionalRecordText(const managed::Ref<DecodedObject>& decoded, const char* key);
// The element as a decoded object; InvalidCastException naming both types for anything else.
managed::Ref<DecodedObject> DecodedRecordObject(const managed::Ref<managed::Object>& element);
}  // namespace Game
