#pragma once
// Shares a file or an image with other programs through the platform's
// document interaction: a file gets the options menu anchored at a view, an
// image a preview. The callback of the last request runs once the menu of a
// file request is dismissed or the preview of an image request ends. A path
// that makes no file URL presents nothing. Main thread.

#include <functional>
#include <memory>
#include <string>

#include "Platform/UIKit/DocumentInteractionController.h"

namespace uikit
{
class View;
class ViewController;
}

namespace pf {

class ShareDelegate : private uikit::DocumentInteractionDelegate
{
public:
    static const char* const ContentType;
    static const char* const ImageType;

    ShareDelegate();
    ~ShareDelegate();
    ShareDelegate(const ShareDelegate&) = delete;
    ShareDelegate& operator=(const ShareDelegate&) = delete;

    void openFileFromView(uikit::View* view, const std::string& name, const std::string& path,
                          std::function<void()> callback);
    // The view is not used: the preview covers the screen.
    void openImageFromView(uikit::View* view, const std::string& name, const std::string& path,
                           std::function<void()> callback);
    // A preview of its own, kept until it ends.
    void previewDocumentWithURL(const std::string& url);

    uikit::DocumentInteractionController* controller() const { return m_controller.get(); }

private:
    bool makeController(const std::string& name, const std::string& path, const char* type);
    uikit::ViewController* ViewControllerForPreview(uikit::DocumentInteractionController&) override { return m_vc; }
    void DidEndPreview(uikit::DocumentInteractionController& controller) override;
    void DidDismissOptionsMenu(uikit::DocumentInteractionController& controller) override;
    void finish();

    uikit::ViewController* m_vc;
    std::function<void()> m_callback;
    bool m_imageShared = false;
    std::unique_ptr<uikit::DocumentInteractionController> m_controller;
    std::unique_ptr<uikit::DocumentInteractionController> m_previewController;
};

}
