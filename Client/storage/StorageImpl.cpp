#include "Client/storage/StorageImpl.h"

#include <cstdio>
#include <mutex>

#include "Client/core/Body.h"
#include "Client/core/CompressedString.h"
#include "Client/core/Exception.h"
#include "Client/core/HttpClientScope.h"
#include "Client/core/LocalStorage.h"
#include "Client/core/PostCallback.h"
#include "Client/identity/IdentityLevel2.h"
#include "Client/identity/UserProfile.h"
#include "Client/storage/StorageJsonParser.h"
#include "Client/storage/StorageRequest.h"
#include "Quillon/source/lang/Functor.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/lang/Thread.h"
#include "Quillon/source/util/BaseN.h"
#include "Quillon/source/util/JSON.h"

namespace svc {

namespace {

const char* const PlainEncoding = "SDKv1";
const char* const CompressedEncoding = "SDKv2";
const char* const KeyCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::recursive_mutex& hashFileMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

std::atomic<size_t> g_running{0};

// Runs the change on the hash file's JSON under the lock and saves it when the
// change says so. With `replaceUnreadable`, text that is not a JSON object
// counts as an empty file, so that a damaged file is mended by the next write
// instead of losing every hash after it.
template <class Change>
void changeHashFile(const std::string& file, bool replaceUnreadable, Change change)
{
    std::lock_guard<std::recursive_mutex> lock(hashFileMutex());
    try
    {
        LocalStorage storage(file);
        util::JSON root;
        try
        {
            root.parse(storage.getContent());
        }
        catch (const util::JSON::JSONException&)
        {
            if (!replaceUnreadable)
                throw;
        }
        if (replaceUnreadable && !root.isObject())
            root = util::JSON();
        if (change(root))
            storage.setContent(root.toString(false));
    }
    catch (const std::exception&)
    {
    }
}

std::string escapedByte(unsigned char byte)
{
    char text[16];
    const int32_t widened = static_cast<int32_t>(static_cast<signed char>(byte));
    std::snprintf(text, sizeof(text), "_%X", static_cast<uint32_t>(widened));
    return text;
}

}

Storage::Impl::Impl(IdentityLevel2* identity, KeyScope scope) : m_identity(identity)
{
    if (identity == nullptr)
        throw Exception("Storage::Storage: Invalid 'identity' argument.");
    switch (scope)
    {
    case KEY_SCOPE_NONE:
        m_keyPrefix = "[my]/[client]/";
        m_scoped = false;
        break;
    case KEY_SCOPE_CLIENT:
        m_keyPrefix = "[my]/[client]/";
        m_scoped = true;
        break;
    case KEY_SCOPE_DIST_CHANNEL:
        m_keyPrefix = "[my]/[client]/[distChannel]/";
        m_scoped = true;
        break;
    default: m_scoped = true;
    }
}

Storage::Impl::~Impl() = default;

void Storage::Impl::close()
{
    m_closed = true;
    removeCallbackOwner(this);
}

size_t Storage::Impl::runningOperations()
{
    return g_running.load();
}

void Storage::Impl::start(const std::function<void()>& operation)
{
    std::shared_ptr<Impl> self = shared_from_this();
    ++g_running;
    try
    {
        // The thread's copy of its work lives until the thread ends: hand the
        // implementation back first, so that it never outlives the count.
        auto work = std::make_shared<std::pair<std::shared_ptr<Impl>, std::function<void()>>>(self, operation);
        lang::Thread thread(lang::Functor([work]() {
                                try
                                {
                                    work->second();
                                }
                                catch (const std::exception& e)
                                {
                                    lang::log::write("STORAGE", lang::log::Error, "Storage operation failed: %s",
                                                     e.what());
                                }
                                work->second = nullptr;
                                work->first.reset();
                                --g_running;
                            }),
                            false);
    }
    catch (...)
    {
        --g_running;
        throw;
    }
}

void Storage::Impl::post(const std::function<void()>& callback)
{
    if (m_closed)
        return;
    std::shared_ptr<Impl> self = shared_from_this();
    postCallback(this, [self, callback]() {
        if (!self->m_closed)
            callback();
    });
}

Storage::ErrorCode Storage::Impl::errorOf(int32_t exceptionCode)
{
    switch (exceptionCode)
    {
    case 400: return ERROR_INVALID_ARGUMENTS;
    case 404: return ERROR_NOT_FOUND;
    case 409: return ERROR_CONFLICT;
    case -1: return ERROR_NETWORK;
    default: return ERROR_OTHER;
    }
}

std::string Storage::Impl::scopeKey(const std::string& key) const
{
    if (!m_scoped)
        return key;
    std::string escaped;
    for (const char c : key)
    {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c != '\0' && std::char_traits<char>::find(KeyCharacters, 62, c) != nullptr)
            escaped += c;
        else
            escaped += escapedByte(byte);
    }
    return m_keyPrefix + escaped;
}

std::string Storage::Impl::encodeValue(const std::string& value, const std::string& encoding)
{
    if (encoding == PlainEncoding)
        return value;
    return util::encodeBase64Url(lzmaCompress(value));
}

std::string Storage::Impl::decodeValue(const std::string& text, const std::string& encoding)
{
    if (encoding == PlainEncoding)
        return text;
    std::string compressed;
    try
    {
        compressed = util::decodeBase64Url(text);
    }
    catch (const std::exception& e)
    {
        throw Exception(e.what(), -2);
    }
    return lzmaDecompress(compressed);
}

std::string Storage::Impl::hashFileName() const
{
    return "vantor_storage_hashes_" + std::string(m_identity->getUser().getAccountId());
}

std::string Storage::Impl::readHash(const std::string& file, const std::string& sentKey)
{
    std::string hash;
    changeHashFile(file, false, [&](util::JSON& root) {
        if (root.hasObject("hashes") && root.at("hashes").hasString(sentKey))
            hash = root.at("hashes").getString(sentKey);
        return false;
    });
    return hash;
}

void Storage::Impl::writeHash(const std::string& file, const std::string& sentKey, const std::string& hash)
{
    changeHashFile(file, true, [&](util::JSON& root) {
        if (root.hasObject("hashes"))
        {
            root["hashes"][sentKey] = hash;
        }
        else
        {
            util::JSON hashes;
            hashes[sentKey] = hash;
            root["hashes"] = hashes;
        }
        return true;
    });
}

void Storage::Impl::eraseHash(const std::string& file, const std::string& sentKey)
{
    changeHashFile(file, false, [&](util::JSON& root) {
        if (!root.hasObject("hashes"))
            return false;
        root["hashes"].getObject().erase(sentKey);
        return true;
    });
}

void Storage::Impl::sendKeyValue(const std::string& key, const std::string& value, bool force,
                                 const SetSuccess& onSuccess, UploadMode mode)
{
    const std::string file = hashFileName();
    StorageRequest request("state");
    const std::string encoding = mode == UPLOAD_MODE_PLAIN ? PlainEncoding : CompressedEncoding;
    const std::string sentKey = scopeKey(key);
    request.setBody(FormDataBody({{"key", sentKey},
                                  {"value", encodeValue(value, encoding)},
                                  {"encoding", encoding},
                                  {"hash", readHash(file, sentKey)},
                                  {"force", force ? "true" : "false"}}));
    const net::HttpResponse response =
        HttpClientScope().sendRequest(*m_identity, request, IdentityBase::OwnTokenOnly, false);
    if (response.statusCode != 200)
        throw Exception(response.body, response.statusCode);
    writeHash(file, sentKey, StorageJsonParser::parseHash(response.body));
    if (onSuccess)
        post([onSuccess, key]() { onSuccess(key); });
}

void Storage::Impl::sendResolvedValue(const std::string& key, const std::string& resolved,
                                      const SetSuccess& onSuccess, const Failure& onFailure, UploadMode mode)
{
    try
    {
        sendKeyValue(key, resolved, true, onSuccess, mode);
    }
    catch (const std::exception& e)
    {
        const Exception* failure = dynamic_cast<const Exception*>(&e);
        if (onFailure && !m_closed)
            onFailure(key, failure == nullptr ? ERROR_OTHER : errorOf(failure->getErrorCode()));
    }
}

bool Storage::Impl::resolveConflict(const Resolver& resolver, const std::string& key, const std::string& localValue,
                                    const std::string& serverValue, std::string& resolved, const Failure& onFailure)
{
    try
    {
        resolved = resolver(key, localValue, serverValue);
        return true;
    }
    catch (const std::exception& e)
    {
        // A resolver that throws refuses the write, with the code of the service error it threw
        // (invalid arguments for any other error); nothing escapes into the event pump.
        const Exception* failure = dynamic_cast<const Exception*>(&e);
        if (onFailure)
            onFailure(key, failure == nullptr ? ERROR_INVALID_ARGUMENTS : errorOf(failure->getErrorCode()));
        return false;
    }
}

void Storage::Impl::set(const std::string& key, const std::string& value, const SetSuccess& onSuccess,
                        const ConflictFailure& onFailure, UploadMode mode)
{
    start([this, key, value, onSuccess, onFailure, mode]() {
        if (key.empty() || value.empty())
        {
            if (onFailure)
                post([onFailure, key, value]() { onFailure(key, ERROR_INVALID_ARGUMENTS, value, ""); });
            return;
        }
        ErrorCode code = ERROR_OTHER;
        try
        {
            sendKeyValue(key, value, false, onSuccess, mode);
            return;
        }
        catch (const Exception& e)
        {
            code = errorOf(e.getErrorCode());
        }
        catch (const std::exception&)
        {
        }
        if (!onFailure)
            return;
        if (code != ERROR_CONFLICT)
        {
            post([onFailure, key, value, code]() { onFailure(key, code, value, ""); });
            return;
        }
        post([this, key, value, onFailure]() {
            get(key, [onFailure, value](const std::string& k, const std::string& serverValue) {
                    onFailure(k, ERROR_CONFLICT, value, serverValue);
                },
                [onFailure, value](const std::string& k, ErrorCode failure) { onFailure(k, failure, value, ""); });
        });
    });
}

void Storage::Impl::set(const std::string& key, const std::string& value, const SetSuccess& onSuccess,
                        const Failure& onFailure, const Resolver& resolver, UploadMode mode)
{
    start([this, key, value, onSuccess, onFailure, resolver, mode]() {
        if (key.empty() || value.empty())
        {
            if (onFailure)
                post([onFailure, key]() { onFailure(key, ERROR_INVALID_ARGUMENTS); });
            return;
        }
        ErrorCode code = ERROR_OTHER;
        try
        {
            sendKeyValue(key, value, false, onSuccess, mode);
            return;
        }
        catch (const Exception& e)
        {
            code = errorOf(e.getErrorCode());
        }
        catch (const std::exception&)
        {
        }
        if (code != ERROR_CONFLICT || !resolver)
        {
            if (onFailure)
                post([onFailure, key, code]() { onFailure(key, code); });
            return;
        }
        post([this, key, value, onSuccess, onFailure, resolver, mode]() {
            get(
                key,
                [this, value, onSuccess, onFailure, resolver, mode](const std::string& k, const std::string& serverValue) {
                    std::string resolved;
                    if (!resolveConflict(resolver, k, value, serverValue, resolved, onFailure))
                        return;
                    sendResolvedValue(k, resolved, onSuccess, onFailure, mode);
                },
                [this, value, onSuccess, onFailure, resolver, mode](const std::string& k, ErrorCode failure) {
                    if (failure != ERROR_NOT_FOUND)
                    {
                        if (onFailure)
                            onFailure(k, failure);
                        return;
                    }
                    // The service lacks the key, so whatever hash is kept for it is stale.
                    eraseHash(hashFileName(), scopeKey(k));
                    std::string resolved;
                    if (!resolveConflict(resolver, k, value, "", resolved, onFailure))
                        return;
                    if (!resolved.empty())
                    {
                        sendResolvedValue(k, resolved, onSuccess, onFailure, mode);
                        return;
                    }
                    // Nothing to write for a key the service does not hold: the write is done.
                    if (onSuccess)
                        onSuccess(k);
                });
        });
    });
}

void Storage::Impl::get(const std::string& key, const GetSuccess& onSuccess, const Failure& onFailure)
{
    if (key.empty())
    {
        if (onFailure)
            post([onFailure, key]() { onFailure(key, ERROR_INVALID_ARGUMENTS); });
        return;
    }
    ErrorCode code = ERROR_OTHER;
    try
    {
        StorageRequest request("state");
        const std::string sentKey = scopeKey(key);
        request.addParameter({"key", sentKey});
        const net::HttpResponse response =
            HttpClientScope().sendRequestWithRetry(*m_identity, request, IdentityBase::OwnTokenOnly);
        if (response.statusCode == 200)
        {
            const std::pair<std::string, std::string> state = StorageJsonParser::parseHashAndValue(response.body);
            writeHash(hashFileName(), sentKey, state.first);
            if (onSuccess)
            {
                const std::string value = decodeValue(state.second, StorageJsonParser::parseEncoding(response.body));
                post([onSuccess, key, value]() { onSuccess(key, value); });
            }
            return;
        }
    }
    catch (const Exception& e)
    {
        code = errorOf(e.getErrorCode());
    }
    catch (const std::exception&)
    {
    }
    if (onFailure)
        post([onFailure, key, code]() { onFailure(key, code); });
}

void Storage::Impl::getFromAccounts(const std::vector<std::string>& accountIds, const std::string& key,
                                    const AccountsSuccess& onSuccess, const Failure& onFailure)
{
    start([this, accountIds, key, onSuccess, onFailure]() {
        lang::log::write("Storage/Storage", lang::log::Info, "getFromAccounts: accountIds size : %ld",
                         static_cast<long>(accountIds.size()));
        ErrorCode code = ERROR_INVALID_ARGUMENTS;
        if (!accountIds.empty() && !key.empty())
        {
            code = ERROR_OTHER;
            try
            {
                StorageRequest request("states/query");
                util::JSON ids = util::JSON::Array();
                for (const std::string& id : accountIds)
                    ids.getArray().push_back(util::JSON(id));
                util::JSON body;
                body["keys"] = util::JSON::Array{util::JSON(scopeKey(key))};
                body["accountIds"] = ids;
                request.setBody(JsonBody(body));
                const net::HttpResponse response =
                    HttpClientScope().sendRequest(*m_identity, request, IdentityBase::OwnTokenOnly, false);
                if (response.statusCode == 200)
                {
                    if (!onSuccess)
                        return;
                    std::map<std::string, std::string> values;
                    for (const auto& entry : StorageJsonParser::parseAccountValues(response.body))
                        values[entry.first] = decodeValue(entry.second.value, entry.second.encoding);
                    post([onSuccess, key, values]() { onSuccess(key, values); });
                    return;
                }
            }
            catch (const Exception& e)
            {
                code = errorOf(e.getErrorCode());
            }
            catch (const std::exception&)
            {
            }
        }
        if (onFailure)
            post([onFailure, key, code]() { onFailure(key, code); });
    });
}

}
