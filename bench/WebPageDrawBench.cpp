// The channel's front page (Data/Demo/channel-front.html, its list filled as its script fills it)
// laid out and drawn by the page renderer at 960 by 640 as a page view draws a new page (cut to
// its markup limits, parsed, styled, laid out with real fonts and drawn by cairo into the picture
// before the last), against litehtml's own parse and layout of the same page with a container
// that measures and draws nothing. Aim: the drawing adds at most 1x (ratio at
// most 2). And a page view's layer brought up to date when nothing changed (nothing is drawn)
// against one whose page scrolled (it is drawn).

#include <benchmark/benchmark.h>

#include <litehtml/litehtml.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "Platform/UIKit/Layer.h"
#include "Platform/UIKit/View.h"
#include "Platform/WebPage/PageFetcher.h"
#include "Platform/WebPage/PageLog.h"
#include "Platform/WebPage/PageRenderer.h"
#include "Platform/WebPage/PageSurface.h"
#include "Platform/WebPage/UserAgentStyle.h"
#include "bench/AlternatingPair.h"

namespace
{
std::string Replaced(std::string text, const std::string& mark, const std::string& by)
{
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size()))
        text.replace(at, mark.size(), by);
    return text;
}

// The page as the channel shows it once its script listed six videos.
std::string ChannelPage()
{
    std::ifstream file(CHANNEL_PAGE, std::ios::binary);
    std::string page((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string items;
    for (int i = 1; i <= 6; ++i)
        items += "<li id=\"video-v" + std::to_string(i) + "\"><a href=\"js-call:open" + std::to_string(i) +
                 "\">Video number " + std::to_string(i) + " of the channel</a></li>";
    page = Replaced(page, "<ul id=\"videos\"></ul>", "<ul id=\"videos\">" + items + "</ul>");
    page = Replaced(page, "{videos}", "[]");
    return Replaced(page, "{server}", "http://channel.test");
}

webpage::FetchResult NothingServed(const std::string&)
{
    webpage::FetchResult missing;
    missing.ok = true;
    missing.status = 404;
    return missing;
}

// A container that lays out with fixed-width letters and draws nothing: litehtml's own work alone.
class EmptyContainer : public litehtml::document_container
{
public:
    litehtml::uint_ptr create_font(const char*, int size, int, litehtml::font_style, unsigned int,
                                   litehtml::font_metrics* fm) override
    {
        if (fm != nullptr)
        {
            fm->ascent = size * 3 / 4;
            fm->descent = size / 4;
            fm->height = size;
            fm->x_height = size / 2;
        }
        return static_cast<litehtml::uint_ptr>(size);
    }
    void delete_font(litehtml::uint_ptr) override {}
    int text_width(const char* text, litehtml::uint_ptr font) override
    {
        return static_cast<int>(std::strlen(text) * font / 2);
    }
    void draw_text(litehtml::uint_ptr, const char*, litehtml::uint_ptr, litehtml::web_color,
                   const litehtml::position&) override
    {
    }
    int pt_to_px(int pt) const override { return pt * 96 / 72; }
    int get_default_font_size() const override { return 16; }
    const char* get_default_font_name() const override { return "sans-serif"; }
    void draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker&) override {}
    void load_image(const char*, const char*, bool) override {}
    void get_image_size(const char*, const char*, litehtml::size& sz) override { sz = litehtml::size(); }
    void draw_background(litehtml::uint_ptr, const litehtml::background_paint&) override {}
    void draw_borders(litehtml::uint_ptr, const litehtml::borders&, const litehtml::position&, bool) override {}
    void set_caption(const char*) override {}
    void set_base_url(const char*) override {}
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
    void on_anchor_click(const char*, const litehtml::element::ptr&) override {}
    void set_cursor(const char*) override {}
    void transform_text(litehtml::tstring&, litehtml::text_transform) override {}
    void import_css(litehtml::tstring&, const litehtml::tstring&, litehtml::tstring&) override {}
    void set_clip(const litehtml::position&, const litehtml::border_radiuses&, bool, bool) override {}
    void del_clip() override {}
    void get_client_rect(litehtml::position& client) const override { client = litehtml::position(0, 0, 960, 640); }
    std::shared_ptr<litehtml::element> create_element(const char*, const litehtml::string_map&,
                                                      const std::shared_ptr<litehtml::document>&) override
    {
        return nullptr;
    }
    void get_media_features(litehtml::media_features& media) const override
    {
        media.type = litehtml::media_type_screen;
        media.width = media.device_width = 960;
        media.height = media.device_height = 640;
        media.color = 8;
        media.resolution = 96;
    }
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override
    {
        language = "en";
        culture.clear();
    }
};

void BM_ChannelPageDrawnAgainstLayoutAlone(benchmark::State& state)
{
    webpage::SetPageLogHandler([](const std::string&) {});
    webpage::SetPageSource(&NothingServed);
    const std::string page = ChannelPage();
    litehtml::context context;
    context.load_master_stylesheet(webpage::UserAgentStyleSheet());
    EmptyContainer empty;
    // As a page view does: one renderer, each page drawn into the picture before the last.
    webpage::PageRenderer renderer;
    renderer.SetViewport(960, 640);
    std::shared_ptr<uikit::LayerImage> pictures[2];
    const alternatingpair::SideTimes times = alternatingpair::TimeAlternating(
        state,
        [&] {
            renderer.SetDocument(page, "http://channel.test/files/channel-front.html");
            std::swap(pictures[0], pictures[1]);
            pictures[0] = renderer.Draw(0, 0, 1.0, uikit::Color::White(), std::move(pictures[0]));
            benchmark::DoNotOptimize(pictures[0]->bgra.data());
        },
        [&] {
            litehtml::document::ptr document = litehtml::document::createFromUTF8(page.c_str(), &empty, &context);
            benchmark::DoNotOptimize(document->render(960));
        });
    webpage::SetPageSource(nullptr);
    state.counters["drawn_ms"] = times.first * 1e3;
    state.counters["layout_ms"] = times.second * 1e3;
    state.counters["ratio"] = times.first / times.second;
}

class PageHolder : public uikit::View, public webpage::PageSurfaceOwner
{
public:
    PageHolder() : uikit::View(uikit::Rect{0, 0, 960, 640}) {}
    webpage::PageSurface& GetPageSurface() override { return m_Surface; }
    uikit::Color GetPageBackground() const override { return uikit::Color::White(); }
    uikit::LayerFactory GetLayerFactory() const override { return &webpage::MakePageLayer; }

private:
    webpage::PageSurface m_Surface;
};

void BM_PageRedrawnOnlyWhenChanged(benchmark::State& state)
{
    webpage::SetPageLogHandler([](const std::string&) {});
    webpage::SetPageSource(&NothingServed);
    PageHolder view;
    webpage::PageSurface& surface = view.GetPageSurface();
    surface.SetDocument(ChannelPage() + std::string(2000, ' ') + "<div style='height:2000px'></div>",
                        "http://channel.test/files/channel-front.html");
    uikit::Layer& layer = view.GetLayer();
    layer.UpdateContents();
    const std::uint64_t drawsBefore = surface.GetDrawCount();
    double step = 1.0;
    const alternatingpair::SideTimes times = alternatingpair::TimeAlternating(
        state, [&] { layer.UpdateContents(); },
        [&] {
            surface.ScrollBy(0.0, step, view.GetBounds().GetSize());
            step = -step;
            layer.UpdateContents();
        });
    webpage::SetPageSource(nullptr);
    state.counters["unchanged_us"] = times.first * 1e6;
    state.counters["scrolled_ms"] = times.second * 1e3;
    // One drawing per scroll, none for the unchanged side.
    state.counters["draws_per_iteration"] =
        static_cast<double>(surface.GetDrawCount() - drawsBefore) / static_cast<double>(state.iterations());
}
}  // namespace

BENCHMARK(BM_ChannelPageDrawnAgainstLayoutAlone)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageRedrawnOnlyWhenChanged)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
