/*
 * Registers the sign-in event with the script runtime and passes a state to its listeners.
 */
#include "Game/Services/PlatformSignIn.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::PlatformSignIn, Game::kGameImage, "", "PlatformSignIn")
{
    builder.Abstract().Sealed();
    MANAGED_STATIC_FIELD(signedIn);
    MANAGED_METHOD(AddListener);
    MANAGED_METHOD(RemoveListener);
    MANAGED_METHOD(Raise);
}

namespace Game
{
managed::Ref<PlatformSignIn::Handler> PlatformSignIn::signedIn;

void PlatformSignIn::Raise(int32_t state)
{
    // The local reference keeps this round's listeners even if one of them reassigns signedIn;
    // null means nobody listens.
    if (managed::Ref<Handler> handlers = signedIn)
        handlers->Invoke(state);
}
}  // namespace Game
