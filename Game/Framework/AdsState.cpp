#include "Game/Framework/AdsState.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::AdsState, Game::kGameImage, "", "AdsState")
{
    builder.Abstract().Sealed();
    MANAGED_STATIC_FIELD(service);
    MANAGED_STATIC_FIELD(ready);
    MANAGED_STATIC_FIELD(readyChanged);
    MANAGED_METHOD(get_Service);
    MANAGED_METHOD(AddReadyListener);
    MANAGED_METHOD(RemoveReadyListener);
    MANAGED_METHOD(SetReady);
}

MANAGED_REGISTER(Game::InstanceAndFlagQuery, Game::kGameImage, "", "InstanceAndFlagQuery")
{
    builder.Abstract().Sealed();
    MANAGED_METHOD(IsSet);
}

namespace Game
{
managed::Ref<managed::Object> AdsState::service;
bool AdsState::ready = false;
managed::Ref<AdsState::ReadyHandler> AdsState::readyChanged;

void AdsState::AddReadyListener(managed::Ref<ReadyHandler> handler) { readyChanged = ReadyHandler::Combine(readyChanged, handler); }

void AdsState::RemoveReadyListener(managed::Ref<ReadyHandler> handler) { readyChanged = ReadyHandler::Remove(readyChanged, handler); }

void AdsState::SetReady(bool value)
{
    ready = value;
    if (readyChanged)
        readyChanged->Invoke(value);
}
}  // namespace Game
