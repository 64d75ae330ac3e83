/*
 * Fetches sprite measurements from the engine: a managed sprite reference comes in, its bare
 * object pointer goes to an internal call bound by signature string, and the engine's vector goes
 * back as a script vector. The methods are static and keep nothing between calls, so asking again
 * asks the engine again.
 */
#include "ScriptApi/Rendering/DataUtility.h"

#include "Runtime/Math/Vector4f.h"
#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Math/EngineValues.h"
#include "ScriptApi/Rendering/Sprite.h"

namespace
{
using DataUtilityUVCall = InternalCall<Vector4f(managed::Object*)>;

const DataUtilityUVCall s_DataUtilityGetInnerUV("ZelvoEngine.Sprites.DataUtility::GetInnerUV(ZelvoEngine.Sprite)");
const DataUtilityUVCall s_DataUtilityGetOuterUV("ZelvoEngine.Sprites.DataUtility::GetOuterUV(ZelvoEngine.Sprite)");
const DataUtilityUVCall s_DataUtilityGetPadding("ZelvoEngine.Sprites.DataUtility::GetPadding(ZelvoEngine.Sprite)");
// The size comes back through the pointer, unlike the three calls above, which return their vector
// by value.
const InternalCall<void(managed::Object*, Vector2f*)> s_DataUtilityGetMinSize(
    "ZelvoEngine.Sprites.DataUtility::Internal_GetMinSize(ZelvoEngine.Sprite,ZelvoEngine.Vector2&)");
}  // namespace

MANAGED_REGISTER(ZelvoEngine::Sprites::DataUtility, ZelvoEngine::kEngineImage, "ZelvoEngine.Sprites", "DataUtility")
{
    builder.Sealed();
    MANAGED_METHOD(GetInnerUV);
    MANAGED_METHOD(GetOuterUV);
    MANAGED_METHOD(GetPadding);
    MANAGED_METHOD(GetMinSize);
}

namespace ZelvoEngine::Sprites
{
Vector4 DataUtility::GetInnerUV(managed::Ref<Sprite> sprite)
{
    // The engine's vector is taken over as it stands, so Vector4f and Vector4 must keep the same
    // size and field order.
    return ZelvoEngine::detail::Reinterpret<Vector4>(s_DataUtilityGetInnerUV(sprite.Get()));
}
Vector4 DataUtility::GetOuterUV(managed::Ref<Sprite> sprite)
{
    return ZelvoEngine::detail::Reinterpret<Vector4>(s_DataUtilityGetOuterUV(sprite.Get()));
}
Vector4 DataUtility::GetPadding(managed::Ref<Sprite> sprite)
{
    return ZelvoEngine::detail::Reinterpret<Vector4>(s_DataUtilityGetPadding(sprite.Get()));
}
Vector2 DataUtility::GetMinSize(managed::Ref<Sprite> sprite)
{
    // The engine writes into this local, so the conversion has to wait until the call has
    // returned.
    Vector2f size;
    s_DataUtilityGetMinSize(sprite.Get(), &size);
    return FromEngine(size);
}
}  // namespace ZelvoEngine::Sprites
