#include "game/promo/localization/GrownUpLanguage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ResourceForm.h"
#include "game/ads/RatingPrompt.h"
#include "game/privacy/PrivacyBottomBar.h"
#include "game/privacy/PrivacyPolicy.h"
#include "game/privacy/PrivacyTestSupport.h"
#include "game/promo/localization/LocQUORVEL.h"
#include "game/webgame/commonLink/AdultGate.h"
#include "platform/device/Device.h"
#include "platform/overlay/impl/ForeignScreen.h"
#include "platform/rating/impl/SimulatedRatingService.h"
#include "platform/settings/Settings.h"
#include "platform/store/LocalStore.h"
#include "platform/support/Environment.h"
#include "runtime/clips/ClipLibrary.h"
#include "runtime/text/TextField.h"

namespace game {
namespace {

using platform::GrownUpWords;
using runtime::TextField;

class GrownUpLanguageTest : public privacytest::PrivacyArt {
 protected:
  void TearDown() override {
    AdultGate::dismiss();
    LocQUORVEL::reset();
    PrivacyArt::TearDown();
  }
};

// Every text field under a node that shows a text.
void fieldsUnder(const runtime::DisplayObject& node, std::vector<const TextField*>& out) {
  if (auto* field = dynamic_cast<const TextField*>(&node)) {
    if (!field->text().empty()) out.push_back(field);
    return;
  }
  if (auto* c = dynamic_cast<const runtime::DisplayObjectContainer*>(&node))
    for (int i = 0; i < c->numChildren(); ++i) fieldsUnder(*c->getChildAt(i), out);
}

TEST_F(GrownUpLanguageTest, EveryLanguageOfTheLabelsHasATableWithEveryWordInItsFileForm) {
  const auto labels = LocQUORVEL::registrations();
  const auto rows = GrownUpLanguage::rows();
  ASSERT_EQ(rows.size(), labels.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& row = rows[i];
    SCOPED_TRACE(row.iconLabel);
    EXPECT_EQ(row.iconLabel, labels[i].iconLabel) << "a row in the labels' order";
    const std::string text(GrownUpLanguage::table(row.table));
    ASSERT_FALSE(text.empty()) << row.table << " is not built in";
    promotest::expectResourceForm(text);
    LocalizationDictionary table;
    table.parseAndFillDic(text);
    EXPECT_EQ(table.size(), GrownUpLanguage::keys().size()) << "no key beyond the words";
    for (const char* key : GrownUpLanguage::keys()) EXPECT_TRUE(table.ownText(key)) << key << " is missing or empty";
  }
}

// English is the game's words as they were, the Part's texts among them, and each other
// language has its own words (none left in English by mistake, the window title apart
// from languages that keep the name).
TEST_F(GrownUpLanguageTest, EnglishIsTheGamesOwnWordsAndTheOthersAreTranslations) {
  const GrownUpWords english = GrownUpLanguage::wordsOf(GrownUpLanguage::rowOf("en_us"));
  const GrownUpWords built;
  EXPECT_EQ(english.windowTitle, "Car Wash");
  EXPECT_EQ(english.checkAsk, built.checkAsk);
  EXPECT_EQ(english.checkWait, built.checkWait);
  EXPECT_EQ(english.adBadge, built.adBadge);
  EXPECT_EQ(english.adInstall, built.adInstall);
  EXPECT_EQ(english.storeRate, built.storeRate);
  const RatingPromptOptions prompt;
  EXPECT_EQ(english.rateTitle, prompt.title);
  EXPECT_EQ(english.rateMessage, prompt.message);
  EXPECT_EQ(english.rateNow, prompt.labelRate);
  EXPECT_EQ(english.rateLater, prompt.askMeLater);
  EXPECT_EQ(english.rateNever, prompt.neverAskAgain);
  EXPECT_EQ(english.consentMessage, PrivacyBottomBar::kMessage);
  EXPECT_EQ(english.consentLink, PrivacyBottomBar::kLinkWords);
  EXPECT_EQ(english.consentOkay, PrivacyBottomBar::kOkay);
  EXPECT_EQ(english.policyConnect, PrivacyPolicy::TXT_PLEASE_CONNECT);
  EXPECT_EQ(english.privacyLink, built.privacyLink);
  EXPECT_EQ(GrownUpLanguage::wordsOf(GrownUpLanguage::rowOf("en_uk")).checkAsk, english.checkAsk);

  for (const auto& row : GrownUpLanguage::rows()) {
    if (std::string(row.table) == "GrownUp_en") continue;
    SCOPED_TRACE(row.iconLabel);
    const GrownUpWords words = GrownUpLanguage::wordsOf(row);
    EXPECT_EQ(words.language, row.tag);
    EXPECT_NE(words.checkAsk, english.checkAsk);
    EXPECT_NE(words.rateMessage, english.rateMessage);
    EXPECT_NE(words.consentMessage, english.consentMessage);
    EXPECT_NE(words.consentLink, english.consentLink);
    EXPECT_NE(words.policyConnect, english.policyConnect);
    EXPECT_NE(words.windowTitle, english.windowTitle);
  }
}

// The words follow the labels' choice: the stored choice, else the user's languages, else
// American English; with LANGUAGE alone as with the command line's --language.
TEST_F(GrownUpLanguageTest, TheWordsAreChosenAsTheLabelsAre) {
  struct Case {
    const char* stored;
    const char* user;
    const char* tag;
    const char* checkAsk;
  };
  const Case cases[] = {
      {"", "de", "de", "Für Erwachsene: Bitte ausrechnen, das Ergebnis eingeben und auf den Haken tippen"},
      {"", "ar", "ar", "للكبار: اجمع العددين، وأدخل الناتج، ثم اضغط على علامة الصح"},
      {"", "ja", "ja", "保護者の方へ：計算して答えを入力し、チェックをタップしてください"},
      {"", "xx", "en-US", "Grown-ups: add up, enter the answer, then tap the tick"},
      {"", "es", "es-ES", "Para adultos: haga la suma, escriba el resultado y toque el botón verde"},
      {"", "pt", "pt-PT", "Para adultos: faça a soma, escreva o resultado e toque no botão verde"},
      {"DE", "ja", "de", "Für Erwachsene: Bitte ausrechnen, das Ergebnis eingeben und auf den Haken tippen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.user) + " stored " + c.stored);
    platform::LocalStore::closeAllForTest();
    (void)platform::LocalStore::open(LocalizationQuorvel::kStoreName)->set(LocalizationQuorvel::kStoreKey, c.stored);
    platform::Device::overrides().language = c.user;
    const GrownUpWords& words = GrownUpLanguage::choose();
    EXPECT_EQ(words.language, c.tag);
    EXPECT_EQ(words.checkAsk, c.checkAsk);
    EXPECT_EQ(&words, &GrownUpWords::current());
    // The labels chose the same language.
    LocQUORVEL::reset();
    EXPECT_EQ(GrownUpLanguage::rowOf(LocQUORVEL::INS().current()->iconLabel).tag, words.language);
  }

  platform::LocalStore::closeAllForTest();
  (void)platform::LocalStore::open(LocalizationQuorvel::kStoreName)->set(LocalizationQuorvel::kStoreKey, "");
  platform::Device::overrides().language.reset();
  platformtest::EnvironmentScope env{
      {"LANGUAGE", "de"}, {"LC_ALL", nullptr}, {"LC_MESSAGES", nullptr}, {"LANG", "en_US.UTF-8"}};
  EXPECT_EQ(GrownUpLanguage::choose().rateNow, "Jetzt bewerten");
}

// In every language each grown-ups' screen holds its words: every text in its box at a
// size a parent reads, the consent bar's link words under the area that takes their press.
TEST_F(GrownUpLanguageTest, EveryWordFitsItsFieldInEveryLanguage) {
  platform::Settings::instance().adultCheck = "on";
  for (const auto& row : GrownUpLanguage::rows()) {
    SCOPED_TRACE(row.iconLabel);
    const GrownUpWords words = GrownUpLanguage::wordsOf(row);
    GrownUpWords::use(words);
    struct Screen {
      const char* name;
      runtime::NodePtr node;
      double smallest;  // the smallest size its texts may take
    };
    std::vector<Screen> screens;

    AdultGate::ask(nullptr);
    ASSERT_TRUE(AdultGate::current());
    screens.push_back({"the grown-up's check", stage->getChildByName(AdultGate::kName), 16});

    const platform::RatingTexts texts{words.rateTitle, words.rateMessage, words.rateNow, words.rateLater,
                                      words.rateNever};
    ASSERT_TRUE(rating().create("", texts, {}));
    rating().setOnline(true);
    rating().showRatingDialog(texts);
    screens.push_back({"the rating dialog", stage->getChildByName(platform::SimulatedRatingService::kDialogName), 18});

    auto ad = platform::ForeignScreen::present({"ads", 0x2F80ED, {"Bubble Bath", nullptr}}, {});
    screens.push_back({"the ad card", stage->getChildByName(platform::ForeignScreen::kName), 14});
    auto store = platform::ForeignScreen::present({"rating", 0x6FCF4F, {words.storeRate, nullptr}}, {}, true);
    screens.push_back({"the store page", stage->getChildAt(stage->numChildren() - 1), 14});

    auto bar = makeBar();
    bar->show(root, 50);
    screens.push_back({"the consent bar", bar, 10});

    auto link = runtime::ClipLibrary::instance().create("PrivacyLinkClip");
    screens.push_back({"the privacy link", link, 10});

    for (const Screen& screen : screens) {
      ASSERT_TRUE(screen.node) << screen.name;
      std::vector<const TextField*> fields;
      fieldsUnder(*screen.node, fields);
      EXPECT_FALSE(fields.empty()) << screen.name;
      for (const TextField* f : fields) {
        SCOPED_TRACE(std::string(screen.name) + ": " + f->text());
        EXPECT_LE(f->textWidth(), f->width());
        EXPECT_LE(f->textHeight(), f->height());
        EXPECT_GE(*f->getTextFormat(0, f->length()).size, screen.smallest);
      }
    }
    // The bar's message ends in its link words, under the area that takes their press.
    auto txt = field(bar, "txt");
    std::string shown = txt->text();
    std::replace(shown.begin(), shown.end(), '\n', ' ');  // the fit may break the link words too
    EXPECT_EQ(shown.substr(shown.size() - words.consentLink.size()), words.consentLink);
    const auto boxes = txt->getRangeBoxes(bar->linkStart(), txt->length());
    ASSERT_FALSE(boxes.empty());
    auto area = bar->getChildByName("link");
    const double middle = boxes.front().box.x + boxes.front().box.width / 2;
    EXPECT_GE(middle, area->x() - txt->x());
    EXPECT_LE(middle, area->x() - txt->x() + area->width());

    AdultGate::dismiss();
    ad.reset();
    store.reset();
    for (const Screen& screen : screens) screen.node->removeFromParent();
    frames(1);
  }
}

// What a desktop shows of the game, looked up as the desktop does: the value of the
// language's tag with its region ("pt_BR"), else of its language ("pt"), else the
// untranslated one.
class Translations {
 public:
  // The first value of a key in a locale counts (the first paragraph of a description).
  void add(const std::string& key, const std::string& locale, const std::string& value) {
    m_values[key].emplace(locale, value);
  }
  std::optional<std::string> inLanguage(const std::string& key, const std::string& tag) const {
    auto values = m_values.find(key);
    if (values == m_values.end()) return std::nullopt;
    std::string locale = tag;
    std::replace(locale.begin(), locale.end(), '-', '_');
    for (const std::string& l : {locale, locale.substr(0, locale.find('_')), std::string()})
      if (auto v = values->second.find(l); v != values->second.end()) return v->second;
    return std::nullopt;
  }

 private:
  std::map<std::string, std::map<std::string, std::string>> m_values;
};

std::string packagingFile(const std::string& name) {
  std::ifstream in(std::string(CARWASH_SOURCE_DIR) + "/packaging/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The desktop entry's name, generic name and comment, and the AppStream name, summary and
// description speak every language of the words (desktop-file-validate and appstreamcli
// check their form in the package test); the name is the window's title in it.
TEST_F(GrownUpLanguageTest, TheDesktopEntryAndTheAppStreamDataSpeakEveryLanguage) {
  Translations desktop, appstream;
  const std::regex entry(R"(^(Name|GenericName|Comment)(?:\[([A-Za-z_@]+)\])?=(.*)$)");
  std::stringstream lines(packagingFile("com.studio.carwash.desktop"));
  for (std::string line; std::getline(lines, line);)
    if (std::smatch m; std::regex_match(line, m, entry)) desktop.add(m[1], m[2], m[3]);
  const std::string metainfo = packagingFile("com.studio.carwash.metainfo.xml");
  const std::regex element(R"re(<(name|summary|p)(?: xml:lang="([A-Za-z_]+)")?>\s*([^<]*?)\s*</\1>)re");
  for (auto it = std::sregex_iterator(metainfo.begin(), metainfo.end(), element); it != std::sregex_iterator(); ++it)
    appstream.add((*it)[1], (*it)[2], (*it)[3]);
  const GrownUpWords english = GrownUpLanguage::wordsOf(GrownUpLanguage::rowOf("en_us"));
  for (const auto& row : GrownUpLanguage::rows()) {
    SCOPED_TRACE(row.tag);
    const GrownUpWords words = GrownUpLanguage::wordsOf(row);
    EXPECT_EQ(desktop.inLanguage("Name", row.tag), words.windowTitle);
    EXPECT_EQ(appstream.inLanguage("name", row.tag), words.windowTitle);
    const bool isEnglish = words.windowTitle == english.windowTitle;
    for (const auto& [translations, key] : {std::pair{&desktop, "GenericName"}, std::pair{&desktop, "Comment"},
                                            std::pair{&appstream, "summary"}, std::pair{&appstream, "p"}}) {
      const auto own = translations->inLanguage(key, row.tag);
      const auto untranslated = translations->inLanguage(key, "");
      ASSERT_TRUE(own && untranslated) << key;
      EXPECT_EQ(*own == *untranslated, isEnglish) << key << ": " << *own;
    }
  }
}

// Without a policy, the viewer asks for the network in the grown-up's language, and
// tries again while it shows that message.
TEST_F(GrownUpLanguageTest, TheViewerAsksForTheNetworkInTheGrownUpsLanguage) {
  GrownUpWords::use(GrownUpLanguage::wordsOf(GrownUpLanguage::rowOf("de")));
  PrivacyPolicy& viewer = PrivacyPolicy::INS();
  auto txt = viewer.textField();
  ASSERT_TRUE(txt);
  EXPECT_EQ(txt->text(), "Bitte verbinden Sie sich mit dem Internet, um unsere Datenschutzhinweise zu lesen.");
  EXPECT_TRUE(viewer.showsConnectMessage());
  EXPECT_LE(txt->textHeight(), txt->height());
}

}  // namespace
}  // namespace game
