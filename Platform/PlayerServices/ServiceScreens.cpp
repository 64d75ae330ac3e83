#include "Platform/PlayerServices/ServiceScreens.h"

#include "Platform/UIKit/Button.h"
#include "Platform/UIKit/Control.h"
#include "Platform/UIKit/View.h"

namespace playerservices
{
namespace
{
// A screen's view: its Done button centred at its foot, whatever size the presentation gives it.
class ScreenView final : public uikit::View
{
public:
    explicit ScreenView(uikit::Rect frame) : uikit::View(frame) {}
    void SetDoneButton(uikit::Button* button)
    {
        m_Done = button;
        LayoutSubviews();
    }
    void LayoutSubviews() override
    {
        if (m_Done == nullptr)
            return;
        const uikit::Rect bounds = GetBounds();
        m_Done->SetFrame(uikit::Rect{(bounds.width - kDoneWidth) / 2, bounds.height - kDoneHeight - kDoneMargin, kDoneWidth, kDoneHeight});
    }

private:
    static constexpr double kDoneWidth = 160.0, kDoneHeight = 56.0, kDoneMargin = 40.0;
    uikit::Button* m_Done = nullptr;
};
}  // namespace

ServiceScreen::ServiceScreen(std::string title)
    : m_Title(std::move(title)),
      m_View(std::make_unique<ScreenView>(uikit::Rect{0.0, 0.0, 320.0, 480.0})),
      m_DoneButton(std::make_unique<uikit::Button>(uikit::Rect{0.0, 0.0, 0.0, 0.0}))
{
    m_DoneButton->SetTitle("Done", uikit::kControlStateNormal);
    // The game draws these screens (the service's look, in the player's language): the button
    // only takes the tap, so the presenter shows nothing of it.
    m_DoneButton->SetTitleColor(uikit::Color::Clear(), uikit::kControlStateNormal);
    m_DoneButton->SetAdjustsImageWhenHighlighted(false);
    m_DoneButton->AddTarget(uikit::kControlEventTouchUpInside, [this] { Done(); });
    m_View->AddSubview(m_DoneButton.get());
    static_cast<ScreenView*>(m_View.get())->SetDoneButton(m_DoneButton.get());
    SetView(m_View.get());
}

ServiceScreen::~ServiceScreen()
{
    // The presentation ends while the views still exist.
    DismissViewController(false);
    m_DoneButton->RemoveFromSuperview();
    SetView(nullptr);
}

void ServiceScreen::Done()
{
    // The handler may release the screen: it runs last, on a copy.
    DoneHandler handler = m_Done;
    if (handler)
        handler(*this);
}

void ServiceScreen::ViewWillAppear(bool) { m_BackKey.SetActive(true); }

void ServiceScreen::ViewWillDisappear(bool) { m_BackKey.SetActive(false); }

void SignInScreen::Cancel()
{
    std::function<void()> handler = m_Cancel;
    if (handler)
        handler();
}
}  // namespace playerservices
