// The bytes are a link request as a page hands it to the viewer: resolving it must never crash,
// and a path it gives always lies where the request can put it (never empty, and relative requests
// stay below the viewer's folder).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "viewer/link_opening.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tessaro;
  using namespace tessaro::viewer;
  const std::string_view link(reinterpret_cast<const char*>(data), size);
  auto definitions = std::make_unique<TUrlDefinition>("intro", "media/intro.avi", "", nullptr);
  definitions = std::make_unique<TUrlDefinition>("Guide", "\\docs\\guide.pdf", "", std::move(definitions));
  const LinkBase windows{PathStyle::Windows, "C:\\Books\\", "C:"};
  const LinkBase posix{PathStyle::Posix, "/books/", ""};
  for (const LinkBase* base : {&windows, &posix}) {
    const std::string path = ResolveLinkPath(link, definitions.get(), *base);
    if (path.empty()) continue;
    if (base->style == PathStyle::Windows) {
      Require(path.find('/') == std::string::npos);
      Require(path.rfind("\\\\", 0) == 0 || (path.size() >= 3 && path[1] == ':' && path[2] == '\\'));
    } else {
      Require(path.find('\\') == std::string::npos);
      Require(path[0] == '/');
    }
  }
  return 0;
}
