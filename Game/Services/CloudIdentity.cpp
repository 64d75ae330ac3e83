#include "Game/Services/CloudIdentity.h"

#include "Bindings/generated/native/ServiceIdentity.h"
#include "Bindings/generated/script/ServiceIdentity.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Services/OnlineServices.h"

MANAGED_REGISTER(Game::CloudIdentity, Game::kGameImage, "", "CloudIdentity")
{
    MANAGED_FIELD(service);
    MANAGED_METHOD(Login);
    MANAGED_METHOD(IsLoggedIn);
}

namespace Game
{
using managed::Ref;
using managed::String;

void CloudIdentity::Login(int32_t method, Ref<Success> onSuccess, Ref<Failure> onFailure)
{
    if (!service)
    {
        if (onFailure)
            onFailure->Invoke(-1, String::FromUtf8(OnlineServices::kNoIdentityText));
        return;
    }
    // The bridge's handlers are of its own types; a missing game handler hears nothing.
    auto loggedIn = Svc::ServiceIdentity::LoggedInHandler::FromCallable(onSuccess.Get(), [onSuccess]() {
        if (onSuccess)
            onSuccess->Invoke();
    });
    auto failed = Svc::ServiceIdentity::LoginFailedHandler::FromCallable(onFailure.Get(), [onFailure](int32_t code, Ref<String> text) {
        if (onFailure)
            onFailure->Invoke(code, text);
    });
    service->login(method, loggedIn, failed);
}

bool CloudIdentity::IsLoggedIn() { return service && service->isLoggedIn(); }

svc::Identity* CloudIdentity::GetNative() const
{
    return static_cast<svc::ServiceIdentity*>(Svc::ServiceIdentity::getNativePtr(service));
}
}  // namespace Game
