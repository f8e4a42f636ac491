// The bytes become a package file; the builder's reader and verifier must never crash, hang or
// read outside the file, whatever the header and table claim.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "platform/files.h"
#include "support/temp_folder.h"
#include "tools/bookpack/bookpack_error.h"
#include "tools/bookpack/package_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tessaro;
  static test::TempFolder tmp;  // one folder for the whole run
  const std::string package = tmp / "book.pack";
  {
    std::ofstream out(package, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  platform::Files& files = platform::SystemFiles();
  try {
    (void)bookpack::ReadPackage(files, package, false);
  } catch (const bookpack::BookpackError&) {
  }
  (void)bookpack::VerifyPackage(files, package);
  return 0;
}
