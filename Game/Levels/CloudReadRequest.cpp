#include "Game/Levels/CloudReadRequest.h"

#include "Game/Framework/GameScripts.h"
#include "Platform/Managed/Text/Numbers.h"
#include "Platform/Managed/Text/StringFunctions.h"

#define GAME_REGISTER_READ_REQUEST(Type)                    \
    MANAGED_REGISTER(Game::Type, Game::kGameImage, "", #Type) \
    {                                                       \
        builder.Sealed();                                   \
        MANAGED_FIELD(fallback);                            \
        MANAGED_FIELD(onResult);                            \
        MANAGED_METHOD(OnSuccess);                          \
        MANAGED_METHOD(OnFailure);                          \
    }
GAME_REGISTER_READ_REQUEST(IntReadRequest)
GAME_REGISTER_READ_REQUEST(FloatReadRequest)
GAME_REGISTER_READ_REQUEST(StringReadRequest)
GAME_REGISTER_READ_REQUEST(BoolReadRequest)
#undef GAME_REGISTER_READ_REQUEST

MANAGED_REGISTER(Game::HasKeyReadRequest, Game::kGameImage, "", "HasKeyReadRequest")
{
    builder.Sealed();
    MANAGED_FIELD(onResult);
    MANAGED_METHOD(OnSuccess);
    MANAGED_METHOD(OnFailure);
}

namespace Game
{
namespace
{
template <class Result, class T>
void Deliver(const managed::Ref<Result>& onResult, T value)
{
    if (onResult)
        onResult->Invoke(value);
}
}  // namespace

void IntReadRequest::OnSuccess(managed::Ref<managed::String> text)
{
    int32_t value = 0;
    Deliver(onResult, managed::Int32::TryParse(text, value) ? value : fallback);
}
void IntReadRequest::OnFailure() { Deliver(onResult, fallback); }

void FloatReadRequest::OnSuccess(managed::Ref<managed::String> text)
{
    float value = 0;
    Deliver(onResult, managed::Single::TryParse(text, value) ? value : fallback);
}
void FloatReadRequest::OnFailure() { Deliver(onResult, fallback); }

void StringReadRequest::OnSuccess(managed::Ref<managed::String> text) { Deliver(onResult, text); }
void StringReadRequest::OnFailure() { Deliver(onResult, fallback); }

void BoolReadRequest::OnSuccess(managed::Ref<managed::String> text)
{
    bool value = false;
    Deliver(onResult, text && managed::Boolean::TryParse(managed::Trim(text), value) ? value : fallback);
}
void BoolReadRequest::OnFailure() { Deliver(onResult, fallback); }

void HasKeyReadRequest::OnSuccess(managed::Ref<managed::String> text)
{
    Deliver(onResult, !managed::StringEquals(text, ProgressStore::MissingMarker()));
}
void HasKeyReadRequest::OnFailure() { Deliver(onResult, false); }
}  // namespace Game
