#pragma once
// SixTextRecord: an entry of a web service's JSON list, six member texts. ParseList builds one per
// element of a decoded list and fails whole on an element that is not an object or lacks a key.
#include "Game/Services/JsonRecordFields.h"
#include "Platform/Managed/List.h"

namespace Game
{
class SixTextRecord final : public managed::Object
{
    MANAGED_CLASS(SixTextRecord, managed::Object)
public:
    static constexpr const char* kKeys[6] = {"id", "name", "text", "link", "image", "date"};

    managed::Ref<managed::String> A;
    managed::Ref<managed::String> B;
    managed::Ref<managed::String> C;
    managed::Ref<managed::String> D;
    managed::Ref<managed::String> E;
    managed::Ref<managed::String> F;

    SixTextRecord() = default;
    explicit SixTextRecord(const managed::Ref<DecodedObject>& decoded);

    static managed::Ref<managed::List<managed::Ref<SixTextRecord>>> ParseList(const managed::Ref<DecodedList>& decoded);
    managed::Ref<managed::String> ToString() override;
};
}  // namespace Game
