// A cloud game test's services end with the test: what they write as they end goes under the
// test's own home, never into the folder the test program runs from.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Bindings/native/BindingShutdown.h"
#include "Game/Tests/Engine/CloudGameTest.h"
#include "Game/Tests/Engine/FakeAccount.h"
#include "Game/Tests/Engine/ResourcesFixture.h"
#include "TestSupport/TempDirectory.h"

namespace cloudgametesttests
{
// A test of the fixture's kind, made and ended here by hand: an asset load logs in, so that the
// registry and the event log have something to write as the services end.
class ServicesProbe : public gametest::CloudGameTest
{
public:
    ServicesProbe()
    {
        gametest::StartGameScripts();
        m_Assets = gametest::FakeAccountAssets(fake.serverUrl());
        managed::Ref<Game::ClientAssetsService::Names> names = managed::New<Game::ClientAssetsService::Names>();
        names->Add(managed::String::FromUtf8("missing.json"));
        bool answered = false;
        auto done = [&answered](auto...) { answered = true; };
        m_Assets->Load(names, Game::ClientAssetsService::LoadSuccess::FromCallable(this, done),
                       Game::ClientAssetsService::LoadFailure::FromCallable(this, done));
        EXPECT_TRUE(pumpUntil([&]() { return answered; }));
    }
    // As most tests do, the services are dropped but not collected: they end with the test's end.
    ~ServicesProbe() override { m_Assets = nullptr; }
    void TestBody() override {}

private:
    managed::Ref<Game::ClientAssetsService> m_Assets;
};

TEST(CloudGameTestEnd, TheServicesATestMadeWriteNothingIntoTheFolderTheTestsRunFrom)
{
    testsupport::TempDirectory runFolder;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(runFolder.Path());
    {
        ServicesProbe probe;
    }
    // What the test program does after every test.
    svc::bind::shutdown();
    std::filesystem::current_path(before);
    std::string left;
    for (const auto& entry : std::filesystem::directory_iterator(runFolder.Path()))
        left += entry.path().filename().string() + " ";
    EXPECT_EQ(left, "");
}
}  // namespace cloudgametesttests
