/*
 * Presents documents through interaction controllers, with this object as their delegate. A share
 * request stores its callback and kind, then builds m_controller; the matching delegate call ends
 * in finish(), which releases the controller and runs the callback. Standalone previews use
 * m_previewController and run no callback.
 */
#include "Quillon/source/pf/ShareDelegate.h"

#include "Platform/UIKit/View.h"
#include "Quillon/source/lang/EventPump.h"
#include "Quillon/source/pf/RootView.h"

namespace pf {

namespace {

// The controller may be the caller: it goes after that call returns.
void releaseLater(std::unique_ptr<uikit::DocumentInteractionController>& controller)
{
    if (!controller)
        return;
    controller->SetDelegate(nullptr);
    // A shared_ptr, because std::function needs a closure that can be copied.
    std::shared_ptr<uikit::DocumentInteractionController> released(controller.release());
    lang::event::post(lang::event::processEvent, std::function<void()>([released]() {}));
}

}

const char* const ShareDelegate::ContentType = "public.content";
const char* const ShareDelegate::ImageType = "public.image";

// The root view controller is looked up once, here: built before there is a key window, this
// object keeps a null one for its previews.
ShareDelegate::ShareDelegate() : m_vc(rootViewController()) {}

ShareDelegate::~ShareDelegate()
{
    if (m_controller)
        m_controller->SetDelegate(nullptr);
    if (m_previewController)
        m_previewController->SetDelegate(nullptr);
}

bool ShareDelegate::makeController(const std::string& name, const std::string& path, const char* type)
{
    std::string url;
    if (!uikit::DocumentInteractionController::FileURLFromPath(path, url))
        return false;
    // Reached only with a usable address, so a bad path leaves the earlier controller in place.
    releaseLater(m_controller);
    m_controller.reset(new uikit::DocumentInteractionController(url));
    m_controller->SetDelegate(this);
    m_controller->SetName(name);
    m_controller->SetUTI(type);
    return true;
}

void ShareDelegate::openFileFromView(uikit::View* view, const std::string& name, const std::string& path,
                                     std::function<void()> callback)
{
    m_imageShared = false;
    m_callback = std::move(callback);
    if (view == nullptr || !makeController(name, path, ContentType))
        return;
    m_controller->PresentOptionsMenu(view->GetFrame(), view, true);
}

void ShareDelegate::openImageFromView(uikit::View*, const std::string& name, const std::string& path,
                                      std::function<void()> callback)
{
    m_imageShared = true;
    m_callback = std::move(callback);
    if (!makeController(name, path, ImageType))
        return;
    m_controller->PresentPreview(false);
}

void ShareDelegate::previewDocumentWithURL(const std::string& url)
{
    releaseLater(m_previewController);
    m_previewController.reset(new uikit::DocumentInteractionController(url));
    m_previewController->SetDelegate(this);
    m_previewController->PresentPreview(true);
}

void ShareDelegate::DidEndPreview(uikit::DocumentInteractionController& controller)
{
    // The address tells a standalone preview from a shared image.
    if (&controller == m_previewController.get())
    {
        releaseLater(m_previewController);
        return;
    }
    // A preview ending during a file request does not finish it; that waits for the options menu
    // to be dismissed.
    if (m_imageShared)
        finish();
}

void ShareDelegate::DidDismissOptionsMenu(uikit::DocumentInteractionController&)
{
    if (!m_imageShared)
        finish();
}

void ShareDelegate::finish()
{
    // Let go first, so controller() is already null inside the callback.
    releaseLater(m_controller);
    if (m_callback)
        m_callback();
}

}
