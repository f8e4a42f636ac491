#pragma once
// A resolver of external identifiers that a parser asks before it looks for a resource itself
// (catalogs, xml/catalog/). Programs that don't assign one read exactly what they read without.

#include <optional>
#include <string>
#include <string_view>

namespace tessaro::xml {

class TIdentifierResolver {
 public:
  virtual ~TIdentifierResolver() = default;
  // The location that publicId and systemId (as written, either may be empty) stand for: a
  // file:// URI, an internet address or a file path; nullopt when the resolver knows neither.
  // Never throws.
  virtual std::optional<std::string> Resolve(std::string_view publicId, std::string_view systemId) = 0;
};

}  // namespace tessaro::xml
