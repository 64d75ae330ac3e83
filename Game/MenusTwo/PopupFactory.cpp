/*
 * Makes text pop-ups on demand and uses the object's name as the key that keeps a second one from
 * being made. Both entry points look for that name first and call Create only when nothing is
 * found. The texts and the kind reach the pop-up through SendMessage, so this code needs no type
 * for them; the callbacks go to a component on the prefab.
 */
#include "Game/MenusTwo/PopupFactory.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameTags.h"
#include "Game/Menus/MessagePopup.h"
#include "Game/MenusTwo/ClosablePanel.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Resources.h"

MANAGED_REGISTER(Game::PopupFactory, Game::kGameImage, "", "PopupFactory")
{
    builder.Sealed();
    MANAGED_METHOD(ShowInfoPopup);
    MANAGED_METHOD(ShowMessagePopup);
    MANAGED_METHOD(HideNamedChild);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;

Ref<GameObject> PopupFactory::Create(const char* path, const Ref<String>& name, const Ref<String>& message)
{
    Ref<ZelvoEngine::Object> prefab = ZelvoEngine::Resources::Load(String::FromUtf8(path), managed::TypeObjectOf<GameObject>());
    if (!prefab)
        return nullptr;
    Ref<GameObject> popup = managed::Cast<GameObject>(ZelvoEngine::Object::Instantiate(prefab.Get()));
    // The name has to be set here, because the next request finds this pop-up by it; a fresh clone
    // carries a name derived from the prefab.
    popup->set_name(name);
    // The offset runs along the world's forward axis whatever way the camera faces: a camera at z
    // = -10 puts the pop-up at z = -8.5. Without a tagged camera the prefab's own position stays.
    if (Ref<GameObject> camera = GameObject::FindGameObjectWithTag(String::FromUtf8(kInterfaceCameraTag)))
        popup->get_transform()->set_position(camera->get_transform()->get_position() +
                                             ZelvoEngine::Vector3::get_forward() * kCameraDistance);
    popup->SendMessage(String::FromUtf8(kSetTextMessage), message);
    return popup;
}

Ref<GameObject> PopupFactory::ShowInfoPopup(Ref<String> name, Ref<String> message, Ref<Callback> onClosed)
{
    if (Ref<GameObject> existing = GameObject::Find(name))
        return existing;
    Ref<GameObject> popup = Create(kInfoPopupPath, name, message);
    if (popup && onClosed)
        popup->GetComponent<ClosablePanel>()->add_Closed(onClosed);
    return popup;
}

// Kinds other than 2 and 3 are left as they are. Kind 3 gets the same message as kind 2, after its
// named child is hidden.
void PopupFactory::ApplyKind(int32_t kind, const Ref<GameObject>& popup)
{
    if (kind != 2 && kind != 3)
        return;
    if (kind == 3)
        HideNamedChild(popup);
    popup->SendMessage(String::FromUtf8(kSecondActionMessage), ZelvoEngine::SendMessageOptions::DontRequireReceiver);
}

Ref<GameObject> PopupFactory::ShowMessagePopup(int32_t kind, Ref<String> name, Ref<String> message, Ref<Callback> onClosed,
                                               Ref<Callback> onConfirmed)
{
    if (Ref<GameObject> existing = GameObject::Find(name))
    {
        existing->SetActive(true);
        // The kind is applied on reuse too, so it follows the latest request.
        ApplyKind(kind, existing);
        return existing;
    }
    Ref<GameObject> popup = Create(kMessagePopupPath, name, message);
    if (!popup)
        return nullptr;
    ApplyKind(kind, popup);
    Ref<MessagePopup> messages = popup->GetComponent<MessagePopup>();
    if (onClosed)
        messages->add_Closed(onClosed);
    if (onConfirmed)
        messages->add_Confirmed(onConfirmed);
    return popup;
}

// The search covers direct children only; a pop-up without that child is left unchanged.
void PopupFactory::HideNamedChild(Ref<GameObject> popup)
{
    if (Ref<ZelvoEngine::Transform> child = popup->get_transform()->Find(String::FromUtf8(kNamedChild)))
        child->get_gameObject()->SetActive(false);
}
}  // namespace Game
