#pragma once
// SwipePager: a row of screen-wide pages side by side under a content transform, dragged with the
// finger. A release more than a sixteenth of the screen width from the start turns one page (never
// past the ends); the content then glides to the page. A drag of more than one world unit cancels
// the touches, so a swipe never also presses a button. Listeners hear (old page, new page).
#include "Platform/Managed/Delegate.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"

namespace Game
{
class SwipePager : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(SwipePager, ZelvoEngine::MonoBehaviour)
public:
    using PageChangedHandler = managed::Delegate<void(int32_t, int32_t)>;

    static constexpr const char* kBadPageCount = "A pager needs at least one page.";
    static constexpr float kGlideRate = 4.0f;
    static constexpr float kSettledSquaredDistance = 1e-5f;
    static constexpr float kCancelDistance = 1.0f;
    static constexpr int32_t kTurnFraction = 16;

    managed::Ref<ZelvoEngine::Transform> Content;
    ZelvoEngine::Vector3 LastTouch;
    ZelvoEngine::Vector3 TouchStart;
    managed::Ref<ZelvoEngine::Camera> ViewCamera;
    int32_t CurrentPage = 0;
    int32_t PageCount = 1;
    managed::Ref<PageChangedHandler> PageChanged;

    void add_PageChanged(managed::Ref<PageChangedHandler> handler) { PageChanged = PageChangedHandler::Combine(PageChanged, handler); }
    void remove_PageChanged(managed::Ref<PageChangedHandler> handler) { PageChanged = PageChangedHandler::Remove(PageChanged, handler); }
    int32_t get_PageCount() const { return PageCount; }
    int32_t get_CurrentPage() const { return CurrentPage; }
    void set_PageCount(int32_t count);
    void SelectPage(int32_t page);
    void GoToPage(int32_t page);
    ZelvoEngine::Vector3 PagePosition(int32_t page);

    void Awake();
    void Start();
    void Update();

private:
    bool ChangePage(int32_t page);
    void RaisePageChanged(int32_t oldPage, int32_t newPage);
    ZelvoEngine::Vector3 WorldOf(ZelvoEngine::Vector3 screen);
};
}  // namespace Game
