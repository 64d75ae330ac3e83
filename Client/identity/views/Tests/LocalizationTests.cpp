// The text lookup in the player's language, the code sent to the account
// service, the month names, the portrait rule and the centring of pages.

#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "Client/identity/LoginUILocale.h"
#include "Client/identity/views/LocalizedStrings.h"
#include "Client/identity/views/SUtils.h"
#include "Client/identity/views/TextTable.h"
#include "Client/identity/views/Tests/ViewsFixture.h"
#include "Platform/UIKit/View.h"
#include "TestSupport/QuillonLog/LogCollector.h"

namespace {

using viewstest::ViewsTest;

TEST_F(ViewsTest, TheLanguageChoosesTheTextFolderAndTheCodeSent)
{
    // Folder names differ from language codes: zh_TW below reads its texts from zh-Hant.
    writeTexts("pt", "tamber_id_email = Correio\n");
    writeTexts("zh-Hant", "tamber_id_email = \xE9\x9B\xBB\xE9\x83\xB5\n");
    struct Case
    {
        const char* language;
        const char* email;
        const char* sent;
    };
    // The text folder and the code sent are chosen separately. Portuguese is sent as pt_BR, and
    // German, which has no table here, shows the default text but is still sent as de.
    for (const Case& c : {Case{"pt", "Correio", "pt_BR"}, Case{"zh_TW", "\xE9\x9B\xBB\xE9\x83\xB5", "zh_TW"},
                          Case{"de", "Email", "de"}})
    {
        setLanguage(c.language);
        EXPECT_EQ(svc::localizedString("tamber_id_email", "Email"), c.email) << c.language;
        // None of the tables has this key, so the default applies to a single text and not only to
        // a missing table.
        EXPECT_EQ(svc::localizedString("tamber_id_password", "Password"), "Password") << c.language;
        EXPECT_EQ(svc::currentLanguageCode(), c.sent) << c.language;
    }
    // A requested service code reads its folder.
    EXPECT_NE(svc::loadLanguageBundle("pt_BR"), nullptr);
    // The loop ended on German with its default text, so this value shows that the load replaced
    // the current table.
    EXPECT_EQ(svc::localizedString("tamber_id_email", "Email"), "Correio");
    EXPECT_EQ(svc::currentLanguageCode(), "pt_BR");
    // A code is never a path out of the bundle.
    EXPECT_EQ(svc::loadLanguageBundle("../pt"), nullptr);
}

TEST_F(ViewsTest, MonthNamesComeFromTheTableOrTheirDefaults)
{
    writeTexts("fi", "tamber_id_month_jan = tammi\n");
    std::vector<std::string> months = svc::SUtils::monthArray();
    ASSERT_EQ(months.size(), 12u);
    // The Finnish table already exists but the language is not yet set, so the defaults still
    // apply.
    EXPECT_EQ(months.front(), "Jan");
    EXPECT_EQ(months.back(), "Dec");
    setLanguage("fi");
    // The names are looked up again on each call, so a list fetched earlier keeps its old
    // language.
    months = svc::SUtils::monthArray();
    EXPECT_EQ(months[0], "tammi");
    EXPECT_EQ(months[1], "Feb");
}

TEST_F(ViewsTest, BrokenTextTablesLoseOnlyTheirBrokenLines)
{
    testsupport::LogCollector log;
    writeTexts("fr", "# comment\n\nno equals sign\n = empty key\ntamber_id_email = Courriel\n"
                     "tamber_id_email = second\nbad\xFF = x\ntamber_id_help = a\\nb\n");
    setLanguage("fr");
    // The first value of a repeated key wins.
    EXPECT_EQ(svc::localizedString("tamber_id_email", "Email"), "Courriel");
    // The file holds a backslash and an n, which the table turns into one line break.
    EXPECT_EQ(svc::localizedString("tamber_id_help", ""), "a\nb");
    EXPECT_EQ(svc::localizedString("bad\xFF", "fallback"), "fallback");
    const std::string logged = log.allText();
    EXPECT_NE(logged.find("line 3 "), std::string::npos) << logged;
    EXPECT_NE(logged.find("line 4 "), std::string::npos) << logged;
    EXPECT_NE(logged.find("line 6 repeats"), std::string::npos) << logged;
    EXPECT_NE(logged.find("line 7 "), std::string::npos) << logged;

    // A huge table is not read: every text is its default, and the log says why.
    writeTexts("es", "tamber_id_email = Correo\n" + std::string(svc::kMaxTextTableSize, '#'));
    // The comment characters alone fill the size limit, so the first line takes the file over it,
    // and even that sound line is not used.
    setLanguage("es");
    EXPECT_EQ(svc::localizedString("tamber_id_email", "Email"), "Email");
    EXPECT_NE(log.allText().find("larger than"), std::string::npos);
}

TEST_F(ViewsTest, EightThreadsMakingTheFirstLookupShareOneBundle)
{
    writeTexts("pt", "tamber_id_email = Correio\n");
    setLanguage("pt");
    // Each thread writes only its own element and the vectors never grow, so no lock is needed.
    // The results are read after the joins.
    std::vector<std::shared_ptr<const svc::TextTable>> seen(8);
    std::vector<std::string> texts(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i]() {
            texts[i] = svc::localizedString("tamber_id_email", "Email");
            seen[i] = svc::ensureLanguageBundle();
        });
    for (std::thread& thread : threads)
        thread.join();
    for (size_t i = 0; i < seen.size(); ++i)
    {
        EXPECT_EQ(texts[i], "Correio");
        // Compares pointers, so eight equal tables loaded separately would fail here.
        EXPECT_EQ(seen[i], seen[0]);
    }
    EXPECT_NE(seen[0], nullptr);
}

TEST_F(ViewsTest, PagesAreCentredByTheDeviceAndTheApplicationsOrientations)
{
    uikit::View page(uikit::Rect{7.0, 3.0, 200.0, 300.0});
    svc::SUtils::centerFrameInView(page);
    // A portrait phone of 320 x 568 centres only the height, (568 - 300) / 2 = 134, and x stays at
    // 7.
    EXPECT_EQ(page.GetFrame(), (uikit::Rect{7.0, 134.0, 200.0, 300.0}));

    setOrientations({"UIInterfaceOrientationLandscapeLeft"});
    setDevice(0, 568.0, 320.0);
    page.SetFrame(uikit::Rect{0.0, 5.0, 400.0, 200.0});
    svc::SUtils::centerFrameInView(page);
    // A landscape phone centres only the width, (568 - 400) / 2 = 84, and y stays at 5.
    EXPECT_EQ(page.GetFrame(), (uikit::Rect{84.0, 5.0, 400.0, 200.0}));
    EXPECT_EQ(svc::SUtils::layoutName("SSignInView"), "SSignInView");

    // A tablet keeps a landscape page where it is, and centres a portrait one both ways.
    setDevice(1, 1024.0, 768.0);
    page.SetFrame(uikit::Rect{1.0, 2.0, 400.0, 200.0});
    svc::SUtils::centerFrameInView(page);
    EXPECT_EQ(page.GetFrame(), (uikit::Rect{1.0, 2.0, 400.0, 200.0}));
    setOrientations({"UIInterfaceOrientationPortraitUpsideDown"});
    EXPECT_TRUE(svc::SUtils::isPortraitOrientation());
    svc::SUtils::centerFrameInView(page);
    // The screen still reports 1024 x 768, but a portrait application centres across the short
    // side: (768 - 400) / 2 = 184 and (1024 - 200) / 2 = 412.
    EXPECT_EQ(page.GetFrame(), (uikit::Rect{184.0, 412.0, 400.0, 200.0}));
    // The suffix needs a phone as well as a portrait application, so the tablet keeps the plain
    // name.
    EXPECT_EQ(svc::SUtils::layoutName("SSignInView"), "SSignInView");
    setDevice(0, 320.0, 568.0);
    EXPECT_EQ(svc::SUtils::layoutName("SSignInView"), "SSignInView_portrait");

    // The value is a single string here, not a list, and is refused by its type before any text is
    // compared.
    uikit::Bundle::Main().SetInfoValue("UISupportedInterfaceOrientations", std::string("portrait"));
    EXPECT_FALSE(svc::SUtils::isPortraitOrientation());
}

}
