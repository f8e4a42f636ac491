#pragma once
// The program's own scheme, from which a browser engine without the Windows control's file access
// gets a book's pages: each served folder has a name, and a file <folder>/<relative path> is at
// tessaro://local/<name>/<relative path>. All folders share one origin, so a page, its frames
// and the Flash runtime reach one another as pages from one folder do; nothing else is reachable.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "common/paths.h"

namespace tessaro {

inline constexpr char kPageScheme[] = "tessaro";
// What every address starts with.
inline constexpr char kPageOrigin[] = "tessaro://local";
// The names the programs serve their folders under.
inline constexpr char kBookFolderName[] = "book";
inline constexpr char kFlashRuntimeFolderName[] = "flash-runtime";

class ServedFolders {
 public:
  explicit ServedFolders(PathStyle style) : style_(style) {}

  // Serves folder under name (a single path component), in place of what name served before.
  void Serve(const std::string& name, const std::string& folder);

  // The address of a file inside a served folder, with query (without its "?"; "" for none)
  // percent-encoded as needed. nullopt when the path lies in no served folder, or climbs with "..".
  std::optional<std::string> AddressOf(std::string_view path, std::string_view query = {}) const;

  // The file an address names: the scheme and host must be this program's, the first path
  // component a served name, and the rest, once percent-decoded, a relative path that stays in the
  // folder. Query and fragment play no part. nullopt for anything else: another origin, an unknown
  // name, "..", an encoded separator that would climb, a NUL, a broken "%" escape.
  std::optional<std::string> FileOf(std::string_view address) const;

 private:
  PathStyle style_;
  std::map<std::string, std::string, std::less<>> folders_;
};

// The content type a file is served with, by its extension in any letter case;
// "application/octet-stream" for one not in the table. WebAssembly must be "application/wasm" for
// the engine to compile it while it streams.
std::string_view ContentTypeOf(std::string_view path);

}  // namespace tessaro
