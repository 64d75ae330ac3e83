#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Client/core/LocalStorage.h"
#include "Client/identity/Tests/GuestFixture.h"
#include "Client/leaderboard/Leaderboard.h"
#include "Client/storage/Storage.h"
#include "Client/storage/StorageImpl.h"
#include "Quillon/source/util/JSON.h"
#include "TestSupport/CloudFake/FakeLeaderboardService.h"
#include "TestSupport/CloudFake/FakeStorageService.h"

using svc::Leaderboard;
using svc::Storage;
using testsupport::FakeAnswer;
using testsupport::FakeLeaderboardService;
using testsupport::FakeStorageService;

// The client driven as a game drives it: every callback arrives through the
// pump on the test thread.
class OnlineFlow : public identitytest::GuestFixture
{
protected:
    OnlineFlow() : storageService(fake), leaderboardService(fake) { leaderboardService.addLeaderboard("1"); }
    ~OnlineFlow() override
    {
        EXPECT_TRUE(pumpUntil([]() { return Storage::Impl::runningOperations() == 0; }));
        drainEvents();
    }

    // Counts a callback and checks where it ran.
    void arrived(int& count)
    {
        ++count;
        EXPECT_EQ(std::this_thread::get_id(), testThread);
    }

    bool waitFor(const int& count)
    {
        return pumpUntil([&count]() { return count > 0; });
    }

    // Submits a score; the code it failed with, or -1 for success.
    int submit(Leaderboard& board, int64_t points)
    {
        Leaderboard::Score score("1");
        score.setPoints(points);
        int done = 0;
        int code = -1;
        board.submitScore(
            score, [&]() { arrived(done); },
            [&](Leaderboard::ErrorCode failure) {
                code = failure;
                arrived(done);
            });
        EXPECT_TRUE(waitFor(done));
        return code;
    }

    std::vector<Leaderboard::Result> top(Leaderboard& board)
    {
        int done = 0;
        std::vector<Leaderboard::Result> results;
        board.fetchTopScores(
            "1", 10,
            [&](const std::vector<Leaderboard::Result>& all) {
                results = all;
                arrived(done);
            },
            [&](Leaderboard::ErrorCode) { arrived(done); });
        EXPECT_TRUE(waitFor(done));
        return results;
    }

    const std::thread::id testThread = std::this_thread::get_id();
    FakeStorageService storageService;
    FakeLeaderboardService leaderboardService;
};

TEST_F(OnlineFlow, AGuestStoresAValueAndPostsAndReadsAScore)
{
    const std::string account = logInAsGuest();
    ASSERT_FALSE(account.empty());
    const std::string token = fake.identity().accessTokenOf(account);

    {
        Storage storage(identity.get(), Storage::KEY_SCOPE_CLIENT);
        int written = 0;
        storage.set(
            "progress", "level 7, 3 stars", [&](const std::string&) { arrived(written); },
            [&](const std::string&, Storage::ErrorCode, const std::string&, const std::string&) {
                ADD_FAILURE() << "set failed";
                arrived(written);
            });
        ASSERT_TRUE(waitFor(written));
        int read = 0;
        std::string value;
        storage.get(
            "progress",
            [&](const std::string&, const std::string& v) {
                value = v;
                arrived(read);
            },
            [&](const std::string&, Storage::ErrorCode) { arrived(read); });
        ASSERT_TRUE(waitFor(read));
        EXPECT_EQ(value, "level 7, 3 stars");
        util::JSON hashes;
        hashes.parse(svc::LocalStorage("vantor_storage_hashes_" + account).getContent());
        EXPECT_EQ(hashes.at("hashes").getString("[my]/[client]/progress"),
                  storageService.stored(account, "[my]/[client]/progress").hash);
    }

    {
        Leaderboard board(identity.get());
        EXPECT_EQ(submit(board, 1200), -1);
        int fetched = 0;
        Leaderboard::Result own;
        board.fetchScore(
            "1",
            [&](const Leaderboard::Result& result) {
                own = result;
                arrived(fetched);
            },
            [&](Leaderboard::ErrorCode) { arrived(fetched); });
        ASSERT_TRUE(waitFor(fetched));
        EXPECT_EQ(own.getRank(), 1);
        EXPECT_EQ(own.getScore().getPoints(), 1200);
        const std::vector<Leaderboard::Result> listed = top(board);
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(listed[0].getScore().getAccountId(), account);
    }

    std::set<std::string> paths;
    for (const auto& request : fake.server().requests())
    {
        if (request.path.rfind("/storage/", 0) != 0 && request.path.rfind("/leaderboard/", 0) != 0)
            continue;
        paths.insert(request.path);
        EXPECT_EQ(request.header("X-Access-Token"), token) << request.path;
        EXPECT_EQ(request.headerCount("X-Access-Token"), 1u) << request.path;
    }
    EXPECT_EQ(paths.size(), 4u);
    EXPECT_FALSE(log.contains(token));
}

TEST_F(OnlineFlow, AScoreLostToAClosedConnectionIsSentByTheNextStart)
{
    const std::string account = logInAsGuest();
    {
        Leaderboard board(identity.get());
        fake.queueAnswer("POST", FakeLeaderboardService::ScorePath, FakeAnswer::closed());
        EXPECT_EQ(submit(board, 800), Leaderboard::ERROR_NETWORK);
    }
    identity.reset();
    EXPECT_EQ(leaderboardService.pointsOf("1", account), -1);

    identity = makeIdentity();
    Leaderboard board(identity.get());
    const size_t before = fake.requestCount(FakeLeaderboardService::ScorePath);
    const std::vector<Leaderboard::Result> listed = top(board);
    EXPECT_EQ(fake.requestCount(FakeLeaderboardService::ScorePath), before + 1);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].getScore().getPoints(), 800);
    EXPECT_EQ(listed[0].getScore().getAccountId(), account);
}
