#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at the end.

#include <string>

namespace tessaro::test {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  // Path() joined with a relative name ("a\b" or "a/b"), in the platform's syntax.
  std::string operator/(const std::string& name) const;

  // Writes a file (creating its folders) and returns its full path.
  std::string WriteFile(const std::string& name, const std::string& content) const;
  // The whole content of a file, or "<missing>" when it can't be read.
  static std::string ReadFile(const std::string& path);

 private:
  std::string path_;
};

}  // namespace tessaro::test
