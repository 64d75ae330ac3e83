#pragma once
// The argument values of one stored call, as scene data stores them; only the one its mode names
// is used. Script code reads them; only the engine's loading of stored fields writes them.
#include <cstdint>

#include "Platform/Managed/Registration.h"
#include "Platform/Managed/String.h"
#include "ScriptApi/Core/Object.h"

namespace ZelvoEngine {

class StoredCallArguments final : public managed::Object {
    MANAGED_CLASS(StoredCallArguments, managed::Object)
public:
    managed::Ref<ZelvoEngine::Object> get_objectValue() const { return objectValue; }
    managed::Ref<managed::String> get_objectTypeName() const { return objectTypeName; }
    int32_t get_intValue() const { return intValue; }
    float get_floatValue() const { return floatValue; }
    managed::Ref<managed::String> get_stringValue() const { return stringValue; }
    bool get_boolValue() const { return boolValue; }

    // The class of the object argument's parameter: the class named by objectTypeName, looked up
    // first in the engine's assembly, then as given, when it is a class of engine objects; the
    // engine object class otherwise (also for names of no class, value types and other classes).
    managed::Class* ResolveObjectType() const;

private:
    managed::Ref<ZelvoEngine::Object> objectValue;
    managed::Ref<managed::String> objectTypeName;  // assembly-qualified or namespace-qualified
    int32_t intValue = 0;
    float floatValue = 0;
    managed::Ref<managed::String> stringValue;
    bool boolValue = false;
};

}  // namespace ZelvoEngine
