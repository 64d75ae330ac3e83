/*
 * Turns HTML into a litehtml document, lays it out on demand, paints it into a layer picture and
 * turns taps into links or form submissions. SetMarkup parses the text into a tree of its own,
 * corrects that tree and serializes it again for litehtml. New markup or a new viewport only
 * clears m_LaidOut; the size getters, Draw and Tap call Layout first, which then does the work
 * once. Limits and the user-agent sheet are shared by all renderers, while resources, canvas and
 * document belong to one Page.
 */
#include "Platform/WebPage/PageRenderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "Platform/WebPage/CollapsedMargins.h"
#include "Platform/WebPage/MarkupTree.h"
#include "Platform/WebPage/PageCanvas.h"
#include "Platform/WebPage/PageLog.h"
#include "Platform/WebPage/PageResources.h"
#include "Platform/WebPage/PreformattedText.h"
#include "Platform/WebPage/PresentationalHints.h"
#include "Platform/WebPage/StyleDeclarations.h"
#include "Platform/WebPage/TableNesting.h"
#include "Platform/WebPage/TextJustification.h"
#include "Platform/WebPage/UserAgentStyle.h"

namespace webpage
{
namespace
{
// Read at each SetMarkup, while the resource limits below are handed over only when a Page is
// made.
MarkupLimits& CurrentMarkupLimits()
{
    static MarkupLimits limits;
    return limits;
}

PageResourceLimits& CurrentResourceLimits()
{
    static PageResourceLimits limits;
    return limits;
}

// The user-agent sheet is parsed once for every page.
litehtml::context& SharedContext()
{
    // Left allocated on purpose of lifetime: documents refer to the context, and this way it
    // outlives them even at exit.
    static litehtml::context* context = [] {
        auto* made = new litehtml::context();
        made->load_master_stylesheet(UserAgentStyleSheet());
        return made;
    }();
    return *context;
}

// Null becomes empty, because get_attr returns null for a missing attribute.
std::string LowerText(const char* text)
{
    std::string lower = text == nullptr ? "" : text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

std::string AttributeOf(const litehtml::element::ptr& element, const char* name)
{
    const char* value = element->get_attr(name);
    return value == nullptr ? std::string() : std::string(value);
}

// A button submits unless its type says otherwise; an input submits only with an explicit submit
// or image type.
bool SubmitsForm(const litehtml::element::ptr& element)
{
    const std::string tag = LowerText(element->get_tagName());
    const std::string type = LowerText(element->get_attr("type"));
    return (tag == "button" && (type.empty() || type == "submit")) ||
           (tag == "input" && (type == "submit" || type == "image"));
}

// The fields a form sends, in document order; the pressed button's own name and value among them.
void CollectFields(const litehtml::element::ptr& element, const litehtml::element::ptr& pressed, FormSubmission& form)
{
    for (size_t i = 0; i < element->get_children_count(); ++i)
    {
        const litehtml::element::ptr child = element->get_child(static_cast<int>(i));
        const std::string tag = LowerText(child->get_tagName());
        const std::string name = AttributeOf(child, "name");
        const std::string type = LowerText(child->get_attr("type"));
        if (tag == "input" && !name.empty())
        {
            const bool button = type == "submit" || type == "image" || type == "button" || type == "reset";
            // The presence of the attribute counts, not its value, so checked="" is checked.
            const bool unchecked = (type == "checkbox" || type == "radio") && child->get_attr("checked") == nullptr;
            // A missing value is sent as "on" for a checkbox or radio button and as empty for
            // other inputs, while a value that is present but empty stays empty. Of the buttons
            // only the pressed one is sent.
            if ((!button || child == pressed) && !unchecked && type != "file")
                form.fields.emplace_back(name, child->get_attr("value") != nullptr ? AttributeOf(child, "value")
                                                                                     : std::string(type == "checkbox" || type == "radio" ? "on" : ""));
        }
        else if (tag == "button" && child == pressed && !name.empty())
            form.fields.emplace_back(name, AttributeOf(child, "value"));
        else if (tag == "textarea" && !name.empty())
        {
            std::string text;
            child->get_text(text);
            form.fields.emplace_back(name, text);
        }
        // The text of a textarea is already its value, so its children are not searched for
        // fields.
        if (tag != "textarea")
            CollectFields(child, pressed, form);
    }
}

// The page's own styles with the declarations a browser would ignore left out.
void DropUnknownStyles(MarkupNode& node)
{
    for (auto& [name, value] : node.attributes)
        if (name == "style")
            value = DropUnknownAlignments(value);
    for (MarkupNode& child : node.children)
    {
        // Text is touched only directly inside a style element, where it is a sheet; other text
        // passes unchanged.
        if (child.isText && node.name == "style")
            child.text = DropUnknownAlignmentsInSheet(DropCommentMarkers(child.text));
        else if (!child.isText)
            DropUnknownStyles(child);
    }
}
}  // namespace

// The order of the members counts. The canvas is built on resources that must already exist, and
// destruction runs backwards: document, canvas, resources.
struct PageRenderer::Page
{
    explicit Page(const std::string& url)
        : documentURL(url), resources(url, CurrentResourceLimits()), canvas(resources)
    {
    }

    std::string documentURL;
    PageResources resources;
    PageCanvas canvas;
    litehtml::document::ptr document;
    // Keeps the log to one line per page, however often SetMarkup replaces the markup and cuts it
    // again.
    bool cutLogged = false;
};

PageRenderer::PageRenderer() = default;

PageRenderer::~PageRenderer()
{
    // The document holds fonts of the canvas: it goes first.
    if (m_Page)
        m_Page->document.reset();
}

void PageRenderer::SetMarkupLimits(const MarkupLimits& limits) { CurrentMarkupLimits() = limits; }
void PageRenderer::SetResourceLimits(const PageResourceLimits& limits) { CurrentResourceLimits() = limits; }

// Starts a new Page, so the title, resources and log state of the last one are gone; SetMarkup
// alone keeps them.
void PageRenderer::SetDocument(const std::string& html, const std::string& documentURL)
{
    if (m_Page)
        m_Page->document.reset();
    m_Page = std::make_unique<Page>(documentURL);
    SetMarkup(html);
}

void PageRenderer::SetMarkup(const std::string& html)
{
    if (!m_Page)
        m_Page = std::make_unique<Page>(std::string());
    ParsedMarkup parsed = ParseMarkup(html, CurrentMarkupLimits());
    DropUnknownStyles(parsed.root);
    AddPresentationalHints(parsed.root, parsed.quirksMode);
    HoldLeadingLineFeeds(parsed.root);
    Page& page = *m_Page;
    // Every parse of this markup goes through here, including those FlattenDeepStyledTables asks
    // for, so BeginParse comes before each of them.
    const StyledParse parse = [&page](const std::string& text) {
        page.resources.BeginParse();
        return litehtml::document::createFromUTF8(text.c_str(), &page.canvas, &SharedContext());
    };
    m_Page->document.reset();
    const bool flatByTags = FlattenDeepTables(parsed.root);
    litehtml::document::ptr styled;
    // The call stands left of flatByTags so that it runs in either case. The other way round, a
    // true flatByTags would skip it and leave styled unset.
    if (FlattenDeepStyledTables(parsed.root, parsed.hasDoctype, parse, styled) || flatByTags)
        parsed.cuts.Add("tables nested more than four deep");
    if (parsed.cuts.Any() && !m_Page->cutLogged)
    {
        std::string limits;
        for (const std::string& limit : parsed.cuts.limits)
            limits += (limits.empty() ? "" : ", ") + limit;
        PageLog("Page " + m_Page->documentURL + ": cut to its limits (" + limits + ") before it was laid out");
        m_Page->cutLogged = true;
    }
    // Uses the document the table pass handed back, if there is one, and saves another parse.
    m_Page->document = styled ? styled : parse(SerializeMarkup(parsed.root, parsed.hasDoctype));
    m_LaidOut = false;
}

bool PageRenderer::HasDocument() const { return m_Page && m_Page->document; }

void PageRenderer::SetViewport(int width, int height)
{
    // Clamped before the comparison, so two oversized requests count as the same size and keep the
    // layout.
    width = std::clamp(width, 0, kMaxImageSide);
    height = std::clamp(height, 0, kMaxImageSide);
    if (width == m_Width && height == m_Height)
        return;
    m_Width = width;
    m_Height = height;
    m_LaidOut = false;
}

void PageRenderer::Layout()
{
    if (m_LaidOut || !HasDocument())
        return;
    // The canvas has to know the size first, because media_changed and render ask it for the
    // viewport.
    m_Page->canvas.SetViewport(m_Width, m_Height);
    m_Page->document->media_changed();
    m_Page->document->render(std::max(1, m_Width));
    // Rendered again at the same width only when the margin pass reports that it is needed.
    if (HoldCollapsedMargins(m_Page->document))
        m_Page->document->render(std::max(1, m_Width));
    // Has to follow the last render, which would place the text anew.
    JustifyText(m_Page->document->root());
    m_LaidOut = true;
}

int PageRenderer::GetContentWidth()
{
    Layout();
    return HasDocument() ? m_Page->document->width() : 0;
}

int PageRenderer::GetContentHeight()
{
    Layout();
    return HasDocument() ? m_Page->document->height() : 0;
}

std::string PageRenderer::GetTitle() { return m_Page ? m_Page->canvas.GetTitle() : std::string(); }

std::shared_ptr<uikit::LayerImage> PageRenderer::Draw(int scrollX, int scrollY, double scale, uikit::Color background,
                                                      std::shared_ptr<uikit::LayerImage> into)
{
    Layout();
    scale = std::clamp(scale, 0.25, 4.0);
    // Rounded up so that a partly covered last pixel is kept: 101 at a scale of 1.5 gives 152. At
    // the side limit the picture is cut off rather than shrunk, since the scale stays as it is.
    const int width = std::min(kMaxImageSide, static_cast<int>(std::ceil(m_Width * scale)));
    const int height = std::min(kMaxImageSide, static_cast<int>(std::ceil(m_Height * scale)));
    if (width <= 0 || height <= 0)
        return std::make_shared<uikit::LayerImage>();
    // Cairo draws straight into the picture: its pixels are a layer's, premultiplied BGRA, rows top first.
    std::shared_ptr<uikit::LayerImage> picture = std::move(into);
    // Pixels are reused only when nobody else holds the picture, so one still in use elsewhere is
    // not painted over. A caller that keeps its own pointer to it therefore gets a new picture.
    if (!picture || picture.use_count() != 1 || picture->width != width || picture->height != height)
    {
        picture = std::make_shared<uikit::LayerImage>();
        picture->width = width;
        picture->height = height;
        picture->bgra.resize(static_cast<size_t>(width) * height * 4);
    }
    // Cairo borrows the pixels, so the vector must not be resized or freed before the surface is
    // destroyed. ARGB32 is one native 32-bit word, which a little-endian machine stores as B, G,
    // R, A.
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(picture->bgra.data(), CAIRO_FORMAT_ARGB32, width, height, width * 4);
    cairo_t* cairo = cairo_create(surface);
    cairo_set_antialias(cairo, CAIRO_ANTIALIAS_GRAY);
    cairo_set_source_rgba(cairo, background.red, background.green, background.blue, background.alpha);
    // Replaces what a reused picture still holds, alpha included; blending a translucent
    // background would let the last drawing show through.
    cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cairo);
    cairo_set_operator(cairo, CAIRO_OPERATOR_OVER);
    if (HasDocument())
    {
        cairo_scale(cairo, scale, scale);
        const litehtml::position clip(0, 0, m_Width, m_Height);
        // Scrolling is in page pixels and happens before scaling: with scrollY 100 and scale 2,
        // page row 110 lands on picture row 20.
        m_Page->document->draw(reinterpret_cast<litehtml::uint_ptr>(cairo), -scrollX, -scrollY, &clip);
    }
    cairo_destroy(cairo);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    // Painted over an opaque background, nothing of the page lets what is under it through.
    picture->opaque = background.alpha >= 1.0;
    return picture;
}

// The point is given in the viewport and the scroll offset turns it into a page position: y 40
// with scrollY 200 is page row 240. A link wins over a submit button, and a result with neither
// means the tap hit nothing that acts.
PageTap PageRenderer::Tap(int x, int y, int scrollX, int scrollY)
{
    PageTap tap;
    Layout();
    if (!HasDocument())
        return tap;
    litehtml::document& document = *m_Page->document;
    litehtml::position::vector boxes;
    // litehtml makes a click out of a press and a release on the same element, and then reports
    // the link through the canvas's on_anchor_click. The boxes it fills with areas to redraw are
    // not used.
    document.on_lbutton_down(x + scrollX, y + scrollY, x, y, boxes);
    document.on_lbutton_up(x + scrollX, y + scrollY, x, y, boxes);
    // A tap leaves no pointer over the page: the next drawing shows no hover.
    document.on_mouse_leave(boxes);
    tap.href = m_Page->canvas.TakeClickedHref();
    if (!tap.href.empty())
        return tap;
    // Climbs from the innermost element at the point, so a tap on text inside a button still finds
    // the button. A null element ends the loop at once.
    for (litehtml::element::ptr at = document.root()->get_element_by_point(x + scrollX, y + scrollY, x, y); at;
         at = at->parent())
    {
        if (!SubmitsForm(at))
            continue;
        // The nearest enclosing form is taken. Without one the climb simply goes on and the tap
        // may come back empty.
        for (litehtml::element::ptr form = at->parent(); form; form = form->parent())
        {
            if (LowerText(form->get_tagName()) != "form")
                continue;
            tap.submitsForm = true;
            tap.form.action = AttributeOf(form, "action");
            tap.form.method = LowerText(form->get_attr("method"));
            if (tap.form.method.empty())
                tap.form.method = "get";
            // Passing the tapped element lets CollectFields include that button's name and value
            // and leave out the others.
            CollectFields(form, at, tap.form);
            return tap;
        }
    }
    return tap;
}
}  // namespace webpage
