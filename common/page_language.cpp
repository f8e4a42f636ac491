/*
 * Derives the tag a browser engine announces as the page language from the locale variables.
 * PageLanguage picks the variable and delegates the parsing to LanguageTagOfLocale. Taking the
 * environment as a function lets callers and tests supply the values.
 */
#include "common/page_language.h"

#include "common/ascii_case.h"

namespace tessaro {
namespace {

bool AllOf(std::string_view text, bool (*test)(char)) {
  for (char c : text)
    if (!test(c)) return false;
  return true;
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string LanguageTagOfLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]
  locale = locale.substr(0, locale.find_first_of(".@"));
  const std::size_t underscore = locale.find('_');
  const std::string_view language = locale.substr(0, underscore);
  const std::string_view territory =
      underscore == std::string_view::npos ? std::string_view() : locale.substr(underscore + 1);
  // "C" (one letter) and "POSIX" (five letters) fail here, and so does an empty name.
  if (language.size() < 2 || language.size() > 3 || !AllOf(language, IsAsciiLetter))
    return kFallbackPageLanguage;
  std::string tag = AsciiLowerCase(language);
  if (underscore == std::string_view::npos) return tag;
  // Examples: "en_us" gives "en-US", and "es_419" gives "es-419". A present but empty territory,
  // as in "de_", gives the fallback.
  const bool region = (territory.size() == 2 && AllOf(territory, IsAsciiLetter)) ||
                      (territory.size() == 3 && AllOf(territory, IsAsciiDigit));
  if (!region) return kFallbackPageLanguage;
  tag += '-';
  for (char c : territory) tag += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  return tag;
}

std::string PageLanguage(const std::function<std::optional<std::string>(const char* name)>& environment) {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const std::optional<std::string> value = environment(name);
    // The first non-empty value decides even when it only yields the fallback, so a malformed
    // LC_ALL hides a valid LANG.
    if (value && !value->empty()) return LanguageTagOfLocale(*value);
  }
  return kFallbackPageLanguage;
}

}  // namespace tessaro
