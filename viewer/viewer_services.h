#pragma once
// Everything outside the viewer's own code that it consults.

#include <functional>
#include <memory>

#include "platform/interface_object.h"
#include "platform/components.h"
#include "platform/files.h"
#include "platform/places.h"
#include "platform/processes.h"
#include "platform/shell.h"
#include "platform/ui.h"

namespace tessaro::viewer {

// Makes the interface object; nullptr when there is none (its class isn't registered).
using InterfaceObjectFactory = std::function<std::unique_ptr<platform::InterfaceObject>()>;

struct ViewerServices {
  platform::Ui& ui;
  platform::Files& files;
  platform::Places& places;
  platform::Processes& processes;
  platform::Components& components;
  platform::Shell& shell;
  InterfaceObjectFactory createInterfaceObject;
};

}  // namespace tessaro::viewer
