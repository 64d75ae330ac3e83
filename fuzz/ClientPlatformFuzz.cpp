// Feeds arbitrary text to the client framework's outside-input paths of the
// platform layer: as "js-call:" and "wv-call:" addresses and as a link that a
// page of the web view navigates to, with a listener that checks every
// message it gets is UTF-8; and as a pattern of the directory search over a
// small temporary tree, whose results must stay inside the tree. The first
// byte picks the search's kinds and recursion.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Platform/WebPage/PageView.h"
#include "Quillon/source/io/FileSearch.h"
#include "Quillon/source/io/IOException.h"
#include "Quillon/source/lang/Throwable.h"
#include "Quillon/source/pf/TBWebViewController.h"
#include "Quillon/source/pf/WebView.h"
#include "Quillon/source/util/PercentEscapes.h"

namespace
{

struct CheckingListener : pf::WebViewListener
{
    void onPageLoaded(bool, const std::string&, pf::WebView*) override {}
    int shouldOpenUrl(const std::string&, pf::WebView*) override { return decision; }
    void onJavaScriptCall(const std::string& message, pf::WebView*) override
    {
        std::string decoded;
        // What arrives is decoded text; decoding it again must not fail on the bytes themselves.
        if (message.find('%') == std::string::npos && !util::removePercentEscapes(message, decoded))
            std::abort();
    }
    int decision = 0;
};

struct Fixture
{
    Fixture()
    {
        root = std::filesystem::temp_directory_path() / ("client-platform-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "tree" / "a" / "b");
        std::filesystem::create_directories(root / "tree" / ".hidden");
        for (const char* name : {"tree/x.txt", "tree/a/y.png", "tree/a/b/z.png", "tree/.hidden/h", "outside.txt"})
            std::ofstream(root / name) << "x";
        std::ofstream(root / "page.html") << "<title>Fuzz</title>";
        controller.setWebViewObserver(&listener);
        controller.loadUrl("file://" + (root / "page.html").string());
        webpage::PageView::RunPendingReports();
    }
    ~Fixture() { std::filesystem::remove_all(root); }

    std::filesystem::path root;
    CheckingListener listener;
    pf::TBWebViewController controller{uikit::Rect{0, 0, 10, 10}, false, nullptr};
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    Fixture& f = fixture();
    const uint8_t mode = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    webpage::PageView& page = f.controller.webView();
    page.Navigate("js-call:" + text, webpage::kNavigationTypeOther);
    page.Navigate("wv-call:" + text, webpage::kNavigationTypeOther);
    f.listener.decision = mode % 3 == 2 ? 2 : 0;
    page.Navigate(text, webpage::kNavigationTypeLinkClicked);
    page.StopLoading();
    webpage::PageView::RunPendingReports();

    const std::string base = (f.root / "tree").string();
    try
    {
        for (const io::DirEntry& entry : io::file::findFiles(base, text, (mode & 3) == 0 ? 3 : mode & 3, (mode & 4) != 0))
        {
            const std::filesystem::path found = std::filesystem::weakly_canonical(f.root / "tree" / entry.path);
            const std::string inside = std::filesystem::weakly_canonical(f.root / "tree").string();
            if (found.string().compare(0, inside.size(), inside) != 0)
                std::abort();
        }
    }
    catch (const lang::Throwable&)
    {
    }
    return 0;
}
