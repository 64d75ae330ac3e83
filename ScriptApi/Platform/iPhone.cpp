#include "ScriptApi/Platform/iPhone.h"

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/Object.h"

namespace
{
const InternalCall<int32_t()> s_iPhoneGetGeneration("ZelvoEngine.iPhone::get_generation()");
}  // namespace

MANAGED_REGISTER(ZelvoEngine::iPhone, ZelvoEngine::kEngineImage, "ZelvoEngine", "iPhone")
{
    builder.Sealed();
    MANAGED_METHOD(get_generation);
}

namespace ZelvoEngine
{
int32_t iPhone::get_generation() { return s_iPhoneGetGeneration(); }
}  // namespace ZelvoEngine
