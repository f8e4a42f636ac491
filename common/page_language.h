#pragma once
// The language a browser engine announces to pages (navigator.language), taken from the user's
// locale. Script libraries build language tags from it and refuse a locale name such as "C".

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tessaro {

inline constexpr char kFallbackPageLanguage[] = "en-US";

// The language tag of a locale name ("de_DE.UTF-8@euro" -> "de-DE", "fr" -> "fr"):
// kFallbackPageLanguage for "C", "POSIX", "", and any name whose language isn't 2 or 3 letters or
// whose territory isn't 2 letters or 3 digits.
std::string LanguageTagOfLocale(std::string_view locale);

// The locale that names the user's language: the first of LC_ALL, LC_MESSAGES and LANG that is
// set and not empty, as environment (a variable's value, nullopt when unset) reports them; its
// language tag, or kFallbackPageLanguage when none is set.
std::string PageLanguage(const std::function<std::optional<std::string>(const char* name)>& environment);

}  // namespace tessaro
