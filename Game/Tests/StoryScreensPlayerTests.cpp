// The story and credits screens in the player: the story strip's panels, cues, continue button and
// continue modes; the story scroller's roll, scale, flick and continue; the page book's opening
// page with every index kept inside the book; the credits' name order, line names, flick and odd
// texts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "Classes/ShellScreen.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Levels/SceneLoader.h"
#include "Game/Menus/CreditsScroller.h"
#include "Game/Menus/CreditsSection.h"
#include "Game/Menus/PageBook.h"
#include "Game/Menus/StoryScroller.h"
#include "Game/Menus/StoryStrip.h"
#include "Game/Tests/MenuPanelTestSupport.h"
#include "Game/Tests/MenuTestSupport.h"
#include "Game/Utility/ScreenUtil.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Screen.h"
#include "ScriptApi/Rendering/TextMesh.h"

namespace storyscreensplayertests
{
using managed::Ref;
using managed::String;
using panelstest::Child;
using panelstest::Script;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

// Takes the scene loader's place and writes down each request instead of changing the scene, so a
// test can press continue several times in one scene and read the requests in order.
class StoryLoader final : public Game::SceneLoader
{
    MANAGED_CLASS(StoryLoader, Game::SceneLoader)
public:
    std::vector<std::pair<std::string, int32_t>> loads;
    Ref<ZelvoEngine::Coroutine> LoadScene(Ref<String> name, int32_t kind, bool) override
    {
        loads.emplace_back(name ? name->ToUtf8() : "", kind);
        return {};
    }
};
}  // namespace storyscreensplayertests

MANAGED_REGISTER(storyscreensplayertests::StoryLoader, Game::kGameImage, "", "StoryLoader")
{
    builder.HiddenReferences();
    MANAGED_NATIVE_FIELD(loads);
}

namespace storyscreensplayertests
{
// A picture panel of that many pixels wide (768 pixels are 20 units), with one child renderer.
std::string Picture(const std::string& name, int pixels)
{
    return Child(name, R"({"class": "MeshRenderer"}, {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "PixelSprite.script"}, "pixelWidth": )" +
                           std::to_string(pixels) + R"(, "pixelHeight": 768}})",
                 Child(name + "Part", R"({"class": "MeshRenderer"})"), name);
}

// A sound prefab of the scene's silent clip, told apart from the router's click.
const char* const kChime = R"({"name": "Chime", "id": "chime", "components": [{"class": "AudioSource", "id": "Chime.source",
    "fields": {"m_audioClip": {"ref": "Click.clip"}, "m_PlayOnAwake": false}}]})";

// Builds a strip with its context and a recording loader. Make stops short of running the strip: a
// test calls Begin itself and can set stored values before that.
class StoryTest : public panelstest::PanelSceneTest
{
protected:
    int Chimes() const { return CountObjectsNamed("OneShot_Chime"); }
    // startAt goes into currentPanel, so a value above 0 gives a strip that was already under way;
    // cues is the inside of the JSON cue list.
    void Make(int panelCount, int startAt, const std::string& cues = "")
    {
        std::string pictures, entries;
        for (int i = 0; i < panelCount; ++i)
        {
            const std::string name = "Picture" + std::to_string(i);
            pictures += "," + Picture(name, 768);
            entries += std::string(i ? "," : "") + R"({"panel": {"ref": ")" + name + R"("}, "scrollSpeed": 2, "fadeSpeed": 1})";
        }
        const std::string strip = Child("Strip", Script("StoryStrip", R"("panels": [)" + entries + R"(], "continueButton": {"ref": "continue"},
            "startSound": {"ref": "chime"}, "currentPanel": )" + std::to_string(startAt) + R"(, "soundCues": [)" + cues + "]"));
        ASSERT_NO_FATAL_FAILURE(Build(gametest::ScriptObject("Context", "LevelContext") + "," + strip + "," + Child("Continue", "", "", "continue") + pictures,
                                      {"LevelContext", "StoryStrip", "PixelSprite"}, "", kChime));
        // The loader has to be in place before a continue, and it is an object of the running
        // player, so it is made after Build.
        loader = ZelvoEngine::GameObject::Create(String::FromUtf8("Loader"))->AddComponent<StoryLoader>();
        Game::SceneLoader::instance = loader;
        context = Game::LevelContext::get_Instance();
        ASSERT_TRUE(context);
        Ref<Game::LevelInfo> level = managed::New<Game::LevelInfo>();
        level->name = String::FromUtf8("First");
        context->episodeLevels->Add(level);
        context->returnScene = String::FromUtf8("Episodes");
    }
    void TearDown() override
    {
        // Both instances are static and point at objects of this test's player, so they are
        // dropped before the base class's TearDown.
        Game::SceneLoader::instance = nullptr;
        Game::LevelContext::instance = nullptr;
        panelstest::PanelSceneTest::TearDown();
    }
    // Relies on Find passing over inactive objects: a hidden button gives null.
    bool ContinueShown() { return static_cast<bool>(ZelvoEngine::GameObject::Find(String::FromUtf8("Continue"))); }
    Ref<StoryLoader> loader;
    Ref<Game::LevelContext> context;
};

TEST_F(StoryTest, AnEmptyStripShowsTheContinueButtonAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(Make(0, 0));
    Begin<Game::StoryStrip>("Strip");
    EXPECT_TRUE(ContinueShown());
}

TEST_F(StoryTest, OnePanelFadesInWithoutMovingThenSlidesToItsTargetAndStays)
{
    ASSERT_NO_FATAL_FAILURE(Make(1, 0));
    Ref<Game::StoryStrip> strip = Begin<Game::StoryStrip>("Strip");
    ASSERT_TRUE(strip);
    EXPECT_FALSE(ContinueShown()) << "a first visit waits for the finger";
    EXPECT_EQ(Chimes(), 0);
    RunFrames(1);
    EXPECT_EQ(Chimes(), 1) << "the start sound, a frame after the start";
    Ref<Transform> picture = ZelvoEngine::GameObject::Find(String::FromUtf8("Picture0"))->get_transform();
    const float startX = picture->get_position().x;
    EXPECT_NEAR(startX, strip->startX, 1e-4f);
    RunFrames(30);
    EXPECT_NEAR(picture->get_position().x, startX, 1e-4f) << "still fading in";
    RunFrames(300);
    ASSERT_TRUE(FindGameObject("Picture0")) << "the last panel stays";
    // The picture is 20 units wide, so -0.15 of it is -3; on a screen narrower than 4:3 it rests
    // 2.5 further left, at -5.5.
    const float narrowShift = Game::ScreenUtil::IsAspectBelow(4, 3) ? 2.5f : 0.0f;
    EXPECT_NEAR(picture->get_position().x, -3.0f - narrowShift, 1e-4f) << "at -0.15 of its width";
    // One past the last panel, which marks the strip as finished although the picture remains.
    EXPECT_EQ(strip->currentPanel, 1);
    EXPECT_TRUE(ContinueShown());
}

TEST_F(StoryTest, AStripStartedLaterPlaysNoStartSoundAndFiresEarlierCuesOnePerFrame)
{
    // The first three cues lie before the start of panel 2 and are overdue when the strip begins;
    // the one at 500 stays out of reach in the few frames run here.
    ASSERT_NO_FATAL_FAILURE(Make(3, 2, R"({"time": 0}, {"time": 0.1}, {"time": 0.2}, {"time": 500})"));
    Ref<Game::StoryStrip> strip = Begin<Game::StoryStrip>("Strip");
    RunFrames(1);
    const float skipped = strip->PanelDuration(0) + strip->PanelDuration(1);
    EXPECT_GT(strip->elapsed, skipped) << "the cue clock starts at the current panel";
    EXPECT_EQ(Chimes(), 0);
    // The count is read, not fixed, and the next frame has to add exactly one. The cap of 3 covers
    // the case that the overdue cues have all fired.
    const int cues = strip->cueIndex;
    RunFrames(1);
    EXPECT_EQ(strip->cueIndex, std::min(cues + 1, 3));
    RunFrames(3);
    EXPECT_EQ(strip->cueIndex, 3) << "the far cue waits";
}

TEST_F(StoryTest, ASecondVisitShowsContinueAtOnceAndTheFirstContinueStartsLevelZeroThenTheReturnScene)
{
    ASSERT_NO_FATAL_FAILURE(Make(2, 0));
    // Set before Begin, as the strip decides at its start whether to show the button.
    Game::ProgressStore::SetInt(Game::StoryStrip::SeenKey(), 1, Game::ProgressStore::LocalStore);
    Ref<Game::StoryStrip> strip = Begin<Game::StoryStrip>("Strip");
    EXPECT_TRUE(ContinueShown());
    // Back to unseen, so the first OnContinue takes the way of a first visit and asks for the
    // level scene; the second one asks for the return scene.
    Game::ProgressStore::SetInt(Game::StoryStrip::SeenKey(), 0, Game::ProgressStore::LocalStore);
    strip->OnContinue();
    strip->OnContinue();
    ASSERT_EQ(loader->loads.size(), 2u);
    EXPECT_EQ(loader->loads[0], std::make_pair(std::string(Game::SceneLoader::kLevelSceneName), 4));
    EXPECT_EQ(loader->loads[1].first, "Episodes");
}

TEST_F(StoryTest, ThePanelListFromSceneDataMayHoldEmptyEntries)
{
    ASSERT_NO_FATAL_FAILURE(Build(Child("Strip", Script("StoryStrip", R"("panels": [{"scrollSpeed": 0, "fadeSpeed": 0}, {"panel": {"ref": "Picture0"}, "scrollSpeed": 0, "fadeSpeed": 0}],
            "continueButton": {"ref": "continue"})")) + "," + Child("Continue", "", "", "continue") + "," + Picture("Picture0", 0),
                                  {"StoryStrip", "PixelSprite"}));
    Ref<Game::StoryStrip> strip = Begin<Game::StoryStrip>("Strip");
    RunFrames(10);
    EXPECT_GE(strip->currentPanel, 1);
    // Zero width and zero speeds would make a plain division infinite or not a number.
    EXPECT_TRUE(std::isfinite(strip->PanelDuration(1)));
}

// Takes the loader, the context and TearDown from StoryTest but builds its own scene, so its tests
// call MakeScroller and not Make.
class StoryScrollerTest : public StoryTest
{
protected:
    void MakeScroller()
    {
        // The content is 768 by 1536 pixels, which is 20 by 40 units.
        ASSERT_NO_FATAL_FAILURE(Build(gametest::ScriptObject("Context", "LevelContext") + "," +
                                          Child("Scroller", Script("StoryScroller", R"("content": {"ref": "tall"})")) + "," +
                                          Child("Tall", R"({"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "PixelSprite.script"}, "pixelWidth": 768, "pixelHeight": 1536}})", "", "tall"),
                                      {"LevelContext", "StoryScroller", "PixelSprite"}));
        loader = ZelvoEngine::GameObject::Create(String::FromUtf8("Loader"))->AddComponent<StoryLoader>();
        Game::SceneLoader::instance = loader;
        context = Game::LevelContext::get_Instance();
        Ref<Game::LevelInfo> level = managed::New<Game::LevelInfo>();
        level->name = String::FromUtf8("First");
        context->episodeLevels->Add(level);
        context->returnScene = String::FromUtf8("Episodes");
        scroller = Begin<Game::StoryScroller>("Scroller");
        ASSERT_TRUE(scroller);
    }
    float ContentY() { return scroller->content->get_transform()->get_position().y; }
    Ref<Game::StoryScroller> scroller;
};

TEST_F(StoryScrollerTest, TheContentRisesTwoUnitsASecondFromBelowAndAFlickKeepsNinetyTwoAndAHalfPercentPerSixtieth)
{
    ASSERT_NO_FATAL_FAILURE(MakeScroller());
    // Half of the 40 units plus 7 puts the middle of the content at -27. Begin has run one frame
    // by now, so the first reading is 2/60 higher, and the one after 60 more frames 122/60 higher,
    // about -24.97.
    const float start = -40.0f / 2 - 7;
    EXPECT_NEAR(ContentY(), start + 2.0f / 60, 1e-3f);
    RunFrames(60);
    EXPECT_NEAR(ContentY(), start + 61 * 2.0f / 60, 1e-3f);

    // With the roll off, the flick alone moves the content.
    scroller->autoScroll = false;
    scroller->velocity = Vector3(0, 3, 0);
    const float before = ContentY();
    RunFrames(1);
    EXPECT_NEAR(scroller->velocity.y, 3 * 0.925f, 1e-4f);
    // The step is 3/60 = 0.05, so the frame moves at the old speed and slows it to 2.775
    // afterwards; the slowed speed would give 0.04625.
    EXPECT_NEAR(ContentY() - before, 3.0f / 60, 1e-4f);

    SetRenderingScreenSize(1600, 900);
    RunFrames(1);
    // The scale follows the aspect against 4:3: 16:9 gives 1.7778 / 1.3333 = 1.3333, and 1024 by
    // 768 gives 1 again.
    EXPECT_NEAR(scroller->content->get_transform()->get_localScale().x, (16.0f / 9) / 1.3333334f, 1e-4f);
    SetRenderingScreenSize(1024, 768);
    RunFrames(1);
    EXPECT_NEAR(scroller->content->get_transform()->get_localScale().x, 1.0f, 1e-5f);
}

TEST_F(StoryScrollerTest, TheFirstContinueStartsLevelZeroAndLaterOnesReturn)
{
    ASSERT_NO_FATAL_FAILURE(MakeScroller());
    scroller->OnContinue();
    scroller->OnContinue();
    scroller->OnContinue();
    ASSERT_EQ(loader->loads.size(), 3u);
    EXPECT_EQ(loader->loads[0].second, 4);
    EXPECT_EQ(loader->loads[1].first, "Episodes");
    EXPECT_EQ(loader->loads[2].first, "Episodes");
}

// The book stays off after Make, so a test can put a request into the director or a page into the
// store first. Open then plays the part of the cover's animation.
class PageBookTest : public panelstest::PanelSceneTest
{
protected:
    // A book of that many pages (two prefabs over and over) and a stray page outside it.
    void Make(int count)
    {
        std::string refs;
        // The first six pages have prefabs of their own, so a name such as Page2 tells which page
        // is up. After them prefabs 0 and 1 take turns, which gives a book of 130 pages from few
        // prefabs.
        for (int i = 0; i < count; ++i)
            refs += std::string(i ? "," : "") + R"({"ref": "page)" + std::to_string(i < 6 ? i : i % 2) + "\"}";
        const std::string book =
            Child("Book", Script("PageBook", R"("pages": [)" + refs + "]"),
                  Child("CoverPivot", "", Child("CoverFront", R"({"class": "MeshRenderer"})") + "," + Child("CoverBack", R"({"class": "MeshRenderer"})")) +
                      "," + Child("FlipPivot", "", R"({"name": "FlipAnchor", "components": [)" + gametest::Placed(2, 0) + "]}") + "," +
                      Child("Buttons", "", Child("Next") + "," + Child("Previous")));
        std::string prefabs;
        for (int i = 0; i < 7; ++i)
            prefabs += std::string(i ? "," : "") + Child("Page" + std::to_string(i), R"({"class": "MeshRenderer"})", Child("Art"), "page" + std::to_string(i));
        ASSERT_NO_FATAL_FAILURE(Build(book, {"PageBook"}, "", prefabs));
        // The book takes its page requests from the director it finds in SceneRefs, so a test
        // writes them there.
        director = gametest::InactiveManager<Game::GameplayDirector>("Director");
        Game::SceneRefs::gameplayDirector = director;
        book_ = Find<Game::PageBook>("Book");
        ASSERT_TRUE(book_);
    }
    void TearDown() override
    {
        Game::SceneRefs::gameplayDirector = nullptr;
        director = nullptr;
        panelstest::PanelSceneTest::TearDown();
    }
    Ref<ZelvoEngine::GameObject> Prefab(int i) { return book_->pages->get_Item(i); }
    void Open()
    {
        book_->set_enabled(true);
        RunFrames(1);
        // The cover is shown at 300 degrees and then at rest, each for a frame, so that the book
        // sees a swing come to its end and not just a cover that never moved.
        book_->coverPivot->get_transform()->set_eulerAngles(Vector3(0, 300, 0));
        RunFrames(1);
        book_->coverPivot->get_transform()->set_eulerAngles(Vector3(0, 0, 0));
        RunFrames(1);
        ASSERT_FALSE(book_->opening);
    }
    // Tests pass -1 as the fallback, which no page has, so a key that was never written fails the
    // check.
    int Stored(const char* key, int fallback) { return Game::ProgressStore::GetInt(String::FromUtf8(key), fallback, Game::ProgressStore::LocalStore, nullptr); }
    Ref<Game::GameplayDirector> director;
    Ref<Game::PageBook> book_;
};

TEST_F(PageBookTest, AnOddRequestOpensTheEvenPageBeforeItAndAPageOutsideTheBookOpensAtZero)
{
    ASSERT_NO_FATAL_FAILURE(Make(6));
    // A spread starts on an even page and holds the odd one after it, so page 3 is seen on spread
    // 2.
    director->requestedPage = Prefab(3);
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(book_->page, 2);
    EXPECT_FALSE(director->requestedPage) << "the first request is taken once";
    EXPECT_EQ(Stored(Game::PageBook::kHighestKey, -1), 2);
    EXPECT_EQ(book_->leftPage->get_name()->ToUtf8().rfind("Page2", 0), 0u);
    EXPECT_FALSE(book_->nextButton->get_activeSelf()) << "at the highest spread";
}

TEST_F(PageBookTest, AStrayRequestOpensAtZeroAndRecordsItAsLowest)
{
    ASSERT_NO_FATAL_FAILURE(Make(6));
    // This request goes through keptPageRequest, and its object is in no page list, so no index
    // can be found for it.
    director->keptPageRequest = ZelvoEngine::GameObject::Create(String::FromUtf8("Stray"));
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(book_->page, 0);
    EXPECT_EQ(Stored(Game::PageBook::kLowestKey, -1), 0);
    EXPECT_FALSE(book_->previousButton->get_activeSelf());
}

TEST_F(PageBookTest, TheBookEndOfASmallBookStaysInsideItAndTurnsNoFurther)
{
    ASSERT_NO_FATAL_FAILURE(Make(6));
    director->bookEndRequested = true;
    ASSERT_NO_FATAL_FAILURE(Open());
    // Six pages end at index 5, and the spread that holds it starts at 4.
    EXPECT_EQ(Stored(Game::PageBook::kHighestKey, -1), 5);
    EXPECT_EQ(book_->page, 4) << "the last spread";
    book_->OnNextPage();
    EXPECT_EQ(book_->page, 4);
    EXPECT_FALSE(book_->turningForward);
}

TEST_F(PageBookTest, TheBookEndOfALargeBookRecordsPage119AndOpensAt110)
{
    ASSERT_NO_FATAL_FAILURE(Make(130));
    director->bookEndRequested = true;
    ASSERT_NO_FATAL_FAILURE(Open());
    // The end recorded is 119 though the book runs to 129, and the book opens some spreads short
    // of it. Next is still shown since 110 is below 119, and one turn moves on by a spread of two
    // pages.
    EXPECT_EQ(Stored(Game::PageBook::kHighestKey, -1), 119);
    EXPECT_EQ(book_->page, 110);
    EXPECT_TRUE(book_->nextButton->get_activeSelf());
    book_->OnNextPage();
    EXPECT_EQ(book_->page, 112);
    EXPECT_TRUE(book_->turningForward);
}

// A clip's last sample leaves a pivot a few millionths of a degree off its rest: the cover and
// both turns still come to their end there, and not a degree earlier.
TEST_F(PageBookTest, PivotsThatComeToRestAHairOffTheirAngleStillEndTheOpeningAndTheTurns)
{
    ASSERT_NO_FATAL_FAILURE(Make(6));
    // Without a stored highest page beyond 0 there would be no spread to turn to.
    Game::ProgressStore::SetInt(String::FromUtf8(Game::PageBook::kHighestKey), 2, Game::ProgressStore::LocalStore);
    book_->set_enabled(true);
    RunFrames(1);
    const auto turnTo = [this](const Ref<ZelvoEngine::GameObject>& pivot, float yaw) {
        pivot->get_transform()->set_localRotation(ZelvoEngine::Quaternion::AngleAxis(yaw, Vector3(0, 1, 0)));
        RunFrames(1);
    };
    const Ref<ZelvoEngine::GameObject> cover = book_->coverPivot, flip = book_->flipPivot;
    turnTo(cover, 300);
    // Three steps: well on its way, one degree short, and a hair off rest. A wide tolerance would
    // fail the second check, an exact comparison the third.
    turnTo(cover, -1);
    EXPECT_TRUE(book_->opening) << "a degree short";
    turnTo(cover, -0.00002f);
    EXPECT_FALSE(book_->opening);

    book_->OnNextPage();
    ASSERT_TRUE(book_->turningForward);
    // A forward turn ends at 180 and a turn back at 0, so the same three steps run toward each of
    // them.
    turnTo(flip, 120);
    turnTo(flip, 179);
    EXPECT_TRUE(book_->turningForward) << "a degree short";
    turnTo(flip, 179.99998f);
    EXPECT_FALSE(book_->turningForward);

    book_->OnPreviousPage();
    ASSERT_TRUE(book_->turningBack);
    turnTo(flip, 60);
    turnTo(flip, 1);
    EXPECT_TRUE(book_->turningBack) << "a degree short";
    turnTo(flip, 0.00002f);
    EXPECT_FALSE(book_->turningBack);
    EXPECT_EQ(book_->page, 0);
}

TEST_F(PageBookTest, StoredPagesOutsideTheBookAreClampedAndNextNeverReadsPastIt)
{
    ASSERT_NO_FATAL_FAILURE(Make(5));
    // 500 comes down to 4 and -7 up to 0, the last and first index of five pages.
    Game::ProgressStore::SetInt(String::FromUtf8(Game::PageBook::kHighestKey), 500, Game::ProgressStore::LocalStore);
    Game::ProgressStore::SetInt(String::FromUtf8(Game::PageBook::kLowestKey), -7, Game::ProgressStore::LocalStore);
    book_->page = 3;
    ASSERT_NO_FATAL_FAILURE(Open());
    // Page 4 has no partner in a book of five, so the last spread is pages 2 and 3, and next stays
    // there although the highest page is 4.
    EXPECT_EQ(book_->page, 2) << "the last spread of five pages";
    EXPECT_EQ(book_->highestPage, 4);
    EXPECT_EQ(book_->lowestPage, 0);
    book_->OnNextPage();
    EXPECT_EQ(book_->page, 2);
    book_->OnPreviousPage();
    EXPECT_EQ(book_->page, 0);
    EXPECT_TRUE(book_->turningBack);
    EXPECT_EQ(book_->GetPage(0), nullptr);
    EXPECT_EQ(book_->GetPage(6), nullptr);
}

// Lays out up to three sections, named A, B and C, under one scroller, and reads the result back
// by section and line name.
class CreditsTest : public panelstest::PanelSceneTest
{
protected:
    static std::string Section(const std::string& name, const std::string& title, const std::vector<std::string>& lines)
    {
        std::string quoted;
        for (const std::string& line : lines)
            quoted += (quoted.empty() ? "" : ",") + menutest::Quoted(line);
        return Child(name, Script("CreditsSection", R"("title": )" + menutest::Quoted(title) + R"(, "lines": [)" + quoted +
                                                        R"(], "textPrefab": {"ref": "line"}, "shadowMaterial": {"ref": "shadow"})"));
    }
    void Make(const std::string& sections)
    {
        const std::string prefab = Child("Line", menutest::TextMeshComponents("", "font"), "", "line");
        ASSERT_NO_FATAL_FAILURE(Build(Child("Credits", Script("CreditsScroller"), sections), {"CreditsScroller", "CreditsSection"},
                                      menutest::FontAsset("font", 16) + "," + menutest::PlainMaterial("shadow"), prefab));
        for (const char* name : {"A", "B", "C"})
            if (Ref<Game::CreditsSection> section = Find<Game::CreditsSection>(name))
                section->set_enabled(true);
        credits = Begin<Game::CreditsScroller>("Credits");
        ASSERT_TRUE(credits);
    }
    Ref<Transform> Line(const char* section, const char* name)
    {
        Ref<Transform> root = credits->get_transform()->Find(String::FromUtf8(section));
        return root ? root->Find(String::FromUtf8(name)) : Ref<Transform>();
    }
    Ref<Game::CreditsScroller> credits;
};

TEST_F(CreditsTest, SectionsStackInNameOrderTitlesTwoAndAHalfBelowTheLinesAboveAndLongTitlesNameTheirLineByNineCharacters)
{
    std::vector<std::string> many(30, "name");
    // B is written before A, so the order in the scene is the opposite of the expected one.
    ASSERT_NO_FATAL_FAILURE(Make(Section("B", "Second", many) + "," + Section("A", "Twelve chars", {"one", "two", "three"})));
    Ref<Transform> title = Line("A", "Twelve ch");
    ASSERT_TRUE(title) << "a 12-character title names its line by its first 9";
    EXPECT_TRUE(Line("A", "Twelve ch_shadow"));
    EXPECT_NEAR(title->get_localPosition().y, 0.0f, 1e-5f) << "A comes first whatever the scene order";
    // Lines lie one unit apart: the title at 0, then -1, -2 and -3. The next title follows at -3 -
    // 2.5 = -5.5.
    EXPECT_NEAR(Line("A", "three")->get_localPosition().y, -3.0f, 1e-5f);
    EXPECT_NEAR(Line("B", "Second")->get_localPosition().y, -5.5f, 1e-5f) << "2.5 below the last line above";
    EXPECT_NEAR(Line("A", "Twelve ch")->get_gameObject()->GetComponent<ZelvoEngine::TextMesh>()->get_characterSize(), 0.1f, 1e-6f);
    EXPECT_NEAR(credits->get_transform()->get_position().y, 25.0f, 0.1f);
    // B's 30 lines end at -35.5 and the shadow lies 0.1 lower, so the end is 35.6 + 12 = 47.6.
    EXPECT_NEAR(credits->endY, 5.5f + 30 + 0.1f + 12, 1e-4f) << "the lowest shadow, 12 further";
}

TEST_F(CreditsTest, AFlickOfOneUnitOverFiveHundredthsGlidesAtTwentyDecayingBy0925PerSixtieth)
{
    std::vector<std::string> many(60, "name");
    ASSERT_NO_FATAL_FAILURE(Make(Section("A", "Credits", many)));
    // Four samples of 0.25 make one unit, and the three frames between them last 0.05 seconds: 1 /
    // 0.05 = 20. No frame follows the last sample, so nothing has decayed yet.
    for (int i = 0; i < 4; ++i)
    {
        credits->AddSample(Vector3(0, 0.25f, 0));
        if (i < 3)
            RunFrames(1);
    }
    EXPECT_NEAR(credits->velocity.y, 20.0f, 0.01f);
    const float before = credits->position.y;
    RunFrames(1);
    // The frame moves by 20/60 first and only then slows to 18.5.
    EXPECT_NEAR(credits->position.y - before, 20.0f / 60, 1e-3f);
    EXPECT_NEAR(credits->velocity.y, 20.0f * 0.925f, 0.01f);
}

TEST_F(CreditsTest, EmptyVeryLongAndNonAsciiTextsLayOutWithoutACrash)
{
    const std::string longText(300, 'x');
    // The literal is split before c and d because both are hex digits, and the hex escape in front
    // would take them in as part of its number.
    ASSERT_NO_FATAL_FAILURE(Make(Section("A", "", {"", "\xC3\xBCn\xC3\xAF" "c\xC3\xB8" "d\xC3\xA9 \xE5\x90\x8D\xE5\x89\x8D \xF0\x9F\x98\x80 etc", longText})));
    EXPECT_TRUE(Line("A", "xxxxxxxxx"));
    // Nine characters, not nine bytes: the accented letters take two bytes each and the last
    // character three, 15 in all.
    EXPECT_TRUE(Line("A", "\xC3\xBCn\xC3\xAF" "c\xC3\xB8" "d\xC3\xA9 \xE5\x90\x8D"));
    RunFrames(5);
}
}  // namespace storyscreensplayertests
