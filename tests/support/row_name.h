#pragma once
// The name of a parameterised test's row: its label with every character that GoogleTest refuses
// in a name turned into "_".

#include <cctype>
#include <string>

namespace tessaro::test {

inline std::string RowName(const char* label) {
  std::string name = label;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

}  // namespace tessaro::test
