/*
 * Registers two factories and creates nothing itself: each factory call makes a new object and
 * hands its ownership to the caller, so installation has to precede the first request.
 */
#include "Client/identity/views/LoginViewsInstall.h"

#include "Client/identity/AgeQueryDialog.h"
#include "Client/identity/VantorLoginUIImplWrapper.h"
#include "Client/identity/views/SAgeQueryController.h"
#include "Client/identity/views/VantorLoginUIViews.h"

namespace svc {

void installLoginViews()
{
    setLoginViewsFactory([]() -> std::unique_ptr<VantorLoginUIImplWrapper> { return std::make_unique<VantorLoginUIViews>(); });
    setAgeQueryDialogFactory([]() -> std::unique_ptr<AgeQueryDialog> { return std::make_unique<SAgeQueryController>(); });
}

}
