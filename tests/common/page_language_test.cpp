/*
 * Checks PageLanguage against fixed environments, where each row gives the variables the lookup
 * returns and the tag expected. Rows cover the en-US fallback for C, POSIX, unset, empty and
 * malformed values. They also cover language_territory becoming a hyphenated tag with the language
 * in lower case and the territory in upper case, and the lookup order LC_ALL, LC_MESSAGES, LANG,
 * where an empty variable counts as unset.
 */
#include "common/page_language.h"

#include <gtest/gtest.h>

#include <map>

namespace tessaro {
namespace {

struct LanguageCase {
  const char* label;
  std::map<std::string, std::string> environment;
  const char* language;
};

class PageLanguageTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(PageLanguageTest, IsAValidTagWhateverTheLocale) {
  const auto& environment = GetParam().environment;
  // The lookup answers from the row's map: a name absent from the map reads as unset (nullopt),
  // while a name mapped to "" is passed on as an empty string.
  EXPECT_EQ(PageLanguage([&](const char* name) -> std::optional<std::string> {
              const auto found = environment.find(name);
              return found == environment.end() ? std::nullopt : std::optional<std::string>(found->second);
            }),
            GetParam().language);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, PageLanguageTest,
    ::testing::Values(
        LanguageCase{"C_UTF8", {{"LANG", "C.UTF-8"}}, "en-US"}, LanguageCase{"C", {{"LANG", "C"}}, "en-US"},
        LanguageCase{"POSIX", {{"LANG", "POSIX"}}, "en-US"}, LanguageCase{"unset", {}, "en-US"},
        LanguageCase{"empty", {{"LANG", ""}}, "en-US"},
        LanguageCase{"language_and_territory", {{"LANG", "de_DE.UTF-8"}}, "de-DE"},
        LanguageCase{"modifier", {{"LANG", "sr_RS@latin"}}, "sr-RS"},
        LanguageCase{"language_only", {{"LANG", "fr"}}, "fr"},
        LanguageCase{"three_letters", {{"LANG", "fil_PH"}}, "fil-PH"},
        LanguageCase{"numeric_region", {{"LANG", "es_419.UTF-8"}}, "es-419"},
        LanguageCase{"letter_case", {{"LANG", "PT_br"}}, "pt-BR"},
        LanguageCase{"not_a_language", {{"LANG", "english"}}, "en-US"},
        LanguageCase{"bad_territory", {{"LANG", "en_USA"}}, "en-US"},
        LanguageCase{
            "LC_ALL_first", {{"LC_ALL", "it_IT"}, {"LC_MESSAGES", "de_DE"}, {"LANG", "fr_FR"}}, "it-IT"},
        LanguageCase{"LC_MESSAGES_before_LANG", {{"LC_MESSAGES", "de_DE"}, {"LANG", "fr_FR"}}, "de-DE"},
        LanguageCase{"empty_LC_ALL_is_unset", {{"LC_ALL", ""}, {"LANG", "nl_NL"}}, "nl-NL"},
        LanguageCase{"C_in_LC_ALL_wins", {{"LC_ALL", "C"}, {"LANG", "nl_NL"}}, "en-US"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace tessaro
