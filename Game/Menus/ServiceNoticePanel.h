#pragma once
// ServiceNoticePanel: shows the online service's notices: one notice object per notice with the
// message's text, and the action button for the statuses that offer one (4 and 5). The action
// hands the latest notice's status back to the service.
#include "Game/Levels/OnlineEventHub.h"

namespace Game
{
class ServiceNoticePanel : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ServiceNoticePanel, ZelvoEngine::MonoBehaviour)
public:
    // The object the notices go under (the achievement list's parent has the same name).
    static constexpr const char* kContainerName = "OnlineListParent";

    managed::Ref<ZelvoEngine::GameObject> actionButton;
    managed::Ref<ZelvoEngine::GameObject> noticePrefab;
    managed::Ref<ZelvoEngine::GameObject> container;
    managed::Ref<ZelvoEngine::GameObject> startupObject;
    int32_t lastStatus = 0;

    void Start();
    void OnDestroy();
    void OnServiceNotice(managed::Ref<OnlineEventHub> hub, managed::Ref<ServiceNotice> notice);
    void RequestAction();
    void Show();
    void Hide();
    void Close() { Hide(); }
};
}  // namespace Game
