#include "Client/identity/DetachedWorker.h"

#include "Quillon/source/lang/Thread.h"

namespace svc {

void startDetachedWorker(const std::function<void()>& work)
{
    lang::Thread worker(lang::Functor(work), false);
}

}
