#pragma once
// The promotion overlay's view: framed by the "mainView" element, it takes
// every touch inside its frame from the start. A transparent control covers
// it (a tap on it closes the overlay); the element buttons sit in a content
// view inside. Each element's image loads first; when it arrives the element
// slides or fades in, its display timer starts when it has a duration, and
// the delegate hears it shown. A tap on an element opens its address (https
// only), logs it and closes the overlay. Pressing shows an element at its
// pressed frame. Timers and animations run on the main run loop.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "Client/channel/ChannelPromoImage.h"
#include "Client/channel/PromoElementLayout.h"
#include "Platform/UIKit/Button.h"
#include "Platform/UIKit/View.h"

namespace uikit {
class Control;
}

namespace channel {

class ChannelPromoViewDelegate;

// An element: a press moves it to its pressed frame, any release puts it back.
class ChannelPromoButton : public uikit::Button
{
public:
    using Touch = std::function<void(ChannelPromoButton&)>;
    ChannelPromoButton(const std::string& name, const Touch& down, const Touch& up);
    void TouchesBegan(const uikit::TouchList& touches, const uikit::TouchEvent& event) override;
    void TouchesEnded(const uikit::TouchList& touches, const uikit::TouchEvent& event) override;
    void TouchesCancelled(const uikit::TouchList& touches, const uikit::TouchEvent& event) override;
    const std::string& getName() const { return m_name; }

private:
    std::string m_name;
    Touch m_down;
    Touch m_up;
};

class ChannelPromoUIView : public uikit::View
{
public:
    // Not owned; may be null.
    ChannelPromoUIView(const PromoElementLayout& container, ChannelPromoViewDelegate* delegate);
    ~ChannelPromoUIView() override;

    uikit::View* HitTest(uikit::Point point) override;

    // Needs an image address; a second element of a name replaces the first.
    void addPromoSubview(const PromoElementLayout& element);

    void setDelegate(ChannelPromoViewDelegate* delegate) { m_delegate = delegate; }
    uikit::Control& getBackgroundView() { return *m_backgroundView; }
    uikit::View& getContentView() { return *m_contentView; }
    // Null for a name without a button.
    ChannelPromoButton* getElement(const std::string& name) const;
    bool hasTimer(const std::string& name) const { return m_timers.count(name) != 0; }

    // What the loader calls; public for the loader's callback.
    void promoImageDidLoaded(const std::string& name, uikit::ImagePtr image);

private:
    void controlClicked(ChannelPromoButton* sender);
    void controlTouchDown(ChannelPromoButton& sender);
    void controlTouchUp(ChannelPromoButton& sender);
    void animateViewWillAppear(const std::string& name);
    void animateViewWillDismiss(const std::string& name, const std::function<void()>& dismissed);
    uikit::Rect outside(uikit::Rect frame, const std::string& direction) const;
    void startTimer(const std::string& name, float seconds);
    void cancelTimer(const std::string& name);
    void cancelAllTimers();
    void onTimeout(const std::string& name, uint64_t timer);

    ChannelPromoViewDelegate* m_delegate;
    float m_durationInSeconds = 0.0f;
    std::unique_ptr<uikit::Control> m_backgroundView;
    std::unique_ptr<uikit::View> m_contentView;
    std::map<std::string, std::unique_ptr<ChannelPromoButton>> m_elements;
    std::map<std::string, PromoElementLayout> m_elementParams;
    std::map<std::string, uint64_t> m_timers;
    std::map<std::string, std::unique_ptr<ChannelPromoImage>> m_images;
    // Callbacks of the run loop check it: the view may go first.
    std::shared_ptr<int> m_alive;
};

}
