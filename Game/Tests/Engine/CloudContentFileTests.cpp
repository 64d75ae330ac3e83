// Protected content files: the reader over files written here with the save store's cipher, and
// the cloud content file against the cloud fake's assets service with a shipped copy in a
// streaming-assets folder of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/KeyedValueTable.h"
#include "Game/Levels/CloudContentFile.h"
#include "Game/Levels/ProtectedTextFile.h"
#include "Game/Services/OnlineServices.h"
#include "Game/Tests/Engine/FakeAccount.h"
#include "Game/Tests/Engine/ProtectedFileBytes.h"
#include "Game/Tests/Engine/ResourcesFixture.h"
#include "Platform/Managed/Exception.h"
#include "Platform/Managed/Text/Encoding.h"
#include "Game/Tests/Engine/CloudGameTest.h"
#include "TestSupport/CloudFake/FakeAssetService.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "ScriptApi/Platform/Application.h"
#include "TestSupport/TempDirectory.h"

namespace cloudcontentfiletests
{
using Game::CloudContentFile;
using Game::ProtectedTextFile;
using Game::SaveFileCipher;
using managed::ByteArray;
using managed::Ref;
using managed::String;

// Writes protected files into a temporary folder and checks what ProtectedTextFile makes of them,
// then runs CloudContentFile over the same format from disk and from the fake service. Each
// delivered text is appended to a vector, so its size counts deliveries. The fixture replaces two
// pieces of process-wide state, the content folder function and OnlineServices::assets, and puts
// both back when a test ends. Results of a download arrive only while the test pumps; deliveries
// that need no service are checked straight after the call.
Ref<String> S(const std::string& text) { return String::FromUtf8(text); }
const char* const kPassword = "content-password";

// The copy goes by length, so zero bytes in a digest or ciphertext survive and two results can be
// joined with +.
std::string Bytes(const Ref<ByteArray>& bytes) { return std::string(managed::BytesOf(bytes)); }
// The layout is a twenty-byte digest followed by the ciphertext it was computed over.
std::string ProtectedBytes(const std::string& text) { return gametest::ProtectedBytes(text, kPassword); }
void WriteFile(const std::string& path, const std::string& bytes) { gametest::WriteBytes(path, bytes); }

// The content folder hook is set to a plain function without arguments, which cannot reach the
// fixture, so the current test's path is passed through this global.
std::string g_ContentFolder;
Ref<String> TestContentFolder() { return S(g_ContentFolder); }

class CloudContentFileTest : public gametest::CloudGameTest
{
protected:
    CloudContentFileTest()
    {
        gametest::StartGameScripts();
        g_ContentFolder = m_Folder.Path();
        CloudContentFile::contentFolder = &TestContentFolder;
        // Shipped() lies in this subfolder, so it is made before a test body writes the shipped
        // copy.
        std::filesystem::create_directories(m_Folder.File("Content"));
    }
    // This body runs before the base destructor shuts the cloud services down, so the reference to
    // the assets service is dropped first. The hook is static and would otherwise keep naming this
    // test's deleted folder in later tests.
    ~CloudContentFileTest() override
    {
        CloudContentFile::contentFolder = &ZelvoEngine::Application::get_streamingAssetsPath;
        Game::OnlineServices::assets = nullptr;
    }
    Ref<CloudContentFile> MakeFile(std::vector<std::string>& heard)
    {
        Ref<CloudContentFile> file = managed::New<CloudContentFile>(S("levels.dat"), S(kPassword));
        // The callback holds the vector by reference, so the vector has to outlive the file's last
        // delivery; the tests declare it before the file for that reason.
        file->callback = CloudContentFile::Loaded::FromCallable(&heard, [&heard](Ref<String> text) { heard.push_back(text->ToUtf8()); });
        return file;
    }
    void UseFakeAssets()
    {
        Game::OnlineServices::assets =
            gametest::FakeAccountAssets(fake.serverUrl());
    }
    // The request count is kept by path, so this has to match the path the client asks for, client
    // id included.
    static std::string AssetsPath() { return std::string("/apdrive/1/apps/") + testsupport::FakeIdentityService::ClientId + "/assets"; }
    std::string Shipped() const { return m_Folder.File("Content/levels.dat"); }

    testsupport::TempDirectory m_Folder;
    LogMessageCapture m_Log;
};

TEST_F(CloudContentFileTest, TheReaderChecksLengthAndDigestBeforeDecrypting)
{
    Ref<ProtectedTextFile> reader = managed::New<ProtectedTextFile>(S(kPassword));
    const std::string good = ProtectedBytes("row,1\nrow,2");
    WriteFile(m_Folder.File("good"), good);
    EXPECT_EQ(reader->ReadText(S(m_Folder.File("good")))->ToUtf8(), "row,1\nrow,2");

    std::string changed = good;
    // Flips one bit of the stored digest and leaves the ciphertext intact; the mismatch gives an
    // empty text, not an exception.
    changed[0] = static_cast<char>(changed[0] ^ 1);
    WriteFile(m_Folder.File("changed"), changed);
    EXPECT_EQ(reader->ReadText(S(m_Folder.File("changed")))->ToUtf8(), "") << "a changed first byte";

    std::string tail = good;
    // Flips one bit of the ciphertext instead, so the digest computed over it no longer equals the
    // stored one.
    tail.back() = static_cast<char>(tail.back() ^ 1);
    WriteFile(m_Folder.File("tail"), tail);
    EXPECT_EQ(reader->ReadText(S(m_Folder.File("tail")))->ToUtf8(), "") << "a changed ciphertext";

    // Nineteen bytes are one short of a digest; such a file reads as empty, just like one that
    // does not exist.
    WriteFile(m_Folder.File("short"), good.substr(0, 19));
    EXPECT_EQ(reader->ReadText(S(m_Folder.File("short")))->ToUtf8(), "");
    EXPECT_EQ(reader->ReadText(S(m_Folder.File("missing")))->ToUtf8(), "");

    // Twenty bytes, the digest of no bytes: past the length and digest tests, the cipher gets nothing.
    WriteFile(m_Folder.File("digest-only"), Bytes(SaveFileCipher::ComputeDigest(ByteArray::New(0))));
    EXPECT_THROW(reader->ReadText(S(m_Folder.File("digest-only"))), managed::ManagedException);

    // A matching digest over bytes of another password's cipher.
    Ref<SaveFileCipher> foreign = managed::New<SaveFileCipher>(S("other"));
    // The digest is computed from the ciphertext without a password, so it matches here and the
    // wrong key shows only in decryption, which throws.
    Ref<ByteArray> foreignText = foreign->Encrypt(managed::Encoding::get_UTF8()->GetBytes(S("secret rows")));
    WriteFile(m_Folder.File("foreign"), Bytes(SaveFileCipher::ComputeDigest(foreignText)) + Bytes(foreignText));
    EXPECT_THROW(reader->ReadText(S(m_Folder.File("foreign"))), managed::ManagedException);
}

TEST_F(CloudContentFileTest, TheWriterMakesTheFileTheReaderReadsBackAndShippedDocumentsTakeTheDefaultKey)
{
    Ref<ProtectedTextFile> file = managed::New<ProtectedTextFile>(S(kPassword));
    // The two escaped bytes are one non-ASCII letter in UTF-8, so the round trip also covers text
    // whose byte and character counts differ.
    const std::string text = "{\"M\xc3\xbcnze\": {\"amount\": \"1\"}}\n";
    const std::string written = Bytes(file->ProtectText(S(text)));
    // Comparing whole files works because the same text and password give the same bytes each
    // time.
    EXPECT_EQ(written, ProtectedBytes(text));
    WriteFile(m_Folder.File("written"), written);
    EXPECT_EQ(file->ReadText(S(m_Folder.File("written")))->ToUtf8(), text);

    const std::vector<uint8_t> shipped = Game::KeyedValueTable::ShippedDocumentBytes(text);
    WriteFile(m_Folder.File("shipped"), std::string(shipped.begin(), shipped.end()));
    // A newly made GameConfigData supplies the password, so this ties the shipped documents to its
    // default value.
    Ref<ProtectedTextFile> game = managed::New<ProtectedTextFile>(managed::New<Game::GameConfigData>()->KeyedValuesPassword);
    EXPECT_EQ(game->ReadText(S(m_Folder.File("shipped")))->ToUtf8(), text);
    EXPECT_THROW(file->ReadText(S(m_Folder.File("shipped"))), managed::ManagedException) << "another key reads it";
}

TEST_F(CloudContentFileTest, ALocalLoadReadsTheShippedCopyWithoutTheService)
{
    WriteFile(Shipped(), ProtectedBytes("shipped"));
    // The service is up and reachable, so a request count of zero means the local load did not
    // ask, not that asking failed.
    testsupport::FakeAssetService hosted(fake);
    UseFakeAssets();
    std::vector<std::string> heard;
    Ref<CloudContentFile> file = MakeFile(heard);
    file->Load(true);
    EXPECT_EQ(heard, std::vector<std::string>{"shipped"});
    EXPECT_EQ(fake.requestCount(AssetsPath()), 0u) << "the service is not asked";
    EXPECT_EQ(file->GetState(), 0);
    EXPECT_TRUE(file->table);
}

TEST_F(CloudContentFileTest, TheServicesCopyIsReadAndAFailureFallsBackToTheShippedOne)
{
    WriteFile(Shipped(), ProtectedBytes("shipped"));
    testsupport::FakeAssetService hosted(fake);
    hosted.addAsset("levels.dat", ProtectedBytes("downloaded"));
    UseFakeAssets();
    std::vector<std::string> heard;
    Ref<CloudContentFile> file = MakeFile(heard);
    file->Load(false);
    // The download finishes only while events are pumped. The assertion ends the test on a
    // timeout, before later lines look at deliveries that never came.
    ASSERT_TRUE(pumpUntil([&]() { return !heard.empty(); }));
    EXPECT_EQ(heard, std::vector<std::string>{"downloaded"});
    EXPECT_EQ(fake.requestCount(AssetsPath()), 1u);

    // The same file object loads again: the asset is still listed but its fetch now fails, so the
    // second delivery has to come from disk.
    hosted.markFailed("levels.dat");
    file->Load(false);
    ASSERT_TRUE(pumpUntil([&]() { return heard.size() == 2; }));
    EXPECT_EQ(heard.back(), "shipped") << "a failed fetch";
}

TEST_F(CloudContentFileTest, ADamagedDownloadFallsBackOnceAndADamagedShippedCopyDeliversNothing)
{
    WriteFile(Shipped(), ProtectedBytes("shipped"));
    testsupport::FakeAssetService hosted(fake);
    // This text is exactly twenty bytes, so it passes the length test and fails at the digest. The
    // fetch itself succeeds, which makes the reading the cause of the fallback.
    hosted.addAsset("levels.dat", "not protected at all");
    UseFakeAssets();
    std::vector<std::string> heard;
    Ref<CloudContentFile> file = MakeFile(heard);
    file->Load(false);
    ASSERT_TRUE(pumpUntil([&]() { return !heard.empty(); }));
    EXPECT_EQ(heard, std::vector<std::string>{"shipped"});

    // Seven bytes are too short for a digest, so the reader returns an empty text and the count
    // stays at one.
    WriteFile(Shipped(), "damaged");
    file->Load(true);
    EXPECT_EQ(heard.size(), 1u) << "an empty text is neither delivered nor retried";

    Game::OnlineServices::assets = nullptr;
    WriteFile(Shipped(), ProtectedBytes("again"));
    // With no assets service, even a load that prefers the cloud delivers before it returns, so
    // nothing is pumped here.
    file->Load(false);
    EXPECT_EQ(heard.back(), "again") << "without the cloud services, the shipped copy";
}

TEST_F(CloudContentFileTest, ALoadWaitsForTheLoginWhenTheServicesAreNotSetUp)
{
    WriteFile(Shipped(), ProtectedBytes("shipped"));
    std::vector<std::string> heard;
    Ref<CloudContentFile> file = MakeFile(heard);
    // No assets service is set, so Begin subscribes to the login's outcome and delivers nothing
    // yet, although the shipped copy is already on disk.
    file->Begin();
    EXPECT_TRUE(file->subscribed);
    EXPECT_TRUE(heard.empty());
    // A failed login ends the wait as well: the shipped copy is delivered during this call.
    Game::OnlineServices::RaiseLoginFailed(3, S("offline"));
    EXPECT_EQ(heard, std::vector<std::string>{"shipped"});
    // Once unsubscribed, the file ignores a further login failure, so the count stays at one.
    file->Unsubscribe();
    Game::OnlineServices::RaiseLoginFailed(3, S("offline"));
    EXPECT_EQ(heard.size(), 1u);
}

}  // namespace cloudcontentfiletests
