#include "Runtime/Player/ClassRegistration.h"

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Player/PreloadData.h"
#include "Runtime/Settings/SettingsRegistration.h"

void RegisterAllClasses()
{
    RegisterObjectModelClasses();
    RegisterSceneServiceClasses();
    RegisterSettingsClasses();
    RegisterInputManagerClass();
    RegisterPreloadDataClass();
    RegisterAssetBundleClass();
}
