#pragma once
// The installed-components port: what the system says about outside programs (the Flash runtime,
// the reader program for EPUB books). It only reads; the decisions live in the launcher.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tessaro::platform {

// The default (unnamed) value of a key under HKEY_CLASSES_ROOT.
struct RegistryDefaultValue {
  bool keyExists = false;  // the key could be opened for reading (access mask 0x20019)
  bool readOk = false;     // the default value was read as text
  std::string text;        // the value when readOk, else ""
};

// A file's version resource, as read into memory.
class VersionResource {
 public:
  virtual ~VersionResource() = default;
  // The first entry of the translation table ("\VarFileInfo\Translation"): language in the low
  // 16 bits, code page in the high 16 bits; nullopt when the table is missing or empty.
  virtual std::optional<std::uint32_t> FirstTranslation() = 0;
  // A string value such as "\StringFileInfo\040904B0\FileVersion"; nullopt when it is missing.
  virtual std::optional<std::string> StringValue(const std::string& subBlock) = 0;
};

// How this platform provides the Flash runtime that books' pages need.
enum class FlashProvision {
  RegisteredPlayer,  // Windows: a player registered under HKEY_CLASSES_ROOT, with a version
  RuntimeFolder,     // Linux: a runtime folder (holding ruffle.js) that the launcher adds to pages
};

// How this platform provides the page bridge (the viewer's interface object).
enum class InterfaceProvision {
  RegisteredLibrary,  // Windows: a COM library in the book's folder, registered with regsvr32
  BuiltIn,            // Linux: built into the viewer; nothing to register
};

class Components {
 public:
  virtual ~Components() = default;

  virtual FlashProvision FlashProvisionKind() const = 0;
  virtual InterfaceProvision InterfaceProvisionKind() const = 0;

  // Windows: the key's default value. Linux: no registry; keyExists is false.
  virtual RegistryDefaultValue ReadClassesRootDefault(const std::string& subKey) = 0;

  // Windows: the file's version resource (GetFileVersionInfoSizeA / GetFileVersionInfoA, read
  // into a buffer 2 bytes larger than the size reported); nullptr when its size is 0 or reading
  // fails. Linux: always nullptr.
  virtual std::unique_ptr<VersionResource> ReadVersionResource(const std::string& file) = 0;

  // The program the desktop opens EPUB books with, as a full path; "" when there is none.
  // Windows: the executable associated with ".epub". Linux: the executable of the default
  // application for application/epub+zip, found on the PATH when it is given as a bare name.
  virtual std::string EpubReaderProgram() = 0;
};

Components& SystemComponents();

}  // namespace tessaro::platform
