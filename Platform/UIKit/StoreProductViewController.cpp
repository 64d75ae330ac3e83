#include "Platform/UIKit/StoreProductViewController.h"

namespace uikit
{
StoreProductViewController::StoreProductViewController(const std::string& productIdentifier)
    : m_Product(productIdentifier)
{
    SetView(&m_PageView);
}

StoreProductViewController::~StoreProductViewController()
{
    DismissViewController(false);
    SetView(nullptr);
}

void StoreProductViewController::Done()
{
    if (m_Delegate != nullptr)
        m_Delegate->ProductViewControllerDidFinish(*this);
}
}  // namespace uikit
