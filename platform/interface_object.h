#pragma once
// Creating the viewer's interface object (browser/interface_object.h).

#include <memory>

#include "browser/interface_object.h"

namespace tessaro::platform {

// Windows: the interface library's COM object, created by its class identifier and asked for
// ITessaroInterface; nullptr when the class isn't registered, the interface is missing or the
// creation fails. Linux: the built-in page bridge; never nullptr.
std::unique_ptr<browser::TessaroInterface> CreateInterfaceObject();

}  // namespace tessaro::platform
