// The bytes are a book's start page: the title and settings scans must never crash or hang, and
// what they return must keep the shape they promise. The bytes also go through the command-line
// splitter, which reads text just as untrusted.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/page_title.h"
#include "common/utf8.h"
#include "common/switches.h"
#include "launcher/fake_ports.h"
#include "launcher/page_params.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

bool IsWellFormedUtf16(const std::u16string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return false;
    }
  }
  return true;
}

bool HasLineEnd(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tessaro;
  const std::string_view page(reinterpret_cast<const char*>(data), size);

  const std::u16string decoded = Utf8ToWide(page);
  Require(decoded.size() <= page.size());
  Require(IsWellFormedUtf16(decoded));

  const std::u16string title = ReadPageTitle(page);
  Require(IsWellFormedUtf16(title));
  Require(title.find(u'\r') == std::u16string::npos && title.find(u'\n') == std::u16string::npos);

  launcher::TLaunchingPageParams params;
  const bool complete = launcher::ReadPageParams(page, params);
  Require(complete == (!params.UrlOfFolio.empty() && !params.UrlOfMain.empty()));
  // The one-pass scan of all variables must agree with the scan of each variable on its own.
  Require(params.UrlOfMain == launcher::ReadPageVariable(page, "urlOfMain=\"", "urlOfMain = \""));
  Require(params.Logo == launcher::ReadPageVariable(page, ".logo=\"", ".logo = \""));
  Require(params.UseFullScreen ==
          (launcher::ReadPageVariable(page, "useFullScreen=\"", "useFullScreen = \"") == "1"));
  for (const std::string* value : {&params.UrlOfFolio, &params.UrlOfMain, &params.Logo, &params.Languages})
    Require(value->find('"') == std::string::npos && !HasLineEnd(*value) &&
            value->find('\0') == std::string::npos);

  // Only a small in-memory file set answers, so nothing on the machine is touched.
  test::ExistingFiles files(PathStyle::Windows, {"C:/B/main.swf", "C:/B/book.xml"});
  launcher::TLaunchingPageParams checked;
  if (launcher::CheckPageParams(files, page, "C:/B/", checked))
    Require(files.files.count(checked.UrlOfMain) == 1);

  for (const std::string& arg : SplitCommandLine(std::string(page)))
    Require(!arg.empty() && arg.find('"') == std::string::npos);
  return 0;
}
