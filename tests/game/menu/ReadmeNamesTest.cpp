// The README teaches the game by the words on its screens: every Chinese word its "How to play"
// names is one the game shows, on a button, a label, a title or a lot.
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "MenuFixture.h"
#include "engine/core/Utf8.h"
#include "engine/ui/Text.h"

namespace menu_test {
namespace {

bool isHan(char32_t c) { return c >= 0x4E00 && c <= 0x9FFF; }

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The runs of Chinese characters in text, each once.
std::set<std::string> hanWords(const std::string& text) {
    std::set<std::string> words;
    std::string word;
    for (char32_t c : eng::Utf8::decode(text)) {
        if (isHan(c)) {
            eng::Utf8::append(word, c);
        } else if (!word.empty()) {
            words.insert(word);
            word.clear();
        }
    }
    if (!word.empty()) words.insert(word);
    return words;
}

class ReadmeNames : public MenuScenes {
protected:
    // Every text of the scene, shown or not.
    void collectTexts(std::set<std::string>& into) {
        for (const auto& object : world->allObjects())
            if (auto* t = object->GetComponent<eng::Text>()) into.insert(t->text());
    }
};

TEST_F(ReadmeNames, EveryWordOfHowToPlayIsOneTheGameShows) {
    const std::string readme = fileText(std::string(GONGDE_SOURCE_DIR) + "/README.md");
    const size_t from = readme.find("## How to play");
    const size_t to = readme.find("\n## ", from + 1);
    ASSERT_NE(from, std::string::npos);
    const std::set<std::string> named = hanWords(readme.substr(from, to - from));
    ASSERT_FALSE(named.empty());

    std::set<std::string> shown;
    for (const char* scene : {"main", "GameScene"}) {
        start(scene);
        collectTexts(shown);
    }
    // The titles are shown by name once reached; the table holds them.
    const auto titles = nlohmann::json::parse(fileText(std::string(GONGDE_SOURCE_DIR) + "/data/title.json"));
    for (const auto& row : titles.begin().value()) shown.insert(row.at("titleName").get<std::string>());

    for (const std::string& word : named) EXPECT_TRUE(shown.count(word)) << word << " is named in the README";
}

}  // namespace
}  // namespace menu_test
