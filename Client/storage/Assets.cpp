/*
 * Runs asset loads on a task dispatcher and hands their results back through posted callbacks, so
 * the caller does not wait. Assets is a thin front: it checks its arguments and passes the work to
 * an Impl that may outlive it, because queued work still points there. Destroying Assets marks the
 * Impl as finished, drops its callbacks and leaves the deletion to a separate thread. The two
 * local lookups bypass the dispatcher and answer directly on the calling thread.
 */
#include "Client/storage/Assets.h"

#include <atomic>
#include <stdexcept>

#include "Client/core/Exception.h"
#include "Client/core/PostCallback.h"
#include "Client/core/TaskDispatcher.h"
#include "Client/identity/Identity.h"
#include "Client/storage/AssetsImpl.h"
#include "Quillon/source/lang/Functor.h"
#include "Quillon/source/lang/Thread.h"

namespace svc {

namespace {

IdentityBase* identityBaseOf(Identity* identity)
{
    return identity == nullptr ? nullptr : identity->getIdentityBase();
}

}

class Assets::Impl
{
public:
    explicit Impl(IdentityBase* identity)
        : identity(identity), dispatcher(new TaskDispatcher(true, false, 16, 1)), alive(std::make_shared<bool>(true))
    {
    }

    // Results go to the pumping thread under this object; once it is being
    // destroyed they are dropped there, also those posted after the removal.
    storage::AssetsImpl::Post poster()
    {
        // The address marks the callbacks as belonging to this object, which lets
        // removeCallbackOwner find them. The flag is captured as a shared pointer, so it can still
        // be read after the object is deleted.
        const void* owner = this;
        const std::shared_ptr<bool> living = alive;
        return [owner, living](const std::function<void()>& call) {
            postCallback(owner, [living, call]() {
                if (*living)
                    call();
            });
        };
    }

    void assetLoadAsync(const std::vector<std::string>& names, const LoadSuccess& onSuccess, const Failure& onFailure,
                        const Progress& onProgress)
    {
        // After destruction has begun the call ends silently: neither success nor failure is
        // reported.
        if (destroyed)
            return;
        // The task keeps a plain pointer, which holds only because deleteLater shuts the
        // dispatcher down before deleting the object. Names and callbacks are copied, so the
        // caller's may go.
        Impl* self = this;
        dispatcher->enqueue([self, names, onSuccess, onFailure, onProgress]() {
            storage::AssetsImpl run(self->identity.get(), self->poster());
            run.load(names, onSuccess, onFailure, onProgress);
        });
    }

    void loadMetadataAsync(const std::vector<std::string>& names, const MetadataSuccess& onSuccess,
                           const Failure& onFailure)
    {
        if (destroyed)
            return;
        Impl* self = this;
        dispatcher->enqueue([self, names, onSuccess, onFailure]() {
            storage::AssetsImpl run(self->identity.get(), self->poster());
            run.loadMetadata(names, onSuccess, onFailure);
        });
    }

    // Returns at once: a running item ends first, queued ones are dropped,
    // and the object goes after its last worker.
    void deleteLater()
    {
        // New loads are refused first, then callbacks already posted are disarmed and removed. The
        // alive flag is a plain bool, so this must run on the pumping thread, and hence so must
        // the destructor of Assets.
        destroyed = true;
        *alive = false;
        removeCallbackOwner(this);
        Impl* self = this;
        // The shutdown runs on its own thread so that the destructor does not wait for a running
        // load. The pending items are cancelled before the shutdown, and the object is deleted
        // last because the steps before it still use its members.
        lang::Ptr<lang::Thread> cleaner(new lang::Thread(lang::Functor([self]() {
                                                             self->dispatcher->cancelPending();
                                                             self->dispatcher->shutdown();
                                                             self->dispatcher = nullptr;
                                                             delete self;
                                                         }),
                                                         false));
    }

    lang::Ptr<IdentityBase> identity;
    lang::Ptr<TaskDispatcher> dispatcher;
    std::atomic<bool> destroyed{false};
    // Read and cleared on the pumping thread only.
    std::shared_ptr<bool> alive;
};

std::string Assets::Info::toString() const
{
    return name + " " + hash + " " + url;
}

// A null identity becomes a null base here, so the check in the other constructor covers both.
Assets::Assets(Identity* identity) : Assets(identityBaseOf(identity)) {}

Assets::Assets(IdentityBase* identity) : m_impl(nullptr)
{
    // Thrown before the Impl exists. The destructor does not run for an object whose constructor
    // threw, so it can rely on m_impl being set.
    if (identity == nullptr)
        throw Exception("Assets: Identity is null.");
    m_impl = new Impl(identity);
}

Assets::~Assets()
{
    m_impl->deleteLater();
}

void Assets::load(const std::vector<std::string>& names, const LoadSuccess& onSuccess, const Failure& onFailure,
                  const Progress& onProgress)
{
    m_impl->assetLoadAsync(names, onSuccess, onFailure, onProgress);
}

void Assets::loadMetadata(const std::vector<std::string>& names, const MetadataSuccess& onSuccess,
                          const Failure& onFailure)
{
    m_impl->loadMetadataAsync(names, onSuccess, onFailure);
}

void Assets::loadMetadata(const MetadataSuccess& onSuccess, const Failure& onFailure)
{
    loadMetadata(std::vector<std::string>(), onSuccess, onFailure);
}

namespace {

// A name from script code or the server becomes a file path: refuse one that could leave the folder.
void requirePlainAssetName(const std::string& name)
{
    // An empty name is let through to AssetsImpl; a refused one throws to the caller before a path
    // is built.
    if (!name.empty() && !storage::isSafeAssetName(name))
        throw std::invalid_argument("Assets: an asset name must be a plain file name (no \"/\", \"\\\", \"..\", NUL or "
                                    "leading dot)");
}

}

std::string Assets::getLocalPath(const std::string& name)
{
    requirePlainAssetName(name);
    // The lookup returns its result directly, so this short-lived AssetsImpl gets no poster. It
    // must not be used for the loads, which deliver through one.
    return storage::AssetsImpl(m_impl->identity.get(), nullptr).getLocalPath(name);
}

std::string Assets::getLocalHash(const std::string& name)
{
    requirePlainAssetName(name);
    return storage::AssetsImpl(m_impl->identity.get(), nullptr).getLocalHash(name);
}

}
