#pragma once
// Composes an e-mail in the platform's mail composer, presented over a view
// controller, and tells a delegate how it ended: 0 failed with an error, 1
// sent, 2 not sent (cancelled, saved for later, or failed without an error).
// The delegate is not owned: its owner clears it before going away. No check
// is made that the device can send mail. Main thread.

#include <memory>
#include <string>

#include "Platform/UIKit/MailComposeViewController.h"
#include "Quillon/source/lang/Ptr.h"

namespace pf {

class LauncherDelegate
{
public:
    enum EmailResult
    {
        EmailFailed = 0,
        EmailSent = 1,
        EmailNotSent = 2,
    };

    virtual void onEmailFinished(int result) = 0;
    virtual ~LauncherDelegate() = default;
};

class EmailerSender : public lang::Object, private uikit::MailComposeDelegate
{
public:
    EmailerSender();
    ~EmailerSender() override;

    void setDelegate(LauncherDelegate* delegate) { m_delegate = delegate; }
    // A composer still open from an earlier call is closed first, unreported.
    void sendEmail(const std::string& recipient, const std::string& subject, const std::string& htmlBody,
                   uikit::ViewController* parent);

private:
    void DidFinish(uikit::MailComposeViewController& composer, uikit::MailComposeResult result,
                   const std::string* error) override;

    LauncherDelegate* m_delegate;
    std::unique_ptr<uikit::MailComposeViewController> m_composer;
};

}
