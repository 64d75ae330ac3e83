#include "Platform/UIKit/DocumentInteractionController.h"

#include <algorithm>

namespace uikit
{
namespace
{
std::vector<DocumentInteractionController*>& Controllers()
{
    static std::vector<DocumentInteractionController*> controllers;
    return controllers;
}
}  // namespace

DocumentInteractionController::DocumentInteractionController(const std::string& url) : m_URL(url)
{
    Controllers().push_back(this);
}

DocumentInteractionController::~DocumentInteractionController()
{
    std::vector<DocumentInteractionController*>& controllers = Controllers();
    controllers.erase(std::remove(controllers.begin(), controllers.end(), this), controllers.end());
}

const std::vector<DocumentInteractionController*>& DocumentInteractionController::GetAllControllers()
{
    return Controllers();
}

bool DocumentInteractionController::FileURLFromPath(const std::string& path, std::string& url)
{
    if (path.empty())
        return false;
    url = "file://" + path;
    return true;
}

bool DocumentInteractionController::PresentOptionsMenu(Rect, View* view, bool)
{
    if (view == nullptr)
        return false;
    m_MenuShown = true;
    return true;
}

bool DocumentInteractionController::PresentPreview(bool)
{
    if (m_Delegate == nullptr || m_Delegate->ViewControllerForPreview(*this) == nullptr)
        return false;
    m_PreviewShown = true;
    return true;
}

void DocumentInteractionController::DismissOptionsMenu()
{
    if (!m_MenuShown)
        return;
    m_MenuShown = false;
    if (m_Delegate != nullptr)
        m_Delegate->DidDismissOptionsMenu(*this);
}

void DocumentInteractionController::EndPreview()
{
    if (!m_PreviewShown)
        return;
    m_PreviewShown = false;
    if (m_Delegate != nullptr)
        m_Delegate->DidEndPreview(*this);
}
}  // namespace uikit
