#pragma once
// TypeReference: a type named as data. The name is looked up among the game's own classes first,
// then among the class library's; the none literal names no type.
#include "Platform/Managed/String.h"

namespace Game
{
class TypeReference final : public managed::Object
{
    MANAGED_CLASS(TypeReference, managed::Object)
public:
    static constexpr const char* kNone = "(none)";

    // The System.Type object, or null.
    managed::Object* Resolve();

    managed::Ref<managed::String> typeName = managed::String::FromUtf8(kNone);
};
}  // namespace Game
