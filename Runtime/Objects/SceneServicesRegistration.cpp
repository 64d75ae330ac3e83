/*
 * Runs four class registrations in a row, starting with the game manager bases from which the tag
 * manager derives.
 */
#include "Runtime/Objects/SceneServicesRegistration.h"

#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/TagManager.h"

void RegisterSceneServiceClasses()
{
    RegisterGameManagerClasses();
    RegisterNamedObjectClass();
    RegisterDelayedCallManagerClass();
    RegisterTagManagerClass();
}
