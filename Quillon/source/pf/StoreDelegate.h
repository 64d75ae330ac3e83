#pragma once
// Shows another application's page of the store over the application and
// tells a listener that it failed, is on screen or was closed. A listener
// told of a failure or a close hears nothing more: presenting again needs
// setListener again. Main thread.

#include "Platform/UIKit/StoreProductViewController.h"

namespace pf {

class StoreListener
{
public:
    virtual ~StoreListener() = default;
    virtual void onStoreFailed() = 0;
    virtual void onStorePresented() = 0;
    virtual void onStoreClosed() = 0;
};

class StoreDelegate : private uikit::StoreProductViewControllerDelegate
{
public:
    // Not owned.
    void setListener(StoreListener* listener) { m_listener = listener; }
    StoreListener* listener() const { return m_listener; }

    void failedToConnectToStore();
    // Presented over the key window's root view controller; not owned.
    void presentStoreViewController(uikit::StoreProductViewController* controller);
    void productViewControllerDidFinish(uikit::StoreProductViewController* controller);

private:
    void ProductViewControllerDidFinish(uikit::StoreProductViewController& controller) override
    {
        productViewControllerDidFinish(&controller);
    }

    StoreListener* m_listener = nullptr;
};

}
