/*
 * Loads button prefabs from the resources by name, places them under one named parent in the scene
 * and connects their presses to the menu screen. CreateMenuButtons decides which buttons to build
 * and has CreateButton make each one. CreateButton looks the parent and the receiver up by name on
 * each call, so the parent must be in the scene beforehand or no button is made.
 */
#include "Game/MenusTwo/MenuButtonFactory.h"

#include "Game/Framework/GameScripts.h"
#include "Game/MenusTwo/MainMenuScreen.h"
#include "Game/Utility/UiBinding.h"
#include "Game/Utility/UiWidget.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "Platform/VideoRecorder/VideoRecorder.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Platform/Application.h"
#include "ScriptApi/Rendering/Resources.h"

MANAGED_REGISTER(Game::MenuButtonFactoryBase, Game::kGameImage, "", "MenuButtonFactoryBase")
{
    MANAGED_FIELD(buttons);
    MANAGED_FIELD(names);
}

MANAGED_REGISTER(Game::MenuButtonFactory, Game::kGameImage, "", "MenuButtonFactory")
{
    MANAGED_METHOD(CreateButton);
    MANAGED_METHOD(CreateMenuButtons);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;

// Both lists are created before the base class is constructed, so they are empty rather than null
// from then on.
void MenuButtonFactoryBase::Construct()
{
    buttons = managed::New<managed::List<Ref<GameObject>>>();
    names = managed::New<managed::List<Ref<String>>>();
    MonoBehaviour::Construct();
}

Ref<GameObject> MenuButtonFactory::CreateButton(Ref<String> name, Ref<String> method)
{
    // The prefix and the name form the resource path, so "RecordButton" is loaded from
    // "Menu/Buttons/RecordButton".
    Ref<GameObject> prefab = managed::As<GameObject>(ZelvoEngine::Resources::Load(String::FromUtf8(kPrefabPrefix) + name));
    Ref<GameObject> parent = GameObject::Find(String::FromUtf8(kParentName));
    if (!prefab || !parent)
        return nullptr;
    Ref<GameObject> button = managed::Cast<GameObject>(ZelvoEngine::Object::Instantiate(prefab.Get()));
    button->get_transform()->set_parent(parent->get_transform());
    button->set_name(name);
    // The world position is set after the parenting: a parent at (2, 3, 1) puts the button at (2,
    // 3, 1.5).
    button->get_transform()->set_position(parent->get_transform()->get_position() + ZelvoEngine::Vector3(0, 0, 0.5f));
    // A null or empty method skips the binding step; the record button takes this way out.
    if (managed::IsNullOrEmpty(method))
        return button;
    Ref<GameObject> receiver = GameObject::Find(String::FromUtf8(kReceiverName));
    Ref<MainMenuScreen> menu = receiver ? receiver->GetComponent<MainMenuScreen>() : nullptr;
    Ref<UiWidget> widget = button->GetComponent<UiWidget>();
    // If the receiver, its menu, the widget or the binding is missing, the button stays in place
    // unbound and is still returned, so a non-null result does not prove that presses reach the
    // menu.
    if (menu && widget && widget->get_Binding())
        widget->get_Binding()->Bind(menu, method);
    return button;
}

void MenuButtonFactory::CreateMenuButtons()
{
    // The menu shows the services button once the player is signed in.
    if (Ref<GameObject> services = CreateButton(String::FromUtf8(MainMenuScreen::kServicesButton), String::FromUtf8(kServicesMethod)))
    {
        // The renderer and the collider are switched off one by one and the object is not
        // deactivated, so showing the button again means enabling both.
        if (Ref<ZelvoEngine::Renderer> renderer = services->GetComponent<ZelvoEngine::Renderer>())
            renderer->set_enabled(false);
        if (Ref<ZelvoEngine::Collider> collider = services->GetComponent<ZelvoEngine::Collider>())
            collider->set_enabled(false);
    }
    // The editor test comes first, so there the button is made without asking the recorder.
    if (ZelvoEngine::Application::get_isEditor() || videorecorder::GetVideoRecorder().IsSupported())
        CreateButton(String::FromUtf8(kRecordButtonName), nullptr);
}
}  // namespace Game
