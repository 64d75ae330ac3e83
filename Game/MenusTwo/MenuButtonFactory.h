#pragma once
// MenuButtonFactory: builds the title menu's buttons that depend on the platform from resource
// prefabs: the game-services button (hidden until the menu sees the player signed in) and, where
// gameplay videos can be recorded, the record button.
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class MenuButtonFactoryBase : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(MenuButtonFactoryBase, ZelvoEngine::MonoBehaviour)
public:
    managed::Ref<managed::List<managed::Ref<ZelvoEngine::GameObject>>> buttons;
    managed::Ref<managed::List<managed::Ref<managed::String>>> names;

    void Construct();
};

class MenuButtonFactory : public MenuButtonFactoryBase
{
    MANAGED_CLASS(MenuButtonFactory, MenuButtonFactoryBase)
public:
    static constexpr const char* kPrefabPrefix = "Menu/Buttons/";
    // The object the buttons are placed under, and the object whose menu receives their presses.
    static constexpr const char* kParentName = "ButtonStack";
    static constexpr const char* kReceiverName = "Menu";
    static constexpr const char* kServicesMethod = "OnServicesPressed";
    static constexpr const char* kRecordButtonName = "RecordButton";

    // The resource prefab `name` placed under the parent, half a unit in front of it; its widget
    // sends `method` to the receiver's menu when a method is given. Null when the prefab or the
    // parent is missing.
    static managed::Ref<ZelvoEngine::GameObject> CreateButton(managed::Ref<managed::String> name, managed::Ref<managed::String> method);
    static void CreateMenuButtons();
};
}  // namespace Game
