// The age and gender query's wrappers over a recording dialog: the constructors, the colour
// record, show with its two handles, the answer and the cancel reaching their entries, and the
// argument checks.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Bindings/generated/native/AgeGenderQuery.h"
#include "Bindings/native/Director.h"
#include "Client/identity/AgeQueryDialog.h"
#include "Client/identity/SAgeQueryControllerDelegate.h"
#include "TestSupport/BindingProbe/RecordingCallbacks.h"

namespace {

using testsupport::RecordingCallbacks;

// What the query told its dialog last.
struct AgeDialogState {
    svc::SAgeQueryControllerDelegate* delegate = nullptr;
    std::optional<bool> cancellable;
    std::optional<std::string> title;
    std::optional<svc::AgeQueryColor> textColor;
    std::optional<bool> requiresGender;
    int presented = 0;
    bool destroyed = false;
};

class RecordingAgeDialog final : public svc::AgeQueryDialog {
public:
    explicit RecordingAgeDialog(std::shared_ptr<AgeDialogState> state) : m_State(std::move(state)) {}
    ~RecordingAgeDialog() override { m_State->destroyed = true; }
    void setDelegate(svc::SAgeQueryControllerDelegate* delegate) override { m_State->delegate = delegate; }
    void setCancellable(bool cancellable) override { m_State->cancellable = cancellable; }
    void setTitleText(const char* utf8) override { m_State->title = utf8; }
    void setTextColor(const svc::AgeQueryColor& color) override { m_State->textColor = color; }
    void setButtonTextColor(const svc::AgeQueryColor&) override {}
    void setHighlightColor(const svc::AgeQueryColor&) override {}
    void setRequiresGender(bool required) override { m_State->requiresGender = required; }
    void present(bool) override { ++m_State->presented; }

private:
    std::shared_ptr<AgeDialogState> m_State;
};

// What the entries received: the handle and, for an answer, its values.
struct AgeEntryCall {
    void* handle;
    bool cancelled;
    int32_t age;
    std::string dateOfBirth;
    std::string gender;
};
std::vector<AgeEntryCall>& AgeEntryCalls() {
    static std::vector<AgeEntryCall> calls;
    return calls;
}
void RecordAgeCancel(void* handle) { AgeEntryCalls().push_back({handle, true, 0, "", ""}); }
void RecordAgeAnswer(void* handle, int32_t age, const char* dateOfBirth, const char* gender) {
    AgeEntryCalls().push_back({handle, false, age, dateOfBirth, gender});
}

class AgeGenderQueryWrappers : public ::testing::Test {
protected:
    AgeGenderQueryWrappers() {
        AgeEntryCalls().clear();
        svc::setAgeQueryDialogFactory(
            [state = state]() -> std::unique_ptr<svc::AgeQueryDialog> { return std::make_unique<RecordingAgeDialog>(state); });
    }
    ~AgeGenderQueryWrappers() override { svc::setAgeQueryDialogFactory({}); }

    void* NewConnectedQuery() {
        void* query = svcbind_new_AgeGenderQuery();
        svcbind_AgeGenderQuery_director_connect(query, reinterpret_cast<void*>(&RecordAgeCancel),
                                                reinterpret_cast<void*>(&RecordAgeAnswer));
        return query;
    }

    std::shared_ptr<AgeDialogState> state = std::make_shared<AgeDialogState>();
    RecordingCallbacks callbacks;
};

TEST_F(AgeGenderQueryWrappers, TheConstructorsMakeDirectorsWithTheirCancellableFlagAndTitle) {
    void* plain = svcbind_new_AgeGenderQuery();
    ASSERT_NE(dynamic_cast<svc::bind::Director_AgeGenderQuery*>(static_cast<svc::AgeGenderQuery*>(plain)), nullptr);
    EXPECT_EQ(state->cancellable, std::optional<bool>(true));
    EXPECT_EQ(state->title, std::optional<std::string>(""));
    svcbind_delete_AgeGenderQuery(plain);
    EXPECT_TRUE(state->destroyed);

    void* fixed = svcbind_new_AgeGenderQuery_withCancellable(0);
    EXPECT_EQ(state->cancellable, std::optional<bool>(false));
    svcbind_delete_AgeGenderQuery(fixed);

    void* titled = svcbind_new_AgeGenderQuery_withTitle(2, "Your birthday");
    EXPECT_EQ(state->cancellable, std::optional<bool>(true));
    EXPECT_EQ(state->title, std::optional<std::string>("Your birthday"));
    svcbind_delete_AgeGenderQuery(titled);
    svcbind_delete_AgeGenderQuery(nullptr);
    EXPECT_TRUE(callbacks.reports().empty());
}

TEST_F(AgeGenderQueryWrappers, ANullTitleRaisesNullStringAndMakesNothing) {
    state->destroyed = false;
    EXPECT_EQ(svcbind_new_AgeGenderQuery_withTitle(1, nullptr), nullptr);
    EXPECT_EQ(callbacks.single().message, std::optional<std::string>("null string"));
    EXPECT_FALSE(state->cancellable.has_value()) << "no query was made";
}

TEST_F(AgeGenderQueryWrappers, ColoursStoreTheLowByteAndDefaultToOpaque) {
    void* color = svcbind_new_AgeGenderQuery_Color(1, 2, 3);
    EXPECT_EQ(svcbind_AgeGenderQuery_Color_r_get(color), 1);
    EXPECT_EQ(svcbind_AgeGenderQuery_Color_g_get(color), 2);
    EXPECT_EQ(svcbind_AgeGenderQuery_Color_b_get(color), 3);
    EXPECT_EQ(svcbind_AgeGenderQuery_Color_a_get(color), 255);
    svcbind_AgeGenderQuery_Color_g_set(color, 511);
    EXPECT_EQ(svcbind_AgeGenderQuery_Color_g_get(color), 255);
    svcbind_AgeGenderQuery_Color_g_set(nullptr, 7);
    svcbind_delete_AgeGenderQuery_Color(color);

    void* wide = svcbind_new_AgeGenderQuery_Color_withAlpha(256, 0, 0, 128);
    EXPECT_EQ(svcbind_AgeGenderQuery_Color_r_get(wide), 0);
    EXPECT_EQ(svcbind_AgeGenderQuery_Color_a_get(wide), 128);
    svcbind_delete_AgeGenderQuery_Color(wide);
    svcbind_delete_AgeGenderQuery_Color(nullptr);
    EXPECT_TRUE(callbacks.reports().empty());
}

TEST_F(AgeGenderQueryWrappers, EachNamedColourIsANewRecordOfItsValues) {
    struct Named {
        void* (*get)();
        int r, g, b;
    };
    const Named named[] = {
        {svcbind_AgeGenderQuery_Color_WHITE_get, 255, 255, 255}, {svcbind_AgeGenderQuery_Color_BLACK_get, 0, 0, 0},
        {svcbind_AgeGenderQuery_Color_RED_get, 255, 0, 0},       {svcbind_AgeGenderQuery_Color_GREEN_get, 0, 255, 0},
        {svcbind_AgeGenderQuery_Color_BLUE_get, 0, 0, 255},      {svcbind_AgeGenderQuery_Color_YELLOW_get, 255, 255, 0},
    };
    for (const Named& colour : named) {
        void* first = colour.get();
        svcbind_AgeGenderQuery_Color_r_set(first, 9);
        void* second = colour.get();
        EXPECT_NE(first, second);
        EXPECT_EQ(svcbind_AgeGenderQuery_Color_r_get(second), colour.r) << "changing one leaves the constant";
        EXPECT_EQ(svcbind_AgeGenderQuery_Color_g_get(second), colour.g);
        EXPECT_EQ(svcbind_AgeGenderQuery_Color_b_get(second), colour.b);
        EXPECT_EQ(svcbind_AgeGenderQuery_Color_a_get(second), 255);
        svcbind_delete_AgeGenderQuery_Color(first);
        svcbind_delete_AgeGenderQuery_Color(second);
    }
}

TEST_F(AgeGenderQueryWrappers, ColoursAndTheGenderFlagReachTheDialogAndANullColourIsRefused) {
    void* query = NewConnectedQuery();
    void* yellow = svcbind_AgeGenderQuery_Color_YELLOW_get();
    svcbind_AgeGenderQuery_setTextColor(query, yellow);
    ASSERT_TRUE(state->textColor.has_value());
    EXPECT_DOUBLE_EQ(state->textColor->green, 1.0);
    EXPECT_DOUBLE_EQ(state->textColor->blue, 0.0);
    svcbind_AgeGenderQuery_setRequiresGender(query, 1);
    EXPECT_EQ(state->requiresGender, std::optional<bool>(true));
    EXPECT_TRUE(callbacks.reports().empty());

    state->textColor.reset();
    svcbind_AgeGenderQuery_setTextColor(query, nullptr);
    EXPECT_EQ(callbacks.single().message,
              std::optional<std::string>("svc::AgeGenderQuery::Color const & type is null"));
    EXPECT_FALSE(state->textColor.has_value());
    callbacks.clear();
    svcbind_AgeGenderQuery_setHighlightColor(query, nullptr);
    svcbind_AgeGenderQuery_setButtonTextColor(query, nullptr);
    EXPECT_EQ(callbacks.reports().size(), 2u);
    svcbind_delete_AgeGenderQuery_Color(yellow);
    svcbind_delete_AgeGenderQuery(query);
}

TEST_F(AgeGenderQueryWrappers, TheAnswerAndTheCancelReachTheEntriesOfTheLastShowOnly) {
    void* query = NewConnectedQuery();
    int oldAnswer = 0, oldCancel = 0, answer = 0, cancel = 0;
    svcbind_AgeGenderQuery_show(query, &oldAnswer, &oldCancel);
    svcbind_AgeGenderQuery_show(query, &answer, &cancel);
    EXPECT_EQ(state->presented, 2);
    ASSERT_NE(state->delegate, nullptr);
    state->delegate->onCompletedWithAge(10, "2016-01-02", 1);
    ASSERT_EQ(AgeEntryCalls().size(), 1u);
    EXPECT_EQ(AgeEntryCalls()[0].handle, &answer);
    EXPECT_FALSE(AgeEntryCalls()[0].cancelled);
    EXPECT_EQ(AgeEntryCalls()[0].age, 10);
    EXPECT_EQ(AgeEntryCalls()[0].dateOfBirth, "2016-01-02");

    state->delegate->onCancelled();
    ASSERT_EQ(AgeEntryCalls().size(), 2u);
    EXPECT_EQ(AgeEntryCalls()[1].handle, &cancel);
    EXPECT_TRUE(AgeEntryCalls()[1].cancelled);
    svcbind_delete_AgeGenderQuery(query);
    EXPECT_EQ(state->delegate, nullptr) << "a deleted query leaves no delegate with its dialog";
}

TEST_F(AgeGenderQueryWrappers, TheHookWrappersCallTheEntryAndTheBaseDoesNothing) {
    void* query = NewConnectedQuery();
    int handle = 0;
    svcbind_AgeGenderQuery_onQueryCompleted_base(query, &handle, 20, "2000-01-01", "male");
    svcbind_AgeGenderQuery_onQueryCancelled_base(query, &handle);
    EXPECT_TRUE(AgeEntryCalls().empty());
    svcbind_AgeGenderQuery_onQueryCompleted(query, &handle, 20, "2000-01-01", "female");
    ASSERT_EQ(AgeEntryCalls().size(), 1u);
    EXPECT_EQ(AgeEntryCalls()[0].gender, "female");

    svcbind_AgeGenderQuery_onQueryCompleted(query, &handle, 20, "2000-01-01", nullptr);
    EXPECT_EQ(callbacks.single().message, std::optional<std::string>("null string"));
    EXPECT_EQ(AgeEntryCalls().size(), 1u);
    svcbind_delete_AgeGenderQuery(query);
}

}  // namespace
