#include "launcher/page_params.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "common/ascii_case.h"
#include "common/page_title.h"
#include "common/paths.h"

namespace tessaro::launcher {
namespace {

bool IsControlOrBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }

std::string Replaced(std::string_view text, char from, char to) {
  std::string out(text);
  std::replace(out.begin(), out.end(), from, to);
  return out;
}

// The folder part of a "\" path with its final separator ("C:\B\x.htm" -> "C:\B\"); "" when the
// path has no separator. A drive colon ends the folder part on Windows only, where ':' can't be
// part of a name.
std::string FolderWithSeparator(PathStyle style, const std::string& backslashPath) {
  const std::size_t cut = backslashPath.find_last_of(style == PathStyle::Windows ? "\\:" : "\\");
  return cut == std::string::npos ? std::string() : backslashPath.substr(0, cut + 1);
}

std::string UrlFolderOf(PathStyle style, std::string_view path) {
  return ToUrlSlashes(FolderWithSeparator(style, ToPathBackslashes(path)));
}

// The line with every blank removed and then trimmed, in buffer.
std::string_view Squeeze(std::string_view line, std::string& buffer) {
  buffer.clear();
  for (char c : line)
    if (c != ' ') buffer += c;
  std::string_view squeezed = buffer;
  while (!squeezed.empty() && IsControlOrBlank(squeezed.front())) squeezed.remove_prefix(1);
  while (!squeezed.empty() && IsControlOrBlank(squeezed.back())) squeezed.remove_suffix(1);
  return squeezed;
}

// A line gives a value when its squeezed form holds the compact key and the line itself the
// spaced key: the bytes after the spaced key up to the next double quote or the line's end.
bool MatchVariable(std::string_view line, std::string_view squeezed, std::string_view compactKey,
                   std::string_view spacedKey, std::string& value) {
  if (squeezed.find(compactKey) == std::string_view::npos) return false;
  const std::size_t at = line.find(spacedKey);
  if (at == std::string_view::npos) return false;
  const std::string_view rest = line.substr(at + spacedKey.size());
  value.assign(rest.substr(0, rest.find('"')));
  return true;
}

}  // namespace

std::string ToUrlSlashes(std::string_view text) { return TrimControls(Replaced(text, '\\', '/')); }

std::string ToPathBackslashes(std::string_view text) { return TrimControls(Replaced(text, '/', '\\')); }

std::string ReadPageVariable(std::string_view pageText, std::string_view compactKey,
                             std::string_view spacedKey) {
  PageLineReader lines(pageText);
  std::string squeezed;
  std::string value;
  for (std::string_view line; lines.Next(line);)
    if (MatchVariable(line, Squeeze(line, squeezed), compactKey, spacedKey, value)) return value;
  return {};
}

bool ReadPageParams(std::string_view pageText, TLaunchingPageParams& params) {
  params.Title = ReadPageTitle(pageText);
  std::string useFullScreen;
  struct Variable {
    Variable(std::string_view name, std::string* target)
        : value(target), compactKey(std::string(name) + "=\""), spacedKey(std::string(name) + " = \"") {
      value->clear();
    }
    std::string* value;
    std::string compactKey;
    std::string spacedKey;
    bool found = false;
  };
  Variable variables[] = {
      {"urlOfFolio", &params.UrlOfFolio},
      {"urlOfMain", &params.UrlOfMain},
      {"publishingwebsite", &params.PublishingWebsite},
      {"urlOfSharingServlet", &params.UrlOfSharingServlet},
      {"progressservlet", &params.ProgressServlet},
      {"urlOfArchivingServer", &params.UrlOfArchivingServer},
      {"urlOfAdditionalControl", &params.UrlOfAdditionalControl},
      {"urlOfAuthServlet", &params.UrlOfAuthServlet},
      {"learnerID", &params.LearnerID},
      {"productID", &params.ProductID},
      {"highlightMode", &params.HighlightMode},
      {"highlightColor", &params.HighlightColor},
      {"highlightLineWidth", &params.HighlightLineWidth},
      {"bgColor", &params.BgColor},
      {"bgTexture", &params.BgTexture},
      {".logo", &params.Logo},
      {"languages", &params.Languages},
      {"flatstructure", &params.FlatStructure},
      {"useFullScreen", &useFullScreen},
  };
  std::size_t missing = std::size(variables);
  // One pass over the lines for all variables: each still takes the first line that qualifies
  // for it, and a page of millions of lines is walked once, not once per variable.
  PageLineReader lines(pageText);
  std::string squeezed;
  for (std::string_view line; missing > 0 && lines.Next(line);) {
    if (line.find('"') == std::string_view::npos) continue;  // every key holds a double quote
    const std::string_view compact = Squeeze(line, squeezed);
    for (Variable& v : variables)
      if (!v.found && MatchVariable(line, compact, v.compactKey, v.spacedKey, *v.value)) {
        v.found = true;
        --missing;
      }
  }
  params.UseFullScreen = useFullScreen == "1";
  return !params.UrlOfFolio.empty() && !params.UrlOfMain.empty();
}

bool CheckPageParams(platform::Files& files, std::string_view pageText, const std::string& pageFolder,
                     TLaunchingPageParams& params) {
  if (!ReadPageParams(pageText, params)) return false;
  // The main movie is named relative to the page, the book document relative to the movie.
  params.UrlOfMain = pageFolder + params.UrlOfMain;
  const std::string documentPath = UrlFolderOf(files.Style(), params.UrlOfMain) + params.UrlOfFolio;
  return files.FileExists(params.UrlOfMain) && files.FileExists(documentPath);
}

bool LoadPageParams(platform::Files& files, const std::string& mainFile, TLaunchingPageParams& params) {
  const std::string ext = AsciiLowerCase(ExtractFileExt(files.Style(), mainFile));
  if (ext.find(".htm") == std::string::npos) return false;
  if (!files.FileExists(mainFile)) return false;
  const std::string text = platform::ReadWholeFile(files, mainFile);
  return CheckPageParams(files, text, UrlFolderOf(files.Style(), mainFile), params);
}

}  // namespace tessaro::launcher
