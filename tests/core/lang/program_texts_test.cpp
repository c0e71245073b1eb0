#include "core/lang/program_texts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace orvanto::lang {
namespace {

// The placeholders %1, %2, ... a text holds.
std::set<std::string> Placeholders(std::string_view text) {
  std::set<std::string> found;
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9')
      found.insert(std::string(text.substr(i, 2)));
  return found;
}

// Every text of the table is there in all three languages, and each
// language leaves room for the same names and reasons.
TEST(ProgramTexts, EveryTextInEveryLanguageWithTheSamePlaceholders) {
  for (int id = 0; id <= static_cast<int>(ProgramText::kBrokerUpShort); ++id) {
    const auto text = static_cast<ProgramText>(id);
    const std::string_view eng = ProgramTextOf(text, 3);
    ASSERT_FALSE(eng.empty()) << "text " << id;
    for (int language : {1, 2}) {
      const std::string_view other = ProgramTextOf(text, language);
      EXPECT_FALSE(other.empty()) << "text " << id << " language " << language;
      EXPECT_EQ(Placeholders(other), Placeholders(eng))
          << "text " << id << " language " << language;
    }
  }
}

}  // namespace
}  // namespace orvanto::lang
