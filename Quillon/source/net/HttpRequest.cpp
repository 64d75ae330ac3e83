#include "Quillon/source/net/HttpRequest.h"

#include "Quillon/source/net/HttpRequestImpl.h"
#include "Quillon/source/net/TransferRun.h"

#include <atomic>

namespace net {

namespace {

std::atomic<uint64_t> g_bodySizeLimit(uint64_t(256) * 1024 * 1024);
std::atomic<bool> g_exchangesEnded(false);

}

void setExchangesEnded(bool ended)
{
    g_exchangesEnded = ended;
    if (ended)
        wakeTransfers();
}

bool getExchangesEnded()
{
    return g_exchangesEnded;
}

void setBodySizeLimit(uint64_t bytes)
{
    g_bodySizeLimit = bytes;
}

uint64_t getBodySizeLimit()
{
    return g_bodySizeLimit;
}

HttpRequest::HttpRequest() : m_impl(new Impl()) {}

HttpRequest::~HttpRequest() = default;

void HttpRequest::setBodySizeLimit(uint64_t bytes)
{
    m_impl->bodySizeLimit = bytes;
}

void HttpRequest::setTimeout(int32_t milliseconds)
{
    m_impl->timeoutMilliseconds = static_cast<float>(milliseconds);
}

void HttpRequest::setHeader(const std::string& line)
{
    m_impl->setHeader(line);
}

void HttpRequest::setProgressFunction(const ProgressFunction& function)
{
    m_impl->progressFunction = function;
}

void HttpRequest::setWriteFunction(const WriteFunction& function)
{
    m_impl->writeFunction = function;
}

HttpResponse HttpRequest::get(const std::string& url)
{
    return m_impl->executeRequest(url, Impl::Get, std::string());
}

HttpResponse HttpRequest::post(const std::string& url, const std::string& data)
{
    return m_impl->executeRequest(url, Impl::Post, data);
}

HttpResponse HttpRequest::put(const std::string& url, const std::string& data)
{
    return m_impl->executeRequest(url, Impl::Put, data);
}

HttpResponse HttpRequest::del(const std::string& url)
{
    return m_impl->executeRequest(url, Impl::Delete, std::string());
}

}
