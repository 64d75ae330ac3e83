#include "Game/Services/ResultSharing.h"

// Below the proxies: the sharing dialog is the client's native view, which the game places and
// reads back; the social proxy has no call for that view (docs/game-and-cloud-client.md).
#include "Bindings/native/SocialInstance.h"
#include "Client/social/ServiceSelectionButton.h"
#include "Client/social/SharingBannerView.h"
#include "Client/social/SharingView.h"
#include "Client/social/SharingViewController.h"
#include "Client/social/SocialServiceSelectionView.h"
#include "Client/social/SocialSharingView.h"
#include "Client/social/SocialSharingViewImpl.h"
#include "Game/Services/SvcGlobals.h"
#include "Platform/UIKit/Screen.h"

namespace Game
{
namespace
{
// An ordinary post (not a score, which the network takes as a number, nor a video), as the social
// values number it: the result's sentence becomes the player's status.
constexpr int32_t kOrdinaryPost = 0;
// The picture the game's server keeps for a shared result: the dialog's preview.
constexpr const char* kPreviewFile = "/files/share-preview.png";

std::string PreviewAddress()
{
    const managed::Ref<managed::String> server = SvcGlobals::GetDefaultServerAddress();
    std::string address = server ? server->ToUtf8() : std::string();
    if (address.empty())
        return address;
    while (!address.empty() && address.back() == '/')
        address.pop_back();
    return address + kPreviewFile;
}

// The view's frame in the coordinates of the dialog's root (the whole screen).
SharingPlace PlaceOf(const uikit::View& view, const uikit::View& root, bool shown)
{
    const uikit::Rect frame = view.GetFrame();
    const uikit::View* parent = view.GetSuperview();
    const uikit::Point origin = parent != nullptr ? parent->ConvertPoint(uikit::Point{frame.x, frame.y}, &root)
                                                  : uikit::Point{frame.x, frame.y};
    return SharingPlace{origin.x, origin.y, frame.width, frame.height, shown};
}

bool Shown(const uikit::View& view) { return view.GetSuperview() != nullptr && !view.IsHidden(); }
}  // namespace

ResultSharing::ResultSharing(const std::string& title, const std::string& text)
{
    // Registering only adds: a second share finds the network already there.
    if (svc::Social* social = svc::bind::socialDirector())
        social->configure({svc::Social::FACEBOOK});
    svc::Social::SharingRequest request;
    request.sharingType = kOrdinaryPost;
    request.title = title;
    request.text = text;
    request.imageURL = PreviewAddress();
    const uikit::Screen& screen = uikit::Screen::Main();
    const uikit::Rect bounds = screen.GetBounds();
    const double scale = screen.GetScale();
    m_View = std::make_unique<svc::SocialSharingView>(0, 0, static_cast<int>(bounds.width * scale),
                                                      static_cast<int>(bounds.height * scale), request);
    const std::weak_ptr<bool> finished = m_Finished;
    m_View->setCallbacks(nullptr, [finished](const std::vector<svc::Social::SharingResponse>&) {
        if (const std::shared_ptr<bool> flag = finished.lock())
            *flag = true;
    });
}

ResultSharing::~ResultSharing() = default;

bool ResultSharing::IsUp() const { return m_View->impl().controller().sharingView().GetSuperview() != nullptr; }

bool ResultSharing::IsDimming() const
{
    // Clear from the moment the dialog starts to slide away.
    return IsUp() && m_View->impl().controller().sharingView().dimView().GetBackgroundColor().alpha > 0.0;
}

SharingPlace ResultSharing::Screen()
{
    const uikit::Rect bounds = uikit::Screen::Main().GetBounds();
    return SharingPlace{0, 0, bounds.width, bounds.height, false};
}

SharingPlace ResultSharing::Board() const
{
    svc::SharingView& view = m_View->impl().controller().sharingView();
    return PlaceOf(view.dialogView(), view, IsUp());
}

SharingPlace ResultSharing::Network() const
{
    svc::SharingView& view = m_View->impl().controller().sharingView();
    const auto& buttons = view.serviceSelectionView().serviceButtons();
    if (buttons.empty())
        return SharingPlace{};
    return PlaceOf(*buttons.front(), view, IsUp() && Shown(*buttons.front()));
}

bool ResultSharing::NetworkSelected() const
{
    const auto& buttons = m_View->impl().controller().sharingView().serviceSelectionView().serviceButtons();
    return !buttons.empty() && buttons.front()->isSelected();
}

SharingPlace ResultSharing::Send() const
{
    svc::SharingView& view = m_View->impl().controller().sharingView();
    return PlaceOf(view.shareButton(), view, IsUp() && Shown(view.shareButton()));
}

SharingPlace ResultSharing::Close() const
{
    svc::SharingView& view = m_View->impl().controller().sharingView();
    return PlaceOf(view.cancelButton(), view, IsUp() && Shown(view.cancelButton()));
}

void ResultSharing::Cancel()
{
    if (IsDimming())
        m_View->impl().controller().sharingView().cancelButton().SendActions(uikit::kControlEventTouchUpInside);
}

ResultSharing::Banner ResultSharing::ShownBanner(SharingPlace& place)
{
    const std::vector<svc::SharingBannerView*> banners = svc::SharingBannerView::shownBanners();
    for (auto banner = banners.rbegin(); banner != banners.rend(); ++banner)
    {
        // A banner fading out has its final, clear state already.
        if ((*banner)->GetSuperview() == nullptr || (*banner)->GetAlpha() <= 0.0)
            continue;
        const uikit::Rect frame = (*banner)->GetFrame();
        place = SharingPlace{frame.x, frame.y, frame.width, frame.height, true};
        const uikit::Color colour = (*banner)->GetBackgroundColor();
        return colour == svc::SharingViewController::confirmationColor() ? kSharedBanner : kFailedBanner;
    }
    place = SharingPlace{};
    return kNoBanner;
}
}  // namespace Game
