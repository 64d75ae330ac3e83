#pragma once
// A modal alert with a title, a message and one of a fixed set of button
// rows; the listener hears which button was pressed as a result code that
// does not depend on the button's place:
//
//   set 0 "Ok"                       1
//   set 1 "Ok" "Cancel"              1, 2
//   set 2 "Abort" "Retry" "Ignore"   3, 4, 5
//   set 3 "Yes" "No"                 6, 7
//   set 4 "Retry" "Cancel"           4, 2
//   set 5 one per custom title       8 + index (no operation adds titles yet)
//   other values: no button
//
// The alert is shown as the platform's message box on the thread that pumps
// the framework's events, at its next pump, and the listener is called there.
// One delegate serves every alert of a box: each show with a listener sets
// it anew, so an alert still waiting reports through the latest settings; a
// show without a listener leaves them and its alert reports nothing. An alert
// whose box is gone before it could be shown is not shown. Any thread.

#include <string>
#include <vector>

#include "Quillon/source/lang/Ptr.h"

namespace pf {

class AlertBox;

class AlertBoxListener : public lang::Object
{
public:
    virtual void onButtonClicked(AlertBox* box, int result) = 0;
};

class AlertBoxImplBase : public lang::Object
{
public:
    // The titles of button set 5.
    std::vector<std::string> customButtonTitles;
};

class AlertBox : public lang::Object
{
public:
    enum Buttons
    {
        Ok = 0,
        OkCancel = 1,
        AbortRetryIgnore = 2,
        YesNo = 3,
        RetryCancel = 4,
        Custom = 5,
    };

    enum Result
    {
        ResultOk = 1,
        ResultCancel = 2,
        ResultAbort = 3,
        ResultRetry = 4,
        ResultIgnore = 5,
        ResultYes = 6,
        ResultNo = 7,
        ResultCustom = 8,
    };

    class AlertBoxImpl;

    AlertBox();
    ~AlertBox() override;

    // The listener is not owned and must outlive the box's alerts.
    void show(const std::string& title, const std::string& message, int buttons, AlertBoxListener* listener);

    // The button row of a set, left to right.
    static std::vector<std::string> buttonTitles(int buttons, const std::vector<std::string>& customTitles);
    // The result code of the button pressed at `index` in a set.
    static int resultFor(int buttons, int index);

private:
    lang::Ptr<AlertBoxImpl> m_impl;
};

}
