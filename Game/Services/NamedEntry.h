#pragma once
// NamedEntry: a plain record with a name (empty from the start).
#include "Platform/Managed/String.h"

namespace Game
{
class NamedEntry : public managed::Object
{
    MANAGED_CLASS(NamedEntry, managed::Object)
public:
    managed::Ref<managed::String> Name = managed::String::Empty();

    managed::Ref<managed::String> get_Name() { return Name; }
};
}  // namespace Game
