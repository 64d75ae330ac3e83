#include "Classes/PlayerStart/PlayerCloudParts.h"

#include "Classes/Plugins/AppLinks.h"
#include "Client/core/Cloud.h"
#include "Client/identity/views/LoginViewsInstall.h"

void InstallPlayerCloudParts()
{
    static bool s_Installed = false;
    if (s_Installed)
        return;
    s_Installed = true;
    svc::installLoginViews();
    SetCloudOpenUrlHook(&svc::Cloud::handleOpenUrl);
}
