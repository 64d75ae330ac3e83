#pragma once
// CloudReadRequest: one read of the progress store through the cloud save bridge, holding the
// caller's default and result callback until the bridge answers through one of its two handlers.
// One class per value type; the cloud side stores every value as text.
#include "Game/Levels/ProgressStore.h"

namespace Game
{
class IntReadRequest final : public managed::Object
{
    MANAGED_CLASS(IntReadRequest, managed::Object)
public:
    int32_t fallback = 0;
    managed::Ref<ProgressStore::IntResult> onResult;
    // The text as a decimal int; the default when it does not parse.
    void OnSuccess(managed::Ref<managed::String> text);
    void OnFailure();
};

class FloatReadRequest final : public managed::Object
{
    MANAGED_CLASS(FloatReadRequest, managed::Object)
public:
    float fallback = 0;
    managed::Ref<ProgressStore::FloatResult> onResult;
    void OnSuccess(managed::Ref<managed::String> text);
    void OnFailure();
};

class StringReadRequest final : public managed::Object
{
    MANAGED_CLASS(StringReadRequest, managed::Object)
public:
    managed::Ref<managed::String> fallback;
    managed::Ref<ProgressStore::StringResult> onResult;
    void OnSuccess(managed::Ref<managed::String> text);
    void OnFailure();
};

class BoolReadRequest final : public managed::Object
{
    MANAGED_CLASS(BoolReadRequest, managed::Object)
public:
    bool fallback = false;
    managed::Ref<ProgressStore::BoolResult> onResult;
    // "true" or "false", trimmed, any case; the default otherwise.
    void OnSuccess(managed::Ref<managed::String> text);
    void OnFailure();
};

class HasKeyReadRequest final : public managed::Object
{
    MANAGED_CLASS(HasKeyReadRequest, managed::Object)
public:
    managed::Ref<ProgressStore::BoolResult> onResult;
    // True unless the text is the deleted-key marker.
    void OnSuccess(managed::Ref<managed::String> text);
    void OnFailure();
};
}  // namespace Game
