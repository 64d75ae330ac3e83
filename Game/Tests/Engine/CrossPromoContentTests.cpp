// The promotion panel's content: bitmap font files read (glyph rectangles, spacing, measuring, text
// meshes) and refused whole when damaged; atlas documents of both forms; the download cache's file
// names, reads, writes, refused URLs and unused files; and the app links' installed states.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Game/Tests/Engine/ResourcesFixture.h"
#include "tools/Writers/Promo/PromoContentWriters.h"
#include "Game/Utility/AppBridge.h"
#include "Game/Utility/BitmapFont.h"
#include "Game/Utility/ImageFileCache.h"
#include "Game/Utility/PromoDocument.h"
#include "Game/Utility/PromoAtlas.h"
#include "Platform/Managed/StandardExceptions.h"
#include "Runtime/ScriptingCalls/ScriptCallServices.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Mesh.h"
#include "ScriptApi/Rendering/Texture2D.h"

namespace crosspromocontenttests
{
using Game::BitmapFont;
using Game::ImageFileCache;
using Game::PromoAtlas;
using Game::SpriteRegion;
using managed::Ref;
using managed::String;

// Feeds written fonts, atlases and panel documents to their loaders, checks the numbers that come
// out, and checks that damaged input is refused without leaving partial results. The cache tests
// cover file naming, URL refusal and the clean-up of files a run did not use, with a folder on
// disk that is removed at the end. The app link test installs process-wide hooks and resets them
// before it finishes. Expected coordinates depend on the texture sizes passed in, so changing a
// size means working them out again.
Ref<String> S(const std::string& text) { return String::FromUtf8(text); }

using promowriters::FontFile;
using promowriters::FontWriter;

// The game scripts are started in the constructor, before a test body creates a texture, font or
// mesh.
class CrossPromoContent : public ::testing::Test
{
protected:
    CrossPromoContent() { gametest::StartGameScripts(); }
    static Ref<ZelvoEngine::Texture2D> Texture(int w, int h) { return ZelvoEngine::Texture2D::Create(w, h); }
};

TEST_F(CrossPromoContent, FontFileGivesGlyphRegionsMeasuresAndCentredTextMeshes)
{
    // Both glyph record versions have to give exactly the same regions, measures and mesh.
    for (int version : {1, 2})
    {
        SCOPED_TRACE(version);
        Ref<BitmapFont> font = managed::New<BitmapFont>();
        // Each glyph is given as code, x, y, width, height and baseline offset, and the 2 after
        // the list is the spacing between glyphs.
        ASSERT_TRUE(font->Load(FontFile(version, {{65, 0, 0, 10, 12, 9}, {66, 10, 0, 12, 12, 9}}, 2, true).Done(),
                               Texture(128, 64)));
        EXPECT_EQ(font->name->ToUtf8(), "demo");
        SpriteRegion a;
        ASSERT_TRUE(font->TryGetGlyph(u'A', a));
        EXPECT_FLOAT_EQ(a.uvRect[0], 0.0f);
        EXPECT_FLOAT_EQ(a.uvRect[1], 0.0f);
        // The rectangle is a fraction of the 128 by 64 texture: 10 / 128 = 0.078125 across and 12
        // / 64 = 0.1875 down.
        EXPECT_FLOAT_EQ(a.uvRect[2], 0.078125f);
        EXPECT_FLOAT_EQ(a.uvRect[3], 0.1875f);
        EXPECT_EQ(font->ascent, 9);
        // The descent is what remains of the height below the baseline: 12 - 9 = 3.
        EXPECT_EQ(font->descent, 3);
        // Spacing counts between glyphs and not after the last one: 10 + 2 + 12 = 24.
        EXPECT_EQ(font->MeasureText(S("AB")), 24);
        EXPECT_EQ(font->MeasureText(S("")), 0);

        // Centred on (100, 50): width 24 starts at 88; baseline 9 - (12 >> 1) + 50 = 53, less the offset 9.
        Ref<ZelvoEngine::Mesh> mesh = font->BuildTextMesh(S("AB"), 100, 50, 1);
        Ref<managed::Array<ZelvoEngine::Vector3>> vertices = mesh->get_vertices();
        // Four vertices for each glyph, so the second glyph starts at index 4.
        ASSERT_EQ(vertices->GetLength(), 8);
        EXPECT_FLOAT_EQ((*vertices)[0].x, 88);
        EXPECT_FLOAT_EQ((*vertices)[0].y, 44);
        // The glyph's height is added to its first edge: 44 + 12 = 56.
        EXPECT_FLOAT_EQ((*vertices)[2].y, 56);
        // The second glyph starts at 88 + 10 + 2 = 100 and, being 12 wide, ends at 112.
        EXPECT_FLOAT_EQ((*vertices)[4].x, 100) << "the second glyph after the first's width and the spacing";
        EXPECT_FLOAT_EQ((*vertices)[5].x, 112);
        EXPECT_FLOAT_EQ((*vertices)[0].z, 1);
        Ref<managed::Array<ZelvoEngine::Vector2>> uvs = mesh->get_uv();
        EXPECT_FLOAT_EQ((*uvs)[2].x, 0.078125f);
        // The mesh's V coordinate runs opposite to the region's, so the edge at 0.1875 in the
        // region becomes 0.8125 here.
        EXPECT_FLOAT_EQ((*uvs)[2].y, 1 - 0.1875f);
        EXPECT_THROW(font->BuildTextMesh(S("AC"), 0, 0, 0), managed::ManagedException) << "no glyph for C";
    }
}

TEST_F(CrossPromoContent, DamagedFontFilesAreRefusedWhole)
{
    struct Case
    {
        const char* name;
        FontWriter file;
    };
    FontWriter wrongMagic;
    wrongMagic.U32(0x12345678).U32(0);
    FontWriter cut = FontFile(1, {{65, 0, 0, 10, 12, 9}}, 0);
    // Three bytes go from the end while the sizes written earlier stay, so the file promises more
    // data than it holds.
    cut.bytes.resize(cut.bytes.size() - 3);
    FontWriter chunkPastEnd;
    // The chunk header claims 1000 bytes, but only the version follows it.
    chunkPastEnd.U32(0x51424D58).U32(0).Text("FONT").U32(1000).U16(1);
    // In the texture case the glyph spans 120 + 10 = 130 of 128 pixels. The repeated code follows
    // a good record for the same letter, so it shows that glyphs already read are not kept.
    const Case cases[] = {
        {"wrong magic", wrongMagic},
        {"short data", cut},
        {"chunk past the end", chunkPastEnd},
        {"a code given twice", FontFile(1, {{65, 0, 0, 10, 12, 9}, {65, 10, 0, 10, 12, 9}}, 0)},
        {"negative size", FontFile(1, {{65, 0, 0, -10, 12, 9}}, 0)},
        {"outside the texture", FontFile(2, {{65, 120, 0, 10, 12, 9}}, 0)},
        {"empty", FontWriter()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Ref<BitmapFont> font = managed::New<BitmapFont>();
        EXPECT_FALSE(font->Load(c.file.Done(), Texture(128, 64)));
        // A refused file leaves neither glyphs nor a material behind, so a font that failed to
        // load cannot be half used.
        SpriteRegion region;
        EXPECT_FALSE(font->TryGetGlyph(u'A', region));
        EXPECT_TRUE(font->material.IsNull());
    }
    // A FONT chunk of another version is skipped, not refused.
    Ref<BitmapFont> font = managed::New<BitmapFont>();
    // Load returns true although no glyph was read, so success alone does not mean that a letter
    // can be drawn.
    EXPECT_TRUE(font->Load(FontFile(3, {{65, 0, 0, 10, 12, 9}}, 0).Done(), Texture(128, 64)));
    SpriteRegion region;
    EXPECT_FALSE(font->TryGetGlyph(u'A', region));
}

TEST_F(CrossPromoContent, AtlasDocumentsOfBothFormsAndTheirFaults)
{
    Ref<PromoAtlas> first = managed::New<PromoAtlas>();
    ASSERT_TRUE(first->Load(S(R"({"format": "frames", "frames": [
        {"filename": "icon_a.png", "rotated": false, "frame": {"x": 0, "y": 0, "w": 32, "h": 16}},
        {"filename": "badge", "frame": {"x": 32, "y": 0, "w": 7, "h": 7}}]})"),
                            Texture(64, 32)));
    SpriteRegion icon;
    ASSERT_TRUE(first->TryGetSprite(S("icon_a"), icon)) << "the first form drops the extension";
    // The frame is 32 by 16 in a 64 by 32 texture, hence one half both ways. Without a pivot the
    // offset is the frame's centre, 16 and 8.
    EXPECT_FLOAT_EQ(icon.uvRect[2], 0.5f);
    EXPECT_FLOAT_EQ(icon.uvRect[3], 0.5f);
    EXPECT_FLOAT_EQ(icon.offset.x, 16);
    EXPECT_FLOAT_EQ(icon.offset.y, 8);
    SpriteRegion badge;
    ASSERT_TRUE(first->TryGetSprite(S("badge"), badge));
    // Half of 7 is 3.5, and the fraction is dropped, not rounded.
    EXPECT_FLOAT_EQ(badge.offset.x, 3) << "the centre in whole pixels";

    Ref<PromoAtlas> second = managed::New<PromoAtlas>();
    ASSERT_TRUE(second->Load(S(R"({"format": "frames-2", "frames": [
        {"filename": "icon_a.png", "frame": {"x": 0, "y": 0, "w": 32, "h": 16}, "pivot": {"x": 2.5, "y": 4}}]})"),
                             Texture(64, 32)));
    SpriteRegion kept;
    ASSERT_TRUE(second->TryGetSprite(S("icon_a.png"), kept)) << "the second form keeps the name";
    // A given pivot replaces the centre, which would have been 16 and 8. Here 2.5 becomes 3,
    // unlike the centre's halves, which go down.
    EXPECT_FLOAT_EQ(kept.offset.x, 3) << "rounded half up";
    EXPECT_FLOAT_EQ(kept.offset.y, 4);

    // Each document breaks one rule. The frame at x 60 with width 8 ends at 68 in a texture 64
    // wide. In the last one, "a.png" and "a.jpg" both become "a" once the extension is dropped, so
    // they count as a duplicate.
    const char* bad[] = {
        "not json",
        R"({"format": "other", "frames": []})",
        R"({"format": "frames"})",
        R"({"format": "frames", "frames": [{"filename": 3, "frame": {"x": 0, "y": 0, "w": 1, "h": 1}}]})",
        R"({"format": "frames", "frames": [{"filename": "a", "frame": {"x": 0, "y": 0, "w": -1, "h": 1}}]})",
        R"({"format": "frames", "frames": [{"filename": "a", "frame": {"x": 0, "y": 0, "w": 1e9, "h": 1}}]})",
        R"({"format": "frames", "frames": [{"filename": "a", "frame": {"x": 60, "y": 0, "w": 8, "h": 1}}]})",
        R"({"format": "frames", "frames": [{"filename": "a", "rotated": 1, "frame": {"x": 0, "y": 0, "w": 1, "h": 1}}]})",
        R"({"format": "frames", "frames": [{"filename": "a.png", "frame": {"x": 0, "y": 0, "w": 1, "h": 1}},
                                           {"filename": "a.jpg", "frame": {"x": 0, "y": 0, "w": 1, "h": 1}}]})",
    };
    for (const char* document : bad)
    {
        SCOPED_TRACE(document);
        Ref<PromoAtlas> atlas = managed::New<PromoAtlas>();
        EXPECT_FALSE(atlas->Load(S(document), Texture(64, 32)));
        EXPECT_TRUE(atlas->SpriteNames().empty());
    }
}

TEST_F(CrossPromoContent, CacheNamesAreSafeFileNamesAndOnlyWebUrlsAreFetched)
{
    // Base64 of these bytes holds "+" and "/": the name uses "-" and "_" and no padding.
    Ref<String> url = S("https://example.test/a?b=>>>&c=???");
    Ref<String> name = ImageFileCache::EncodeName(url);
    // A slash in the name would be taken as a folder separator, so this is what keeps a cached
    // file directly in its folder.
    EXPECT_EQ(name->View().find(u'/'), std::u16string_view::npos);
    EXPECT_EQ(name->View().find(u'+'), std::u16string_view::npos);
    EXPECT_EQ(name->View().find(u'='), std::u16string_view::npos);
    // A short URL's name can be turned back into the URL, so nothing is lost in the encoding.
    EXPECT_EQ(ImageFileCache::DecodeName(name)->ToUtf8(), url->ToUtf8());

    // The URL has 621 bytes, which plain Base64 would turn into 828 characters.
    Ref<String> longUrl = S("https://example.test/" + std::string(600, 'x'));
    Ref<String> cut = ImageFileCache::EncodeName(longUrl);
    EXPECT_LE(cut->get_Length(), ImageFileCache::kMaxNameLength);
    // The two URLs share their beginning and their length, so cutting the name alone could give
    // both the same file.
    EXPECT_NE(cut->ToUtf8(), ImageFileCache::EncodeName(S("https://example.test/" + std::string(600, 'y')))->ToUtf8())
        << "the digest of the whole URL tells long URLs apart";

    // The last entry has an allowed scheme but no host, which is refused too.
    for (const char* refused : {"file:///etc/passwd", "ftp://example.test/a", "javascript:1", "", "http://"})
    {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(ImageFileCache::IsAllowedUrl(S(refused)));
        Ref<ImageFileCache> cache = managed::New<ImageFileCache>(S("/nonexistent-promo-cache"));
        managed::IEnumerator routine = cache->Download(S(refused));
        // The routine does its work when it is advanced. Ending on the first step with no request
        // made shows that the URL was refused before anything was fetched, and the failure flag
        // tells the caller.
        EXPECT_FALSE(routine->MoveNext()) << "a refused URL ends the routine at once";
        EXPECT_TRUE(cache->request.IsNull());
        EXPECT_TRUE(cache->DownloadFailed());
    }
    EXPECT_TRUE(ImageFileCache::IsAllowedUrl(S("http://127.0.0.1:8080/doc.json")));
}

TEST_F(CrossPromoContent, CacheKeepsWhatARunUsedAndDeletesTheRest)
{
    // The process id keeps test programs running at the same time out of each other's folder; the
    // removal below clears what an earlier process with the same id may have left.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("promo-cache-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    {
        // What counts as used belongs to one cache object. These three files are written through
        // another one, so the cache made below starts with none of them marked.
        Ref<ImageFileCache> earlier = managed::New<ImageFileCache>(S(folder.string()));
        earlier->WriteText(S("document"), S("{\"v\": 1}"));
        earlier->WriteText(S("old-atlas"), S("atlas"));
        earlier->WriteText(S("old-font"), S("font"));
    }
    const auto documentTime = std::filesystem::last_write_time(folder / "document");
    Ref<ImageFileCache> cache = managed::New<ImageFileCache>(S(folder.string()));
    EXPECT_EQ(cache->ReadText(S("missing"))->ToUtf8(), "");
    // Reading is enough to mark a file as used, so this one survives the deletion.
    EXPECT_EQ(cache->ReadText(S("old-atlas"))->ToUtf8(), "atlas");
    // Writing the same text leaves the file's time alone but still counts as use, or DeleteUnused
    // would remove the document.
    cache->WriteText(S("document"), S("{\"v\": 1}"));
    EXPECT_EQ(std::filesystem::last_write_time(folder / "document"), documentTime)
        << "the same document is not written again";
    cache->DeleteUnused();
    EXPECT_TRUE(std::filesystem::exists(folder / "document"));
    EXPECT_TRUE(std::filesystem::exists(folder / "old-atlas"));
    EXPECT_FALSE(std::filesystem::exists(folder / "old-font"));
    std::filesystem::remove_all(folder);
}

TEST_F(CrossPromoContent, InstalledStatesComeFromTheShellsAnswers)
{
    // The hook's lambda captures nothing, so the list it fills has to be static; it is cleared
    // because it would keep its entries if the test ran again in one process.
    static std::vector<std::string> asked;
    asked.clear();
    AppLinkHooks hooks;
    hooks.canOpenApp = [](const std::string& scheme, const std::string& suffix) {
        asked.push_back(scheme + "|" + suffix);
        // "full" opens with any suffix and "plain" only without one, which yields each of the
        // states checked below.
        return scheme == "full" || (scheme == "plain" && suffix.empty());
    };
    SetAppLinkHooks(hooks);
    // State 2 means that the scheme with the suffix opens, 1 that only the bare scheme does, and 0
    // that neither does.
    EXPECT_EQ(Game::AppBridge::CheckInstalled(S("full"), S("hd")), 2);
    EXPECT_EQ(Game::AppBridge::CheckInstalled(S("plain"), S("hd")), 1);
    EXPECT_EQ(Game::AppBridge::CheckInstalled(S("plain"), S("")), 2) << "an empty suffix cannot tell 1 from 2";
    EXPECT_EQ(Game::AppBridge::CheckInstalled(S("none"), S("hd")), 0);
    // The suffixed form is asked first; the other order would find the bare scheme before it could
    // tell 2 from 1.
    EXPECT_EQ(asked.front(), "full|hd");
    EXPECT_FALSE(Game::AppBridge::OpenApp(S("full"))) << "no opener installed: nothing opens";
    // The hooks are shared by the whole process, so they are reset here. Without a hook to ask, an
    // app counts as not installed.
    SetAppLinkHooks(AppLinkHooks());
    EXPECT_EQ(Game::AppBridge::CheckInstalled(S("full"), S("hd")), 0);
}

TEST_F(CrossPromoContent, ConfigurationDocumentReadsWholeWithItsAssets)
{
    Game::PromoDocument document;
    std::string problem;
    ASSERT_TRUE(Game::PromoDocument::Parse(
        promowriters::PanelDocument(3, "http://h/a.json", "http://h/a.png", "http://h/f.bin", "http://h/f.png", 3, 2),
        document, problem))
        << problem;
    EXPECT_TRUE(document.hasItems);
    ASSERT_EQ(document.items.size(), 3u);
    // The writer numbers items from zero, so the third has scheme "app2" and store id 100 + 2.
    EXPECT_EQ(String::New(document.items[2].urlScheme)->ToUtf8(), "app2");
    EXPECT_EQ(String::New(document.items[2].storeId)->ToUtf8(), "102");
    EXPECT_EQ(document.layout.columns, 3);
    EXPECT_EQ(document.layout.rows, 2);
    // Colour channels are bytes divided by 255, so an alpha of 128 is slightly more than one half.
    EXPECT_FLOAT_EQ(document.layout.dimColour.a, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(document.layout.dimColour.r, 0);
    ASSERT_EQ(document.atlases.size(), 1u);
    EXPECT_EQ(String::New(document.atlases[0].second)->ToUtf8(), "http://h/a.png");
    ASSERT_EQ(document.fonts.size(), 1u);
    EXPECT_EQ(String::New(document.fonts[0].first)->ToUtf8(), "http://h/f.bin");

    // Without items the document is valid and empty.
    ASSERT_TRUE(Game::PromoDocument::Parse("{\"layout\": " + promowriters::PanelLayout() + "}", document, problem));
    EXPECT_FALSE(document.hasItems);

    for (const char* colour : {"#ff0000ff", "#FF0000FF"})
        EXPECT_FLOAT_EQ(Game::PromoDocument::ParseColour(String::FromUtf8(colour)->View()).r, 1.0f);
    // These are, in order, a digit short, nine characters without the leading "#", not
    // hexadecimal, and empty. Each gives opaque white, whose four channels of 1 add up to 4, and
    // no error is raised.
    for (const char* colour : {"#ff0000f", "ff0000ff0", "#gg0000ff", ""})
    {
        const ZelvoEngine::Color white = Game::PromoDocument::ParseColour(String::FromUtf8(colour)->View());
        EXPECT_EQ(white.r + white.g + white.b + white.a, 4.0f) << colour;
    }
}

TEST_F(CrossPromoContent, BadConfigurationDocumentsAreRefusedWithAReason)
{
    const std::string good = promowriters::PanelDocument(1, "http://h/a.json", "http://h/a.png", "", "");
    // Replaces the first match in the good document, so each case differs from it in one place. A
    // pattern that is no longer found fails the test by itself; otherwise a change in the writer
    // could leave a case testing something else.
    auto with = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    // The numeric cases cover a wrong type, zero, a fraction and values out of range; 1e300 fits a
    // double but not a float. The scheme, id and suffix cases put in characters such as a slash,
    // which those fields do not accept.
    const std::string cases[] = {
        "",
        "[]",
        "{\"layout\": 3}",
        good.substr(0, good.size() / 2),
        with("\"columns\": 2", "\"columns\": \"2\""),
        with("\"columns\": 2", "\"columns\": 0"),
        with("\"columns\": 2", "\"columns\": 100000"),
        with("\"columns\": 2", "\"columns\": 2.5"),
        with("\"rows\": 2, ", ""),
        with("\"slideTime\": 0.5", "\"slideTime\": 0"),
        with("\"heightFraction\": 0.3", "\"heightFraction\": 7"),
        with("\"verticalPosition\": 1", "\"verticalPosition\": -1"),
        with("\"dotSpacing\": 2", "\"dotSpacing\": 1e300"),
        with("\"backgroundImage\": \"bg\"", "\"backgroundImage\": null"),
        with("\"items\": [", "\"items\": [3, "),
        with("\"urlScheme\": \"app0\"", "\"urlScheme\": \"app0://evil; rm -rf\""),
        with("\"urlScheme\": \"app0\"", "\"urlScheme\": \"\""),
        with("\"storeId\": \"100\"", "\"storeId\": \"../100\""),
        with("\"schemeSuffix\": \"v2\"", "\"schemeSuffix\": \"v2/x\""),
        with(", \"trackingId\": \"t0\"", ""),
        with("\"texture\": \"http://h/a.png\"", "\"texture\": 5"),
        with("\"atlases\": [", "\"atlases\": {\"x\": ["),
        with(", \"assets\"", ", \"other\""),
    };
    for (const std::string& text : cases)
    {
        SCOPED_TRACE(text.substr(0, 200));
        // Both are made anew for each case, so a reason left over from the case before cannot
        // satisfy the check that one was given.
        Game::PromoDocument document;
        std::string problem;
        EXPECT_FALSE(Game::PromoDocument::Parse(text, document, problem));
        EXPECT_FALSE(problem.empty());
    }
    std::string many = "{\"layout\": " + promowriters::PanelLayout() + ", \"items\": [";
    // The loop includes its upper bound, so it writes one item more than the limit.
    for (int i = 0; i <= Game::PromoDocument::kMaxItems; ++i)
        many += std::string(i ? "," : "") + "{}";
    many += "], \"assets\": {\"atlases\": [], \"fonts\": {}}}";
    Game::PromoDocument document;
    std::string problem;
    EXPECT_FALSE(Game::PromoDocument::Parse(many, document, problem));
    // The items are empty objects without the usual fields. Getting this reason and not one about
    // a missing field shows that the count is checked before the contents.
    EXPECT_EQ(problem, "too many items");
}

}  // namespace crosspromocontenttests
