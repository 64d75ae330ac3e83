#pragma once
// Hands a file to other programs: an options menu of what can be done with
// it, anchored at a rectangle of a view, or a full-screen preview presented
// from the delegate's view controller. Nothing is drawn: a test plays the
// user, who dismisses the menu or ends the preview. Main thread.

#include <string>
#include <vector>

#include "Platform/UIKit/Geometry.h"

namespace uikit
{
class DocumentInteractionController;
class View;
class ViewController;

class DocumentInteractionDelegate
{
public:
    // The controller a preview is presented from; null gives no preview.
    virtual ViewController* ViewControllerForPreview(DocumentInteractionController&) { return nullptr; }
    virtual void DidEndPreview(DocumentInteractionController&) {}
    virtual void DidDismissOptionsMenu(DocumentInteractionController&) {}
    virtual void DidDismissOpenInMenu(DocumentInteractionController&) {}

protected:
    ~DocumentInteractionDelegate() = default;
};

class DocumentInteractionController
{
public:
    // The URL of the file (file://...).
    explicit DocumentInteractionController(const std::string& url);
    ~DocumentInteractionController();
    DocumentInteractionController(const DocumentInteractionController&) = delete;
    DocumentInteractionController& operator=(const DocumentInteractionController&) = delete;

    // A file URL of a path; false for an empty path.
    static bool FileURLFromPath(const std::string& path, std::string& url);

    const std::string& GetURL() const { return m_URL; }
    void SetName(const std::string& name) { m_Name = name; }
    const std::string& GetName() const { return m_Name; }
    void SetUTI(const std::string& uti) { m_UTI = uti; }
    const std::string& GetUTI() const { return m_UTI; }
    // Not owned.
    void SetDelegate(DocumentInteractionDelegate* delegate) { m_Delegate = delegate; }

    bool PresentOptionsMenu(Rect rect, View* view, bool animated);
    bool PresentPreview(bool animated);
    bool IsShowingOptionsMenu() const { return m_MenuShown; }
    bool IsShowingPreview() const { return m_PreviewShown; }

    // The user's side.
    void DismissOptionsMenu();
    void EndPreview();

    // The controllers that exist, in creation order.
    static const std::vector<DocumentInteractionController*>& GetAllControllers();

private:
    std::string m_URL;
    std::string m_Name;
    std::string m_UTI;
    DocumentInteractionDelegate* m_Delegate = nullptr;
    bool m_MenuShown = false;
    bool m_PreviewShown = false;
};
}  // namespace uikit
