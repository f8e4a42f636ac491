#pragma once
// The settings a book's start page declares as script variables (name = "value"), read with a
// line scan over the page's raw bytes, and the check that the page names a main movie and a book
// document that both exist.

#include <string>
#include <string_view>

#include "common/trim.h"
#include "platform/files.h"

namespace tessaro::launcher {

// The start page's title and settings variables. Every value but Title is the page's raw bytes.
struct TLaunchingPageParams {
  std::u16string Title;
  std::string UrlOfFolio;
  std::string UrlOfMain;  // absolute (page folder + value) after CheckPageParams
  std::string UrlOfSharingServlet;
  std::string UrlOfAuthServlet;
  std::string ProgressServlet;
  std::string UrlOfArchivingServer;
  std::string UrlOfAdditionalControl;
  std::string PublishingWebsite;
  std::string LearnerID;
  std::string ProductID;
  std::string Languages;
  std::string HighlightMode;
  std::string HighlightColor;
  std::string HighlightLineWidth;
  std::string FlatStructure;
  std::string BgColor;
  std::string BgTexture;
  std::string Logo;  // any variable whose name ends in ".logo"
  bool UseFullScreen = false;
};

using tessaro::TrimControls;

// Every "\" becomes "/", then the result is trimmed.
std::string ToUrlSlashes(std::string_view text);

// Every "/" becomes "\", then the result is trimmed.
std::string ToPathBackslashes(std::string_view text);

// One variable: in the first line (SplitPageLines) that, with every blank removed and trimmed,
// contains compactKey, and that in its unchanged form contains spacedKey, the bytes after the
// first spacedKey up to the next double quote (or to the end of the line). "" when no line
// qualifies. Keys are matched as case-sensitive substrings, so a longer name ending in the
// variable's name matches too, and a line inside a comment counts like any other.
std::string ReadPageVariable(std::string_view pageText, std::string_view compactKey,
                             std::string_view spacedKey);

// Fills every field of params from the page (Title with ReadPageTitle, each variable V with the
// keys V="  and  V = "), replacing what was there. UseFullScreen is true exactly when the value
// of useFullScreen is "1". True when UrlOfFolio and UrlOfMain are both non-empty.
bool ReadPageParams(std::string_view pageText, TLaunchingPageParams& params);

// ReadPageParams, then UrlOfMain := pageFolder + UrlOfMain (plain concatenation). True when a
// file exists at UrlOfMain and one at the folder of UrlOfMain (in "/" form, with its final
// separator) + UrlOfFolio. pageFolder is the page's folder in "/" form ending in "/". The folder
// part is cut at the last "\" (after the "/" to "\" conversion), and on Windows also at a ":".
bool CheckPageParams(platform::Files& files, std::string_view pageText, const std::string& pageFolder,
                     TLaunchingPageParams& params);

// Loads the start page mainFile and runs CheckPageParams with its folder. False, with params
// untouched, when the file's extension (letter case ignored) does not begin with ".htm" or the
// file doesn't exist. Throws std::runtime_error when the file exists but can't be opened or read
// to its end (the launcher then ends quietly, as for any unexpected error).
bool LoadPageParams(platform::Files& files, const std::string& mainFile, TLaunchingPageParams& params);

}  // namespace tessaro::launcher
