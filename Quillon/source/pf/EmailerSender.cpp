#include "Quillon/source/pf/EmailerSender.h"

namespace pf {

EmailerSender::EmailerSender() : m_delegate(nullptr) {}

EmailerSender::~EmailerSender()
{
    m_delegate = nullptr;
}

void EmailerSender::sendEmail(const std::string& recipient, const std::string& subject, const std::string& htmlBody,
                              uikit::ViewController* parent)
{
    m_composer.reset();
    m_composer.reset(new uikit::MailComposeViewController());
    m_composer->SetDelegate(this);
    m_composer->SetToRecipients({recipient});
    m_composer->SetSubject(subject);
    m_composer->SetMessageBody(htmlBody, true);
    if (parent != nullptr)
        parent->PresentViewController(m_composer.get(), true);
}

void EmailerSender::DidFinish(uikit::MailComposeViewController& composer, uikit::MailComposeResult result,
                              const std::string* error)
{
    composer.DismissViewController(true);
    // The composer has nothing left to do once it has told its delegate.
    m_composer.reset();
    if (m_delegate == nullptr)
        return;
    if (error != nullptr)
        m_delegate->onEmailFinished(LauncherDelegate::EmailFailed);
    else
        m_delegate->onEmailFinished(result == uikit::kMailComposeResultSent ? LauncherDelegate::EmailSent
                                                                            : LauncherDelegate::EmailNotSent);
}

}
