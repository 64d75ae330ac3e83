#pragma once
// Makes the project linear for one scope: player settings with the linear
// colour space on a device that reads and writes sRGB; both put back after.

#include "Runtime/Core/ThreadID.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/SettingsRegistration.h"

class LinearColorSpaceScope
{
public:
    LinearColorSpaceScope()
    {
        // Tests that set up more of the engine may have registered these already.
        if (Object::GetTypeRecord(kPlayerSettingsClassID) == nullptr)
        {
            SetMainThreadID();
            RegisterObjectModelClasses();
            RegisterSceneServiceClasses();
            RegisterSettingsClasses();
            CallClassRegisterCallbacks();
        }
        GetManagerContext().InitializeClassIDs();
        m_HadSRGB = GetDeviceCaps().hasSRGB;
        GetDeviceCaps().hasSRGB = true;
        m_Previous = GetManagerFromContext(ManagerContext::kPlayerSettings);
        m_Settings = CreateManagerFromCode(kPlayerSettingsClassID);
        static_cast<PlayerSettings*>(m_Settings)->m_ActiveColorSpace = 1;
        SetManagerInContext(ManagerContext::kPlayerSettings, m_Settings);
    }
    ~LinearColorSpaceScope()
    {
        SetManagerInContext(ManagerContext::kPlayerSettings, m_Previous);
        DestroySingleObject(m_Settings);
        GetDeviceCaps().hasSRGB = m_HadSRGB;
    }
    LinearColorSpaceScope(const LinearColorSpaceScope&) = delete;
    LinearColorSpaceScope& operator=(const LinearColorSpaceScope&) = delete;

private:
    Object* m_Settings = nullptr;
    Object* m_Previous = nullptr;
    bool m_HadSRGB = false;
};
