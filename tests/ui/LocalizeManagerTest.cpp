/*
 * Checks how translated lines are parsed, how a language code and its fonts are chosen, and how
 * the result reaches text widgets. The plain tests call static functions; the fixture tests write
 * small tables into a temporary data root, start a manager under a chosen locale and query it.
 * Widget tests put a recording fake next to a localising component and step the engine before
 * reading what was set. The manager takes its language while it is being created, so the locale
 * has to be set before that. Later changes to the language field leave the loaded texts as they
 * are.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/LocalizeManager.h"
#include "platform/Engine.h"
#include "support/TempDataRoot.h"
#include "ui/LocalizeText.h"

namespace mh {
namespace {

/// Sets the locale variables for the lifetime of the object.
class LocaleEnv {
  public:
    // Clears all three variables before setting the requested ones, so a locale from the shell
    // that runs the tests cannot decide a case. A null argument leaves its variable unset, which
    // is different from setting it to an empty value.
    explicit LocaleEnv(const char* lang, const char* messages = nullptr,
                       const char* all = nullptr) {
        for (const char* v : kVars) {
            const char* old = std::getenv(v);
            // The value is copied into a string because the pointer from getenv may stop being
            // valid once the environment changes. The nullopt marks a variable that did not exist,
            // so the destructor removes it instead of setting it empty.
            m_saved.push_back(old ? std::optional<std::string>(old) : std::nullopt);
            unsetenv(v);
        }
        if (lang) setenv("LANG", lang, 1);
        if (messages) setenv("LC_MESSAGES", messages, 1);
        if (all) setenv("LC_ALL", all, 1);
    }
    // Puts the earlier environment back by index: m_saved[i] belongs to kVars[i], because the
    // constructor pushed one entry per variable in the same order.
    ~LocaleEnv() {
        for (size_t i = 0; i < std::size(kVars); ++i) {
            if (m_saved[i])
                setenv(kVars[i], m_saved[i]->c_str(), 1);
            else
                unsetenv(kVars[i]);
        }
    }

  private:
    static constexpr const char* kVars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> m_saved;
};

/// A text widget that records what the localisation set.
class FakeText : public plat::Component, public LocalizedTextTarget {
  public:
    // The tests expect 40 back wherever no size change applies, so it must differ from the sizes
    // they ask for, such as 12 and 30.
    int size = 40;
    // The values -1 here and below mean that the setter was not called.
    int bestFit = -1;
    float spacing = -1;
    bool normal = false;
    bool geometry = false;
    std::string font;
    std::string text = "unset";

    int fontSize() const override { return size; }
    void SetFontSize(int s) override { size = s; }
    void SetBestFitMaxSize(int s) override { bestFit = s; }
    void SetFont(const plat::FontAsset& f) override { font = f.resourcePath; }
    void SetLineSpacing(float s) override { spacing = s; }
    void SetFontStyleNormal() override { normal = true; }
    void SetAlignByGeometry(bool on) override { geometry = on; }
    void SetText(const std::string& t) override { text = t; }
};

// Gives a test an engine without leftovers and a data root holding one English text table and a
// font table of two entries.
class LocalizeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::Engine::Reset();
        // The table starts with a UTF-8 byte order mark and uses CRLF line ends, so the fixture
        // tests also cover stripping both. The first row is ordinary data to the loader: asking
        // for "Id" gives "Text". The text of "Lower" is in lower-case Cyrillic and Latin letters,
        // for the upper-casing test.
        root.Write("Translated/EN/LocalizationText.txt",
                   "\xEF\xBB\xBFId,Text\r\nHello,Hello<,> world<br>Bye\r\nReal,Real text\r\n"
                   "Lower,\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 ok\r\n");
        root.Write(
            "Font/FontTable.csv",
            "path,file,face\nFont/Japanese,fonts/cjk.ttc,0\nFont/TCCB____,fonts/sans.ttf,0\n");
    }
    void TearDown() override { plat::Engine::Reset(); }

    // The locale holds only until this function returns, so the manager must settle its language
    // inside AddComponent. Tests that need another language later set m_CurrentLanguage or call
    // ChangeLanguage.
    LocalizeManager* Start(const char* lang) {
        LocaleEnv env(lang);
        return plat::Engine::Get().CreateObject("Localize")->AddComponent<LocalizeManager>();
    }

    test::TempDataRoot root;
};

// A line splits at its first bare comma, while <,> stands for a literal comma and <br> for a line
// break. Text after a second bare comma is dropped. The id is trimmed but the text keeps its
// spaces: "  Id  , spaced " gives "Id" and " spaced ". A missing comma or an id that is empty
// after trimming refuses the line; an empty text does not.
TEST(LocalizeLines, ParseLineRules) {
    struct Case {
        const char* line;
        bool ok;
        const char* id;
        const char* text;
    };
    const Case cases[] = {
        {"Id,Hello<,> world<br>Bye", true, "Id", "Hello, world\nBye"},
        {"Id,first,second", true, "Id", "first"},
        {"  Id  , spaced ", true, "Id", " spaced "},
        {"Id,", true, "Id", ""},
        {"Id,a<,>b,c<,>d", true, "Id", "a,b"},
        {"Id<,>x,y", true, "Id,x", "y"},
        {"Id", false, "", ""},
        {",text", false, "", ""},
        {"   ,text", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        std::string id, text;
        ASSERT_EQ(LocalizeManager::ParseLine(c.line, id, text), c.ok) << c.line;
        // After a refusal the two outputs are not checked, so the empty strings in those rows are
        // fillers.
        if (!c.ok) continue;
        EXPECT_EQ(id, c.id) << c.line;
        EXPECT_EQ(text, c.text) << c.line;
    }
}

// Of four lines two survive: B has no comma and is skipped, and the second A does not replace the
// first. The last line counts although no line break ends it.
TEST(LocalizeLines, FileKeepsTheFirstOfTwoEqualIds) {
    auto texts = LocalizeManager::ParseLanguageFile("A,one\nB\nA,two\r\nC,three");
    EXPECT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts["A"], "one");
    EXPECT_EQ(texts["C"], "three");
}

// Chinese without a script counts as simplified. Names without a code of their own, the empty name
// included, fall back to EN.
TEST(LocalizeLanguages, SystemLanguageSelectsTheCode) {
    const std::pair<const char*, const char*> cases[] = {
        {"ChineseSimplified", "CNS"},
        {"Chinese", "CNS"},
        {"ChineseTraditional", "CNT"},
        {"Danish", "DA"},
        {"Dutch", "NL"},
        {"French", "FR"},
        {"German", "DE"},
        {"Indonesian", "ID"},
        {"Italian", "IT"},
        {"Japanese", "JP"},
        {"Korean", "KR"},
        {"Polish", "PL"},
        {"Portuguese", "PT"},
        {"Russian", "RU"},
        {"Spanish", "ES"},
        {"Turkish", "TR"},
        {"English", "EN"},
        {"Vietnamese", "EN"},
        {"Unknown", "EN"},
        {"", "EN"},
    };
    for (auto [language, code] : cases) EXPECT_EQ(LocalizeManager::LanguageCode(language), code);
}

// LC_ALL beats LC_MESSAGES, which beats LANG. The region matters for Chinese, where TW, HK and MO
// give the traditional code and CN the simplified one; fr_CA and pt_BR are decided by their
// language part. The encoding suffix may be absent.
TEST(LocalizeLanguages, LocaleVariablesSelectTheCodeInTheirOrder) {
    struct Case {
        const char *lang, *messages, *all, *code;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", nullptr, nullptr, "DE"},
        {"fr_CA", nullptr, nullptr, "FR"},
        {"pt_BR.UTF-8", nullptr, nullptr, "PT"},
        {"zh_CN.UTF-8", nullptr, nullptr, "CNS"},
        {"zh_TW.UTF-8", nullptr, nullptr, "CNT"},
        {"zh_HK", nullptr, nullptr, "CNT"},
        {"zh_MO.UTF-8", nullptr, nullptr, "CNT"},
        {"tr_TR.UTF-8", nullptr, nullptr, "TR"},
        {"ko_KR.UTF-8", nullptr, nullptr, "KR"},
        {"nb_NO.UTF-8", nullptr, nullptr, "EN"},
        {"C.UTF-8", nullptr, nullptr, "EN"},
        {nullptr, nullptr, nullptr, "EN"},
        {"en_US.UTF-8", "ja_JP.UTF-8", nullptr, "JP"},        // messages over LANG
        {"en_US.UTF-8", "ja_JP.UTF-8", "es_ES.UTF-8", "ES"},  // LC_ALL over both
    };
    for (const Case& c : cases) {
        LocaleEnv env(c.lang, c.messages, c.all);
        EXPECT_EQ(LocalizeManager::StartLanguage(), c.code)
            << (c.lang ? c.lang : "-") << " " << (c.messages ? c.messages : "-");
    }
}

TEST(LocalizeLanguages, TheLanguageOverrideWinsOverTheSystemLanguage) {
    LocaleEnv env("de_DE.UTF-8");
    LocalizeManager::SetLanguageOverride("JP");
    EXPECT_EQ(LocalizeManager::StartLanguage(), "JP");
    // From here LANG decides again, as the next check shows. The override is set through a static
    // call and belongs to no manager, so a value left behind could reach later tests.
    LocalizeManager::SetLanguageOverride("");
    EXPECT_EQ(LocalizeManager::StartLanguage(), "DE");
    // These are the 16 distinct codes of the system language table above, from CNS to EN.
    EXPECT_EQ(LocalizeManager::LanguageCodes().size(), 16u);
    EXPECT_TRUE(LocalizeManager::IsLanguageCode("CNT"));
    EXPECT_FALSE(LocalizeManager::IsLanguageCode("VN"));  // recognised, never chosen
    EXPECT_FALSE(LocalizeManager::IsLanguageCode("de"));
}

TEST(LocalizeLanguages, FontsPerLanguage) {
    EXPECT_EQ(LocalizeManager::FontFor("CNS").font, "Font/ChineseS");
    EXPECT_EQ(LocalizeManager::FontFor("CNT").meshFont, "Font/ChineseT SDF");
    EXPECT_FALSE(LocalizeManager::FontFor("KR").english);
    EXPECT_EQ(LocalizeManager::FontFor("RU").font, "Font/LiberationSans");
    EXPECT_TRUE(LocalizeManager::FontFor("TR").english);
    EXPECT_EQ(LocalizeManager::FontFor("DE").font, "Font/TCCB____");
    EXPECT_EQ(LocalizeManager::FontFor("VN").meshFont, "Font/English SDF");
}

TEST_F(LocalizeTest, EnglishTextsAndNullForUnknownIds) {
    LocalizeManager* lm = Start("en_US.UTF-8");
    EXPECT_EQ(LocalizeManager::Instance(), lm);
    EXPECT_TRUE(lm->IsEnglish());
    EXPECT_EQ(lm->GetTextByID("Hello"), "Hello, world\nBye");
    EXPECT_EQ(lm->GetTextByID("Id"), "Text");
    EXPECT_EQ(lm->GetTextByID("Nope"), "NULL");
    EXPECT_EQ(LocalizeManager::Text("Real"), "Real text");
    EXPECT_TRUE(lm->m_Ids.empty());  // FakeIdToId missing: empty, no failure
    EXPECT_TRUE(lm->missingIds.empty());
    EXPECT_EQ(lm->m_CurrentFont.resourcePath, "Font/TCCB____");
    EXPECT_TRUE(lm->m_CurrentFont.file.ends_with("fonts/sans.ttf"));
}

// Line n of the first file is replaced by line n of the second, with spaces around both trimmed:
// "Other " leads to "Hello". The first file has three lines and the second two, so "Third" stays
// an unknown id and gives the "NULL" string.
TEST_F(LocalizeTest, RemapPairsOnlyUpToTheShorterList) {
    root.Write("MissingIdReal.txt", "Asked\nOther \nThird\n");
    root.Write("MissingIdExchange.txt", " Real\nHello\n");
    root.Write("FakeIdToId.txt", "x\n y \n");
    LocalizeManager* lm = Start("C");
    EXPECT_EQ(lm->m_Ids, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(lm->GetTextByID("Asked"), "Real text");
    EXPECT_EQ(lm->GetTextByID("Other"), "Hello, world\nBye");
    EXPECT_EQ(lm->GetTextByID("Third"), "NULL");  // no partner line: not remapped
}

// The fallback swaps only the texts: the language code stays JP, and with it the Japanese font.
TEST_F(LocalizeTest, AMissingLanguageFileReadsEnglishWithTheLanguagesFont) {
    LocalizeManager* lm = Start("ja_JP.UTF-8");
    EXPECT_EQ(lm->m_CurrentLanguage, "JP");
    EXPECT_FALSE(lm->m_UseEnglishFont);
    EXPECT_EQ(lm->GetTextByID("Real"), "Real text");
    EXPECT_EQ(lm->m_CurrentFont.resourcePath, "Font/Japanese");
    EXPECT_EQ(lm->m_CurrentFont.faceIndex, 0);
    EXPECT_EQ(lm->m_CurrentTMPFont.file, "");  // not in the table
}

TEST_F(LocalizeTest, VietnameseGetsEnglish) {
    EXPECT_EQ(Start("vi_VN.UTF-8")->m_CurrentLanguage, "EN");
}

TEST_F(LocalizeTest, ChangeLanguageReloadsTexts) {
    root.Write("Translated/FR/LocalizationText.txt", "Real,Texte réel\n");
    LocalizeManager* lm = Start("en_GB");
    lm->ChangeLanguage("FR");
    EXPECT_TRUE(lm->IsFR());
    EXPECT_EQ(lm->GetTextByID("Real"), "Texte réel");
    // The French table replaces the English one instead of being laid over it, so an id that only
    // English has is unknown now.
    EXPECT_EQ(lm->GetTextByID("Hello"), "NULL");
}

TEST_F(LocalizeTest, TextWidgetsTakeTextFontAndTheCjkSizes) {
    LocalizeManager* lm = Start("ja_JP.UTF-8");
    // The widget is added before the localising component, which takes the widget's original size
    // when it is created. The id and the size change are read later, during Step, so setting them
    // after AddComponent is early enough.
    auto make = [](const char* id, int change) {
        auto* obj = plat::Engine::Get().CreateObject("Label");
        auto* widget = obj->AddComponent<FakeText>();
        auto* loc = obj->AddComponent<LocalizeText>();
        loc->m_TextID = id;
        loc->changeFontSize = change;
        return std::pair{widget, loc};
    };
    // The spaces around the id check that it is trimmed before the lookup.
    auto [jp, jpLoc] = make(" Lower ", 30);
    jpLoc->m_isUpper = true;
    plat::Engine::Get().Step();
    EXPECT_EQ(jp->text, "\xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2 OK");
    EXPECT_EQ(jp->font, "Font/Japanese");
    EXPECT_EQ(jp->size, 20);  // 30 - reduceFontJP 10
    EXPECT_EQ(jp->bestFit, 20);
    EXPECT_TRUE(jp->normal);
    EXPECT_FLOAT_EQ(jp->spacing, 1.0f);
    EXPECT_FALSE(jp->geometry);

    // Setting the field loads no other table, so the text expected below is still the English one;
    // only the font size rules change, here 30 - 4 = 26.
    lm->m_CurrentLanguage = "CNT";
    auto [cnt, cntLoc] = make("Real", 30);
    cntLoc->reduceFontCNT = 4;
    auto [keep, keepLoc] = make("", 0);
    plat::Engine::Get().Step();
    EXPECT_EQ(cnt->size, 26);
    EXPECT_EQ(cnt->text, "Real text");
    EXPECT_EQ(keep->size, 40);       // no change size: the widget's own
    EXPECT_EQ(keep->text, "unset");  // no id: code sets the text

    lm->m_CurrentLanguage = "CNS";
    auto [cns, cnsLoc] = make("Real", 0);
    plat::Engine::Get().Step();
    EXPECT_TRUE(cns->geometry);
}

TEST_F(LocalizeTest, EnglishWidgetsKeepTheirSizeAndFontOnlyComponentsStayOut) {
    Start("en_US");
    auto* obj = plat::Engine::Get().CreateObject("Label");
    auto* widget = obj->AddComponent<FakeText>();
    auto* loc = obj->AddComponent<LocalizeText>();
    loc->m_TextID = "Real";
    // In English this request is ignored: a size of 12 or a best fit other than -1 below would
    // mean it had been applied.
    loc->changeFontSize = 12;
    auto* other = plat::Engine::Get().CreateObject("Other");
    auto* plain = other->AddComponent<FakeText>();
    other->AddComponent<LocalizeFont>()->changeFontSize = 12;
    widget->size = 33;  // the size at start is the one taken at creation
    plat::Engine::Get().Step();
    EXPECT_EQ(widget->size, 40);
    EXPECT_EQ(widget->font, "Font/TCCB____");
    EXPECT_EQ(widget->text, "Real text");
    EXPECT_EQ(widget->bestFit, -1);
    EXPECT_EQ(plain->font, "");  // LocalizeFont does nothing in English
    EXPECT_EQ(plain->size, 40);
}

// German writes nouns with a capital inside a sentence, so its titles stay as they are. The French
// case needs real UTF-8 handling, since its first letter takes two bytes.
TEST_F(LocalizeTest, TitlesInSentencesAreLowerCasedExceptInGerman) {
    LocalizeManager* lm = Start("de_DE.UTF-8");
    EXPECT_EQ(LocalizeManager::TitleInSentence("Kassenschalter"), "Kassenschalter");
    lm->m_CurrentLanguage = "FR";
    EXPECT_EQ(LocalizeManager::TitleInSentence("\xC3\x89tage VIP"), "\xC3\xA9tage vip");
    lm->m_CurrentLanguage = "EN";
    EXPECT_EQ(LocalizeManager::TitleInSentence("Teller Counters"), "teller counters");
}

TEST_F(LocalizeTest, UpperCaseFollowsTheLanguage) {
    LocalizeManager* lm = Start("tr_TR.UTF-8");
    // Turkish: dotted i to dotted capital, dotless i to plain I.
    EXPECT_EQ(LocalizeManager::UpperCase("Ekipman Sat\xC4\xB1n al"), "EK\xC4\xB0PMAN SATIN AL");
    lm->m_CurrentLanguage = "RU";
    // Upper-casing here can change both bytes of a letter: D1 81 becomes D0 A1, while D0 B0
    // becomes D0 90. Shifting single bytes by a fixed amount would not do.
    EXPECT_EQ(LocalizeManager::UpperCase("\xD0\x9A\xD0\xB0\xD1\x81\xD1\x81\xD1\x8B"),
              "\xD0\x9A\xD0\x90\xD0\xA1\xD0\xA1\xD0\xAB");
    lm->m_CurrentLanguage = "FR";
    EXPECT_EQ(LocalizeManager::UpperCase("\xC3\xa9quipement"), "\xC3\x89QUIPEMENT");
}

}  // namespace
}  // namespace mh
