// The shipped language files against the English one: every id, every
// placeholder of its text, and only characters the language's fonts draw.

#include <gtest/gtest.h>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/LocalizeManager.h"
#include "platform/Application.h"
#include "platform/FontAsset.h"
#include "platform/TextAsset.h"
#include "platform/Utf8.h"

namespace mh {
namespace {

namespace fs = std::filesystem;

/// What a text's layout and code rely on: its format placeholders ({0}...),
/// line breaks and protected commas.
struct Marks {
    // A multiset ignores order but keeps repeats: "{1} of {0}" matches "{0} von {1}", while using
    // {0} twice does not.
    std::multiset<std::string> formats;
    int breaks = 0;
    int commas = 0;
    bool plainComma = false;  ///< an unprotected comma: the text is cut there
    // Compares all four members, so a plain comma counts as a difference only where the English
    // text has none, or the other way round.
    bool operator==(const Marks&) const = default;
};

// The search moves on by one character after each hit, so overlapping matches would count as well;
// the two marks looked for here cannot overlap themselves.
int Count(std::string_view text, std::string_view what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

/// The raw text after the id of every line that holds one, by id (the first
/// of two equal ids, as the game reads them).
std::map<std::string, std::string> RawTexts(std::string_view file) {
    std::map<std::string, std::string> out;
    for (std::string_view line : plat::TextAsset::SplitLines(plat::TextAsset::StripBom(file))) {
        std::string id, text;
        // The parsed text is thrown away; the call only tells whether the line holds an entry and
        // what its id is.
        if (!LocalizeManager::ParseLine(line, id, text)) continue;
        // The text is cut from the line itself, because the marks to be compared must still stand
        // in it as written. Everything after the first comma belongs to it, later commas included,
        // and emplace keeps the first entry of a repeated id.
        out.emplace(id, std::string(line.substr(line.find(',') + 1)));
    }
    return out;
}

Marks MarksOf(const std::string& raw) {
    Marks m;
    // Matches a number in braces with an optional format after a colon, such as {0} or {1:N0}.
    // Braces around anything else are not placeholders.
    static const std::regex format(R"(\{[0-9]+(:[^}]*)?\})");
    for (std::sregex_iterator it(raw.begin(), raw.end(), format), end; it != end; ++it)
        m.formats.insert(it->str());
    m.breaks = Count(raw, "<br>");
    m.commas = Count(raw, "<,>");
    // Protected commas are taken out first, so any comma left is a plain one: "a<,>b,c" becomes
    // "ab,c" and is reported.
    std::string rest = raw;
    plat::Utf8::ReplaceAll(rest, "<,>", "");
    m.plainComma = rest.find(',') != std::string::npos;
    return m;
}

// The multiset gives the placeholders in sorted order, so equal marks read the same: one {0} and
// one protected comma become "{0} 0x<br> 1x<,>".
std::string Describe(const Marks& m) {
    std::string s;
    for (const auto& f : m.formats) s += f + " ";
    return s + std::to_string(m.breaks) + "x<br> " + std::to_string(m.commas) + "x<,>" +
           (m.plainComma ? " and a plain comma" : "");
}

/// Faults of a language file against the English one: ids it lacks, texts
/// whose placeholders differ from the English text's.
std::vector<std::string> TextFaults(std::string_view english, std::string_view language) {
    std::vector<std::string> out;
    const auto en = RawTexts(english);
    const auto tr = RawTexts(language);
    // Walks the English ids in sorted order, which also fixes the order of the faults. Ids found
    // only in the other language are not reported.
    for (const auto& [id, raw] : en) {
        auto it = tr.find(id);
        if (it == tr.end()) {
            out.push_back("lacks " + id);
            continue;
        }
        const Marks want = MarksOf(raw), got = MarksOf(it->second);
        if (!(want == got))
            out.push_back(id + " has " + Describe(got) + ", English " + Describe(want));
    }
    return out;
}

/// The code points of UTF-8 text (malformed bytes read as U+FFFD).
std::vector<char32_t> CodePoints(std::string_view s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The first byte gives the length of the sequence. 0 stands for a continuation byte (0x80
        // to 0xBF) where a first byte should be.
        const size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
        // A stray byte or a sequence cut off by the end of the text gives one U+FFFD, and reading
        // resumes at the very next byte.
        if (n == 0 || i + n > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the payload bits of the first byte; each further byte adds six. For C3 B6 the mask
        // is 0x1F, leaving 3, and 3 shifted by six plus 0x36 gives U+00F6.
        char32_t cp = n == 1 ? c : c & (0xFF >> (n + 1));
        for (size_t k = 1; k < n; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

/// A font file's character map, read with the glyph rasteriser the window's
/// text uses.
class FontGlyphs {
  public:
    // Gives nothing if the file cannot be opened, has no face at the asset's index, or is not
    // accepted by the rasteriser.
    static std::optional<FontGlyphs> Open(const plat::FontAsset& font) {
        FontGlyphs g;
        std::ifstream in(font.file, std::ios::binary);
        if (!in) return std::nullopt;
        // The rasteriser does not copy the font but keeps a pointer to these bytes, so they have
        // to live as long as m_info.
        g.m_bytes.assign(std::istreambuf_iterator<char>(in), {});
        const auto* data = reinterpret_cast<const unsigned char*>(g.m_bytes.data());
        const int offset = stbtt_GetFontOffsetForIndex(data, font.faceIndex);
        if (offset < 0 || !stbtt_InitFont(&g.m_info, data, offset)) return std::nullopt;
        return g;
    }
    // Glyph 0 is what the lookup returns for a character the font does not map.
    bool Has(char32_t cp) const { return stbtt_FindGlyphIndex(&m_info, static_cast<int>(cp)) != 0; }
    // Points m_info at the buffer this object now owns. Declaring this constructor also removes
    // the implicit copy, which would leave m_info pointing into another object's bytes.
    FontGlyphs(FontGlyphs&& o) noexcept : m_bytes(std::move(o.m_bytes)), m_info(o.m_info) {
        m_info.data = reinterpret_cast<unsigned char*>(m_bytes.data());
    }

  private:
    FontGlyphs() = default;
    std::vector<char> m_bytes;
    stbtt_fontinfo m_info{};
};

/// The characters of `texts` (parsed, line breaks and all) that `font` has
/// no glyph for, each once, in UTF-8.
std::string MissingGlyphs(const FontGlyphs& font, std::string_view file) {
    // The set names each character once and puts them in order of code point, not of appearance.
    std::set<char32_t> missing;
    // Looks at the texts after parsing, the form in which they are drawn. Control characters below
    // 0x20, line breaks among them, need no glyph and are passed over.
    for (const auto& [id, text] : LocalizeManager::ParseLanguageFile(file))
        for (char32_t cp : CodePoints(text))
            if (cp >= 0x20 && !font.Has(cp)) missing.insert(cp);
    std::string out;
    for (char32_t cp : missing) {
        char buf[16];
        // Characters are listed by number, at least four hex digits and a space after each, so a
        // failure can be read even where the character cannot be drawn.
        std::snprintf(buf, sizeof buf, "U+%04X ", static_cast<unsigned>(cp));
        out += buf;
    }
    return out;
}

// Opened as binary so that the bytes arrive unchanged. A file that cannot be opened gives nullopt,
// which an empty file does not.
std::optional<std::string> ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

fs::path TranslatedFolder() {
    return fs::path(plat::Application::dataRoot()) / "Translated";
}

/// The language codes with a file in the game's data, English aside.
std::vector<std::string> ShippedLanguages() {
    std::vector<std::string> out;
    // A language without a file is passed over here, so the tests that use this list do not see
    // it; EveryLanguageOfTheGameHasItsFile reports it.
    for (std::string_view code : LocalizeManager::LanguageCodes())
        if (code != "EN" &&
            fs::exists(TranslatedFolder() / std::string(code) / "LocalizationText.txt"))
            out.emplace_back(code);
    return out;
}

TEST(LanguageFileCheck, FindsMissingIdsLostPlaceholdersAndPlainCommas) {
    const std::string english =
        "Hello,Hello<,> {0}!\nBye,See you<br>soon\nPlain,Plain\nTwo,{1} of {0}\n";
    // The last line swaps {0} and {1}, which a translation may do when its word order differs.
    const std::string good =
        "Hello,Hallo<,> {0}!\nBye,Bis bald<br>dann\nPlain,Schlicht\nTwo,{0} von {1}\n";
    EXPECT_TRUE(TextFaults(english, good).empty());
    // One fault for each id: Hello loses its protected comma, Bye its line break, Plain is absent,
    // and Two repeats {0}, drops {1} and has a plain comma.
    const std::string bad = "Hello,Hallo {0}!\nBye,Bis bald\nTwo,{0} von {0}, ja\n";
    const auto faults = TextFaults(english, bad);
    // Must stop the test on a wrong count, since the four entries are indexed below.
    ASSERT_EQ(faults.size(), 4u);
    EXPECT_EQ(faults[0], "Bye has 0x<br> 0x<,>, English 1x<br> 0x<,>");
    EXPECT_EQ(faults[1], "Hello has {0} 0x<br> 0x<,>, English {0} 0x<br> 1x<,>");
    EXPECT_EQ(faults[2], "lacks Plain");
    EXPECT_EQ(faults[3],
              "Two has {0} {0} 0x<br> 0x<,> and a plain comma, English {0} {1} "
              "0x<br> 0x<,>");
}

TEST(LanguageFileCheck, NamesTheCharactersALatinFontLacks) {
    const auto font = FontGlyphs::Open(plat::FontAsset::Load("Font/TCCB____"));
    ASSERT_TRUE(font) << "the English font of the font table cannot be read";
    // The accented, Turkish and Cyrillic letters are all in this font, so only the two Chinese
    // characters are named. U+884C comes first although it stands second in the text, as the list
    // is sorted.
    EXPECT_EQ(MissingGlyphs(*font, "A,Größe ğüş İı Привет\nB,銀行 ok\n"), "U+884C U+9280 ");
}

TEST(LanguageFiles, EveryLanguageOfTheGameHasItsFile) {
    for (std::string_view code : LocalizeManager::LanguageCodes())
        EXPECT_TRUE(fs::exists(TranslatedFolder() / std::string(code) / "LocalizationText.txt"))
            << code;
}

TEST(LanguageFiles, EveryShippedLanguageHasEveryEnglishIdAndPlaceholder) {
    const auto english = ReadFile(TranslatedFolder() / "EN" / "LocalizationText.txt");
    ASSERT_TRUE(english);
    for (const std::string& code : ShippedLanguages()) {
        const auto text = ReadFile(TranslatedFolder() / code / "LocalizationText.txt");
        ASSERT_TRUE(text) << code;
        const auto faults = TextFaults(*english, *text);
        std::string shown;
        // At most 25 faults are written out to keep the message readable; the full number is
        // printed beside them.
        for (size_t i = 0; i < faults.size() && i < 25; ++i) shown += "\n  " + faults[i];
        EXPECT_TRUE(faults.empty()) << code << ": " << faults.size() << " faults" << shown;
    }
}

TEST(LanguageFiles, TheFontsOfEveryShippedLanguageDrawAllItsCharacters) {
    std::vector<std::string> codes = ShippedLanguages();
    // ShippedLanguages leaves English out, but its characters need glyphs too, so it is put back
    // for this check.
    codes.insert(codes.begin(), "EN");
    for (const std::string& code : codes) {
        const auto text = ReadFile(TranslatedFolder() / code / "LocalizationText.txt");
        ASSERT_TRUE(text) << code;
        const auto choice = LocalizeManager::FontFor(code);
        // A language names two fonts, and each must cover the whole file on its own: a glyph
        // present in only one of them still counts as missing.
        for (std::string_view path : {choice.font, choice.meshFont}) {
            const plat::FontAsset asset = plat::FontAsset::Load(path);
            const auto font = FontGlyphs::Open(asset);
            ASSERT_TRUE(font) << code << ": font " << path << " (" << asset.file
                              << ") cannot be read";
            EXPECT_EQ(MissingGlyphs(*font, *text), "") << code << " with " << path;
        }
    }
}

}  // namespace
}  // namespace mh
