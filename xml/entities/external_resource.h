#pragma once
// Reading the resource an external node names by public and system identifier: through the
// resolver of public identifiers, from a local file, or from an internet address.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/url_fetch.h"
#include "xml/entities/identifier_resolver.h"
#include "xml/dom/document.h"
#include "xml/messages.h"

namespace tessaro::xml {

// The resolver of public identifiers: an HTTP service that answers its base address followed
// by kPublicIdResolverPath and the identifier.
inline constexpr std::string_view kDefaultPublicIdResolver = "http://localhost";
inline constexpr std::string_view kPublicIdResolverPath = "/cgi-bin/PUBLIC?";

// How external resources are reached.
struct TExternalAccess {
  // The resolver's base address, without a trailing slash.
  std::string PublicIdResolver{kDefaultPublicIdResolver};
  // None: the machine's own.
  platform::UrlFetcher* Fetcher = nullptr;
  platform::Files* Files = nullptr;
  // The folder a relative local system identifier is read from; empty: the current folder.
  std::string BaseFolder;
  // Asked first, before the resolver address, the file path and the network; none: not asked.
  TIdentifierResolver* Resolver = nullptr;
  // None: the steady clock. Measures the time the reads take.
  std::function<std::chrono::steady_clock::time_point()> Clock;
};

// The outcome of ReadExternalResource.
struct TExternalResource {
  // Whether content was copied from a file or fetched.
  bool Found = false;
  std::string Content;
  // Whether the caller offers its not-found event (an address not fetched because internet
  // retrieval is off is not offered), and the name to offer: the system identifier as it was
  // tried, else the public identifier.
  bool OfferNotFound = false;
  std::string TriedName;
  // The local file exists but is no regular file (Found is then false and nothing is offered);
  // TriedName holds the system identifier as it was tried.
  bool NotARegularFile = false;
  // Set (ExternalTooLarge or ExternalTooSlow) when reading this resource took its document past
  // a bound of its external reads: nothing is kept, nothing is offered, and the caller fails the
  // parse with that message and TriedName.
  std::optional<TXMLMessage> Exceeded;
};

// The resolver address for a public identifier that is already trimmed and lower-cased: base,
// kPublicIdResolverPath, then the identifier with the bytes an address can't carry (controls,
// space, bytes above 0x7E, '"', '<', '>', '\', '^', '`', '{', '|', '}', '#', '%') written as
// %XX.
std::string PublicIdentifierAddress(std::string_view base, std::string_view publicId);

// Whether a lower-cased system identifier names an internet resource (http://, https://,
// ftp://) rather than a local file.
bool IsInternetAddress(std::string_view systemId);

// Reads the resource named by publicId and systemId:
// 0. when access has a Resolver and it names a location, that location is read (a file:// URI
//    or path as a file, an address only when retrieveInternetURI is on); when it can't be read
//    the steps below follow, and if they find nothing either the location is the name offered;
// 1. a public identifier (trimmed, lower-cased) is fetched through the resolver when
//    retrieveInternetURI is on;
// 2. else a system identifier (trimmed, lower-cased) that is no internet address is a local
//    file (a relative one in access.BaseFolder, else the current directory; a file whose name
//    differs in letter case only is found too) whose whole content is read, when it is a regular
//    file (else NotARegularFile); an internet address
//    is fetched when retrieveInternetURI is on, and with it off nothing is read and nothing is
//    offered.
// A UTF-8 byte-order mark at the start of the content is taken off. A resource larger than
// kMaxExternalResourceSize counts as unreadable. Never throws for
// missing or unreadable resources.
TExternalResource ReadExternalResource(std::string_view publicId, std::string_view systemId,
                                       bool retrieveInternetURI, const TExternalAccess& access);
// The same as one of a document's external reads, whose cost so far is cost: the read counts
// towards kMaxDocumentExternalSize and kMaxDocumentExternalSeconds, a fetch may take only the
// time that is left, and a read past either bound (or begun when no time is left) sets Exceeded.
TExternalResource ReadExternalResource(std::string_view publicId, std::string_view systemId,
                                       bool retrieveInternetURI, const TExternalAccess& access,
                                       TIcXMLDocument::TExternalCost& cost);

}  // namespace tessaro::xml
