// Web requests and forms from script code against the loopback server, and coroutines that wait for
// them frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameTimeSource.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/ScriptingCalls/RandomGenerator.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/Textures/TextureSystem.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/ZelvoException.h"
#include "ScriptApi/Platform/ScriptApiPlatform.h"
#include "ScriptApi/Platform/WWW.h"
#include "ScriptApi/Platform/WebForm.h"
#include "ScriptApi/Rendering/AssetBundle.h"
#include "ScriptApi/Rendering/Texture2D.h"
#include "TestSupport/LoopbackServer/LoopbackServer.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "TestSupport/ManagedExceptions.h"
#include "tools/Writers/Images/ImageFileWriters.h"
#include "TestSupport/Scripting/ScriptingEngine.h"
#include "TestSupport/WaitFor.h"

namespace wwwtests_detail
{
using namespace ZelvoEngine;
using managed::Ref;
using testsupport::LoopbackReply;
using testsupport::LoopbackServer;

// The loader, the script manager list and the class registration at the end all use this name, so
// the three stay in step through one constant.
constexpr const char* kTestAssembly = "WWWTestScripts.dll";

Ref<managed::String> Text(const std::string& text) { return managed::String::FromUtf8(text); }

// The one list that script coroutines write and tests read. It outlives each fixture, so the
// fixture constructor empties it.
std::vector<std::string>& Events()
{
    static std::vector<std::string> s_Events;
    return s_Events;
}

// Waits for a request in a coroutine and records when it resumes.
class Downloader : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(Downloader, ZelvoEngine::MonoBehaviour)
public:
    // The handle is taken by value so that the coroutine frame owns its own reference. A reference
    // parameter could dangle once the caller's argument is gone, because the body continues in
    // later frames.
    managed::IEnumerator Wait(Ref<WWW> www)
    {
        co_yield Ref<managed::Object>(www);
        // The null check comes first because get_isDone raises on a disposed request. A finished
        // download records "resumed done", a disposed one plain "resumed".
        Events().push_back(www->m_Request != nullptr && www->get_isDone() ? "resumed done" : "resumed");
    }
};

// Runs as the loader callback for kTestAssembly. It asks for the Downloader class before it looks
// up the image that the class is registered in.
managed::Image* OpenTestAssembly()
{
    Downloader::StaticClass();
    return managed::Image::Get(kTestAssembly);
}

// Time stands still at 1.0 and only the frame number moves, through RunFrame, so a test decides
// exactly when the next frame begins.
class FrameClock : public GameTimeSource
{
public:
    double GetCurTime() const override { return time; }
    int GetFrameCount() const override { return frame; }
    double time = 1.0;
    int frame = 1;
};

// Gives each test its own loopback server, clock and delayed call manager, while the scripting
// engine is started once and shared. Since the server is new, request counts and indexes start at
// zero in every test.
class WWWTest : public ::testing::Test
{
protected:
    WWWTest()
    {
        // The initializer of a local static runs once per process, so later fixtures skip the
        // whole engine start.
        static bool s_Ready = [] {
            // Downloads become textures; whichever fixture starts the engine registers them.
            if (::Object::GetTypeRecord(kTexture2DClassID) == nullptr)
                RegisterTextureClasses();
            StartScriptingEngineOnce();
            RegisterScriptApiPlatformClasses();
            // The loader has to be in place before the script manager is created, because the
            // manager's list names this assembly.
            SetScriptAssemblyLoader(kTestAssembly, &OpenTestAssembly);
            CreateScriptManager({"ZelvoEngine.dll", kTestAssembly});
            RegisterScriptingCalls();
            return true;
        }();
        (void)s_Ready;
        Events().clear();
        // The global time source now points into this fixture, which is why the destructor resets
        // it before m_Clock goes away.
        SetGameTimeSource(&m_Clock);
        // A new manager for each test keeps coroutine waits left by one test from running in the
        // next.
        m_DelayedCalls = static_cast<DelayedCallManager*>(CreateManagerFromCode(kDelayedCallManagerClassID));
        SetManagerInContext(ManagerContext::kDelayedCallManager, m_DelayedCalls);
    }
    ~WWWTest() override
    {
        // The runner goes first, while the delayed call manager is still in the context and can be
        // reached during its destruction.
        if (m_Runner != nullptr)
            DestroyObjectHighLevel(m_Runner, true);
        m_DelayedCalls->ClearAll();
        // The context entry is cleared before the object is deleted, so it does not point at freed
        // memory in between.
        SetManagerInContext(ManagerContext::kDelayedCallManager, nullptr);
        DeleteObject(m_DelayedCalls);
        SetGameTimeSource(nullptr);
    }

    ::MonoBehaviour& Runner()
    {
        // The game object is made on the first call and reused after that. Tests that start no
        // coroutine therefore create none.
        if (m_Runner == nullptr)
        {
            m_Runner = &CreateGameObjectWithComponents("Runner", {"Transform"});
            std::string error;
            ::Component* added = AddComponentByScriptClass(*m_Runner, kMonoBehaviourClassID,
                                                         ToScriptingClass(Downloader::StaticClass()), &error);
            // A failed attach reports the engine's error text here.
            EXPECT_NE(added, nullptr) << error;
            m_Behaviour = ToMonoBehaviour(added);
        }
        return *m_Behaviour;
    }
    // The cast holds because Runner attaches exactly the Downloader class. The call also creates
    // the runner when there is none yet.
    Downloader& Script() { return *static_cast<Downloader*>(Runner().GetInstance()); }

    // Stands in for one engine frame: the frame number moves first, then the delayed calls due
    // after the update run and see the new number.
    void RunFrame()
    {
        ++m_Clock.frame;
        m_DelayedCalls->Update(kRunAfterUpdate);
    }

    // Polls isDone, without running frames, until the request has ended.
    static void WaitUntilDone(const Ref<WWW>& www)
    {
        // A timeout fails the test, but ASSERT_TRUE only leaves this helper. The calling test goes
        // on with its next line.
        ASSERT_TRUE(testsupport::WaitFor([&] { return www->get_isDone(); }));
    }

    LoopbackServer m_Server;
    FrameClock m_Clock;
    DelayedCallManager* m_DelayedCalls = nullptr;
    ::GameObject* m_Runner = nullptr;
    ::MonoBehaviour* m_Behaviour = nullptr;
    // Captures from the fixture's construction on, so a test that counts messages has to filter
    // them by text.
    LogMessageCapture m_Log;
};

TEST_F(WWWTest, AFormPostsItsEscapedFieldsAndAdvancesTheSharedGeneratorBy40)
{
    m_Server.route("POST", "/form", {LoopbackReply::text(200, "ok")});
    GetScriptRandomGenerator().SetSeed(7);
    std::vector<int32_t> expected;
    // Draws 41 numbers, indexes 0 to 40. If creating a form uses up 40 of them, the next draw must
    // equal the one at index 40.
    for (int i = 0; i < 41; ++i)
        expected.push_back(GetScriptRandomGenerator().RangeInt(0, 1000));
    // Going back to the same seed replays the sequence, this time with the form's construction
    // taking its share from it.
    GetScriptRandomGenerator().SetSeed(7);
    Ref<WebForm> form = WebForm::New();
    EXPECT_EQ(GetScriptRandomGenerator().RangeInt(0, 1000), expected[40]);

    form->AddTextField(Text("a"), Text("b c"));
    // Both the name and the value need escaping: '&' turns into %26, and the two UTF-8 bytes of
    // the accented letter into %c3 and %a9. The space in the first field becomes '+', and a bare
    // '&' separates the fields.
    form->AddTextField(Text("x&y"), Text("\xc3\xa9"));
    Ref<WWW> www = WWW::New(Text(m_Server.url("/form")), form);
    WaitUntilDone(www);
    ASSERT_EQ(m_Server.requestCount("/form"), 1u);
    const testsupport::RecordedRequest request = m_Server.requests()[0];
    EXPECT_EQ(request.body, "a=b+c&x%26y=%c3%a9");
    EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_TRUE(www->get_error().IsNull());
    EXPECT_EQ(www->get_text()->ToUtf8(), "ok");

    // No fields: an empty body, which the engine sends as a GET.
    EXPECT_EQ(WebForm::New()->get_data()->GetLength(), 0);
}

TEST_F(WWWTest, HeadersAreFlattenedInOrderAndTheVersionHeaderIsTheEngines)
{
    m_Server.route("POST", "/headers", {LoopbackReply::text(200, "")});
    // Two entries flatten to four strings, name before value: indexes 0 and 2 hold names, 1 and 3
    // hold values. Flattening keeps the script's own version header; the request sent further down
    // carries the engine's value instead.
    auto headers = managed::New<WWW::HeaderDictionary>();
    headers->Add(Text("X-First"), Text("1"));
    headers->Add(Text("X-Zelvo-Version"), Text("mine"));
    auto flat = WWW::FlattenHeaders(headers);
    ASSERT_EQ(flat->GetLength(), 4);
    EXPECT_EQ((*flat)[0]->ToUtf8(), "X-First");
    EXPECT_EQ((*flat)[3]->ToUtf8(), "mine");
    EXPECT_TRUE(WWW::FlattenHeaders(nullptr).IsNull());

    Ref<WWW> www = WWW::New(Text(m_Server.url("/headers")), managed::NewByteArray("body"), headers);
    WaitUntilDone(www);
    ASSERT_EQ(m_Server.requestCount("/headers"), 1u);
    EXPECT_EQ(m_Server.requests()[0].header("X-First"), "1");
    EXPECT_EQ(m_Server.requests()[0].header("X-Zelvo-Version"), "4.6.9f1");

    // An odd trailing name is ignored; a name given twice sends the later value.
    m_Server.route("GET", "/pairs", {LoopbackReply::text(200, "")});
    // Calls InitWWW directly, because a dictionary can give neither an odd number of strings nor
    // the same name twice.
    Ref<WWW> pairs = managed::New<WWW>();
    auto texts = managed::Array<Ref<managed::String>>::New(5);
    (*texts)[0] = Text("X-Twice");
    (*texts)[1] = Text("early");
    (*texts)[2] = Text("X-Twice");
    (*texts)[3] = Text("late");
    (*texts)[4] = Text("X-Odd");
    // The zero-length body makes this a GET, as the recorded method shows. It is the second
    // request to this server, hence index 1.
    pairs->InitWWW(Text(m_Server.url("/pairs")), managed::Array<uint8_t>::New(0), texts);
    WaitUntilDone(pairs);
    ASSERT_EQ(m_Server.requestCount("/pairs"), 1u);
    EXPECT_EQ(m_Server.requests()[1].method, "GET");
    EXPECT_EQ(m_Server.requests()[1].header("X-Twice"), "late");
    EXPECT_FALSE(m_Server.requests()[1].hasHeader("X-Odd"));
}

TEST_F(WWWTest, BytesTextAndErrorsFollowTheDownload)
{
    m_Server.route("GET", "/latin", {LoopbackReply::text(200, "caf\xe9").withHeader("X-Case", "one")});
    // The reply stays back until releaseHeldReplies, which gives the test a stable period in which
    // the download is running.
    m_Server.route("GET", "/held", {LoopbackReply::text(200, "later").heldAfter(0)});
    // The content type carries the charset in single quotes.
    m_Server.route("GET", "/typed", [](const testsupport::RecordedRequest&) {
        LoopbackReply reply = LoopbackReply::text(200, "caf\xe9");
        reply.contentType = "text/plain; charset='iso-8859-1'";
        return reply;
    });
    m_Server.route("GET", "/missing", {LoopbackReply::text(404, "no")});

    Ref<WWW> held = WWW::New(Text(m_Server.url("/held")));
    // Waits until the server has seen the request, so the checks below look at a transfer that is
    // really under way.
    ASSERT_TRUE(m_Server.waitForRequests(1, 5000));
    EXPECT_FALSE(held->get_isDone());
    // While the download runs, bytes and bundle answer with an empty or null result, whereas text
    // and response headers raise.
    EXPECT_EQ(held->get_bytes()->GetLength(), 0);
    EXPECT_TRUE(held->get_assetBundle().IsNull());
    EXPECT_EQ(testsupport::ThrownClass([&] { held->get_text(); })->GetName(), std::string("ZelvoException"));
    EXPECT_EQ(testsupport::ThrownClass([&] { held->get_responseHeaders(); })->GetName(), std::string("ZelvoException"));
    m_Server.releaseHeldReplies();
    WaitUntilDone(held);
    auto first = held->get_bytes();
    auto second = held->get_bytes();
    EXPECT_EQ(std::string(managed::BytesOf(first)), "later");
    // Both arrays are still referenced here, so different addresses prove two separate copies and
    // not one reused block.
    EXPECT_NE(first.Get(), second.Get());
    // A body that is no bundle gives none.
    EXPECT_TRUE(held->get_assetBundle().IsNull());

    Ref<WWW> typed = WWW::New(Text(m_Server.url("/typed")));
    WaitUntilDone(typed);
    // Byte E9 is the accented letter in ISO-8859-1 and C3 A9 is the same letter in UTF-8. The
    // match shows that the charset was read from inside the single quotes.
    EXPECT_EQ(typed->get_text()->ToUtf8(), "caf\xc3\xa9");
    EXPECT_NE(typed->get_responseHeaders()->get_Item(Text("STATUS"))->ToUtf8().find("200"), std::string::npos);

    Ref<WWW> missing = WWW::New(Text(m_Server.url("/missing")));
    WaitUntilDone(missing);
    // An HTTP error status ends the request like any other reply and shows up in the error string;
    // nothing is raised.
    ASSERT_FALSE(missing->get_error().IsNull());
    EXPECT_NE(missing->get_error()->ToUtf8().find("404"), std::string::npos);

    // A refused connection: nothing listens on the port of a stopped server.
    std::string refusedUrl;
    {
        LoopbackServer closed;
        refusedUrl = closed.url("/x");
    }
    Ref<WWW> refused = WWW::New(Text(refusedUrl));
    WaitUntilDone(refused);
    EXPECT_FALSE(refused->get_error().IsNull());
}

TEST_F(WWWTest, ATextureOfTheDownloadedPicture)
{
    imagefiles::PNGFileDescription png;
    png.width = 2;
    png.height = 1;
    // One row of two RGBA pixels: opaque green, then opaque blue.
    png.rows = {{0, 255, 0, 255, 0, 0, 255, 255}};
    const std::vector<uint8_t> bytes = imagefiles::WritePNGFile(png);
    m_Server.route("GET", "/picture.png", {LoopbackReply::text(200, std::string(bytes.begin(), bytes.end())).heldAfter(0)});

    Ref<WWW> www = WWW::New(Text(m_Server.url("/picture.png")));
    ASSERT_TRUE(m_Server.waitForRequests(1, 5000));
    // Before the end: the built-in 8 x 8 picture, a new texture each time.
    Ref<Texture2D> early = www->get_texture();
    ASSERT_TRUE(early);
    EXPECT_EQ(early->get_width(), 8);
    EXPECT_EQ(early->get_height(), 8);
    m_Server.releaseHeldReplies();
    WaitUntilDone(www);
    Ref<Texture2D> picture = www->get_texture();
    ASSERT_TRUE(picture);
    // The early texture is not filled in later. The finished picture arrives as a different engine
    // object.
    EXPECT_NE(picture->GetInstanceID(), early->GetInstanceID());
    EXPECT_EQ(picture->get_width(), 2);
    EXPECT_EQ(picture->get_height(), 1);
    EXPECT_EQ(picture->GetPixelBilinear(0, 0).g, 1.0f);
    // In a picture two pixels wide, 0.5 falls on the second pixel (0.5 * 2 = 1), the blue one.
    EXPECT_EQ(picture->GetPixelBilinear(0.5f, 0).b, 1.0f);
    Ref<Texture2D> locked = www->GetTexture(true);
    // A texture made with markNonReadable set refuses pixel reads from script.
    EXPECT_MANAGED_THROW(locked->GetPixelBilinear(0, 0), ZelvoException);
    // Each call made its own engine texture, so all three are destroyed one by one through their
    // instance IDs.
    for (const Ref<Texture2D>& texture : {early, picture, locked})
        DestroyObjectHighLevel(::Object::IDToPointer(texture->GetInstanceID()), false);
}

TEST_F(WWWTest, ADisposedRequestRaisesOnEveryReadAndDisposesOnce)
{
    m_Server.route("GET", "/x", {LoopbackReply::text(200, "x")});
    Ref<WWW> www = WWW::New(Text(m_Server.url("/x")));
    www->Dispose();
    // The second call must pass without raising, while every read after it raises the same
    // message.
    www->Dispose();
    const char* const kDisposed = "WWW class has already been disposed.";
    EXPECT_EQ(testsupport::ThrownMessage([&] { www->get_isDone(); }), kDisposed);
    EXPECT_EQ(testsupport::ThrownMessage([&] { www->get_bytes(); }), kDisposed);
    EXPECT_EQ(testsupport::ThrownMessage([&] { www->get_error(); }), kDisposed);
    EXPECT_EQ(testsupport::ThrownMessage([&] { www->get_responseHeadersString(); }), kDisposed);
    EXPECT_EQ(testsupport::ThrownMessage([&] { www->get_assetBundle(); }), kDisposed);
}

TEST_F(WWWTest, HeaderBlocksParseToUpperCaseNamesAndCharsetsFallBackToUtf8)
{
    // Mixes all three line endings. The later content-type replaces the earlier one, the line "no
    // colon" is dropped, and three entries remain: STATUS, CONTENT-TYPE and X.
    auto headers = WWW::ParseHeaderBlock(Text("HTTP/1.1 200 OK\r\ncontent-type: a\nContent-Type: b\rno colon\r\nX: y"));
    EXPECT_EQ(headers->get_Item(Text("STATUS"))->ToUtf8(), "HTTP/1.1 200 OK");
    EXPECT_EQ(headers->get_Item(Text("CONTENT-TYPE"))->ToUtf8(), "b");
    EXPECT_EQ(headers->get_Item(Text("X"))->ToUtf8(), "y");
    EXPECT_EQ(headers->get_Count(), 3);
    // A first line that does not begin with HTTP/ is read as an ordinary header.
    EXPECT_EQ(WWW::ParseHeaderBlock(Text("Server: none"))->get_Item(Text("SERVER"))->ToUtf8(), "none");
    EXPECT_NE(testsupport::ThrownClass([] { WWW::ParseHeaderBlock(nullptr); }), nullptr);

    struct Case
    {
        const char* contentType;
        const char* webName;
    };
    // In the second row the upper-case CHARSET is still found, the blanks around the name are
    // trimmed and the rest from ';' on is cut. Rows without a charset or without '=' fall back to
    // UTF-8 and log nothing.
    const Case cases[] = {
        {"text/plain; charset='iso-8859-1'", "iso-8859-1"},
        {"text/plain; CHARSET = us-ascii; x=1", "us-ascii"},
        // Quotes are trimmed before the cut at ';', so this one is not found.
        {"text/plain; charset=\"us-ascii\"; x=1", "utf-8"},
        {"text/plain", "utf-8"},
        {"text/plain; charset", "utf-8"},
        {"text/plain; charset=klingon", "utf-8"},
    };
    for (const Case& c : cases)
    {
        auto block = managed::New<WWW::HeaderDictionary>();
        block->Add(Text("CONTENT-TYPE"), Text(c.contentType));
        EXPECT_EQ(WWW::ChooseTextEncoding(block)->get_WebName()->ToUtf8(), c.webName) << c.contentType;
    }
    size_t unsupported = 0;
    for (const std::string& message : m_Log.Messages())
        unsupported += message.find("Unsupported charset") != std::string::npos ? 1 : 0;
    // The two logged names are klingon and the one that still carries its closing double quote.
    EXPECT_EQ(unsupported, 2u) << "once per unknown name";
}

TEST_F(WWWTest, UrlEscapeReversesAndEscapesWhatAFormNeeds)
{
    // A space becomes '+', so a real plus sign has to become %2b. Byte 7F passes unchanged, while
    // 01 and FF are escaped, with lower-case hex digits.
    EXPECT_EQ(WebEncoding::UrlEscapeBytes(std::string("a b&=+%\x01\x7f\xff", 10)), "a+b%26%3d%2b%25%01%7f%ff");
}

TEST_F(WWWTest, ACoroutineResumesTheFrameAfterTheDownloadEndsNeverBefore)
{
    m_Server.route("GET", "/slow", {LoopbackReply::text(200, "done").heldAfter(0)});
    Ref<WWW> www = WWW::New(Text(m_Server.url("/slow")));
    Script().StartCoroutine(Script().Wait(www));
    // Two frames pass while the reply is held back, and the coroutine must stay suspended through
    // both.
    RunFrame();
    RunFrame();
    EXPECT_TRUE(Events().empty());
    m_Server.releaseHeldReplies();
    // Polling runs no frames, so the download can be finished while the coroutine is still
    // waiting.
    WaitUntilDone(www);
    EXPECT_TRUE(Events().empty()) << "only a frame resumes it";
    RunFrame();
    EXPECT_EQ(Events(), std::vector<std::string>{"resumed done"});
}

TEST_F(WWWTest, StoppingCoroutinesDropsTheWaitAndDisposingEndsIt)
{
    // A stalled reply does not complete by itself, so only stopping or disposing can end the waits
    // below.
    m_Server.route("GET", "/stalled", {LoopbackReply::text(200, "x").stalled()});
    Ref<WWW> stopped = WWW::New(Text(m_Server.url("/stalled")));
    Script().StartCoroutine(Script().Wait(stopped));
    // Stops the coroutine but leaves the request alone. The frames that follow must not resume it.
    Runner().StopAllCoroutines();
    for (int i = 0; i < 3; ++i)
        RunFrame();
    EXPECT_TRUE(Events().empty());

    // Disposing cancels the transfer; the waiting coroutine resumes instead of polling for ever.
    Ref<WWW> disposed = WWW::New(Text(m_Server.url("/stalled")));
    Script().StartCoroutine(Script().Wait(disposed));
    disposed->Dispose();
    // Frames run inside the condition, because the coroutine can only resume in a frame and the
    // number needed is not fixed. After a timeout the list is still empty and the comparison below
    // fails.
    testsupport::WaitFor([&] {
        RunFrame();
        return !Events().empty();
    });
    EXPECT_EQ(Events(), std::vector<std::string>{"resumed"});
}
}  // namespace wwwtests_detail

// The image name here must be the one OpenTestAssembly looks up, or the script class would not be
// found in that assembly.
MANAGED_REGISTER(wwwtests_detail::Downloader, wwwtests_detail::kTestAssembly, "", "Downloader")
{
    MANAGED_METHOD(Wait);
}
