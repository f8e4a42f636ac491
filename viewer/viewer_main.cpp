// The VelloraQuint program: shows the book's start page beside it and serves its requests.
#include "platform/components.h"
#include "platform/files.h"
#include "platform/interface_object.h"
#include "platform/places.h"
#include "platform/processes.h"
#include "platform/shell.h"
#include "platform/ui.h"
#include "viewer/page_bridge.h"
#include "viewer/run_viewer.h"

int main(int, char**) {
  using namespace tessaro;
  // The viewer has no console: every error ends the program quietly.
  try {
    // Without a window system there is nobody to show the book to.
    const std::unique_ptr<platform::Ui> ui = platform::CreateSystemUi();
    if (!ui) return 0;
    viewer::ViewerServices services{
        *ui,
        platform::SystemFiles(),
        platform::SystemPlaces(),
        platform::SystemProcesses(),
        platform::SystemComponents(),
        platform::SystemShell(),
        viewer::InterfaceObjectsFor(platform::SystemComponents(), platform::CreateInterfaceObject)};
    viewer::RunViewer(services);
  } catch (...) {
  }
  return 0;
}
