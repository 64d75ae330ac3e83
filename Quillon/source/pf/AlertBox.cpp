#include "Quillon/source/pf/AlertBox.h"

#include <memory>

#include "Platform/UIKit/Application.h"
#include "Quillon/source/lang/EventPump.h"

namespace pf {

class AlertBox::AlertBoxImpl : public AlertBoxImplBase
{
    // Answers the platform's alert for a box: maps the pressed index to its
    // result code and tells the listener.
    class AlertViewDelegate
    {
    public:
        int buttonType = 0;
        AlertBoxListener* listener = nullptr;
        AlertBox* dialog = nullptr;

        void clickedButtonAtIndex(int index)
        {
            const int result = AlertBox::resultFor(buttonType, index);
            if (listener != nullptr)
                listener->onButtonClicked(dialog, result);
        }
    };

public:
    void show(AlertBox* box, const std::string& title, const std::string& message, int buttons,
              AlertBoxListener* listener)
    {
        const bool withDelegate = listener != nullptr;
        if (withDelegate)
        {
            if (!m_delegate)
                m_delegate.reset(new AlertViewDelegate());
            m_delegate->dialog = box;
            m_delegate->buttonType = buttons;
            m_delegate->listener = listener;
        }
        const std::vector<std::string> titles = buttonTitles(buttons, customButtonTitles);
        lang::Ptr<AlertBoxImpl> self = this;
        lang::event::post(lang::event::processEvent, std::function<void()>([self, title, message, titles, withDelegate]() {
                              self->present(title, message, titles, withDelegate);
                          }));
    }

    // The box went away: alerts not yet shown never will be.
    void detach() { m_detached = true; }

private:
    void present(const std::string& title, const std::string& message, const std::vector<std::string>& titles,
                 bool withDelegate)
    {
        uikit::Application* application = uikit::Application::Shared();
        if (m_detached || application == nullptr)
            return;
        const int index = application->GetBackend().ShowMessageBox(title, message, titles);
        if (index >= 0 && withDelegate && !m_detached)
            m_delegate->clickedButtonAtIndex(index);
    }

    std::unique_ptr<AlertViewDelegate> m_delegate;
    bool m_detached = false;
};

AlertBox::AlertBox() : m_impl(new AlertBoxImpl()) {}

AlertBox::~AlertBox()
{
    m_impl->detach();
}

void AlertBox::show(const std::string& title, const std::string& message, int buttons, AlertBoxListener* listener)
{
    m_impl->show(this, title, message, buttons, listener);
}

std::vector<std::string> AlertBox::buttonTitles(int buttons, const std::vector<std::string>& customTitles)
{
    switch (buttons)
    {
    case Ok: return {"Ok"};
    case OkCancel: return {"Ok", "Cancel"};
    case AbortRetryIgnore: return {"Abort", "Retry", "Ignore"};
    case YesNo: return {"Yes", "No"};
    case RetryCancel: return {"Retry", "Cancel"};
    case Custom: return customTitles;
    default: return {};
    }
}

int AlertBox::resultFor(int buttons, int index)
{
    switch (buttons)
    {
    case Ok: return ResultOk;
    case OkCancel: return index == 0 ? ResultOk : ResultCancel;
    case AbortRetryIgnore: return index == 0 ? ResultAbort : index == 1 ? ResultRetry : ResultIgnore;
    case YesNo: return index == 0 ? ResultYes : ResultNo;
    case RetryCancel: return index == 0 ? ResultRetry : ResultCancel;
    case Custom: return ResultCustom + index;
    default: return ResultOk;
    }
}

}
