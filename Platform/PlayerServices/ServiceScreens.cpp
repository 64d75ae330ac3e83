#include "Platform/PlayerServices/ServiceScreens.h"

#include "Platform/UIKit/Button.h"
#include "Platform/UIKit/Control.h"
#include "Platform/UIKit/View.h"

namespace playerservices
{
ServiceScreen::ServiceScreen(std::string title)
    : m_Title(std::move(title)),
      m_View(std::make_unique<uikit::View>(uikit::Rect{0.0, 0.0, 320.0, 480.0})),
      m_DoneButton(std::make_unique<uikit::Button>(uikit::Rect{8.0, 8.0, 80.0, 32.0}))
{
    m_DoneButton->SetTitle("Done", uikit::kControlStateNormal);
    m_DoneButton->AddTarget(uikit::kControlEventTouchUpInside, [this] { Done(); });
    m_View->AddSubview(m_DoneButton.get());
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

void SignInScreen::Cancel()
{
    std::function<void()> handler = m_Cancel;
    if (handler)
        handler();
}
}  // namespace playerservices
