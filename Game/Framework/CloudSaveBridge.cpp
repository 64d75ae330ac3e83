#include "Game/Framework/CloudSaveBridge.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::CloudSaveService, Game::kGameImage, "", "CloudSaveService")
{
    MANAGED_METHOD(GetValue);
    MANAGED_METHOD(SetValue);
}

MANAGED_REGISTER(Game::CloudSaveBridge, Game::kGameImage, "", "CloudSaveBridge")
{
    builder.Abstract().Sealed();
    MANAGED_STATIC_FIELD(service);
    MANAGED_METHOD(GetValue);
    MANAGED_METHOD(SetValue);
}

namespace Game
{
managed::Ref<CloudSaveService> CloudSaveBridge::service;

void CloudSaveService::GetValue(managed::Ref<managed::String>, managed::Ref<Success>, managed::Ref<Failure>) {}
void CloudSaveService::SetValue(managed::Ref<managed::String>, managed::Ref<managed::String>) {}

void CloudSaveBridge::GetValue(managed::Ref<managed::String> key, managed::Ref<CloudSaveService::Success> onSuccess,
                               managed::Ref<CloudSaveService::Failure> onFailure)
{
    if (service)
        service->GetValue(std::move(key), std::move(onSuccess), std::move(onFailure));
}

void CloudSaveBridge::SetValue(managed::Ref<managed::String> key, managed::Ref<managed::String> text)
{
    if (service)
        service->SetValue(std::move(key), std::move(text));
}
}  // namespace Game
