// The application domain's last-chance exception event: handlers subscribe and unsubscribe by the
// delegate rules and run on the thread that raises it.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "Platform/Managed/Managed.h"

namespace appdomaintest {
using namespace managed;

// What one call of the handler observed.
struct Seen {
    std::string message;
    bool senderIsDomain;
    bool terminating;
    std::thread::id thread;
};
// Needs no lock: the worker is joined before the test reads the list, and the two raises never
// overlap.
std::vector<Seen> g_Seen;

void Record(Ref<Object> sender, Ref<UnhandledExceptionEventArgs> args) {
    Ref<Exception> exception = As<Exception>(args->get_ExceptionObject());
    // The event can carry an object that is not an exception, recorded as "(none)".
    g_Seen.push_back({exception.IsNull() ? "(none)" : exception->get_Message()->ToUtf8(),
                      sender.Get() == AppDomain::get_CurrentDomain().Get(), args->get_IsTerminating(), std::this_thread::get_id()});
}

TEST(AppDomainTest, UnhandledExceptionReachesItsHandlersOnTheRaisingThread) {
    g_Seen.clear();
    Ref<AppDomain> domain = AppDomain::get_CurrentDomain();
    EXPECT_EQ(domain.Get(), AppDomain::get_CurrentDomain().Get()) << "one domain";
    Ref<UnhandledExceptionEventHandler> handler = UnhandledExceptionEventHandler::FromFunction(&Record);
    domain->add_UnhandledException(handler);
    // The same handler is added twice on purpose. Two subscriptions times two raises give four
    // entries: 0 and 1 from this thread, 2 and 3 from the worker.
    domain->add_UnhandledException(handler);

    domain->RaiseUnhandledException(New<Exception>(String::FromUtf8("main")), false);
    std::thread worker([&] {
        Thread* attached = Thread::Attach(Domain::GetRoot());
        domain->RaiseUnhandledException(New<Exception>(String::FromUtf8("worker")), true);
        Thread::Detach(attached);
    });
    // Taken before the join, after which get_id no longer names the thread.
    std::thread::id workerId = worker.get_id();
    worker.join();
    ASSERT_EQ(g_Seen.size(), 4u) << "each subscription runs";
    EXPECT_EQ(g_Seen[0].message, "main");
    EXPECT_TRUE(g_Seen[0].senderIsDomain);
    EXPECT_FALSE(g_Seen[0].terminating);
    EXPECT_EQ(g_Seen[0].thread, std::this_thread::get_id());
    EXPECT_EQ(g_Seen[2].message, "worker");
    EXPECT_TRUE(g_Seen[2].terminating);
    EXPECT_EQ(g_Seen[2].thread, workerId);

    domain->remove_UnhandledException(handler);
    // Each removal takes off one subscription, so two are needed before the next raise reaches
    // nobody.
    domain->remove_UnhandledException(handler);
    g_Seen.clear();
    // A handler still subscribed would add a "(none)" entry here and fail the check.
    domain->RaiseUnhandledException(Ref<Object>(String::FromUtf8("not an exception")), false);
    EXPECT_TRUE(g_Seen.empty());
}
}  // namespace appdomaintest
