#pragma once
// What one document loads besides itself: its images (fetched through the
// page fetcher, decoded by Platform/ImageDecoding) and its style sheets
// (linked and imported), each fetched once, within budgets of count and
// bytes, as far as the page's origin may reach them (FetchOrigin.h). What
// cannot be had (refused, missing, a 404, corrupt, past a budget, an import
// that loops) is logged once and left out: an image then has no pixels and
// is laid out from its attributes.
// Main thread.

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace webpage
{
struct PageResourceLimits
{
    int maxImages = 32;
    size_t maxImageBytes = 4u << 20;
    size_t maxTotalImageBytes = 16u << 20;
    // Decoded pixels of all images together.
    size_t maxTotalImagePixels = 16u << 20;
    int maxStyleSheets = 16;
    size_t maxStyleSheetBytes = 256u << 10;
    size_t maxTotalStyleSheetBytes = 1u << 20;
};

class PageResources
{
public:
    explicit PageResources(const std::string& documentURL, const PageResourceLimits& limits = PageResourceLimits());
    ~PageResources();
    PageResources(const PageResources&) = delete;
    PageResources& operator=(const PageResources&) = delete;

    // Premultiplied BGRA pixels; null when the image cannot be had. Owned here.
    cairo_surface_t* Image(const std::string& src, const std::string& baseURL);
    // The sheet's text, its lengths clamped; false when it cannot be had or was loaded before in
    // this parse of the page (an import loop). url receives the resolved address. A sheet is
    // fetched once: the page's next parse (its scripts changed it) takes the same text.
    bool StyleSheet(const std::string& href, const std::string& baseURL, std::string& text, std::string& url);
    // The page is parsed again: each of its sheets may come once more.
    void BeginParse() { m_SheetsThisParse.clear(); }

private:
    struct LoadedImage
    {
        cairo_surface_t* surface = nullptr;
    };

    std::string Resolve(const std::string& address, const std::string& baseURL) const;
    bool Fetch(const std::string& url, size_t budget, std::string& body, std::string& error) const;
    cairo_surface_t* Decode(const std::string& bytes, std::string& error);
    void Refuse(const std::string& what, const std::string& url, const std::string& reason);

    std::string m_DocumentURL;
    PageResourceLimits m_Limits;
    std::map<std::string, LoadedImage> m_Images;
    size_t m_ImageBytes = 0;
    size_t m_ImagePixels = 0;
    // By URL: the sheet's text, or none for one that cannot be had.
    std::map<std::string, std::optional<std::string>> m_StyleSheets;
    std::set<std::string> m_SheetsThisParse;
    size_t m_StyleSheetBytes = 0;
};
}  // namespace webpage
