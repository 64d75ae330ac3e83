/*
 * Calls the registration function of each class group in turn, from the object model to the script
 * manager. These calls only prepare the later register pass, which works on the callbacks they
 * have added. A class that belongs to no engine module needs its call in this list, or the
 * register pass will not get its callbacks from here.
 */
#include "Runtime/Player/ClassRegistration.h"

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/Assets/ResourceManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Networking/MasterServerInterface.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkView.h"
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
    RegisterResourceManagerClass();
    RegisterNetworkManagerClass();
    RegisterNetworkViewClass();
    RegisterMasterServerInterfaceClass();
    RegisterTextAssetClass();
    RegisterMonoScriptClass();
    RegisterMonoBehaviourClass();
    RegisterMonoManagerClass();
}
