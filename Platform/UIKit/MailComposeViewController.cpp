/*
 * Holds one e-mail draft while it is presented and passes its outcome to the delegate.
 * Construction adds the composer to a process-wide list and destruction takes it off again, so the
 * list keeps no pointer to a composer that is gone.
 */
#include "Platform/UIKit/MailComposeViewController.h"

#include <algorithm>

namespace uikit
{
namespace
{
std::vector<MailComposeViewController*>& Composers()
{
    static std::vector<MailComposeViewController*> composers;
    return composers;
}
}  // namespace

MailComposeViewController::MailComposeViewController()
{
    SetView(&m_ComposeView);
    Composers().push_back(this);
}

MailComposeViewController::~MailComposeViewController()
{
    DismissViewController(false);
    // The view is a member and is destroyed before the base class, so the base has to let go of it
    // here.
    SetView(nullptr);
    std::vector<MailComposeViewController*>& composers = Composers();
    composers.erase(std::remove(composers.begin(), composers.end(), this), composers.end());
}

void MailComposeViewController::SetMessageBody(const std::string& body, bool isHTML)
{
    m_Body = body;
    m_BodyIsHTML = isHTML;
}

void MailComposeViewController::Finish(MailComposeResult result, const std::string* error)
{
    if (m_Delegate != nullptr)
        m_Delegate->DidFinish(*this, result, error);
}

const std::vector<MailComposeViewController*>& MailComposeViewController::GetAllComposers() { return Composers(); }
}  // namespace uikit
