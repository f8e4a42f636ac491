#pragma once
// A small book folder in a temporary folder, and the package bytes the tools tests look at.

#include <cstdint>
#include <cstring>
#include <string>

#include "support/temp_folder.h"
#include "tools/bookpack/package_writer.h"

namespace tessaro::bookpack::test {

// start.html, pages\p1.html, pages\img\dot.png: three entries in two sub-folders.
inline void WriteSmallBook(const tessaro::test::TempFolder& temp, const std::string& folder = "book") {
  temp.WriteFile(folder + "/start.html", "<html><title>Small</title></html>");
  temp.WriteFile(folder + "/pages/p1.html", "<p>one</p>");
  temp.WriteFile(folder + "/pages/img/dot.png", std::string("\x89PNG\0\x01", 6));
}

inline CreateOptions SmallBookOptions(const tessaro::test::TempFolder& temp,
                                      const std::string& out = "book.pack") {
  CreateOptions options;
  options.sourceFolder = temp / "book";
  options.mainFile = "start.html";
  options.output = temp / out;
  return options;
}

inline std::uint32_t U32At(const std::string& bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i)
    value = value << 8 | static_cast<unsigned char>(bytes.at(offset + static_cast<std::size_t>(i)));
  return value;
}

}  // namespace tessaro::bookpack::test
