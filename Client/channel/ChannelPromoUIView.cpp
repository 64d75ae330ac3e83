/*
 * Builds a transparent control with a content view inside it, and puts one button per named
 * element into that content view. Buttons, layouts, image loaders and running timers sit in maps
 * keyed by the element's name, so the name is what ties a late callback to its element. An
 * arriving image sets off the timer, the appearing animation and the report; a tap cancels the
 * timers and reports the click and the close. Delayed callbacks hold m_alive weakly and do nothing
 * once the view is destroyed. All of this state is used without locks and belongs to the main
 * thread.
 */
#include "Client/channel/ChannelPromoUIView.h"

#include "Client/channel/ChannelConstants.h"
#include "Client/channel/ChannelPromoDelegates.h"
#include "Client/channel/OfflineWebCache.h"
#include "Platform/UIKit/Animation.h"
#include "Platform/UIKit/Color.h"
#include "Platform/UIKit/Control.h"
#include "Platform/UIKit/ImageView.h"
#include "Platform/UIKit/RunLoop.h"
#include "Platform/UIKit/Touch.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/pf/DeviceInfo.h"
#include "Quillon/source/pf/Launcher.h"

namespace channel {

namespace {

const double kSlideSeconds = 0.5;
const double kFadeSeconds = 1.0;

uikit::Rect rectOf(const PromoFrame& frame)
{
    return uikit::Rect{frame.x, frame.y, frame.width, frame.height};
}

void logPromoView(const char* text)
{
    lang::log::write(names::LogTag, lang::log::Info, "%s", text);
}

// Tells whether the first touch lies within the view, in the view's own coordinates. The far edges
// are outside: in a view 100 wide, x = 99.5 counts and x = 100 does not. An empty list or a null
// first touch counts as outside.
bool endsInside(const uikit::TouchList& touches, const uikit::View& view)
{
    if (touches.empty() || touches.front() == nullptr)
        return false;
    const uikit::Point point = touches.front()->LocationInView(&view);
    const uikit::Rect bounds = view.GetBounds();
    return point.x >= 0.0 && point.y >= 0.0 && point.x < bounds.width && point.y < bounds.height;
}

}

ChannelPromoButton::ChannelPromoButton(const std::string& name, const Touch& down, const Touch& up)
    : m_name(name), m_down(down), m_up(up)
{
}

void ChannelPromoButton::TouchesBegan(const uikit::TouchList&, const uikit::TouchEvent&)
{
    if (m_down)
        m_down(*this);
}

void ChannelPromoButton::TouchesEnded(const uikit::TouchList& touches, const uikit::TouchEvent&)
{
    // Inside is judged against the pressed frame the finger saw, before the rest frame comes back.
    const bool inside = endsInside(touches, *this);
    if (m_up)
        m_up(*this);
    // The action comes last because its handler closes the overlay; nothing of the button is used
    // after it.
    if (inside)
        SendActions(uikit::kControlEventTouchUpInside);
}

// A cancelled touch restores the rest frame but sends no action, so it does not count as a tap.
void ChannelPromoButton::TouchesCancelled(const uikit::TouchList&, const uikit::TouchEvent&)
{
    if (m_up)
        m_up(*this);
}

ChannelPromoUIView::ChannelPromoUIView(const PromoElementLayout& container, ChannelPromoViewDelegate* delegate)
    : uikit::View(rectOf(container.rect)), m_delegate(delegate), m_alive(std::make_shared<int>(0))
{
    // The inner views take bounds, not the frame: their coordinates start at the parent's own
    // corner, and using the frame would add the container's offset a second time.
    m_backgroundView.reset(new uikit::Control(GetBounds()));
    m_backgroundView->SetBackgroundColor(uikit::Color::Clear());
    m_backgroundView->AddTarget(uikit::kControlEventTouchUpInside, [this]() { controlClicked(nullptr); });
    AddSubview(m_backgroundView.get());
    m_contentView.reset(new uikit::View(m_backgroundView->GetBounds()));
    m_contentView->SetBackgroundColor(uikit::Color::Clear());
    m_backgroundView->AddSubview(m_contentView.get());
}

ChannelPromoUIView::~ChannelPromoUIView()
{
    logPromoView("ChannelPromoUIView - dealloc");
    // The token goes first, so a delayed call or animation completion that comes later finds it
    // expired and leaves the view alone.
    m_alive.reset();
    cancelAllTimers();
    for (auto& image : m_images)
        image.second->clearDelegate();
    // The buttons and both inner views are detached here, before the members that own them are
    // destroyed, so no parent keeps a pointer to a freed child.
    for (auto& element : m_elements)
        element.second->RemoveFromSuperview();
    m_contentView->RemoveFromSuperview();
    m_backgroundView->RemoveFromSuperview();
}

// Sends a hit on the content view or on an image view to the background control, so that a tap
// beside the buttons closes the overlay. A button is returned as it is, and so is a null hit,
// since a dynamic_cast of null gives null.
uikit::View* ChannelPromoUIView::HitTest(uikit::Point point)
{
    uikit::View* hit = uikit::View::HitTest(point);
    if (hit == m_contentView.get() || dynamic_cast<uikit::ImageView*>(hit) != nullptr)
        return m_backgroundView.get();
    return hit;
}

void ChannelPromoUIView::addPromoSubview(const PromoElementLayout& element)
{
    // Systems below 6.0 show no element; the overlay still closes on a tap.
    if (isSystemVersionBelow6(pf::DeviceInfo().getOSVersion()) || element.imageUrl.empty())
        return;
    const auto earlier = m_elements.find(element.name);
    if (earlier != m_elements.end())
    {
        // The earlier button must leave the content view before the map assignment below destroys
        // it. Its timer goes too, or it would end the new element's display early.
        earlier->second->RemoveFromSuperview();
        cancelTimer(element.name);
    }
    std::unique_ptr<ChannelPromoButton> button(new ChannelPromoButton(
        element.name, [this](ChannelPromoButton& sender) { controlTouchDown(sender); },
        [this](ChannelPromoButton& sender) { controlTouchUp(sender); }));
    ChannelPromoButton* added = button.get();
    button->AddTarget(uikit::kControlEventTouchUpInside, [this, added]() { controlClicked(added); });
    button->SetFrame(rectOf(element.rect));
    m_contentView->AddSubview(added);
    m_elements[element.name] = std::move(button);
    // The layout is stored before the loader starts, because promoImageDidLoaded reads it by name.
    m_elementParams[element.name] = element;
    // Resetting the entry destroys an earlier loader of this name, so its image cannot land on the
    // new button. The callback may hold this plainly, because the view owns the loader and clears
    // its delegate in the destructor.
    m_images[element.name].reset(new ChannelPromoImage(
        element.imageUrl, element.name,
        [this](const std::string& name, uikit::ImagePtr image) { promoImageDidLoaded(name, image); }));
}

ChannelPromoButton* ChannelPromoUIView::getElement(const std::string& name) const
{
    const auto found = m_elements.find(name);
    return found == m_elements.end() ? nullptr : found->second.get();
}

void ChannelPromoUIView::promoImageDidLoaded(const std::string& name, uikit::ImagePtr image)
{
    ChannelPromoButton* button = getElement(name);
    if (button == nullptr)
        return;
    button->SetBackgroundImage(image, uikit::kControlStateNormal);
    const PromoElementLayout& element = m_elementParams[name];
    // The display time counts from the image's arrival, not from addPromoSubview, so a slow load
    // does not shorten it; it does include the appearing animation. With a duration of zero or
    // less no timer runs and the element stays until the overlay goes.
    if (element.durationInSeconds > 0.0f)
    {
        m_durationInSeconds = element.durationInSeconds;
        startTimer(name, m_durationInSeconds);
    }
    animateViewWillAppear(name);
    if (m_delegate)
        m_delegate->promoViewDidShown(name);
}

// Moves the frame by the content view's whole size along one axis and keeps the other. With
// content of 300 by 200 at the origin, a button at (40, 10) goes to (-300, 10) for "left" and to
// (40, 200) for "bottom". An unknown direction returns the frame unchanged.
uikit::Rect ChannelPromoUIView::outside(uikit::Rect frame, const std::string& direction) const
{
    const uikit::Rect content = m_contentView->GetFrame();
    if (direction == "top")
        frame.y = content.y - content.height;
    else if (direction == "left")
        frame.x = content.x - content.width;
    else if (direction == "bottom")
        frame.y = content.y + content.height;
    else if (direction == "right")
        frame.x = content.x + content.width;
    return frame;
}

// Needs a name that has a button; promoImageDidLoaded has checked that. The start state is set
// outside the animation block and the end state inside it, so the change between them is what is
// animated. Any other animation type leaves the button in its place at once.
void ChannelPromoUIView::animateViewWillAppear(const std::string& name)
{
    ChannelPromoButton* button = getElement(name);
    const PromoElementLayout& element = m_elementParams[name];
    if (element.animationType == "slide")
    {
        const uikit::Rect target = button->GetFrame();
        button->SetFrame(outside(target, element.animationFromDirection));
        uikit::Animate("promo slide in", kSlideSeconds, [button, target]() { button->SetFrame(target); });
    }
    else if (element.animationType == "fade")
    {
        button->SetAlpha(0.0);
        uikit::Animate("promo fade in", kFadeSeconds, [button]() { button->SetAlpha(1.0); });
    }
}

void ChannelPromoUIView::animateViewWillDismiss(const std::string& name, const std::function<void()>& dismissed)
{
    ChannelPromoButton* button = getElement(name);
    const PromoElementLayout& element = m_elementParams[name];
    // The completion runs after the animation, when the view and its buttons may already be
    // destroyed, so it calls dismissed only while the token lives.
    const std::weak_ptr<int> alive = m_alive;
    auto completion = [alive, dismissed](bool) {
        if (alive.lock())
            dismissed();
    };
    if (element.animationType == "slide")
    {
        const uikit::Rect away = outside(button->GetFrame(), element.animationFromDirection);
        uikit::Animate("promo slide out", kSlideSeconds, [button, away]() { button->SetFrame(away); }, completion);
    }
    else if (element.animationType == "fade")
    {
        button->SetAlpha(1.0);
        uikit::Animate("promo fade out", kFadeSeconds, [button]() { button->SetAlpha(0.0); }, completion);
    }
}

void ChannelPromoUIView::startTimer(const std::string& name, float seconds)
{
    cancelTimer(name);
    uikit::RunLoop* loop = uikit::GetMainRunLoop();
    if (loop == nullptr)
        return;
    static uint64_t serial = 0;
    // A delayed call is not withdrawn from the run loop; it is made stale by its number. If timer
    // 7 of a name is replaced by timer 8, the call for 7 still comes, finds 8 in the map and
    // returns.
    const uint64_t timer = ++serial;
    m_timers[name] = timer;
    const std::weak_ptr<int> alive = m_alive;
    loop->PerformAfterDelay(
        [this, alive, name, timer]() {
            if (alive.lock())
                onTimeout(name, timer);
        },
        seconds);
}

void ChannelPromoUIView::cancelTimer(const std::string& name)
{
    logPromoView("ChannelPromoUIView - cancelTimer");
    m_timers.erase(name);
}

void ChannelPromoUIView::cancelAllTimers()
{
    logPromoView("ChannelPromoUIView - cancelAllTimers");
    m_timers.clear();
}

void ChannelPromoUIView::onTimeout(const std::string& name, uint64_t timer)
{
    const auto running = m_timers.find(name);
    if (running == m_timers.end() || running->second != timer)
        return;
    logPromoView("ChannelPromoUIView - on time out");
    ChannelPromoButton* button = getElement(name);
    // The button only leaves the screen: it stays in m_elements, so getElement still finds it
    // afterwards.
    animateViewWillDismiss(name, [button]() { button->RemoveFromSuperview(); });
    cancelTimer(name);
}

void ChannelPromoUIView::controlTouchDown(ChannelPromoButton& sender)
{
    logPromoView("ChannelPromoUIView - control touch down ");
    sender.SetFrame(rectOf(m_elementParams[sender.getName()].rectPressed));
}

void ChannelPromoUIView::controlTouchUp(ChannelPromoButton& sender)
{
    logPromoView("ChannelPromoUIView - control touch up ");
    sender.SetFrame(rectOf(m_elementParams[sender.getName()].rect));
}

// A null sender means the background was tapped: the overlay closes with no click report and no
// log event. For an element the order is address, log event, click, close.
void ChannelPromoUIView::controlClicked(ChannelPromoButton* sender)
{
    logPromoView("ChannelPromoUIView - control clicked");
    cancelAllTimers();
    // The delegate and the element are held in locals, so once the delegate is being called no
    // member of the view is read.
    ChannelPromoViewDelegate* delegate = m_delegate;
    if (sender != nullptr)
    {
        const PromoElementLayout element = m_elementParams[sender->getName()];
        if (!element.actionUrl.empty())
            pf::Launcher().openURL(element.actionUrl);
        if (delegate)
        {
            delegate->sentPromoLogEvent(element.name, element.actionUrl);
            delegate->promoViewClicked(element.name);
        }
    }
    if (delegate)
        delegate->promoViewDidClose();
}

}
