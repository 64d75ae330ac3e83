/*
 * Passes the store page's outcome to a listener, which is told of at most one ending. Presenting
 * keeps the listener; failing and closing drop it.
 */
#include "Quillon/source/pf/StoreDelegate.h"

#include "Quillon/source/pf/RootView.h"

namespace pf {

void StoreDelegate::failedToConnectToStore()
{
    StoreListener* listener = m_listener;
    m_listener = nullptr;
    if (listener != nullptr)
        listener->onStoreFailed();
}

void StoreDelegate::presentStoreViewController(uikit::StoreProductViewController* controller)
{
    controller->SetDelegate(this);
    if (uikit::ViewController* root = rootViewController())
        root->PresentViewController(controller, true);
    if (m_listener != nullptr)
        m_listener->onStorePresented();
}

void StoreDelegate::productViewControllerDidFinish(uikit::StoreProductViewController*)
{
    if (uikit::ViewController* root = rootViewController())
        root->DismissViewController(true);
    StoreListener* listener = m_listener;
    // Cleared before the call, so a listener set from inside onStoreClosed() stays set for the
    // next presentation. failedToConnectToStore does the same.
    m_listener = nullptr;
    if (listener != nullptr)
        listener->onStoreClosed();
}

}
