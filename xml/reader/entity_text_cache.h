#pragma once
// The documents that entity texts holding markup were read into, kept for the rest of a parse.
// An entity referenced many times is then read once and copied after that: every reading sets
// up a lexer with buffers of its own, which a document referring to one small entity a hundred
// thousand times would otherwise pay a hundred thousand times.

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

namespace tessaro::xml {

class TIcXMLDocument;

class TEntityTextCache {
 public:
  // Distinct texts kept at most; later ones are read every time.
  static constexpr std::size_t kMaxTexts = 64;

  TEntityTextCache();
  ~TEntityTextCache();
  TEntityTextCache(const TEntityTextCache&) = delete;
  TEntityTextCache& operator=(const TEntityTextCache&) = delete;

  // When text was kept and its elements, placed under outerDepth open elements, stay within the
  // nesting bound: document becomes a copy of what text was read into (its nodes owned by
  // document) and the result is true. Otherwise document is unchanged and the result false.
  bool CopyTo(const std::string& text, int outerDepth, TIcXMLDocument& document) const;
  // Keeps a copy of the document text was read into (while there is room).
  void Keep(const std::string& text, const TIcXMLDocument& document);
  void Clear();

 private:
  struct TEntry {
    std::unique_ptr<TIcXMLDocument> Document;
    int Depth = 0;  // element levels below the document element
  };
  std::unordered_map<std::string, TEntry> FEntries;
};

}  // namespace tessaro::xml
