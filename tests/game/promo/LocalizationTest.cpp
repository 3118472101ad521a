/*
 * Tests how the promotion labels are stored, chosen and drawn. Each language carries its labels as
 * a text resource, which LocalizationDictionary parses into keys and values; LocQUORVEL picks one
 * language from the stored code, or else from the system, and writes its labels into text fields.
 * The choice is made when INS() first builds the instance, or again on
 * loadCookiesOrUseOSlangOrSetDefault(), so a test has to set the store, the device language or the
 * environment before that call.
 */
#include <gtest/gtest.h>

#include "PromoTestSupport.h"
#include "ResourceForm.h"
#include "game/promo/localization/LocQUORVEL.h"
#include "platform/store/LocalStore.h"
#include "platform/support/Environment.h"
#include "runtime/text/TextField.h"

namespace game::promotest {
namespace {

using Localization = PromoTest;

std::shared_ptr<runtime::TextField> field(double width, double height, double size = 20) {
  auto f = std::make_shared<runtime::TextField>();
  runtime::TextFormat format;
  format.size = size;
  f->setDefaultTextFormat(format);
  f->setBoxSize(width, height);
  return f;
}

// A value that is missing or not a string reads as an empty code, so a comparison fails plainly
// instead of throwing.
std::string storedCode() {
  const auto v = platform::LocalStore::open("localization")->get("loc");
  return v.is_string() ? v.get<std::string>() : "";
}

TEST_F(Localization, EveryResourceHasItsFileFormAndTheThreeLabels) {
  auto& loc = LocQUORVEL::INS();
  ASSERT_EQ(loc.languages().size(), 27u);
  for (const auto& language : loc.languages()) {
    SCOPED_TRACE(language.iconLabel);
    const std::string& text = language.strFile;
    expectResourceForm(text);
    LocalizationDictionary dic;
    dic.parseAndFillDic(text);
    EXPECT_EQ(dic.size(), 3u);
    // Counted before the lookups, so that the second count shows whether getTxt itself reported a
    // missing key.
    const auto errors = trace.count("[!!!LOCALISATION ERROR!!!]");
    for (const char* key : {LocQUORVEL::IDS_TR_MORE_GAMES, LocQUORVEL::IDS_TR_NEW, LocQUORVEL::IDS_TR_INSTALL})
      EXPECT_FALSE(dic.getTxt(key).empty()) << key;
    EXPECT_EQ(trace.count("[!!!LOCALISATION ERROR!!!]"), errors);
  }
}

// Every language in its place with its three labels, exactly (trailing blanks included).
// The labels that differ from their first wording are listed with the reason in
// docs/TEXTS.md.
TEST_F(Localization, TheLabelTableHoldsEveryLanguageInItsPlace) {
  struct Row {
    const char* iconLabel;
    const char* code;
    const char* name;
    const char* moreGames;
    const char* newGame;
    const char* install;
  };
  const Row table[] = {
      {"en_us", "EN", "english", "more games", "New", "Install"},
      {"en_uk", "EN", "english", "more games", "New", "Install"},
      {"ru", "RU", "русский", "больше игр", "нова", "устанавливать"},
      {"fr", "FR", "français", "plus de jeux", "nouveau", "installer"},
      {"es_ar", "AR", "español", "más juegos", "nuevo", "instalar"},
      {"es_mx", "MX", "español", "más juegos", "nuevo", "instalar"},
      {"br", "BR", "português", "mais jogos", "novo", "instalar"},
      {"pt", "PT", "português", "mais jogos", "novo", "instalar"},
      {"nl", "NL", "nederlands", "Meer spellen", "nieuw", "installeren"},
      {"zh", "ZH", "中文", "更多游戏", "新", "安装"},
      {"de", "DE", "deutsch", "mehr Spiele", "Neuer", "installieren"},
      {"es", "ES", "español", "más juegos", "nuevo", "instalar"},
      {"it", "IT", "italiano", "altri giochi", "nuovo", "installare"},
      {"ja", "JA", "日本語", "より多くのゲーム", "新しい", "インストール"},
      {"pl", "PL", "język polsk", "więcej gier", "nowy", "zainstalować"},
      {"sv", "SV", "svenska", "mer spel", "nytt", "Installera"},
      {"tr", "TR", "türkçe", "daha fazla oyun", "yeni", "kurmak"},
      {"ko", "KO", "한국어", "더 많은 게임", "새로", "설치하다"},
      {"ar", "AR", "العربية", "المزيد من الألعاب ", "جديد", "التثبيت"},
      {"ms", "MS", "bahasa Melayu", "lebih banyak permainan", "baru ", "memasang"},
      {"th", "TH", "ไทย", "เกมเพิ่มเติม", "ใหม่", "ติดตั้ง"},
      {"da", "DA", "dansk", "flere spil", "Ny", "installere"},
      {"fi", "FI", "suomi", "lisää pelejä", "uusi", "asenna"},
      {"hu", "HU", "magyar", "még több játék", "új", "telepítés"},
      {"nb", "NB", "norsk bokmål", "flere spill", "Ny", "installere"},
      {"hi", "HI", "हिन्दी, हिंदी", "और अधिक गेम्स", "नया ", "इंस्टॉल करें"},
      {"cs", "CS", "čeština", "více her", "nový", "Nainstalujte"},
  };
  const auto& languages = LocQUORVEL::INS().languages();
  // Must stop the test on a mismatch, because the loop below indexes the table by the language's
  // place. Place and icon label tell rows apart where the code cannot: en_us and en_uk both have
  // EN.
  ASSERT_EQ(languages.size(), std::size(table));
  for (std::size_t i = 0; i < languages.size(); ++i) {
    const Row& row = table[i];
    const LocLanguage& language = languages[i];
    SCOPED_TRACE(std::to_string(i + 1) + " " + row.iconLabel);
    EXPECT_EQ(language.iconLabel, row.iconLabel);
    EXPECT_EQ(language.short_, row.code);
    EXPECT_EQ(language.long_, row.name);
    LocalizationDictionary dic;
    dic.parseAndFillDic(language.strFile);
    EXPECT_EQ(dic.getTxt(LocQUORVEL::IDS_TR_MORE_GAMES), row.moreGames);
    EXPECT_EQ(dic.getTxt(LocQUORVEL::IDS_TR_NEW), row.newGame);
    EXPECT_EQ(dic.getTxt(LocQUORVEL::IDS_TR_INSTALL), row.install);
  }
}

TEST_F(Localization, ParsingSkipsTheMarkCommentsAndShortLinesAndReportsLinesWithoutEquals) {
  LocalizationDictionary dic;
  // The byte order mark stands in its own literal because the F of FIRST is a hex digit and would
  // otherwise be read as part of the escape. Of the seven lines only FIRST and TWO are stored: the
  // later FIRST replaces the earlier one, and the backslash in TWO becomes a line break. Skipped
  // lines still count, which makes BROKEN LINE number 5.
  dic.parseAndFillDic(
      "\xEF\xBB\xBF"
      "FIRST=one\r\n// a comment=\r\n a blank-led=line\r\nab\r\nBROKEN LINE\r\n"
      "TWO=a\\b\r\nFIRST=again\r\n");
  EXPECT_EQ(dic.getTxt("FIRST"), "again");
  EXPECT_EQ(dic.getTxt("TWO"), "a\nb");
  EXPECT_EQ(dic.size(), 2u);
  EXPECT_EQ(trace.count("[!!!LOCALISATION ERROR!!!] sign '=' not exist in line:5"), 1);
}

TEST_F(Localization, AMissingKeyIsReportedAndTakenFromEnglish) {
  auto& loc = LocQUORVEL::INS();
  // Replaces the current labels with a set that holds one key, so the lookup of any other key has
  // to fall back to English.
  loc.parseAndFillDic(
      "\xEF\xBB\xBF"
      "IDS_TR_NEW=nur neu\r\n");
  EXPECT_EQ(loc.getTxt(LocQUORVEL::IDS_TR_MORE_GAMES), "more games");
  EXPECT_EQ(trace.count("[!!!LOCALISATION ERROR!!!] ::getTxt text is absent: IDS_TR_MORE_GAMES"), 1);
  // Absent from English too: reported twice, and the field shows the key.
  auto f = field(400, 40);
  loc.locText(f, "IDS_NOWHERE", 1);
  EXPECT_EQ(trace.count("::getTxt text is absent: IDS_NOWHERE"), 2);
  EXPECT_EQ(f->text(), "!!!IDS_NOWHERE!!!");
}

TEST_F(Localization, TheLanguageComesFromTheStoreOrTheSystemAndIsStored) {
  struct Case {
    const char* stored;
    const char* system;
    const char* label;
    const char* code;
  };
  // An empty stored code leaves the choice to the system. Plain "en" gives en_uk although en_us
  // comes first in the table, while an unknown language gives en_us; "zh-CN" matches by its
  // language part, and a stored DE wins over a French system.
  const Case cases[] = {
      {"", "en", "en_uk", "EN"}, {"", "es", "es", "ES"},    {"", "pt", "pt", "PT"},   {"", "ar", "ar", "AR"},
      {"", "zh-CN", "zh", "ZH"}, {"", "xx", "en_us", "EN"}, {"DE", "fr", "de", "DE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.system) + " stored " + c.stored);
    // The order matters: restart() drops the instance, then the language and the store are set,
    // and INS() chooses anew. Each round also writes the store, since the round before left its
    // own code there; without that the second case would find EN stored.
    restart();
    platform::Device::overrides().language = c.system;
    (void)platform::LocalStore::open("localization")->set("loc", c.stored);
    auto& loc = LocQUORVEL::INS();
    ASSERT_NE(loc.current(), nullptr);
    EXPECT_EQ(loc.current()->iconLabel, c.label);
    EXPECT_EQ(storedCode(), c.code);
  }
}

TEST_F(Localization, TheUsersLanguageListChoosesItsFirstSpokenLanguage) {
  const auto& languages = LocQUORVEL::INS().languages();
  struct Case {
    const char* stored;
    std::vector<std::string> user;
    const char* label;
  };
  // The user's order decides, not the table's: "de", "fr" gives German and "fr", "de" gives
  // French. Unknown entries are passed over. A stored code comes before the list even when no
  // language has it, so "XX" with a German user ends at en_us.
  const Case cases[] = {
      {"", {"xx", "de", "fr"}, "de"}, {"", {"fr", "de"}, "fr"},    {"", {"gd", "xx"}, "en_us"},
      {"", {"en", "de"}, "en_uk"},    {"", {"zh-TW", "en"}, "zh"}, {"", {}, "en_us"},
      {"DE", {"fr", "en"}, "de"},     {"XX", {"de"}, "en_us"},
  };
  for (const auto& c : cases) {
    std::string user;
    for (const auto& u : c.user) user += u + ":";
    SCOPED_TRACE(std::string("stored ") + c.stored + " user " + user);
    EXPECT_EQ(languages[LocalizationQuorvel::chooseLanguage(languages, c.stored, c.user)].iconLabel, c.label);
  }
}

TEST_F(Localization, TheLanguageVariableComesBeforeTheLocale) {
  // SetUp sets the device language to "en", which would hide the environment; it has to be cleared
  // before INS() makes its choice.
  platform::Device::overrides().language.reset();
  platformtest::EnvironmentScope env{
      {"LANGUAGE", "de"}, {"LC_ALL", nullptr}, {"LC_MESSAGES", nullptr}, {"LANG", "en_US.UTF-8"}};
  auto& loc = LocQUORVEL::INS();
  ASSERT_NE(loc.current(), nullptr);
  EXPECT_EQ(loc.current()->iconLabel, "de");
  EXPECT_EQ(loc.getTxt(LocQUORVEL::IDS_TR_MORE_GAMES), "mehr Spiele");
  EXPECT_EQ(storedCode(), "DE");
}

TEST_F(Localization, CaseModes) {
  EXPECT_EQ(LocalizationQuorvel::applyCase("more games", "caseUp"), "MORE GAMES");
  EXPECT_EQ(LocalizationQuorvel::applyCase("MÁS Juegos", "caseLow"), "más juegos");
  EXPECT_EQ(LocalizationQuorvel::applyCase("more games", "caseUpFirstAll"), "More Games");
  EXPECT_EQ(LocalizationQuorvel::applyCase("more games", "caseUpFirst"), "More games");
  // Only the first letter is touched; capitals further on stay as they are, unlike with caseLow.
  EXPECT_EQ(LocalizationQuorvel::applyCase("mORE games", "caseUpFirst"), "MORE games");
  EXPECT_EQ(LocalizationQuorvel::applyCase("más juegos", "caseNo"), "más juegos");
}

TEST_F(Localization, AFieldKeepsTheKeyOfItsFirstCallAndFollowsTheLanguage) {
  auto& loc = LocQUORVEL::INS();
  auto f = field(400, 40);
  loc.locText(f, LocQUORVEL::IDS_TR_MORE_GAMES, 1, true, "caseUp");
  EXPECT_EQ(f->text(), "MORE GAMES");
  loc.locText(f, LocQUORVEL::IDS_TR_INSTALL, 1, true, "caseUp");
  EXPECT_EQ(f->text(), "MORE GAMES");
  (void)platform::LocalStore::open("localization")->set("loc", "DE");
  // No locText call follows: the instance remembers the field with its key and case mode, and
  // rewrites it when the language is chosen again. So "mehr Spiele" arrives as capitals.
  loc.loadCookiesOrUseOSlangOrSetDefault();
  EXPECT_EQ(f->text(), "MEHR SPIELE");
}

TEST_F(Localization, FittingShrinksToTheBoxAndSwedishEndsTwoPointsBelow) {
  auto& loc = LocQUORVEL::INS();
  auto wide = field(600, 60);
  loc.writeInArea(wide, "more games", 1, 30);
  // The last argument is the largest size: with room to spare the text keeps 30 and is not
  // enlarged to fill the box.
  EXPECT_EQ(wide->getTextFormat(0, 1).size.value_or(0), 30);
  EXPECT_TRUE(wide->getTextFormat(0, 1).bold.value_or(false));
  auto narrow = field(90, 60);
  loc.writeInArea(narrow, "more games", 1, 30);
  const double fitted = narrow->getTextFormat(0, 1).size.value_or(0);
  EXPECT_LT(fitted, 30);
  // The fit leaves 5 units of the box free, so in a box 90 wide the text may take 85; the tiny
  // addend only absorbs rounding.
  EXPECT_LE(narrow->textWidth() + 5, 90 + 1e-9);

  (void)platform::LocalStore::open("localization")->set("loc", "SV");
  loc.loadCookiesOrUseOSlangOrSetDefault();
  auto sv = field(600, 60);
  loc.writeInArea(sv, "fler spel", 1, 30);
  // This box is as roomy as the first one, so the drop from 30 to 28 comes from the language and
  // not from fitting.
  EXPECT_EQ(sv->getTextFormat(0, 1).size.value_or(0), 28);
}

TEST_F(Localization, AWordWiderThanTheBoxAtEverySizeStaysUnbroken) {
  auto f = field(40, 40);
  // No size makes the word fit in 40 units, and the text must still come out without an inserted
  // line break.
  LocQUORVEL::INS().writeInArea(f, "Supercalifragilistic", 1, 20);
  EXPECT_EQ(f->text(), "Supercalifragilistic");
}

}  // namespace
}  // namespace game::promotest
