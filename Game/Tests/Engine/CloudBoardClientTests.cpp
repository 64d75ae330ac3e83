// The online service client linked to the cloud client, against the cloud fake on the loopback
// server: sign-in is the cloud identity's login, submitted times reach the fake's board under the
// board's name with the player's best kept, the board's scores come back as score records, a board
// the service does not know holds no times, and one of a service gone answers with a failure notice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Levels/OnlineEventHub.h"
#include "Game/Services/PlaceholderServiceClient.h"
#include "Game/Tests/Engine/FakeAccount.h"
#include "Game/Tests/Engine/ResourcesFixture.h"
#include "Platform/Managed/Collector.h"
#include "Game/Tests/Engine/CloudGameTest.h"
#include "TestSupport/CloudFake/FakeLeaderboardService.h"

namespace cloudboardclienttests
{
using Game::PlaceholderServiceClient;
using Game::ServiceResult;
using managed::Ref;

constexpr const char* kTimeBoard = "level_time_Demo3";

class CloudBoardClientTest : public gametest::CloudGameTest
{
protected:
    CloudBoardClientTest()
    {
        gametest::StartGameScripts();
        m_Boards.addLeaderboard(kTimeBoard);
        Ref<Svc::ServiceManager> manager = gametest::FakeServiceManager(fake.serverUrl());
        m_Identity = managed::New<Game::CloudIdentity>();
        m_Identity->service = manager->getIdentity();
        m_Client = managed::New<PlaceholderServiceClient>();
        m_Client->LinkCloud(m_Identity, manager->getLeaderboard());
        for (const auto& [id, name] : std::vector<std::pair<int, const char*>>{{3, kTimeBoard}, {4, "unknown_board"}})
        {
            Ref<Game::ServiceBoard> board = managed::New<Game::ServiceBoard>();
            board->id = id;
            board->name = managed::String::FromUtf8(name);
            m_Client->boards->Add(board);
        }
    }
    ~CloudBoardClientTest() override
    {
        m_Client = nullptr;
        m_Identity = nullptr;
        managed::Collector::Collect();
        drainEvents();
    }
    // The answer of one request, pumped for until it arrives.
    template <class Request>
    Ref<ServiceResult> Answered(Request request)
    {
        Ref<ServiceResult> answer;
        request(PlaceholderServiceClient::Answer::FromCallable(this, [&answer](Ref<ServiceResult> result) { answer = result; }));
        EXPECT_TRUE(pumpUntil([&] { return static_cast<bool>(answer); }));
        return answer;
    }
    bool Submitted(int64_t score)
    {
        int outcome = -1;
        m_Client->SubmitScore(m_Client->boards->get_Item(0), score, 2,
                              PlaceholderServiceClient::Submitted::FromCallable(this, [&outcome](bool success) { outcome = success ? 1 : 0; }));
        EXPECT_TRUE(pumpUntil([&] { return outcome >= 0; }));
        return outcome == 1;
    }
    // The board's scores as "player score" texts, in the service's order.
    std::vector<std::string> Listed()
    {
        Ref<ServiceResult> scores = Answered([&](Ref<PlaceholderServiceClient::Answer> answer) {
            m_Client->RequestScores(m_Client->boards->get_Item(0), 0, 100, answer);
        });
        std::vector<std::string> listed;
        EXPECT_TRUE(scores && scores->success && scores->list);
        if (scores && scores->list)
            for (const Ref<managed::Object>& item : *scores->list)
                if (Ref<Game::ServiceScore> score = managed::As<Game::ServiceScore>(item))
                    listed.push_back(score->playerName->ToUtf8() + " " + score->scoreText->ToUtf8() + (score->own ? " (own)" : ""));
        return listed;
    }

    testsupport::FakeLeaderboardService m_Boards{fake};
    Ref<Game::CloudIdentity> m_Identity;
    Ref<PlaceholderServiceClient> m_Client;
};

TEST_F(CloudBoardClientTest, SignedInTheBoardKeepsThePlayersBestTimeAndListsIt)
{
    Ref<ServiceResult> signIn = Answered([&](Ref<PlaceholderServiceClient::Answer> answer) { m_Client->Authenticate(answer); });
    ASSERT_TRUE(signIn && signIn->success);
    EXPECT_EQ(m_Client->get_SignInStatus(), 1);

    EXPECT_TRUE(Submitted(812));
    const std::vector<std::string> first = Listed();
    ASSERT_EQ(first.size(), 1u);
    const std::string account = first[0].substr(0, first[0].find(' '));
    EXPECT_EQ(first[0], account + " 812 (own)") << "the player's own score is marked";
    EXPECT_EQ(m_Boards.pointsOf(kTimeBoard, account), 812);
    EXPECT_TRUE(Submitted(900)) << "a slower time is not an error";
    EXPECT_EQ(m_Boards.pointsOf(kTimeBoard, account), 812) << "and the best stays";
    EXPECT_TRUE(Submitted(700));
    EXPECT_EQ(m_Boards.pointsOf(kTimeBoard, account), 700);
    EXPECT_EQ(m_Boards.submissions().size(), 2u) << "the slower time was never sent";

    m_Boards.setPoints(kTimeBoard, "someone-else", 650);
    EXPECT_EQ(Listed(), (std::vector<std::string>{account + " 700 (own)", "someone-else 650"})) << "the service's order";
}

// A board the service does not know (404) holds no times: an empty list, not a failure that the
// game would tell as a lost connection.
TEST_F(CloudBoardClientTest, ABoardTheServiceLacksAnswersWithNoTimes)
{
    ASSERT_TRUE(Answered([&](Ref<PlaceholderServiceClient::Answer> answer) { m_Client->Authenticate(answer); })->success);
    Ref<ServiceResult> scores = Answered([&](Ref<PlaceholderServiceClient::Answer> answer) {
        m_Client->RequestScores(m_Client->boards->get_Item(1), 0, 100, answer);
    });
    ASSERT_TRUE(scores);
    EXPECT_TRUE(scores->success);
    ASSERT_TRUE(scores->list);
    EXPECT_EQ(scores->list->get_Count(), 0);
}

// A service that stopped answering fails the request with a notice.
TEST_F(CloudBoardClientTest, ABoardOfAServiceGoneAnswersWithAFailureNotice)
{
    ASSERT_TRUE(Answered([&](Ref<PlaceholderServiceClient::Answer> answer) { m_Client->Authenticate(answer); })->success);
    fake.stop();
    Ref<ServiceResult> scores = Answered([&](Ref<PlaceholderServiceClient::Answer> answer) {
        m_Client->RequestScores(m_Client->boards->get_Item(0), 0, 100, answer);
    });
    ASSERT_TRUE(scores);
    EXPECT_FALSE(scores->success);
    EXPECT_FALSE(scores->list);
    ASSERT_TRUE(scores->notice);
    EXPECT_EQ(scores->notice->messageId, PlaceholderServiceClient::kRequestFailedMessage);
    EXPECT_EQ(m_Client->get_SignInStatus(), 0) << "the session is taken as lost, as a sign-in that failed";
    Ref<ServiceResult> signIn = Answered([&](Ref<PlaceholderServiceClient::Answer> answer) { m_Client->Authenticate(answer); });
    EXPECT_FALSE(signIn && signIn->success) << "and the next scene's sign-in asks the service again";
}

// The player's sign-in asks the service anew: one that has gone since the first sign-in is told as
// at start, while a scene's own start keeps the session it has.
TEST_F(CloudBoardClientTest, ASignInThePlayerAsksForFindsAServiceGoneSince)
{
    Ref<ZelvoEngine::GameObject> host = ZelvoEngine::GameObject::Create(managed::String::FromUtf8("Hub"));
    host->SetActive(false);
    Ref<Game::OnlineEventHub> hub = host->AddComponent<Game::OnlineEventHub>();
    hub->service = m_Client;
    // Outside a menu scene the failure's notice waits in the hub's queue.
    Game::OnlineEventHub::sceneKind = [] { return int32_t(2); };
    std::vector<bool> heard;
    Game::OnlineEventHub::SignInChanged =
        Game::OnlineEventHub::SignInHandler::FromCallable(this, [&heard](bool signedIn) { heard.push_back(signedIn); });
    hub->Login();
    ASSERT_TRUE(pumpUntil([&] { return heard.size() == 1; }));
    EXPECT_TRUE(heard[0]);

    fake.stop();
    hub->SignIn(false);
    EXPECT_EQ(heard, (std::vector<bool>{true, true})) << "a scene's start keeps the session";
    hub->Login();
    ASSERT_TRUE(pumpUntil([&] { return heard.size() == 3; }));
    EXPECT_FALSE(heard[2]) << "the player's own sign-in finds the service gone";
    EXPECT_FALSE(hub->IsLoggedIn());
    Game::OnlineEventHub::SignInChanged = nullptr;
    Game::OnlineEventHub::sceneKind = nullptr;
    ZelvoEngine::Object::DestroyImmediate(host.Get());
}
}  // namespace cloudboardclienttests
