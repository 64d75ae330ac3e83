/*
 * Declares the answering side of litehtml's callbacks: litehtml holds a pointer to this object
 * from the moment it parses a document until that document is released, and calls it while
 * parsing, laying out, drawing and clicking. PageRenderer pushes the viewport in before a layout
 * and pulls the title and the clicked link out afterwards. Fonts belong to the canvas, so a
 * document has to be released before the canvas that served it.
 */
#pragma once
// What litehtml asks of the program that shows its pages, answered with
// cairo: fonts and text (PageFonts.h), backgrounds with their images,
// borders with rounded corners, list markers, clipping, the viewport, the
// page's images and style sheets (through PageResources) and the link a
// click followed. Used by PageRenderer only; the drawing context handed to
// litehtml is a cairo_t.

#include <memory>
#include <string>
#include <vector>

#include <litehtml/litehtml.h>

#include "Platform/WebPage/PageFonts.h"

namespace webpage
{
class PageResources;

class PageCanvas : public litehtml::document_container
{
public:
    explicit PageCanvas(PageResources& resources);
    ~PageCanvas();

    // Must be called before the document is laid out: litehtml reads the size back through
    // get_client_rect and get_media_features while it evaluates media queries and renders.
    void SetViewport(int width, int height);
    const std::string& GetTitle() const { return m_Title; }
    // The href the last click followed; cleared by each take.
    std::string TakeClickedHref();

    // The returned number is the only thing litehtml keeps of a font. It comes back in text_width,
    // draw_text and delete_font, so it has to stay good as long as the document does.
    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight, litehtml::font_style italic,
                                   unsigned int decoration, litehtml::font_metrics* fm) override;
    void delete_font(litehtml::uint_ptr font) override;
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font) override;
    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr font,
                   litehtml::web_color color, const litehtml::position& pos) override;
    int pt_to_px(int pt) const override;
    int get_default_font_size() const override;
    const litehtml::tchar_t* get_default_font_name() const override;
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool redraw_on_ready) override;
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz) override;
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& draw_pos,
                      bool root) override;
    void set_caption(const litehtml::tchar_t* caption) override;
    void set_base_url(const litehtml::tchar_t* base_url) override;
    void link(const std::shared_ptr<litehtml::document>& doc, const litehtml::element::ptr& el) override;
    void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr& el) override;
    void set_cursor(const litehtml::tchar_t* cursor) override;
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
    // litehtml expects text to be filled with the sheet, and baseurl with the base for the
    // relative URLs inside it.
    void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) override;
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& bdr_radius, bool valid_x,
                  bool valid_y) override;
    void del_clip() override;
    void get_client_rect(litehtml::position& client) const override;
    // A null result tells litehtml to create its own element for the tag.
    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t* tag_name,
                                                      const litehtml::string_map& attributes,
                                                      const std::shared_ptr<litehtml::document>& doc) override;
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;

private:
    struct Clip
    {
        litehtml::position box;
        litehtml::border_radiuses radii;
    };

    void BeginShape(cairo_t* cairo) const;
    void DrawImage(cairo_t* cairo, const litehtml::background_paint& bg);
    void DrawMarkerText(cairo_t* cairo, const litehtml::list_marker& marker);

    // A reference, so the resources must outlive the canvas; PageRenderer::Page declares them
    // first for this.
    PageResources& m_Resources;
    int m_Width = 0;
    int m_Height = 0;
    std::string m_Title;
    std::string m_BaseURL;
    // Empty means that no link was followed, which is how PageRenderer::Tap goes on to look for a
    // submit button.
    std::string m_ClickedHref;
    // litehtml nests set_clip and del_clip calls, so several clips can be in force at once.
    std::vector<Clip> m_Clips;
    // Held by pointer so that a font keeps its address when the vector grows.
    std::vector<std::unique_ptr<PageFont>> m_Fonts;
};
}  // namespace webpage
