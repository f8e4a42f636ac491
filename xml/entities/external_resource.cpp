/*
 * Locates and reads the text of an external resource from a public and a system identifier. It
 * tries a resolver first, then a public-identifier lookup address, then the system identifier as a
 * local file or internet address. Reads are bounded by a per-resource size, by a document-wide
 * byte total and time budget kept in TExternalCost, and by each fetch's own maximum duration. The
 * TExternalResource result tells found, exceeded, not-a-regular-file and offer-not-found apart,
 * along with the name that was tried.
 */
#include "xml/entities/external_resource.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "common/ascii_case.h"
#include "xml/entities/expansion_limits.h"
#include "xml/input/encoding.h"
#include "xml/entities/uri_reference.h"
#include "xml/input/xml_strings.h"

namespace tessaro::xml {

namespace {

bool NeedsEscape(unsigned char c) {
  // Control characters, space, non-ASCII bytes and the listed delimiters are percent-escaped;
  // everything else is copied.
  if (c <= 0x20 || c >= 0x7F) return true;
  constexpr std::string_view kUnsafe = "\"<>\\^`{|}#%";
  return kUnsafe.find(static_cast<char>(c)) != std::string_view::npos;
}

constexpr std::chrono::steady_clock::duration kExternalTimeBudget =
    std::chrono::seconds(kMaxDocumentExternalSeconds);

bool Fetch(const std::string& url, const TExternalAccess& access,
           std::chrono::steady_clock::duration timeLeft, std::string& content) {
  platform::UrlFetcher& fetcher = access.Fetcher ? *access.Fetcher : platform::SystemUrlFetcher();
  // Rounded up, so that a fetch never gets less time than is left.
  const auto limit = std::min(std::chrono::ceil<std::chrono::milliseconds>(timeLeft),
                              platform::UrlFetcher::kMaxFetchDuration);
  // The fetcher gets the per-resource size bound and the smaller of the time left and its own
  // maximum duration.
  return fetcher.Fetch(url, kMaxExternalResourceSize, limit, content);
}

bool IsRelativePath(PathStyle style, std::string_view path) {
  // A path is relative when it neither starts with a separator nor has a drive; an empty path is
  // not relative, so it is never joined to the base folder.
  return !path.empty() && !IsSeparator(style, path[0]) && ExtractFileDrive(style, path).empty();
}

// The whole file, or false when it is missing, unreadable, too large or no regular file (then
// notRegular is set).
bool ReadLocalFile(const std::string& name, const TExternalAccess& access, std::string& content,
                   bool& notRegular) {
  platform::Files& files = access.Files ? *access.Files : platform::SystemFiles();
  // The identifier was lower-cased; the file may not be.
  const std::string path =
      files.FindIgnoringCase(!access.BaseFolder.empty() && IsRelativePath(files.Style(), name)
                                 ? JoinPath(files.Style(), access.BaseFolder, name)
                                 : name);
  // A missing file reads nothing and leaves notRegular unset.
  if (!files.FileExists(path)) return false;
  std::unique_ptr<platform::File> file = files.Open(
      path, platform::FileAccess::Read, platform::FileShare::Read, platform::FileDisposition::OpenExisting);
  if (!file) return false;
  if (!file->IsRegular()) {
    notRegular = true;
    return false;
  }
  content.clear();
  // Read in blocks rather than trusting the size: a device or pipe has none and may not end.
  char block[64 * 1024];
  for (;;) {
    const std::size_t read = file->Read(block, sizeof block);
    if (read == 0) return true;
    // The subtraction keeps the check from overflowing. For example, with a 1000-byte bound and
    // 990 bytes read, a 20-byte block fails and clears the content.
    if (read > kMaxExternalResourceSize - content.size()) {
      content.clear();
      return false;
    }
    content.append(block, read);
  }
}

// Reads a location a resolver named: a file URI or path from the files, an address from the
// network when that is allowed.
bool ReadResolved(const std::string& location, bool retrieveInternetURI, const TExternalAccess& access,
                  std::chrono::steady_clock::duration timeLeft, std::string& content, bool& notRegular) {
  // The scheme test uses a lower-cased copy, but the fetch uses the location as resolved.
  if (IsInternetAddress(AsciiLowerCase(location))) {
    return retrieveInternetURI && Fetch(location, access, timeLeft, content);
  }
  // Any other scheme must be a file URI; one that does not convert to a path reads nothing.
  if (HasUriScheme(location)) {
    const std::optional<std::string> path = FileUriToPath(location);
    return path && ReadLocalFile(*path, access, content, notRegular);
  }
  return ReadLocalFile(location, access, content, notRegular);
}

}  // namespace

std::string PublicIdentifierAddress(std::string_view base, std::string_view publicId) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string address(base);
  address.append(kPublicIdResolverPath);
  for (const char c : publicId) {
    const auto byte = static_cast<unsigned char>(c);
    if (NeedsEscape(byte)) {
      // Each escaped byte becomes % and two upper-case hex digits, so a space (0x20) becomes %20.
      address += '%';
      address += kHex[byte >> 4];
      address += kHex[byte & 0x0F];
    } else {
      address += c;
    }
  }
  return address;
}

bool IsInternetAddress(std::string_view systemId) {
  return systemId.starts_with("http://") || systemId.starts_with("https://") ||
         systemId.starts_with("ftp://");
}

TExternalResource ReadExternalResource(std::string_view publicId, std::string_view systemId,
                                       bool retrieveInternetURI, const TExternalAccess& access) {
  // A fresh cost is used, so this overload applies the document-wide bounds to this one read only.
  TIcXMLDocument::TExternalCost cost;
  return ReadExternalResource(publicId, systemId, retrieveInternetURI, access, cost);
}

TExternalResource ReadExternalResource(std::string_view publicId, std::string_view systemId,
                                       bool retrieveInternetURI, const TExternalAccess& access,
                                       TIcXMLDocument::TExternalCost& cost) {
  // An injected clock replaces the steady clock, so the time bounds can be driven from outside.
  const auto now = [&access] { return access.Clock ? access.Clock() : std::chrono::steady_clock::now(); };
  const auto start = now();
  // The time left is the budget minus the time spent by earlier reads of the document and by this
  // call so far.
  const auto timeLeft = [&] { return kExternalTimeBudget - cost.Time - (now() - start); };
  TExternalResource result;
  // Any bound breach discards content already read and reports the message with the name tried.
  const auto exceeded = [&](TXMLMessage message, const std::string& name) {
    result.Found = false;
    result.Content.clear();
    result.Exceeded = message;
    result.TriedName = name;
    return result;
  };
  std::optional<std::string> resolved;
  if (access.Resolver) {
    // The resolver gets the trimmed identifiers in their original case; the later steps lower-case
    // them.
    resolved = access.Resolver->Resolve(Trim(publicId), Trim(systemId));
    if (resolved) {
      result.Found = ReadResolved(*resolved, retrieveInternetURI, access, timeLeft(), result.Content,
                                  result.NotARegularFile);
      // A resolved location that is no regular file ends the search at once.
      if (result.NotARegularFile) {
        result.TriedName = *resolved;
        return result;
      }
    }
  }
  const std::string publicName = AsciiLowerCase(Trim(publicId));
  const std::string firstName = publicName.empty() ? AsciiLowerCase(Trim(systemId)) : publicName;
  // This is true whenever either trimmed identifier is non-empty, so the spent-budget check fires
  // even when the resolver already found the resource.
  const bool reads = (!publicName.empty() && retrieveInternetURI) || !firstName.empty();
  if (reads && timeLeft() <= std::chrono::steady_clock::duration::zero()) {
    return exceeded(TXMLMessage::ExternalTooSlow, firstName);
  }
  // The public identifier is tried through the lookup address only when internet retrieval is on
  // and the resolver found nothing.
  if (!result.Found && !publicName.empty() && retrieveInternetURI) {
    result.Found = Fetch(PublicIdentifierAddress(access.PublicIdResolver, publicName), access, timeLeft(),
                         result.Content);
  }
  std::string systemName;
  if (!result.Found) {
    systemName = AsciiLowerCase(Trim(systemId));
    if (!systemName.empty()) {
      if (!IsInternetAddress(systemName)) {
        result.Found = ReadLocalFile(systemName, access, result.Content, result.NotARegularFile);
        if (result.NotARegularFile) {
          result.TriedName = systemName;
          return result;
        }
      } else if (!retrieveInternetURI) {
        // Not fetched on purpose: nothing to offer, unless a resolver's location failed.
        if (!resolved) return result;
      } else {
        // Time is checked again because the public lookup may have used it up.
        result.Found = timeLeft() > std::chrono::steady_clock::duration::zero() &&
                       Fetch(systemName, access, timeLeft(), result.Content);
      }
    }
  }
  // The name used in limit errors prefers the system identifier when it was tried, else the public
  // one.
  const std::string& name = systemName.empty() ? publicName : systemName;
  // This call's elapsed time is added to the document's total whether or not anything was found.
  cost.Time += now() - start;
  // Reaching the budget fails even a read that succeeded.
  if (cost.Time >= kExternalTimeBudget) return exceeded(TXMLMessage::ExternalTooSlow, name);
  if (result.Found) {
    // The subtraction keeps the comparison from overflowing. For example, with 100 bytes left, a
    // 150-byte resource fails and its bytes are not counted.
    if (result.Content.size() > kMaxDocumentExternalSize - cost.Bytes) {
      return exceeded(TXMLMessage::ExternalTooLarge, name);
    }
    cost.Bytes += result.Content.size();
  }
  // The UTF-8 byte order mark is stripped only after the size was counted, so it still counts
  // against the budget.
  if (result.Found && result.Content.starts_with(kUtf8ByteOrderMark)) {
    result.Content.erase(0, kUtf8ByteOrderMark.size());
  }
  if (!result.Found) {
    result.Content.clear();
    result.OfferNotFound = true;
    // When a resolver gave a location, the name offered is that location, converted to a path when
    // it is a file URI.
    if (resolved) {
      result.TriedName = FileUriToPath(*resolved).value_or(*resolved);
    } else {
      result.TriedName = systemName.empty() ? publicName : systemName;
    }
  }
  return result;
}

}  // namespace tessaro::xml
