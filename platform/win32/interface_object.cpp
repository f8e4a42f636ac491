// The interface object on Windows. Until the interface library's COM object is wired in here, the
// viewer runs as it does when the library's class isn't registered: without an external object.
#include "platform/interface_object.h"

namespace tessaro::platform {

std::unique_ptr<browser::TessaroInterface> CreateInterfaceObject() { return nullptr; }

}  // namespace tessaro::platform
