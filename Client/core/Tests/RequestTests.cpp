#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Client/core/Body.h"
#include "Client/core/FormParams.h"
#include "Client/core/Request.h"
#include "Client/core/ServiceRequest.h"
#include "Client/core/Tests/TestIdentity.h"

using svc::Request;
using svc::ServiceRequest;

TEST(ClientRequest, UrlParametersHeadersAndCopies)
{
    Request request("https://host/api");
    EXPECT_EQ(request.getUrl(), "https://host/api");
    EXPECT_EQ(request.getTimeout(), 0);
    EXPECT_TRUE(request.getHeaders().empty());

    request.addParameter({"a", "1"});
    request.addParameter({"b", "x y"});
    request.addParameter({"a", "3"});
    EXPECT_EQ(request.getUrl(), "https://host/api?a=1&b=x%20y&a=3");
    request.setUrl("https://other/path");
    EXPECT_EQ(request.getUrl(), "https://other/path?a=1&b=x%20y&a=3");

    request.addHeader("X-B: 2");
    request.addHeader("X-A: 1");
    request.addHeader("X-A: 1");
    request.addHeader("X-A: 0");
    EXPECT_EQ(request.getHeaders(), (std::set<std::string>{"X-A: 0", "X-A: 1", "X-B: 2"}));
    EXPECT_EQ(*request.getHeaders().begin(), "X-A: 0");

    Request copy(request);
    copy.addHeader("X-C: 3");
    copy.setTimeout(250);
    EXPECT_EQ(request.getHeaders().size(), 3u);
    EXPECT_EQ(request.getTimeout(), 0);
    EXPECT_EQ(copy.getUrl(), request.getUrl());
}

TEST(ClientRequest, BodiesGiveTheirExactLinesAndContent)
{
    util::JSON value;
    value["k"] = "v";
    value["n"] = 2;
    const svc::JsonBody json(value);
    Request request("u");
    request.setBody(json);
    request.setBody(json);
    EXPECT_EQ(request.getHeaders(), (std::set<std::string>{"Content-type: application/json"}));
    EXPECT_EQ(request.getBody(), "{\"k\":\"v\",\"n\":2}{\"k\":\"v\",\"n\":2}");

    EXPECT_EQ(svc::FormDataBody({{"a", "1"}, {"b", "x y"}}).getContent(), "a=1&b=x%20y");
    EXPECT_EQ(svc::FormDataBody({}).getContent(), "");
    EXPECT_EQ(svc::FormDataBody({}).getHeaders(), (std::set<std::string>{"Content-type: application/x-www-form-urlencoded"}));

    const svc::ProtoBufBody proto(std::string("\x08\x96\x01\x00", 4));
    EXPECT_EQ(proto.getContent(), std::string("\x08\x96\x01\x00", 4));
    EXPECT_EQ(proto.getHeaders(), (std::set<std::string>{"Content-Type: application/protobuf"}));
    const svc::CompressGzip gzip(proto);
    EXPECT_EQ(gzip.getHeaders(),
              (std::set<std::string>{"Content-Encoding: gzip", "Content-Type: application/protobuf"}));
    EXPECT_EQ(gzip.getContent(), proto.getContent());

    std::string text = "first";
    const svc::PlainBody plain(text);
    text = "changed later";
    EXPECT_EQ(plain.getContent(), "changed later");
    EXPECT_EQ(plain.getHeaders(), (std::set<std::string>{"Content-type: text/plain"}));
}

TEST(ClientRequest, FormParamLists)
{
    svc::FormParams params;
    svc::appendFormParam(params, "k", "1");
    svc::appendFormParam(params, "k", "2");
    svc::appendFormParam(params, "other", "x");
    svc::setFormParam(params, "k", "9");
    EXPECT_EQ(params, (svc::FormParams{{"k", "9"}, {"k", "9"}, {"other", "x"}}));
    svc::setFormParam(params, "new", "n");
    EXPECT_EQ(params.back(), (std::pair<std::string, std::string>{"new", "n"}));

    const util::JSON object = svc::toJsonObject({{"a", "1"}, {"a", "2"}, {"b", ""}});
    EXPECT_EQ(object.toString(false), "{\"a\":\"2\",\"b\":\"\"}");
}

TEST(ClientServiceRequest, TheRequestGoesToServerServiceVersionAndPathAsTheyStand)
{
    clienttest::TestIdentity identity("https://server.example", "");
    ServiceRequest configuration("configuration", "1.0", "sessions/my");
    EXPECT_EQ(configuration.getRequest().getUrl(), "URL_NOT_SET");
    EXPECT_EQ(configuration.createRequest(identity).getUrl(), "https://server.example/configuration/1.0/sessions/my");
    EXPECT_EQ(configuration.getRequest().getUrl(), "URL_NOT_SET");

    const struct
    {
        const char* server;
        const char* path;
        const char* expected;
    } cases[] = {
        {"https://s/", "p", "https://s//svc/2.0/p"},
        {"https://s", "/p", "https://s/svc/2.0//p"},
        {"https://s", "", "https://s/svc/2.0/"},
    };
    for (const auto& c : cases)
    {
        identity.serverUrl = c.server;
        EXPECT_EQ(ServiceRequest("svc", "2.0", c.path).createRequest(identity).getUrl(), c.expected);
    }
}

TEST(ClientServiceRequest, ThePrototypeCarriesParametersLinesBodyAndTimeout)
{
    clienttest::TestIdentity identity("http://s", "");
    ServiceRequest request("svc", "1.0", "items");
    request.addParameter({"a", "1"});
    request.addParameter({"b", "x y"});
    request.addHeader("X-One: 1");
    request.setBody(svc::PlainBody("text"));
    request.setVersion("3.0");

    Request made = request.createRequest(identity);
    EXPECT_EQ(made.getUrl(), "http://s/svc/3.0/items?a=1&b=x%20y");
    EXPECT_EQ(made.getHeaders(), (std::set<std::string>{"Content-type: text/plain", "X-One: 1"}));
    EXPECT_EQ(made.getBody(), "text");
    EXPECT_EQ(made.getTimeout(), 0);

    const struct
    {
        int32_t set;
        int32_t expected;
    } timeouts[] = {{-1, 0}, {0, 0}, {750, 750}};
    for (const auto& t : timeouts)
    {
        request.setTimeout(t.set);
        EXPECT_EQ(request.createRequest(identity).getTimeout(), t.expected) << t.set;
    }
}
