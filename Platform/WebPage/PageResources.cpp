/*
 * Turns the addresses a page names into cairo surfaces and style sheet text, keeping the outcome
 * under the resolved URL. Image and StyleSheet work alike: resolve, look in the map, make an
 * entry, check the budgets, fetch, convert. The entry is made before the fetch, so a failure is
 * remembered as a null surface or an empty optional and is not tried or logged again. The running
 * totals only grow, and they last as long as the object, across all parses of the page.
 */
#include "Platform/WebPage/PageResources.h"

#include <cairo.h>

#include <algorithm>

#include "Platform/ImageDecoding/ImageDecoding.h"
#include "Platform/WebPage/MarkupLimits.h"
#include "Platform/WebPage/MarkupScanner.h"
#include "Platform/WebPage/PageFetcher.h"
#include "Platform/WebPage/PageLog.h"
#include "Platform/WebPage/StyleDeclarations.h"
#include "Platform/WebPage/URLText.h"

namespace webpage
{
PageResources::PageResources(const std::string& documentURL, const PageResourceLimits& limits)
    : m_DocumentURL(documentURL), m_Limits(limits)
{
}

PageResources::~PageResources()
{
    // Entries of images that were left out hold null. Pointers that Image returned must not be
    // used after this unless the caller took a cairo reference of its own.
    for (auto& [url, image] : m_Images)
        if (image.surface != nullptr)
            cairo_surface_destroy(image.surface);
}

std::string PageResources::Resolve(const std::string& address, const std::string& baseURL) const
{
    return ResolveURL(baseURL.empty() ? m_DocumentURL : baseURL, address);
}

bool PageResources::Fetch(const std::string& url, size_t budget, std::string& body, std::string& error) const
{
    const FetchOrigin origin = FetchOrigin::Page(m_DocumentURL);
    error = FetchRefusal(url, origin);
    if (!error.empty())
        return false;
    FetchResult fetched = FetchPage(url, origin, budget);
    if (!fetched.ok)
    {
        error = fetched.errorText;
        return false;
    }
    // A fetch can succeed and still bring an error page, whose body must not pass for an image or
    // a sheet. A file has no HTTP status, so only its ok flag counts.
    if (SchemeOf(url) != "file" && (fetched.status < 200 || fetched.status >= 300))
    {
        error = "status " + std::to_string(fetched.status);
        return false;
    }
    body.swap(fetched.body);
    return true;
}

void PageResources::Refuse(const std::string& what, const std::string& url, const std::string& reason)
{
    PageLog("Page " + m_DocumentURL + ": " + what + " " + url + " left out: " + reason);
}

cairo_surface_t* PageResources::Decode(const std::string& bytes, std::string& error)
{
    imagedecoding::DecodedImage decoded;
    if (!imagedecoding::DecodeImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), kMaxImageSide,
                                    decoded, error))
        return nullptr;
    const size_t pixels = static_cast<size_t>(decoded.width) * static_cast<size_t>(decoded.height);
    // Pixels are counted only for images that are kept. With 16,000,000 counted of the default
    // 16,777,216, an image of 1000 by 1000 is refused, while a later one of 800 by 900 still fits.
    if (m_ImagePixels + pixels > m_Limits.maxTotalImagePixels)
    {
        error = "past the page's budget of image pixels";
        return nullptr;
    }
    m_ImagePixels += pixels;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, decoded.width, decoded.height);
    // Cairo wants a flush before its pixels are written directly and a mark_dirty after, or it may
    // work from stale data.
    cairo_surface_flush(surface);
    unsigned char* rows = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < decoded.height; ++y)
    {
        // The decoded rows are packed at four bytes a pixel, while cairo chooses its own stride,
        // so each row's start is computed apart.
        const std::uint8_t* from = decoded.rgba.data() + static_cast<size_t>(y) * decoded.width * 4;
        unsigned char* to = rows + static_cast<size_t>(y) * stride;
        for (int x = 0; x < decoded.width; ++x, from += 4, to += 4)
        {
            const unsigned alpha = from[3];
            // Red and blue change places and the colour is multiplied by alpha, rounded to nearest
            // by the added 127: 101 at alpha 128 gives (12928 + 127) / 255 = 51, where plain
            // division would give 50.
            to[0] = static_cast<unsigned char>((from[2] * alpha + 127) / 255);
            to[1] = static_cast<unsigned char>((from[1] * alpha + 127) / 255);
            to[2] = static_cast<unsigned char>((from[0] * alpha + 127) / 255);
            to[3] = static_cast<unsigned char>(alpha);
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

cairo_surface_t* PageResources::Image(const std::string& src, const std::string& baseURL)
{
    if (src.empty())
        return nullptr;
    const std::string url = Resolve(src, baseURL);
    const auto found = m_Images.find(url);
    if (found != m_Images.end())
        return found->second.surface;
    // The new entry is already in the map when its size is compared below, so with a limit of 32
    // the 32nd address is still fetched and the 33rd is refused. Addresses that failed count too.
    LoadedImage& image = m_Images[url];
    std::string error;
    std::string bytes;
    // The order of these tests matters: the subtraction in the fetch's budget cannot wrap around,
    // because the branch before it has caught a total at or past the limit.
    if (static_cast<int>(m_Images.size()) > m_Limits.maxImages)
        error = "past the page's budget of " + std::to_string(m_Limits.maxImages) + " images";
    else if (m_ImageBytes >= m_Limits.maxTotalImageBytes)
        error = "past the page's budget of image bytes";
    else if (Fetch(url, std::min(m_Limits.maxImageBytes, m_Limits.maxTotalImageBytes - m_ImageBytes), bytes, error))
    {
        // Counted before decoding, so a corrupt image uses up its bytes as well.
        m_ImageBytes += bytes.size();
        image.surface = Decode(bytes, error);
    }
    if (image.surface == nullptr)
        Refuse("image", url, error);
    return image.surface;
}

bool PageResources::StyleSheet(const std::string& href, const std::string& baseURL, std::string& text,
                               std::string& url)
{
    url = Resolve(href, baseURL);
    // This comes before the look in the cache, so a loop is cut even among sheets already held. It
    // also means BeginParse has to run before the page is parsed again, or its known sheets would
    // be refused.
    if (!m_SheetsThisParse.insert(url).second)
    {
        Refuse("style sheet", url, "loaded before (an import loop)");
        return false;
    }
    if (const auto known = m_StyleSheets.find(url); known != m_StyleSheets.end())
    {
        if (known->second)
            text = *known->second;
        return known->second.has_value();
    }
    // Stays without a value unless the fetch succeeds, which later parses read as a known failure.
    std::optional<std::string>& kept = m_StyleSheets[url];
    std::string error;
    std::string body;
    if (static_cast<int>(m_StyleSheets.size()) > m_Limits.maxStyleSheets)
        error = "past the page's budget of " + std::to_string(m_Limits.maxStyleSheets) + " style sheets";
    else if (m_StyleSheetBytes >= m_Limits.maxTotalStyleSheetBytes)
        error = "past the page's budget of style sheet bytes";
    else if (Fetch(url, std::min(m_Limits.maxStyleSheetBytes, m_Limits.maxTotalStyleSheetBytes - m_StyleSheetBytes),
                   body, error))
    {
        m_StyleSheetBytes += body.size();
        // The budget counts the bytes as fetched, but the cleaned text is what is kept, so the
        // next parse needs no second cleaning.
        kept = DropUnknownAlignmentsInSheet(DropCommentMarkers(ClampCSSNumbers(body)));
        text = *kept;
        return true;
    }
    Refuse("style sheet", url, error);
    return false;
}
}  // namespace webpage
