/*
 * Plays the user's side of the text field, store page and share sheet, and checks what the
 * delegates pass on to their observer, listener or callback. Each test wires a delegate to a
 * platform object, acts on that object directly, and then compares a log or counter. The store and
 * share delegates present on the key window's root controller, which UIDriver supplies. The store
 * tests also change LC_ALL and the product catalogue, which are shared by the whole process, and
 * put them back at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "Platform/UIKit/BackKey.h"
#include "Platform/UIKit/Button.h"
#include "Platform/UIKit/DocumentInteractionController.h"
#include "Platform/UIKit/Label.h"
#include "Platform/UIKit/StoreProductViewController.h"
#include "Platform/UIKit/TextField.h"
#include "Quillon/source/lang/EventPump.h"
#include "Quillon/source/pf/RootView.h"
#include "Quillon/source/pf/ShareDelegate.h"
#include "Quillon/source/pf/StoreDelegate.h"
#include "Quillon/source/pf/TextFieldDelegate.h"
#include "TestSupport/UIDriver/UIDriver.h"

// Accepts or refuses a change by its last character alone, and records each question with that
// character's numeric code: typing "a" after "12" is logged as "12a 97".
struct DigitsOnly : pf::TextInputObserver
{
    bool shouldAcceptText(const std::string& text, char16_t last) override
    {
        asked.push_back(text + " " + std::to_string(static_cast<int>(last)));
        return last >= u'0' && last <= u'9';
    }
    void onTextChanged(const std::string& text) override { changed.push_back(text); }
    std::vector<std::string> asked;
    std::vector<std::string> changed;
};

TEST(PfTextFieldDelegate, TheObserverRulesWhatIsTypedButNotDeletions)
{
    uikit::TextField field;
    DigitsOnly observer;
    pf::TextFieldDelegate delegate;
    delegate.setTextField(&field);
    delegate.setObserver(&observer);
    // Text set by the program is not reported: "12" appears neither in asked nor in changed.
    delegate.setString("12");
    field.InsertText("a");
    EXPECT_EQ(field.GetText(), "12");
    EXPECT_TRUE(observer.changed.empty());
    field.InsertText("3");
    // A paste asks once, with its last character.
    EXPECT_TRUE(field.ReplaceCharactersByUser(0, 0, "x9"));
    // Removes two characters at index 1, so "x9123" becomes "x23". A removal has no last character
    // to judge, so the observer is told of the result but not asked.
    EXPECT_TRUE(field.ReplaceCharactersByUser(1, 2, ""));
    field.ClearTextByUser();
    EXPECT_EQ(observer.asked, (std::vector<std::string>{"12a 97", "123 51", "x9123 57"}));
    EXPECT_EQ(observer.changed, (std::vector<std::string>{"123", "x9123", "x23", ""}));
    EXPECT_EQ(delegate.getString(), "");
    // The field is empty by now, so a range starting at 5 lies outside the text and the change is
    // refused.
    EXPECT_FALSE(field.ReplaceCharactersByUser(5, 1, "7"));
}

struct StoreLog : pf::StoreListener
{
    void onStoreFailed() override { events.push_back("failed"); }
    void onStorePresented() override { events.push_back("presented"); }
    void onStoreClosed() override { events.push_back("closed"); }
    std::vector<std::string> events;
};

TEST(PfStoreDelegate, ReportsOnceAndForgetsTheListener)
{
    testsupport::UIDriver driver;
    StoreLog log;
    pf::StoreDelegate delegate;
    uikit::StoreProductViewController page("12345");
    delegate.setListener(&log);
    delegate.presentStoreViewController(&page);
    EXPECT_EQ(driver.GetRootController().GetPresentedViewController(), &page);
    page.Done();
    EXPECT_EQ(driver.GetRootController().GetPresentedViewController(), nullptr);
    // The delegate drops its listener once a close or failure has been reported, so setListener
    // has to be called again before each presentation that should be followed.
    EXPECT_EQ(delegate.listener(), nullptr);
    // Without a listener a close only dismisses.
    delegate.presentStoreViewController(&page);
    page.Done();
    EXPECT_EQ(driver.GetRootController().GetPresentedViewController(), nullptr);
    delegate.setListener(&log);
    delegate.failedToConnectToStore();
    // The first failure has used up the listener, so this second one adds nothing to the log.
    delegate.failedToConnectToStore();
    EXPECT_EQ(log.events, (std::vector<std::string>{"presented", "closed", "failed"}));
}

// The page names its product and says it cannot be bought here, in the user's language; its Done
// button closes it, and so does the back key while it is up.
TEST(PfStoreDelegate, ThePageSaysWhatItCannotShowAndClosesByDoneAndTheBackKey)
{
    testsupport::UIDriver driver;
    StoreLog log;
    pf::StoreDelegate delegate;
    const char* const saved = std::getenv("LC_ALL");
    // The text is copied because setenv may invalidate the pointer getenv returned. After that,
    // saved is used just to tell an unset variable from an empty one.
    const std::string savedText = saved != nullptr ? saved : "";
    for (const auto& [language, done, note] : {std::tuple{"C.UTF-8", "Done", "This product cannot be bought here."},
                                               std::tuple{"de_DE.UTF-8", "Fertig", "Dieses Produkt kann hier nicht gekauft werden."}})
    {
        setenv("LC_ALL", language, 1);
        // Built inside the loop, after LC_ALL is set, so that the page's texts are made in that
        // round's language.
        uikit::StoreProductViewController page("1000001");
        EXPECT_EQ(page.GetDoneButton().GetTitle(uikit::kControlStateNormal), done);
        EXPECT_EQ(page.GetNoteLabel().GetText(), note);
        EXPECT_NE(page.GetProductLabel().GetText().find("1000001"), std::string::npos) << "unknown to the catalogue: by its identifier";
        EXPECT_EQ(page.GetPriceLabel().GetText(), "");
        delegate.setListener(&log);
        delegate.presentStoreViewController(&page);
        // False on its own is not taken, even with the page up. The key has to come as true and
        // then false: the page takes both, and is gone after the pair.
        EXPECT_FALSE(uikit::TakeBackKey(false));
        driver.Tap(page.GetDoneButton());
        EXPECT_EQ(driver.GetRootController().GetPresentedViewController(), nullptr);
        delegate.setListener(&log);
        delegate.presentStoreViewController(&page);
        EXPECT_TRUE(uikit::TakeBackKey(true));
        EXPECT_TRUE(uikit::TakeBackKey(false));
        EXPECT_EQ(driver.GetRootController().GetPresentedViewController(), nullptr);
        // With the page gone the key is no longer taken, which leaves it to whoever handles it
        // next. The call below completes the pair, so no half-finished key press reaches the next
        // round.
        EXPECT_FALSE(uikit::TakeBackKey(true));
        uikit::TakeBackKey(false);
    }
    if (saved != nullptr)
        setenv("LC_ALL", savedText.c_str(), 1);
    else
        unsetenv("LC_ALL");
    // Two languages, each closed once by Done and once by the back key, make four pairs.
    EXPECT_EQ(log.events, (std::vector<std::string>{"presented", "closed", "presented", "closed", "presented", "closed", "presented", "closed"}));
}

// A product the local catalogue knows shows its name and its price line: free, or the price with
// the language's decimal mark and the currency.
TEST(PfStoreDelegate, ACataloguedProductShowsItsNameAndPriceLine)
{
    testsupport::UIDriver driver;
    uikit::StoreProductViewController::SetCatalogProduct("7", {"Rovers", 0, ""});
    // Prices are whole hundredths of the currency: 199 is shown as 1.99 EUR, or 1,99 EUR in
    // German. A price of 0 gives the word for free and needs no currency.
    uikit::StoreProductViewController::SetCatalogProduct("8", {"Rovers Gold", 199, "EUR"});
    const char* const saved = std::getenv("LC_ALL");
    const std::string savedText = saved != nullptr ? saved : "";
    for (const auto& [language, free, price] : {std::tuple{"C.UTF-8", "Free", "1.99 EUR"}, std::tuple{"de_DE.UTF-8", "Kostenlos", "1,99 EUR"}})
    {
        setenv("LC_ALL", language, 1);
        uikit::StoreProductViewController freePage("7"), paidPage("8");
        EXPECT_EQ(freePage.GetProductLabel().GetText(), "Rovers");
        EXPECT_EQ(freePage.GetPriceLabel().GetText(), free);
        EXPECT_EQ(paidPage.GetProductLabel().GetText(), "Rovers Gold");
        EXPECT_EQ(paidPage.GetPriceLabel().GetText(), price);
    }
    if (saved != nullptr)
        setenv("LC_ALL", savedText.c_str(), 1);
    else
        unsetenv("LC_ALL");
    // The catalogue is static, so entries left behind would be seen by later tests that expect an
    // unknown product.
    uikit::StoreProductViewController::ClearCatalog();
}

TEST(PfShareDelegate, TheCallbackRunsWhenItsOwnKindOfViewEnds)
{
    testsupport::UIDriver driver;
    pf::ShareDelegate share;
    // The callbacks add 1, 10 and 100, so the sum tells which of them ran: 11 means the image and
    // the file once each, and the empty path not at all.
    int calls = 0;
    share.openImageFromView(nullptr, "Run", "/data/run.png", [&] { ++calls; });
    uikit::DocumentInteractionController* image = share.controller();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetUTI(), "public.image");
    EXPECT_EQ(image->GetURL(), "file:///data/run.png");
    EXPECT_TRUE(image->IsShowingPreview());
    image->DismissOptionsMenu();  // no menu for an image
    image->EndPreview();
    // A pump of no time lets waiting work run without moving timers on.
    lang::event::process(0.0f);
    EXPECT_EQ(calls, 1);

    share.openFileFromView(&driver.GetRootView(), "Save", "/data/save.xml", [&] { calls += 10; });
    uikit::DocumentInteractionController* file = share.controller();
    EXPECT_EQ(file->GetUTI(), "public.content");
    EXPECT_EQ(file->GetName(), "Save");
    EXPECT_TRUE(file->IsShowingOptionsMenu());
    file->DismissOptionsMenu();
    lang::event::process(0.0f);
    EXPECT_EQ(calls, 11);

    // No path, no URL: nothing is presented.
    share.openImageFromView(nullptr, "x", "", [&] { calls += 100; });
    EXPECT_EQ(share.controller(), nullptr);
    EXPECT_EQ(calls, 11);

    share.previewDocumentWithURL("file:///data/help.pdf");
    // This call takes no callback, so the controller is found through the list of all controllers.
    // A size of one also shows that the two earlier controllers have been released.
    ASSERT_EQ(uikit::DocumentInteractionController::GetAllControllers().size(), 1u);
    uikit::DocumentInteractionController::GetAllControllers()[0]->EndPreview();
    lang::event::process(0.0f);
    EXPECT_TRUE(uikit::DocumentInteractionController::GetAllControllers().empty());
    EXPECT_EQ(calls, 11);
}
