#pragma once
// FourTextRecord: an entry of a web service's JSON list: three required member texts and a fourth
// from an optional key, which a second optional key, when present, replaces. ParseList fails whole
// on an element that is not an object or lacks a required key.
#include "Game/Services/JsonRecordFields.h"
#include "Platform/Managed/List.h"

namespace Game
{
class FourTextRecord final : public managed::Object
{
    MANAGED_CLASS(FourTextRecord, managed::Object)
public:
    static constexpr const char* kKeys[3] = {"id", "name", "text"};
    static constexpr const char* kFirstOptionalKey = "link";
    static constexpr const char* kSecondOptionalKey = "url";

    managed::Ref<managed::String> A;
    managed::Ref<managed::String> B;
    managed::Ref<managed::String> C;
    managed::Ref<managed::String> D;
    // Nothing sets it.
    managed::Ref<managed::String> E;

    FourTextRecord() = default;
    explicit FourTextRecord(const managed::Ref<DecodedObject>& decoded);

    static managed::Ref<managed::List<managed::Ref<FourTextRecord>>> ParseList(const managed::Ref<DecodedList>& decoded);
    managed::Ref<managed::String> ToString() override;
};
}  // namespace Game
