// The interface object on Linux: the page bridge built into the viewer.
#include "platform/interface_object.h"

#include "browser/page_bridge.h"

namespace tessaro::platform {

std::unique_ptr<browser::TessaroInterface> CreateInterfaceObject() { return std::make_unique<browser::PageBridge>(); }

}  // namespace tessaro::platform
