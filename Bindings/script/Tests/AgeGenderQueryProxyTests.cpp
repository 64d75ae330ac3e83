// Svc.AgeGenderQuery and its colour at the script level, over a recording dialog in place of the
// platform's: the constructors, the named colours, the handlers of the last show, the answer and
// the cancel reaching the game's delegates, and a query disposed while its prompt shows.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Bindings/script/AgeGenderQuery.h"
#include "Bindings/script/Tests/ContainerTestSupport.h"
#include "Client/identity/AgeQueryDialog.h"
#include "Client/identity/SAgeQueryControllerDelegate.h"
#include "Platform/Managed/GCHandle.h"

namespace {

using containertest::Thrown;
using managed::New;
using managed::Ref;

// What the dialog was told, kept outside it so that a test can still read it after the dialog is
// destroyed. The optionals tell a value never set from one set to false or to an empty text.
struct PromptState {
    svc::SAgeQueryControllerDelegate* delegate = nullptr;
    std::optional<bool> cancellable;
    std::optional<std::string> title;
    std::optional<svc::AgeQueryColor> textColor;
    bool gone = false;
};

// Stands in for the platform's dialog and writes the calls under test to the shared state; the
// remaining setters and present do nothing.
class RecordingPrompt final : public svc::AgeQueryDialog {
public:
    explicit RecordingPrompt(std::shared_ptr<PromptState> state) : m_State(std::move(state)) {}
    // The fixture shares ownership of the state, so this mark can be read after the dialog is
    // gone.
    ~RecordingPrompt() override { m_State->gone = true; }
    void setDelegate(svc::SAgeQueryControllerDelegate* delegate) override { m_State->delegate = delegate; }
    void setCancellable(bool cancellable) override { m_State->cancellable = cancellable; }
    void setTitleText(const char* utf8) override { m_State->title = utf8; }
    void setTextColor(const svc::AgeQueryColor& color) override { m_State->textColor = color; }
    void setButtonTextColor(const svc::AgeQueryColor&) override {}
    void setHighlightColor(const svc::AgeQueryColor&) override {}
    void setRequiresGender(bool) override {}
    void present(bool) override {}

private:
    std::shared_ptr<PromptState> m_State;
};

class AgeGenderQueryProxy : public containertest::ContainerTest {
protected:
    // The factory is global and must be in place before a query is constructed. It copies the
    // shared pointer, so it does not depend on the fixture, and every dialog it makes writes to
    // the same state: a later query overwrites what an earlier one recorded.
    AgeGenderQueryProxy() {
        svc::setAgeQueryDialogFactory(
            [state = state]() -> std::unique_ptr<svc::AgeQueryDialog> { return std::make_unique<RecordingPrompt>(state); });
    }
    // An empty function takes the recording factory out again, so later tests do not get this
    // dialog.
    ~AgeGenderQueryProxy() override { svc::setAgeQueryDialogFactory({}); }

    // The tag shows which show's handler ran: age 9 with tag "second" gives "second 9 2016-03-04
    // male".
    Ref<Svc::AgeGenderQuery::CompletedHandler> Completed(const std::string& tag) {
        return Svc::AgeGenderQuery::CompletedHandler::FromCallable(
            this, [this, tag](int32_t age, Ref<managed::String> dateOfBirth, Ref<managed::String> gender) {
                calls.push_back(tag + " " + std::to_string(age) + " " + dateOfBirth->ToUtf8() + " " + gender->ToUtf8());
            });
    }
    Ref<Svc::AgeGenderQuery::CancelledHandler> Cancelled(const std::string& tag) {
        return Svc::AgeGenderQuery::CancelledHandler::FromCallable(this, [this, tag] { calls.push_back(tag + " cancel"); });
    }

    std::shared_ptr<PromptState> state = std::make_shared<PromptState>();
    std::vector<std::string> calls;
};

TEST_F(AgeGenderQueryProxy, TheConstructorsSetTheCancellableFlagAndTitleAndANullTitleRaises) {
    Ref<Svc::AgeGenderQuery> plain = New<Svc::AgeGenderQuery>();
    EXPECT_EQ(state->cancellable, std::optional<bool>(true));
    // The default title is really passed to the dialog as an empty text; an unset title would
    // leave the optional without a value.
    EXPECT_EQ(state->title, std::optional<std::string>(""));
    plain->Dispose();
    Ref<Svc::AgeGenderQuery> titled = New<Svc::AgeGenderQuery>(false, containertest::Text("Birthday"));
    EXPECT_EQ(state->cancellable, std::optional<bool>(false));
    EXPECT_EQ(state->title, std::optional<std::string>("Birthday"));
    titled->Dispose();

    // Cleared so that the check at the end can tell whether the failing constructor touched a
    // dialog; otherwise the false from the titled query would still be there.
    state->cancellable.reset();
    EXPECT_TRUE(containertest::IsNullArgument(Thrown([] { New<Svc::AgeGenderQuery>(true, Ref<managed::String>()); }),
                                              "null string"));
    EXPECT_FALSE(state->cancellable.has_value());
}

TEST_F(AgeGenderQueryProxy, ColoursDefaultToOpaqueAndEachNamedColourIsANewRecord) {
    Ref<Svc::AgeGenderQuery_Color> color = New<Svc::AgeGenderQuery_Color>(1, 2, 3);
    EXPECT_EQ(color->get_a(), 255);
    // A channel keeps its low eight bits: 256 wraps to 0 and is not clamped to 255.
    EXPECT_EQ(New<Svc::AgeGenderQuery_Color>(256, 0, 0, 9)->get_r(), 0);
    Ref<Svc::AgeGenderQuery_Color> yellow = Svc::AgeGenderQuery_Color::yellow();
    EXPECT_EQ(std::vector<int32_t>({yellow->get_r(), yellow->get_g(), yellow->get_b(), yellow->get_a()}),
              std::vector<int32_t>({255, 255, 0, 255}));
    // Changing one yellow must not change the next: the second call gives another object whose
    // green is still 255.
    yellow->set_g(0);
    Ref<Svc::AgeGenderQuery_Color> again = Svc::AgeGenderQuery_Color::yellow();
    EXPECT_NE(again.Get(), yellow.Get());
    EXPECT_EQ(again->get_g(), 255);
    EXPECT_EQ(Svc::AgeGenderQuery_Color::white()->get_b(), 255);
    EXPECT_EQ(Svc::AgeGenderQuery_Color::black()->get_r(), 0);
}

TEST_F(AgeGenderQueryProxy, OnlyTheHandlersOfTheLastShowRunAndBothKindsOfEndReachThem) {
    Ref<Svc::AgeGenderQuery> query = New<Svc::AgeGenderQuery>();
    query->show(Completed("first"), Cancelled("first"));
    // The second show replaces both handlers of the first, so no entry tagged "first" may appear.
    query->show(Completed("second"), Cancelled("second"));
    ASSERT_NE(state->delegate, nullptr);
    // The test plays the dialog and calls its delegate directly. Gender arrives as the number 1
    // and reaches the script handler as "male".
    state->delegate->onCompletedWithAge(9, "2016-03-04", 1);
    // The completion before it does not use up the handlers: the cancel still reaches the second
    // pair.
    state->delegate->onCancelled();
    EXPECT_EQ(calls, (std::vector<std::string>{"second 9 2016-03-04 male", "second cancel"}));
    query->Dispose();
}

TEST_F(AgeGenderQueryProxy, ANullColourRaisesWithTheColourMessageAndLeavesThePrompt) {
    Ref<Svc::AgeGenderQuery> query = New<Svc::AgeGenderQuery>();
    EXPECT_TRUE(containertest::IsNullArgument(Thrown([&] { query->setTextColor({}); }),
                                              "svc::AgeGenderQuery::Color const & type is null"));
    // The null is caught before the dialog is called, so no colour has been set.
    EXPECT_FALSE(state->textColor.has_value());
    query->setTextColor(Svc::AgeGenderQuery_Color::red());
    ASSERT_TRUE(state->textColor.has_value());
    // The dialog takes its channels as fractions, so full red arrives as 1.0 and not as 255.
    EXPECT_DOUBLE_EQ(state->textColor->red, 1.0);
    query->Dispose();
}

TEST_F(AgeGenderQueryProxy, ADisposedQueryTakesItsPromptAndTheHandlesOfItsShowWithIt) {
    const int32_t handlesBefore = managed::GCHandles::GetCount();
    Ref<Svc::AgeGenderQuery> query = New<Svc::AgeGenderQuery>();
    query->show(Completed("late"), Cancelled("late"));
    // One handle for the completed handler and one for the cancelled handler, held as long as the
    // show's handlers are kept.
    EXPECT_EQ(managed::GCHandles::GetCount() - handlesBefore, 2);
    query->Dispose();
    EXPECT_TRUE(state->gone);
    // The delegate was set back to null before the dialog was destroyed, since nothing but
    // setDelegate writes this field. The dialog therefore never holds a pointer to a deleted
    // query.
    EXPECT_EQ(state->delegate, nullptr);
    EXPECT_EQ(managed::GCHandles::GetCount(), handlesBefore);
    // Disposing counts as neither an answer nor a cancel, so no handler runs.
    EXPECT_TRUE(calls.empty());
}

}  // namespace
