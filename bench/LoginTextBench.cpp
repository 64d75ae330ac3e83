// The size of a text in a font over every text of the login pages and the
// age query, as the toolkit measures it (advances read once per face and
// kept), against summing FreeType's advances for the same texts on every
// call. Both measure the regular Open Sans face. Also the time to build and
// lay out each login page from its layout file.

#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <string>
#include <vector>

#include "Client/identity/views/InfoPages.h"
#include "Client/identity/views/SRegisterView1.h"
#include "Client/identity/views/SRegisterView2.h"
#include "Client/identity/views/SSignInView.h"
#include "Platform/UIKit/Bundle.h"
#include "Platform/UIKit/Font.h"

namespace
{

const char* const kFontPath = "/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf";

const std::vector<std::string>& pageTexts()
{
    static const std::vector<std::string> texts = {
        "Email", "Password", "Forgot your password?", "SIGN IN", "Don't have an account yet?", " Register now!",
        "REGISTER", "Gender", "Male", "Female", "Please enter your email address",
        "Password must contain at least 8 characters", "Please enter a password", "SORRY!",
        "We could not create your account.", "THANKS FOR REGISTERING!", "A verification email has been sent to:",
        "Please activate your account by clicking the verification link in the email from Tamber within 48 hours.",
        "YOU HAVE NOT VERIFIED YOUR ACCOUNT YET!", "A verification email has been re-sent to:",
        "Please activate your account by clicking the verification link in the email from Tamber.",
        "REQUEST NEW PASSWORD", "Enter the email address associated with your account.", "SEND REQUEST",
        "EMAIL HAS BEEN SENT!", "Please check your email for password reset information.", "Date of Birth", " Day",
        " Month", " Year", "By registering, you are agreeing to our", " and", "Terms of Service", " Privacy Policy.",
        "CONTINUE", "Please enter a valid email address", "This email address has already been registered",
        "Email address not found", "Wrong password", "Save scores, stars and achievements online!",
        "Continue playing on another device!",
        "Use the same characters and credits on your iPhone, iPod touch and iPad!",
        "Please enter your date of birth", "Day", "Month", "Year", "DONE", "Privacy Policy", "Jan", "Feb", "Mar",
        "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return texts;
}

void ToolkitTextSize(benchmark::State& state)
{
    const uikit::Font font{"OpenSans", 12.0};
    uikit::TextSize("warm", font);
    double total = 0.0;
    for (auto _ : state)
        for (const std::string& text : pageTexts())
            total += uikit::TextSize(text, font).width;
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pageTexts().size()));
}

void FreeTypeAdvancesPerCall(benchmark::State& state)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, kFontPath, 0, &face) != 0)
    {
        state.SkipWithError("Open Sans is missing");
        return;
    }
    double total = 0.0;
    for (auto _ : state)
    {
        for (const std::string& text : pageTexts())
        {
            FT_Fixed sum = 0;
            for (size_t offset = 0; offset < text.size();)
            {
                FT_Fixed advance = 0;
                FT_Get_Advance(face, FT_Get_Char_Index(face, uikit::NextCodePoint(text, offset)), FT_LOAD_NO_SCALE,
                               &advance);
                sum += advance;
            }
            total += static_cast<double>(sum) * 12.0 / face->units_per_EM;
        }
    }
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pageTexts().size()));
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

BENCHMARK(ToolkitTextSize);
BENCHMARK(FreeTypeAdvancesPerCall);

// A page built from its layout file (read and parsed each time, as every
// showing does), its texts and fonts set, centred, and laid out once.
template <typename Page>
void BuildPage(benchmark::State& state)
{
    uikit::Bundle::Main().SetPath(LOGIN_VIEWS_BUNDLE);
    for (auto _ : state)
    {
        Page page;
        page.layoutTree();
        benchmark::DoNotOptimize(page.GetFrame());
    }
}

BENCHMARK_TEMPLATE(BuildPage, svc::SSignInView);
BENCHMARK_TEMPLATE(BuildPage, svc::SRegisterView1);
BENCHMARK_TEMPLATE(BuildPage, svc::SRegisterView2);
BENCHMARK_TEMPLATE(BuildPage, svc::SForgotPasswordView);
BENCHMARK_TEMPLATE(BuildPage, svc::SRegistrationFailureView);
BENCHMARK_TEMPLATE(BuildPage, svc::SThanksForRegisteringView);
BENCHMARK_TEMPLATE(BuildPage, svc::SAccountNotVerifiedView);
BENCHMARK_TEMPLATE(BuildPage, svc::SPasswordResetConfirmationView);
BENCHMARK_TEMPLATE(BuildPage, svc::SInfoView);
BENCHMARK_TEMPLATE(BuildPage, svc::SNetworkFailureView);
BENCHMARK_TEMPLATE(BuildPage, svc::SProgressView);

}  // namespace

BENCHMARK_MAIN();
