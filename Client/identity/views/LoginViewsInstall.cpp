#include "Client/identity/views/LoginViewsInstall.h"

#include "Client/identity/AgeQueryDialog.h"
#include "Client/identity/views/SAgeQueryController.h"

namespace svc {

void installLoginViews()
{
    setAgeQueryDialogFactory([]() -> std::unique_ptr<AgeQueryDialog> { return std::make_unique<SAgeQueryController>(); });
}

}
