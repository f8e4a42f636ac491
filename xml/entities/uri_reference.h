#pragma once
// The few URI routines that resolving external identifiers needs: a relative reference made
// absolute against a base, and file:// URIs to and from file paths.

#include <optional>
#include <string>
#include <string_view>

namespace tessaro::xml {

// Whether reference starts with a scheme ("http:", "file:", "urn:"); a Windows drive ("C:")
// is no scheme.
bool HasUriScheme(std::string_view reference);

// reference made absolute against base (an absolute URI) as URI resolution does: a reference
// with a scheme is kept, "//host..." takes the base's scheme, "/path" its authority, anything
// else is merged with the base's folder; "." and ".." segments are removed.
std::string ResolveUriReference(std::string_view base, std::string_view reference);

// "file:///a/b%20c" -> "/a/b c" ("file:///C:/x" -> "C:/x", "file://host/x" -> "//host/x");
// nullopt for a URI that is no file URI or that decodes to a NUL.
std::optional<std::string> FileUriToPath(std::string_view uri);

// An absolute path as a file:// URI ("/a/b c" -> "file:///a/b%20c", "C:\x" -> "file:///C:/x").
std::string PathToFileUri(std::string_view absolutePath);

}  // namespace tessaro::xml
