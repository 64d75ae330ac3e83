#pragma once
// Tests of the analytics back end against the cloud fake's collector: an
// identity whose access token the test sets (tokens of accounts the fake
// knows, so that its time route answers them), a fixed time zone three hours
// east of UTC, and readers of the event file.

#include <dirent.h>

#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

#include "Client/analytics/EventLogMessages.pb.h"
#include "Client/analytics/Gzip.h"
#include "Client/analytics/StoredLogFile.h"
#include "Client/core/IdentityBase.h"
#include "Client/core/Tokens.h"
#include "Quillon/source/lang/Analytics.h"
#include "TestSupport/CloudFake/CloudFakeTest.h"
#include "TestSupport/CloudFake/FakeCollectorService.h"
#include "TestSupport/TempDirectory.h"

namespace analyticstest {

// An identity whose token stays what the test set; renewing keeps it.
class TokenIdentity : public svc::IdentityBase
{
public:
    explicit TokenIdentity(const std::string& serverUrl) : m_serverUrl(serverUrl) {}

    void setToken(const std::string& token)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_token = token;
        }
        renewTokens();
    }
    void renewTokens() override
    {
        std::string token;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            token = m_token;
        }
        updateTokens(svc::Tokens(token, "refresh", 0, ""));
    }
    std::string getServerUrl() override { return m_serverUrl; }
    std::string getDistributionChannel() override { return "test"; }
    std::string getClientId() override { return testsupport::FakeIdentityService::ClientId; }

private:
    std::string m_serverUrl;
    std::mutex m_mutex;
    std::string m_token;
};

class AnalyticsFixture : public testsupport::CloudFakeTest
{
protected:
    AnalyticsFixture() : collector(fake), identity(new TokenIdentity(fake.serverUrl()))
    {
        const char* zone = std::getenv("TZ");
        m_zone = zone != nullptr ? zone : "";
        m_hadZone = zone != nullptr;
        ::setenv("TZ", "<+03>-3", 1);
        ::tzset();
        tokenA = accountToken("analytics-a");
        tokenB = accountToken("analytics-b");
        identity->setToken(tokenA);
    }

    ~AnalyticsFixture() override
    {
        if (m_hadZone)
            ::setenv("TZ", m_zone.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

    std::string accountToken(const std::string& account)
    {
        fake.identity().addAccount(account);
        return fake.identity().loginAccount(account);
    }

    static lang::analytics::Event eventOf(const std::string& name, int64_t time,
                                          const std::map<std::string, std::string>& parameters = {})
    {
        return lang::analytics::Event{time, name, parameters};
    }

    std::string filePath() const { return documentsPath() + "/" + svc::analytics::StoredLogFile::FileName; }

    std::string fileBytes() const
    {
        std::string bytes;
        testsupport::ReadFileBytes(filePath(), bytes);
        return bytes;
    }

    // The stored logs as the client reads them.
    svc::analytics::StoredLogs storedLogs() const
    {
        svc::analytics::StoredLogs logs;
        std::string problem;
        EXPECT_EQ(svc::analytics::StoredLogFile::decode(fileBytes(), svc::analytics::StoredLogFile::readingKeys(), logs,
                                                        problem),
                  svc::analytics::StoredLogFile::Decoded::Logs)
            << problem;
        return logs;
    }

    void writeFile(const std::string& bytes) const { ASSERT_TRUE(testsupport::WriteFileText(filePath(), bytes)); }

    // The names of the event files set aside in the application-data folder.
    std::vector<std::string> setAside() const
    {
        std::vector<std::string> names;
        if (DIR* folder = ::opendir(documentsPath().c_str()))
        {
            while (const dirent* entry = ::readdir(folder))
                if (std::string(entry->d_name).rfind("svc_analog.pb.damaged", 0) == 0)
                    names.push_back(entry->d_name);
            ::closedir(folder);
        }
        return names;
    }

    testsupport::FakeCollectorService collector;
    lang::Ptr<TokenIdentity> identity;
    std::string tokenA;
    std::string tokenB;

private:
    std::string m_zone;
    bool m_hadZone = false;
};

}
