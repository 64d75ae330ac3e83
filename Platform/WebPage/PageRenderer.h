#pragma once
// One page laid out by litehtml and drawn by cairo: its HTML is cut to the
// markup limits (logged once), styled by the project's own user-agent sheet
// and whatever the page links, laid out at the viewport's width in whole CSS
// pixels, and drawn from a scroll offset into a picture of the viewport's
// size (premultiplied BGRA, rows top first). Layout and drawing are single-threaded and use no
// clock, so the same page gives the same pixels in every run. A tap asks the
// layout itself (litehtml's button down and up) which link it follows or
// which form it sends. Main thread.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Platform/UIKit/Color.h"
#include "Platform/UIKit/Layer.h"
#include "Platform/WebPage/MarkupLimits.h"

namespace webpage
{
struct PageResourceLimits;

struct FormSubmission
{
    std::string action;
    // "get" or "post", lower case.
    std::string method;
    std::vector<std::pair<std::string, std::string>> fields;
};

// What a tap at a point of the page does.
struct PageTap
{
    std::string href;
    bool submitsForm = false;
    FormSubmission form;
};

class PageRenderer
{
public:
    PageRenderer();
    ~PageRenderer();
    PageRenderer(const PageRenderer&) = delete;
    PageRenderer& operator=(const PageRenderer&) = delete;

    static void SetMarkupLimits(const MarkupLimits& limits);
    static void SetResourceLimits(const PageResourceLimits& limits);

    // Replaces the page; its images and style sheets are loaded as it is laid out.
    void SetDocument(const std::string& html, const std::string& documentURL);
    // The same document with new markup (its scripts changed it): what it loaded stays.
    void SetMarkup(const std::string& html);
    bool HasDocument() const;
    // In CSS pixels; a change lays the page out again.
    void SetViewport(int width, int height);

    int GetContentWidth();
    int GetContentHeight();
    std::string GetTitle();
    // The viewport at the scroll offset, scale pixels per CSS pixel, over the background colour;
    // into the given picture when it has that size and no one else holds it (its memory is reused).
    std::shared_ptr<uikit::LayerImage> Draw(int scrollX, int scrollY, double scale, uikit::Color background,
                                            std::shared_ptr<uikit::LayerImage> into = nullptr);
    // A point of the viewport at the scroll offset.
    PageTap Tap(int x, int y, int scrollX, int scrollY);

private:
    struct Page;

    void Layout();

    std::unique_ptr<Page> m_Page;
    int m_Width = 0;
    int m_Height = 0;
    bool m_LaidOut = false;
};
}  // namespace webpage
