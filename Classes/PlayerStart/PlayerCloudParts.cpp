/*
 * Hooks the login views, the sharing texts and the open-URL handler into the cloud client, once
 * per process. The outside network classes have a function of their own, which reads the bundle
 * again on each call.
 */
#include "Classes/PlayerStart/PlayerCloudParts.h"

#include "Classes/Plugins/AppLinks.h"
#include "Client/ads/Networks/AdNetworkClasses.h"
#include "Client/apptrack/Packages/AppTrackPackageClasses.h"
#include "Client/core/Cloud.h"
#include "Client/identity/views/LocalizedStrings.h"
#include "Client/identity/views/LoginViewsInstall.h"
#include "Client/social/SharingTexts.h"
#include "Platform/UIKit/Bundle.h"

void InstallOutsideNetworkClasses()
{
    const std::optional<uikit::PropertyValue> value = uikit::Bundle::Main().GetInfoValue("Zelvo_OutsideNetworks");
    // std::get throws on another type, so the type is tested first; a string "true" therefore
    // counts as off.
    if (!value || !std::holds_alternative<bool>(*value) || !std::get<bool>(*value))
        return;
    svc::ads::registerAdNetworkClasses();
    svc::registerAppTrackPackageClasses();
}

void InstallPlayerCloudParts()
{
    static bool s_Installed = false;
    if (s_Installed)
        return;
    s_Installed = true;
    svc::installLoginViews();
    // The sharing dialog speaks the player's language from the client's text tables too.
    svc::setSharingTextLookup(&svc::localizedString);
    InstallOutsideNetworkClasses();
    SetCloudOpenUrlHook(&svc::Cloud::handleOpenUrl);
}
