/*
 * Adds both packages' adapter classes to the class registry and removes them again, by calling
 * each class's own static functions.
 */
#include "Client/apptrack/Packages/AppTrackPackageClasses.h"

#include "Client/apptrack/Tracelet/TraceletSdk.h"
#include "Client/apptrack/Viewtally/ViewtallySdk.h"

namespace svc {

void registerAppTrackPackageClasses()
{
    TraceletSdk::registerClass();
    ViewtallySdk::registerClass();
}

void unregisterAppTrackPackageClasses()
{
    TraceletSdk::unregisterClass();
    ViewtallySdk::unregisterClass();
}

}
