#pragma once
// ZelvoEngine.Shader: the proxy of an engine shader, found by name; property IDs name material
// properties for the ID forms of Material's calls.
#include <cstdint>

#include "ScriptApi/Core/Object.h"

namespace ZelvoEngine
{
class Shader final : public Object
{
    MANAGED_CLASS(Shader, Object)
public:
    // The shader of that name, or null.
    static managed::Ref<Shader> Find(managed::Ref<managed::String> name);
    // The same ID for the same name for the whole process; -1 for null.
    static int32_t PropertyToID(managed::Ref<managed::String> name);
};
}  // namespace ZelvoEngine
