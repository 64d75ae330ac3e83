#pragma once
// The mail composer: a controller that holds an e-mail (recipients, subject,
// body) while the user edits and sends it, and reports how that ended to its
// delegate. No mail leaves this machine: what the user does is what a test
// (or a later mail service) says through Finish. The composers that exist
// are listed, so a test can find the one a service presented. Main thread.

#include <string>
#include <vector>

#include "Platform/UIKit/View.h"
#include "Platform/UIKit/ViewController.h"

namespace uikit
{
enum MailComposeResult
{
    kMailComposeResultCancelled = 0,
    kMailComposeResultSaved = 1,
    kMailComposeResultSent = 2,
    kMailComposeResultFailed = 3,
};

class MailComposeViewController;

class MailComposeDelegate
{
public:
    // `error` is null when the outcome carries no error.
    virtual void DidFinish(MailComposeViewController& composer, MailComposeResult result, const std::string* error) = 0;

protected:
    ~MailComposeDelegate() = default;
};

class MailComposeViewController : public ViewController
{
public:
    MailComposeViewController();
    ~MailComposeViewController() override;

    // Not owned; null for none.
    void SetDelegate(MailComposeDelegate* delegate) { m_Delegate = delegate; }
    void SetToRecipients(const std::vector<std::string>& recipients) { m_Recipients = recipients; }
    void SetSubject(const std::string& subject) { m_Subject = subject; }
    void SetMessageBody(const std::string& body, bool isHTML);

    const std::vector<std::string>& GetToRecipients() const { return m_Recipients; }
    const std::string& GetSubject() const { return m_Subject; }
    const std::string& GetMessageBody() const { return m_Body; }
    bool IsBodyHTML() const { return m_BodyIsHTML; }

    // The user is done: the delegate hears the result, with the error's text
    // when one is given. The composer stays presented until its owner dismisses it.
    void Finish(MailComposeResult result, const std::string* error = nullptr);

    // The composers that exist, in creation order.
    static const std::vector<MailComposeViewController*>& GetAllComposers();

private:
    View m_ComposeView;
    MailComposeDelegate* m_Delegate = nullptr;
    std::vector<std::string> m_Recipients;
    std::string m_Subject;
    std::string m_Body;
    bool m_BodyIsHTML = false;
};
}  // namespace uikit
