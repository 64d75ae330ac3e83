#pragma once
// System.Attribute: the base of attribute objects attached to classes, fields and methods.
#include "Platform/Managed/Registration.h"

namespace managed {

class Attribute : public Object {
    MANAGED_CLASS(Attribute, Object)
};

}  // namespace managed
