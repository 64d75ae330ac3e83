// The shell's Game Center platform for the local player, friends and other players, through the
// script-level classes: without the service, signed in already, signing in through the service's
// screen, the one-a-frame queue, and loads of players with their photos.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Classes/GameCenterBridge.h"
#include "Classes/GameCenterCallbackQueue.h"
#include "Classes/Tests/GameCenterShellTest.h"
#include "Platform/Managed/Managed.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Textures/Texture2D.h"
#include "ScriptApi/Platform/GameCenterPlatform.h"
#include "ScriptApi/Platform/LocalPlayer.h"
#include "ScriptApi/Platform/SocialFacade.h"

namespace gamecenterbridgetests
{
using namespace gamecentershelltest;
using namespace ZelvoEngine::SocialPlatforms;
using namespace ZelvoEngine::SocialPlatforms::GameCenter;
using managed::Ref;
using playerservices::Operation;

Ref<managed::String> Text(const std::string& text) { return managed::String::FromUtf8(text); }
// A null string becomes "(null)", so a check for "" passes for an empty string and fails for a
// missing one.
std::string Utf8(const Ref<managed::String>& text) { return text.IsNull() ? "(null)" : text->ToUtf8(); }

Ref<GameCenterPlatform> Platform()
{
    return managed::Cast<GameCenterPlatform>(Ref<managed::Object>(SocialFacade::get_service()));
}

Ref<LocalPlayer> Local() { return managed::Cast<LocalPlayer>(Ref<managed::Object>(SocialFacade::get_localPlayer())); }

// Managed arrays are indexed with int32_t, hence the casts. New fixes the length, and the entries
// are then filled in one by one.
Ref<GameCenterPlatform::StringArray> Identifiers(const std::vector<std::string>& identifiers)
{
    auto array = GameCenterPlatform::StringArray::New(static_cast<int32_t>(identifiers.size()));
    for (size_t i = 0; i < identifiers.size(); ++i)
        (*array)[static_cast<int32_t>(i)] = Text(identifiers[i]);
    return array;
}

class GameCenterBridgeTest : public GameCenterShellTest
{
protected:
    void SignIn()
    {
        Local()->Authenticate(Recorder("sign in"));
        Settle();
        Frame();
        // A failed ASSERT returns from this helper and not from the test that called it, which
        // then runs on.
        ASSERT_EQ(m_Answers.back(), "sign in true");
        // Tests start with no answers recorded, so they can compare the whole list with what they
        // caused themselves.
        m_Answers.clear();
    }

    // A users load whose callback records the players it got as "<alias>/<photo width>".
    void LoadUsers(const std::vector<std::string>& identifiers, std::vector<std::vector<std::string>>& heard)
    {
        // The callback keeps a reference to heard and runs in a later frame, so the caller's
        // vector has to live until then.
        Platform()->LoadUsers(Identifiers(identifiers),
                              PlayerProfileCallback::FromCallable(this, [&heard](Ref<RecordArray<IPlayerProfile>> users) {
                                  // Each call of the callback adds one list, even an empty one, so
                                  // heard.size() tells how often a load was triggered.
                                  std::vector<std::string> seen;
                                  for (int32_t i = 0; i < users->GetLength(); ++i)
                                  {
                                      // As gives null for an entry that is no PlayerProfile, and
                                      // such an entry is recorded as "(none)" instead of ending
                                      // the callback.
                                      Ref<PlayerProfile> user = managed::As<PlayerProfile>(Ref<managed::Object>((*users)[i]));
                                      // The width tells the photos apart: 0 for none, 76 for the
                                      // placeholder, and the picture's own width for a real one,
                                      // as in "Bea/5".
                                      seen.push_back(user.IsNull() ? "(none)"
                                                                   : Utf8(user->get_alias()) + "/" +
                                                                         std::to_string(user->get_photo().IsNull()
                                                                                            ? 0
                                                                                            : user->get_photo()->get_width()));
                                  }
                                  heard.push_back(seen);
                              }));
    }
};

TEST_F(GameCenterBridgeTest, WithoutTheServiceEveryAnswerIsNoAtOnce)
{
    UseServices(nullptr);
    Local()->Authenticate(Recorder("sign in"));
    // Neither Settle nor Frame has run yet, so this answer can't have come through the queue.
    EXPECT_EQ(m_Answers, std::vector<std::string>{"sign in false"}) << "answered before the call returned";
    EXPECT_FALSE(GameCenterPlatform::Internal_Authenticated());
    EXPECT_FALSE(GameCenterPlatform::Internal_Underage());
    EXPECT_EQ(Utf8(GameCenterPlatform::Internal_UserName()), "");
    EXPECT_EQ(Utf8(GameCenterPlatform::Internal_UserID()), "");
    Platform()->LoadFriends(SocialFacade::get_localPlayer(), Recorder("friends"));
    EXPECT_EQ(m_Answers.back(), "friends false");

    Ref<ZelvoEngine::Texture2D> first = GameCenterPlatform::Internal_UserImage();
    Ref<ZelvoEngine::Texture2D> second = GameCenterPlatform::Internal_UserImage();
    ASSERT_FALSE(first.IsNull());
    EXPECT_NE(first.Get(), second.Get()) << "a new placeholder each call";
    for (Texture2D* texture : {NativeTexture(first.Get()), NativeTexture(second.Get())})
    {
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetDataWidth(), 76);
        EXPECT_EQ(texture->GetDataHeight(), 76);
        EXPECT_EQ(texture->GetTextureFormat(), 5);
        const uint8_t* pixels = texture->GetRawImageData();
        ASSERT_NE(pixels, nullptr);
        size_t other = 0;
        // Counting the bytes that differ gives one failure for a wrong picture and not one for
        // every byte.
        for (size_t i = 0; i < texture->GetRawImageDataSize(); ++i)
            other += pixels[i] != 205 ? 1 : 0;
        EXPECT_EQ(other, 0u);
    }
    Settle();
    // Every answer above was given directly, so even after the run loop has settled nothing may be
    // waiting.
    EXPECT_EQ(GetQueuedGameCenterCallbackCount(), 0);
}

TEST_F(GameCenterBridgeTest, ASignedInPlayerIsAnsweredAtOnceWithoutANewSignIn)
{
    m_Services->ScriptAuthenticated(true);
    Local()->Authenticate(Recorder("sign in"));
    EXPECT_EQ(m_Answers, std::vector<std::string>{"sign in true"});
    // An empty request list shows that the answer came from the signed-in state alone, without
    // asking the service for a sign-in.
    EXPECT_TRUE(m_Services->GetRequests().empty()) << "no handler installed";
    EXPECT_EQ(Utf8(Local()->get_alias()), "Ada");
}

TEST_F(GameCenterBridgeTest, SigningInThroughTheScreenThenWithThePhoto)
{
    m_Services->ScriptSignIn(playerservices::PlayerServices::SignInMode::kThroughScreen);
    m_Services->ScriptPhoto("G:1", PhotoPNG(3, 2));
    Local()->Authenticate(Recorder("sign in"));
    // The first answer of the service is its screen, which the shell presents. The sign-in stays
    // open until that screen is done, so the frame below must hand out nothing.
    Settle();
    EXPECT_EQ(m_Presenter.GetPresentedViewController(), m_Services->GetSignInScreen());
    ASSERT_NE(m_Services->GetSignInScreen(), nullptr);
    EXPECT_EQ(GetQueuedGameCenterCallbackCount(), 0) << "the screen posts nothing";
    Frame();
    EXPECT_TRUE(m_Answers.empty());

    // Done ends the sign-in. Settle then takes in the service's answer and the photo, and the two
    // together queue a single callback.
    m_Services->GetSignInScreen()->Done();
    Settle();
    EXPECT_EQ(m_Presenter.GetPresentedViewController(), nullptr);
    EXPECT_EQ(GetQueuedGameCenterCallbackCount(), 1);
    Frame();
    EXPECT_EQ(m_Answers, std::vector<std::string>{"sign in true"});
    Ref<LocalPlayer> player = Local();
    EXPECT_TRUE(player->get_isAuthenticated());
    EXPECT_EQ(Utf8(player->get_playerId()), "G:1");
    Texture2D* photo = NativeTexture(player->get_photo().Get());
    ASSERT_NE(photo, nullptr);
    // 3x2 can only be the scripted photo, since the placeholder is 76 pixels wide.
    EXPECT_EQ(photo->GetDataWidth(), 3) << "the PNG's own size";
    EXPECT_EQ(photo->GetDataHeight(), 2);
}

TEST_F(GameCenterBridgeTest, AFailedSignInQueuesNo)
{
    m_Services->ScriptSignIn(playerservices::PlayerServices::SignInMode::kFails);
    Local()->Authenticate(Recorder("sign in"));
    // A failed sign-in is also answered through the queue, so Frame is needed before the answer
    // can be seen, unlike when there is no service.
    Settle();
    Frame();
    EXPECT_EQ(m_Answers, std::vector<std::string>{"sign in false"});
    EXPECT_FALSE(Local()->get_isAuthenticated());
}

// In fixed steps the service answers only at the frames' ends, so a sign-in (its answer, then the
// photo's) reaches script code on the same frame in every run: after two frame ends.
TEST_F(GameCenterBridgeTest, InFixedStepsAnswersComeOnlyAtTheFramesEnds)
{
    auto* time = static_cast<TimeManager*>(CreateManagerFromCode(kTimeManagerClassID));
    // The bridge can learn of the fixed steps only from the manager in the context, so it has to
    // be installed before the sign-in begins.
    SetManagerInContext(ManagerContext::kTimeManager, time);
    time->SetFixedDeltaMode(true, 0.02);
    // One turn of the run loop. The empty task gives RunOnce something to do whether or not an
    // answer is waiting.
    const auto turn = [this] {
        m_Application.GetRunLoop().Post([] {});
        m_Application.GetRunLoop().RunOnce();
    };
    Local()->Authenticate(Recorder("sign in"));
    // Gives an answer that depended on real time the chance to come too early, so that the check
    // after the turn would notice it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    turn();
    EXPECT_FALSE(m_Services->IsAuthenticated()) << "nothing answered within a frame";
    std::vector<int> queued;
    for (int frame = 0; frame < 3; ++frame)
    {
        // The answers are given first and the turn then carries them out; the queue is counted
        // after both.
        GiveGameCenterAnswersOfTheFrame();
        turn();
        queued.push_back(GetQueuedGameCenterCallbackCount());
    }
    // The first frame's end brings the sign-in answer, which queues nothing yet. The second brings
    // the photo's and queues the callback. The third adds nothing, and since Frame hasn't run, the
    // count stays at 1.
    EXPECT_EQ(queued, (std::vector<int>{0, 1, 1}));
    Frame();
    EXPECT_EQ(m_Answers, std::vector<std::string>{"sign in true"});
    // Taken out of the context before it is destroyed, so that the context never points to a
    // manager that is gone.
    SetManagerInContext(ManagerContext::kTimeManager, nullptr);
    DestroySingleObject(time);
}

TEST_F(GameCenterBridgeTest, QueuedCallbacksGoOutOneAFrameInOrderAndAThrowingOneIsLoggedAndRemoved)
{
    SignIn();
    SocialFacade::ReportScore(1, Text("board"), CompletionCallback::FromCallable(this, [](bool) {
                                  managed::Throw<managed::InvalidOperationException>("callback failed");
                              }));
    SocialFacade::ReportScore(2, Text("board"), Recorder("second"));
    SocialFacade::ReportScore(3, Text("board"), Recorder("third"));
    Settle();
    EXPECT_EQ(GetQueuedGameCenterCallbackCount(), 3);
    Frame();
    // The throwing callback uses up its frame: the second one isn't run in its place, and the
    // queue goes from 3 to 2.
    EXPECT_TRUE(m_Answers.empty());
    EXPECT_TRUE(m_Log.Contains("callback failed"));
    EXPECT_EQ(GetQueuedGameCenterCallbackCount(), 2);
    Frame();
    EXPECT_EQ(m_Answers, std::vector<std::string>{"second true"});
    Frame();
    EXPECT_EQ(m_Answers, (std::vector<std::string>{"second true", "third true"}));
    // A frame with an empty queue must neither fail nor repeat the last callback.
    Frame();
    EXPECT_EQ(m_Answers.size(), 2u);
}

TEST_F(GameCenterBridgeTest, AnEmptyUsersLoadOrAFailedFriendsLoadEndsWithoutClearing)
{
    SignIn();
    m_Services->ScriptPlayer(playerservices::Player{"Bea", "G:2", false});
    m_Services->ScriptPlayer(playerservices::Player{"Cy", "G:3", false});
    std::vector<std::vector<std::string>> heard;
    LoadUsers({"G:2", "G:3"}, heard);
    Settle();
    Frame();
    // A load without players still queues its trigger, and the callback then gets the list that
    // the load before left behind.
    LoadUsers({}, heard);
    Settle();
    EXPECT_EQ(GetQueuedGameCenterCallbackCount(), 1);
    Frame();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1], heard[0]) << "no ClearUsers: the players of the last load";
    // No photos were scripted, so both players carry the placeholder of width 76.
    EXPECT_EQ(heard[0], (std::vector<std::string>{"Bea/76", "Cy/76"}));

    m_Services->ScriptFriends({"G:2"});
    Platform()->LoadFriends(SocialFacade::get_localPlayer(), Recorder("friends"));
    Settle();
    Frame();
    ASSERT_EQ(Local()->get_friends()->GetLength(), 1);
    // The failed load is answered with true all the same, and the friend from the load before
    // stays in the list. A caller can't tell the failure from the answer.
    m_Services->ScriptFailure(Operation::kFriends, "offline");
    Platform()->LoadFriends(SocialFacade::get_localPlayer(), Recorder("friends again"));
    Settle();
    Frame();
    EXPECT_EQ(m_Answers, (std::vector<std::string>{"friends true", "friends again true"}));
    EXPECT_EQ(Local()->get_friends()->GetLength(), 1) << "no ClearFriends";
}

TEST_F(GameCenterBridgeTest, ThePlayersTriggerComesAfterTheLastPhotoOnNewerSystemsAndAtOnceOnOlderOnes)
{
    SignIn();
    m_Services->ScriptPlayer(playerservices::Player{"Bea", "G:2", false});
    m_Services->ScriptPlayer(playerservices::Player{"Cy", "G:3", false});
    // Bea alone gets a photo. Asking for Cy's fails, and that failure has to count as an arrived
    // photo, or the trigger would never come.
    m_Services->ScriptPhoto("G:2", PhotoPNG(5, 5));
    m_Services->HoldAnswers(Operation::kPhoto, true);
    std::vector<std::vector<std::string>> heard;
    LoadUsers({"G:2", "G:3"}, heard);
    Settle();
    EXPECT_EQ(m_Services->GetHeldCount(Operation::kPhoto), 2);
    // Let go in reverse order: the trigger depends on how many photos are outstanding, not on
    // which one was asked for last.
    EXPECT_TRUE(m_Services->ReleaseHeld(Operation::kPhoto, "G:3"));
    Settle();
    EXPECT_EQ(GetQueuedGameCenterCallbackCount(), 0) << "one photo is still on its way";
    EXPECT_TRUE(m_Services->ReleaseHeld(Operation::kPhoto, "G:2"));
    Settle();
    EXPECT_EQ(GetQueuedGameCenterCallbackCount(), 1);
    Frame();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], (std::vector<std::string>{"Bea/5", "Cy/76"})) << "a photo that failed is the placeholder";

    m_Services->HoldAnswers(Operation::kPhoto, false);
    // Drops the photo requests of the first load, which the loop at the end would otherwise find.
    m_Services->ClearRequests();
    // From here on the shell takes itself to be on an older system. It asks for no photos and
    // triggers at once, so Bea goes from 5 back to 76 although her photo is still scripted.
    SetSystemVersion("4.3");
    LoadUsers({"G:2", "G:3"}, heard);
    Settle();
    Frame();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1], (std::vector<std::string>{"Bea/76", "Cy/76"}));
    for (const std::string& request : m_Services->GetRequests())
        EXPECT_EQ(request.find("photo"), std::string::npos) << request;
}

TEST_F(GameCenterBridgeTest, TwoOverlappingLoadsEachTriggerOnceAfterTheirOwnPhotos)
{
    SignIn();
    // The identifier serves as the alias too. No photos are scripted, so all three photo answers
    // will be failures.
    for (const char* id : {"G:2", "G:3", "G:4"})
        m_Services->ScriptPlayer(playerservices::Player{id, id, false});
    m_Services->HoldAnswers(Operation::kPhoto, true);
    std::vector<std::vector<std::string>> heard;
    LoadUsers({"G:2", "G:3"}, heard);
    LoadUsers({"G:4"}, heard);
    Settle();
    // Two photos for the first load and one for the second, all outstanding at the same time.
    ASSERT_EQ(m_Services->GetHeldCount(Operation::kPhoto), 3);
    // The first load's first photo, then the second load's only one: the second load is complete.
    EXPECT_TRUE(m_Services->ReleaseHeld(Operation::kPhoto, "G:2"));
    Settle();
    EXPECT_EQ(GetQueuedGameCenterCallbackCount(), 0);
    EXPECT_TRUE(m_Services->ReleaseHeld(Operation::kPhoto, "G:4"));
    Settle();
    // The second load is complete although the first still waits for G:3. With one count shared by
    // both loads, one photo would be left here and nothing would be queued.
    EXPECT_EQ(GetQueuedGameCenterCallbackCount(), 1);
    EXPECT_TRUE(m_Services->ReleaseHeld(Operation::kPhoto, "G:3"));
    Settle();
    EXPECT_EQ(GetQueuedGameCenterCallbackCount(), 2);
    Frame();
    Frame();
    // Two callbacks were queued, so the third frame would bring out a trigger sent twice.
    Frame();
    EXPECT_EQ(heard.size(), 2u) << "each load once";
}

TEST_F(GameCenterBridgeTest, IdentifiersThatAreNullOrNotUtf8AreReadAsFarAsTheyAreSound)
{
    SignIn();
    m_Services->ClearRequests();
    // Entry 1 is never set and stays null; the other two are filled in below.
    auto identifiers = GameCenterPlatform::StringArray::New(3);
    (*identifiers)[0] = Text("G:2");
    // 0xD800 is the first half of a surrogate pair and must be followed by a second half. An x
    // follows instead, so the text has no valid UTF-8 form. The array has no terminator, hence the
    // explicit length of 2.
    const char16_t lone[] = {0xD800, u'x'};
    (*identifiers)[2] = managed::String::New(std::u16string_view(lone, 2));
    std::vector<std::vector<std::string>> heard;
    Platform()->LoadUsers(identifiers, PlayerProfileCallback::FromCallable(
                                           this, [&heard](Ref<RecordArray<IPlayerProfile>>) { heard.emplace_back(); }));
    Settle();
    Frame();
    ASSERT_FALSE(m_Services->GetRequests().empty());
    // G:2 comes through whole and the null entry as an empty identifier, which gives the two
    // commas. The check stops there and leaves open what becomes of the third entry.
    EXPECT_EQ(m_Services->GetRequests()[0].rfind("players G:2,,", 0), 0u) << m_Services->GetRequests()[0];
    // None of the three identifiers belongs to a scripted player, yet the load still ends with
    // exactly one callback.
    EXPECT_EQ(heard.size(), 1u);
}
}  // namespace gamecenterbridgetests
