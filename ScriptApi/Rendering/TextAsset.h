#pragma once
// ZelvoEngine.TextAsset: the proxy of a text asset (data tables, localisation documents). Its text
// is its bytes up to the first zero byte decoded as UTF-8 (a byte-order mark dropped, bad sequences
// replaced); its bytes are the stored contents unchanged.
#include "Platform/Managed/Array.h"
#include "ScriptApi/Core/Object.h"

namespace ZelvoEngine
{
class TextAsset : public Object
{
    MANAGED_CLASS(TextAsset, Object)
public:
    managed::Ref<managed::String> get_text();
    managed::Ref<managed::Array<uint8_t>> get_bytes();
    // The text.
    managed::Ref<managed::String> ToString() override;
};
}  // namespace ZelvoEngine
