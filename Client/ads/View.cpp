/*
 * Stores the listener pointer without owning it and leaves canLoad empty.
 */
#include "Client/ads/View.h"

namespace svc {
namespace ads {

View::View(ViewListener* listener) : listener(listener) {}

View::~View() = default;

}
}
