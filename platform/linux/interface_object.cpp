// The interface object on Linux: there is no interface library; the viewer's page bridge serves
// the page through the browser's external handler instead.
#include "platform/interface_object.h"

namespace tessaro::platform {

std::unique_ptr<InterfaceObject> CreateInterfaceObject() { return nullptr; }

}  // namespace tessaro::platform
