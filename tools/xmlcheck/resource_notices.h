#pragma once
// The lines that tell a user which external DTDs and entities a check could not read, and where
// it looked, so that a missing DTD is not mistaken for a wrong document.

#include <string>
#include <vector>

#include "platform/files.h"
#include "xml/xml.h"

namespace tessaro::xmlcheck {

class TResourceNotices {
 public:
  // catalog: the resolver the parse used (none with --no-catalogs).
  TResourceNotices(std::string fileName, platform::Files& files, bool noInternet,
                   xml::TIdentifierResolver* catalog);

  // For the parser's OnFileNotFound: one line per resource it could not read.
  xml::TFileNotFoundEvent Handler();
  // After the parse: one line for each internet address left unread because internet reading
  // is off, which the parser skips without an event.
  void AddUnfetched(const xml::TIcXMLDocument& document);

  // "FILE: warning: external DTD "x.dtd" was not read (looked at /abs/x.dtd)", in the order met.
  const std::vector<std::string>& Lines() const { return FLines; }

 private:
  void Add(const xml::TIcExternalNode& node, const std::string& tried);
  void AddLine(const std::string& line);

  std::string FFileName;
  platform::Files& FFiles;
  bool FNoInternet;
  xml::TIdentifierResolver* FCatalog;
  std::vector<std::string> FLines;
};

}  // namespace tessaro::xmlcheck
