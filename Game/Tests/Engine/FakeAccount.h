/*
 * Builds a cloud identity and an assets service that talk to the cloud fake instead of the real
 * service. Both helpers go through FakeServiceManager, which passes the fake's own client id and
 * secret to the game's normal creation call. The caller supplies the address of a running fake.
 */
#pragma once
// The game's identity and assets over a service manager that the cloud fake accepts (the game's
// own texts name the real service).
#include <string>

#include "Bindings/generated/script/ServiceIdentity.h"
#include "Bindings/generated/script/ServiceManager.h"
#include "Game/Services/ClientAssetsService.h"
#include "Game/Services/CloudIdentity.h"
#include "Game/Services/OnlineServices.h"
#include "TestSupport/CloudFake/FakeIdentityService.h"

namespace gametest
{
inline managed::Ref<Svc::ServiceManager> FakeServiceManager(const std::string& serverUrl)
{
    return Game::OnlineServices::CreateServiceManager(managed::String::FromUtf8(serverUrl),
                                                      managed::String::FromUtf8(testsupport::FakeIdentityService::ClientId),
                                                      managed::String::FromUtf8("1.0"),
                                                      managed::String::FromUtf8(testsupport::FakeIdentityService::ClientSecret), nullptr);
}

// Calls FakeServiceManager itself, as the assets helper does, so a test that needs both must pass
// the same address to each. The identity is set directly on the account.
inline managed::Ref<Game::CloudIdentity> FakeAccount(const std::string& serverUrl)
{
    managed::Ref<Game::CloudIdentity> account = managed::New<Game::CloudIdentity>();
    account->service = FakeServiceManager(serverUrl)->getIdentity();
    return account;
}

inline managed::Ref<Game::ClientAssetsService> FakeAccountAssets(const std::string& serverUrl)
{
    managed::Ref<Game::ClientAssetsService> assets = managed::New<Game::ClientAssetsService>();
    assets->Open(FakeServiceManager(serverUrl)->getAssets());
    return assets;
}
}  // namespace gametest
