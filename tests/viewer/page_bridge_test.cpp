// The built-in page bridge: the page's calls become the window requests the interface library's
// object would send.

#include "viewer/page_bridge.h"

#include <gtest/gtest.h>

#include "support/fake_ui.h"
#include "viewer/viewer_fakes.h"

namespace tessaro::viewer {
namespace {

using platform::WM_VIEWER_ACTIVATE;
using platform::WM_VIEWER_FLIPTOPAGE;
using platform::WM_VIEWER_OPENLINK;

// The fixture is itself the window's event receiver, and its handlers do nothing. The bridge is
// exposed to the fake browser at construction, before any host window is set.
class PageBridgeTest : public ::testing::Test, public platform::WindowEvents {
 protected:
  PageBridgeTest() : window(*this, log) { bridge.ExposeTo(window.browser); }
  void OnShow() override {}
  void OnKey(const platform::KeyMessage&) override {}
  void OnTimer() override {}

  // Acts as the page's script calling the bridge's external method with a name and an argument.
  void Page(const std::string& name, const std::string& argument = "") {
    window.browser.external({name, argument});
  }

  std::vector<std::string> log;
  test::FakeWindow window;
  PageBridge bridge;
};

TEST_F(PageBridgeTest, CallsBeforeTheHostWindowAreDropped) {
  Page("Activate");
  EXPECT_TRUE(window.posted.empty());
}

// Names are matched without regard to case. FlipToPage needs a whole number within the range of
// int, so "7.5", "seven" and 4294967296 (2^32) post nothing, and neither does the unknown "Print".
// The request text stays "FlipToPage" after Print.
TEST_F(PageBridgeTest, CallsBecomeRequests) {
  bridge.SetHostWindow(window);
  Page("Activate");
  Page("flipToPage", "7");
  Page("FlipToPage", "-3");
  Page("FlipToPage", "7.5");
  Page("FlipToPage", "seven");
  Page("FlipToPage", "4294967296");
  Page("Print");
  EXPECT_EQ(window.posted,
            (std::vector<platform::WindowRequest>{
                {WM_VIEWER_ACTIVATE, 0}, {WM_VIEWER_FLIPTOPAGE, 7}, {WM_VIEWER_FLIPTOPAGE, -3}}));
  EXPECT_EQ(bridge.GetRequestText(), u"FlipToPage");
}

// Every OpenLink posts a request and queues its own text, converted from UTF-8 to UTF-16.
// GetLinkText returns the queued texts in order, and once the queue is down to its last text it
// keeps returning that one.
TEST_F(PageBridgeTest, EachLinkRequestKeepsItsOwnText) {
  bridge.SetHostWindow(window);
  Page("OpenLink", "LinkToId:guide");
  Page("openlink", "LinkToUrl:caf\xC3\xA9.pdf");
  EXPECT_EQ(window.posted,
            (std::vector<platform::WindowRequest>{{WM_VIEWER_OPENLINK, 0}, {WM_VIEWER_OPENLINK, 0}}));
  EXPECT_EQ(bridge.GetRequestText(), u"OpenLink");
  EXPECT_EQ(bridge.GetLinkText(), u"LinkToId:guide");
  EXPECT_EQ(bridge.GetLinkText(), u"LinkToUrl:caf\u00E9.pdf");
  EXPECT_EQ(bridge.GetLinkText(), u"LinkToUrl:caf\u00E9.pdf");
}

// With the built-in provision the factory gives a PageBridge without calling the library's
// factory. With a registered library it calls that factory once and passes on its result, which is
// null here.
TEST(InterfaceObjectsTest, ABuiltInBridgeStandsInForTheLibrary) {
  test::RegistrarMachine machine;
  int libraryObjects = 0;
  const auto library = [&]() -> std::unique_ptr<platform::InterfaceObject> {
    ++libraryObjects;
    return nullptr;
  };
  machine.provision = platform::InterfaceProvision::BuiltIn;
  EXPECT_NE(dynamic_cast<PageBridge*>(InterfaceObjectsFor(machine, library)().get()), nullptr);
  EXPECT_EQ(libraryObjects, 0);
  machine.provision = platform::InterfaceProvision::RegisteredLibrary;
  EXPECT_EQ(InterfaceObjectsFor(machine, library)(), nullptr);
  EXPECT_EQ(libraryObjects, 1);
}

}  // namespace
}  // namespace tessaro::viewer
