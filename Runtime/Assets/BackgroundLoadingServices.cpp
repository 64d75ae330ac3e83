/*
 * Holds one plain pointer that stays null until a subsystem installs itself, so callers test it
 * before use.
 */
#include "Runtime/Assets/BackgroundLoadingServices.h"

namespace backgroundloadingservices_detail
{
BackgroundLoadingServices* g_Services = nullptr;
}

void SetBackgroundLoadingServices(BackgroundLoadingServices* services)
{
    backgroundloadingservices_detail::g_Services = services;
}

BackgroundLoadingServices* GetBackgroundLoadingServices() { return backgroundloadingservices_detail::g_Services; }
