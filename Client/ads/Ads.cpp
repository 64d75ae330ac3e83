/*
 * Forwards the public ad interface to Impl, which holds the placements and does the work, so that
 * users of the header do not depend on its internals. Only the short forms of load and trackEvent
 * add something: they fill in default arguments.
 */
#include "Client/ads/Ads.h"

#include "Client/ads/AdsImpl.h"

namespace svc {

// If Impl's constructor throws, as for a null identity, new releases the memory and no Ads object
// comes into being, so the destructor does not run.
Ads::Ads(Identity* identity) : m_impl(new Impl(identity)) {}

Ads::~Ads()
{
    // This object is the sole owner; the deleted copy operations keep a second object from
    // deleting the same Impl.
    delete m_impl;
}

void Ads::load(const std::string& placement)
{
    m_impl->load(placement);
}

void Ads::load(const std::string& placement, const Renderer& renderer)
{
    m_impl->load(placement, renderer);
}

void Ads::load(const std::string& placement, int x, int y, int width, int height)
{
    m_impl->load(placement, x, y, width, height);
}

void Ads::load(const std::string& placement, float x, float y, float width, float height)
{
    m_impl->load(placement, x, y, width, height);
}

void Ads::load(const std::string& placement, int x, int y)
{
    // Zeros stand for a size that was not given; being ints, they select the pixel form.
    load(placement, x, y, 0, 0);
}

void Ads::load(const std::string& placement, float x, float y)
{
    // The zeros must be floats: with plain 0 the call would be ambiguous between the pixel and the
    // fraction form.
    load(placement, x, y, 0.0f, 0.0f);
}

void Ads::startSession()
{
    m_impl->startSession();
}

bool Ads::show(const std::string& placement)
{
    return m_impl->show(placement);
}

void Ads::hide(const std::string& placement)
{
    m_impl->hide(placement);
}

void Ads::setCustomParameters(const Parameters& values)
{
    m_impl->setCustomParameters(values);
}

void Ads::setPlacementParameters(const std::string& placement, const Parameters& values)
{
    m_impl->setPlacementParameters(placement, values);
}

void Ads::setStateChangedCallback(const StateChangedCallback& callback)
{
    m_impl->setStateChangedCallback(callback);
}

void Ads::setSizeChangedCallback(const SizeChangedCallback& callback)
{
    m_impl->setSizeChangedCallback(callback);
}

void Ads::addLinkHandler(const LinkHandler& handler)
{
    m_impl->addLinkHandler(handler);
}

void Ads::setRewardCallback(const RewardCallback& callback)
{
    m_impl->setRewardCallback(callback);
}

Ads::State Ads::getState(const std::string& placement)
{
    return m_impl->getState(placement);
}

void Ads::handleClick(const std::string& placement)
{
    m_impl->handleClick(placement);
}

void Ads::trackEvent(const std::string& placement, int event)
{
    // An empty id stands for none given.
    m_impl->trackEvent(placement, event, "");
}

void Ads::trackEvent(const std::string& placement, int event, const std::string& id)
{
    m_impl->trackEvent(placement, event, id);
}

void Ads::refresh(const std::string& placement)
{
    m_impl->refresh(placement);
}

void Ads::setTrackingParameters(const std::string& placement, const Parameters& values)
{
    m_impl->setTrackingParameters(placement, values);
}

}
