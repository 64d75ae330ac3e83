/*
 * Listens to a static notice event from Start until OnDestroy and turns each notice into a copy of
 * the notice prefab under the container. The status of the latest notice is kept, because it
 * decides whether the action button shows and is what RequestAction sends back.
 */
#include "Game/Menus/ServiceNoticePanel.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Services/OnlineContentConfig.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/TextMesh.h"

MANAGED_REGISTER(Game::ServiceNoticePanel, Game::kGameImage, "", "ServiceNoticePanel")
{
    MANAGED_FIELD(actionButton);
    MANAGED_FIELD(noticePrefab);
    MANAGED_FIELD(container);
    MANAGED_FIELD(startupObject);
    MANAGED_FIELD(lastStatus);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(OnServiceNotice);
    MANAGED_METHOD(RequestAction);
    MANAGED_METHOD(Show);
    MANAGED_METHOD(Hide);
    MANAGED_METHOD(Close);
}

namespace Game
{
using managed::Ref;
using managed::String;

namespace
{
Ref<OnlineEventHub::NoticeHandler> NoticeHandlerOf(ServiceNoticePanel* panel)
{
    return OnlineEventHub::NoticeHandler::FromMethod(Ref<ServiceNoticePanel>(panel), &ServiceNoticePanel::OnServiceNotice);
}
}  // namespace

void ServiceNoticePanel::Start()
{
    OnlineEventHub::NoticeShown = OnlineEventHub::NoticeHandler::Combine(OnlineEventHub::NoticeShown, NoticeHandlerOf(this));
    if (startupObject)
        ZelvoEngine::Object::Destroy(startupObject.Get());
}

void ServiceNoticePanel::OnDestroy()
{
    // The event is static and outlives the panel, so the handler must be taken off here or later
    // notices would still be sent to a destroyed panel.
    OnlineEventHub::NoticeShown = OnlineEventHub::NoticeHandler::Remove(OnlineEventHub::NoticeShown, NoticeHandlerOf(this));
}

void ServiceNoticePanel::OnServiceNotice(Ref<OnlineEventHub>, Ref<ServiceNotice> notice)
{
    // The container is searched for by name only while the reference is empty, then kept for later
    // notices.
    if (!container)
        container = ZelvoEngine::GameObject::Find(String::FromUtf8(kContainerName));
    // A null notice counts as status 0 and message 0. The status is stored even when no notice
    // object can be made.
    lastStatus = notice ? notice->status : 0;
    if (noticePrefab && container)
    {
        Ref<ZelvoEngine::GameObject> shown = managed::Cast<ZelvoEngine::GameObject>(ZelvoEngine::Object::Instantiate(noticePrefab.Get()));
        shown->get_transform()->set_parent(container->get_transform());
        shown->get_transform()->set_localPosition(ZelvoEngine::Vector3(0, 0, 0));
        if (Ref<ZelvoEngine::TextMesh> text = shown->GetComponent<ZelvoEngine::TextMesh>())
            text->set_text(OnlineContentConfig::GetMessageText(notice ? notice->messageId : 0));
        shown->SetActive(true);
    }
    // The button follows the latest notice alone: status 4 shows it, and a following status 2
    // hides it again.
    if (actionButton)
        actionButton->SetActive(lastStatus == 4 || lastStatus == 5);
}

void ServiceNoticePanel::RequestAction()
{
    // Without a hub in the scene, the request does nothing.
    if (Ref<OnlineEventHub> hub = ZelvoEngine::Object::FindObjectOfType<OnlineEventHub>())
        hub->SendStatus(lastStatus);
}

void ServiceNoticePanel::Show() { get_gameObject()->SetActive(true); }
void ServiceNoticePanel::Hide() { get_gameObject()->SetActive(false); }
}  // namespace Game
