#pragma once
// Why an object is being awoken.

enum AwakeFromLoadMode
{
    kDefaultAwakeFromLoad = 0,      // created from code
    kPersistentManagerAwakeFromLoad = 1,
    kSceneLoadAwakeFromLoad = 2,
    kLoadManagersAwakeFromLoad = 3, // loaded global managers
    kCreatedAwakeFromLoad = 4,      // created at run time: added components, clones, new game objects
    kActivateAwakeFromLoad = 8,     // activation of a game object
};
