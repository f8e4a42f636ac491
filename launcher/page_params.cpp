#include "launcher/page_params.h"

#include <algorithm>
#include <stdexcept>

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

std::string AsciiLowered(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::string ReadVariable(std::string_view pageText, std::string_view name) {
  const std::string compact = std::string(name) + "=\"";
  const std::string spaced = std::string(name) + " = \"";
  return ReadPageVariable(pageText, compact, spaced);
}

std::string ReadWholeFile(platform::Files& files, const std::string& path) {
  auto file = files.Open(path, platform::FileAccess::Read, platform::FileShare::Read,
                         platform::FileDisposition::OpenExisting);
  if (!file) throw std::runtime_error("Cannot open file \"" + path + "\".");
  const std::int64_t size = file->Size();
  if (size < 0) throw std::runtime_error("Cannot read file \"" + path + "\".");
  std::string text(static_cast<std::size_t>(size), '\0');
  if (file->Read(text.data(), text.size()) != text.size())
    throw std::runtime_error("Cannot read file \"" + path + "\".");
  return text;
}

}  // namespace

std::string TrimControls(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsControlOrBlank(text[begin])) ++begin;
  while (end > begin && IsControlOrBlank(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

std::string ToUrlSlashes(std::string_view text) { return TrimControls(Replaced(text, '\\', '/')); }

std::string ToPathBackslashes(std::string_view text) { return TrimControls(Replaced(text, '/', '\\')); }

std::string ReadPageVariable(std::string_view pageText, std::string_view compactKey, std::string_view spacedKey) {
  for (std::string_view line : SplitPageLines(pageText)) {
    std::string squeezed(line);
    squeezed.erase(std::remove(squeezed.begin(), squeezed.end(), ' '), squeezed.end());
    if (TrimControls(squeezed).find(compactKey) == std::string::npos) continue;
    const std::size_t at = line.find(spacedKey);
    if (at == std::string_view::npos) continue;
    const std::string_view rest = line.substr(at + spacedKey.size());
    return std::string(rest.substr(0, rest.find('"')));
  }
  return {};
}

bool ReadPageParams(std::string_view pageText, TLaunchingPageParams& params) {
  params.Title = ReadPageTitle(pageText);
  params.UrlOfFolio = ReadVariable(pageText, "urlOfFolio");
  params.UrlOfMain = ReadVariable(pageText, "urlOfMain");
  params.PublishingWebsite = ReadVariable(pageText, "publishingwebsite");
  params.UrlOfSharingServlet = ReadVariable(pageText, "urlOfSharingServlet");
  params.ProgressServlet = ReadVariable(pageText, "progressservlet");
  params.UrlOfArchivingServer = ReadVariable(pageText, "urlOfArchivingServer");
  params.UrlOfAdditionalControl = ReadVariable(pageText, "urlOfAdditionalControl");
  params.UrlOfAuthServlet = ReadVariable(pageText, "urlOfAuthServlet");
  params.LearnerID = ReadVariable(pageText, "learnerID");
  params.ProductID = ReadVariable(pageText, "productID");
  params.HighlightMode = ReadVariable(pageText, "highlightMode");
  params.HighlightColor = ReadVariable(pageText, "highlightColor");
  params.HighlightLineWidth = ReadVariable(pageText, "highlightLineWidth");
  params.BgColor = ReadVariable(pageText, "bgColor");
  params.BgTexture = ReadVariable(pageText, "bgTexture");
  params.Logo = ReadVariable(pageText, ".logo");
  params.Languages = ReadVariable(pageText, "languages");
  params.FlatStructure = ReadVariable(pageText, "flatstructure");
  params.UseFullScreen = ReadVariable(pageText, "useFullScreen") == "1";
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
  const std::string ext = AsciiLowered(ExtractFileExt(files.Style(), mainFile));
  if (ext.find(".htm") == std::string::npos) return false;
  if (!files.FileExists(mainFile)) return false;
  const std::string text = ReadWholeFile(files, mainFile);
  return CheckPageParams(files, text, UrlFolderOf(files.Style(), mainFile), params);
}

}  // namespace tessaro::launcher
