#pragma once
// LocalizeManager: the game's language, its texts and its fonts.
//
// The language is chosen once from the system language (16 codes, "EN" for
// every other language). Its file, the text asset "Translated/<code>/
// LocalizationText", holds one text per line: an id, a comma and the text.
//   - "<,>" stands for a literal comma and is protected before the split;
//   - only the first two fields count (id trimmed, then the text); a further
//     plain comma ends the text; lines with fewer than two fields or an empty
//     id are skipped; of two lines with the same id the first is kept;
//   - "<br>" in the text becomes a line break.
// A language without a file reads the English one; the fonts still follow
// the language.
//
// Remap lists "MissingIdReal" and "MissingIdExchange" (one trimmed id per
// line): an id asked for at line i of the first is answered with the text of
// line i of the second; entries are paired only up to the shorter list.
// "FakeIdToId" is read into m_Ids and not used further. A missing remap or
// fake-id asset reads as empty.
//
// Numbers and dates are written and read with locale-free code everywhere
// (core/NumberFormat.h, platform/NumberParse.h), which gives the en-US
// results the game expects; the process locale is never changed.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/FontAsset.h"
#include "platform/Object.h"

namespace mh {

class LocalizeManager : public plat::Component {
  public:
    /// The manager, or null before one was created.
    static LocalizeManager* Instance();
    /// The current language's text of `id`, or "NULL" without a manager.
    static std::string Text(std::string_view id);

    std::unordered_map<std::string, std::string> m_Dictionary;
    std::vector<std::string> m_Ids;    ///< the "FakeIdToId" entries
    plat::FontAsset m_CurrentFont;     ///< the language's legacy font
    plat::FontAsset m_CurrentTMPFont;  ///< the language's mesh-text font
    bool m_UseEnglishFont = true;      ///< the language uses a Latin-script font
    std::vector<std::string> missingIds;
    std::vector<std::string> exchangeIds;
    std::string m_CurrentLanguage = "EN";

    /// The remapped id's text; "NULL" when the dictionary has none.
    std::string GetTextByID(std::string_view id) const;

    bool IsEnglish() const { return m_CurrentLanguage == "EN"; }
    bool IsCNS() const { return m_CurrentLanguage == "CNS"; }
    bool IsCNT() const { return m_CurrentLanguage == "CNT"; }
    bool IsJP() const { return m_CurrentLanguage == "JP"; }
    bool IsKR() const { return m_CurrentLanguage == "KR"; }
    bool IsFR() const { return m_CurrentLanguage == "FR"; }
    bool IsRU() const { return m_CurrentLanguage == "RU"; }
    bool IsVN() const { return m_CurrentLanguage == "VN"; }

    /// A room or object title as it stands inside a sentence ("upgrade the
    /// counter"): lower-cased, except in German, which writes every noun
    /// with a capital.
    static std::string TitleInSentence(std::string_view title);
    /// `text` in capitals by the current language's rules: the scripts'
    /// culture-neutral upper case (plat::Utf8::ToUpper), and in Turkish the
    /// dotted i becomes the dotted capital İ.
    static std::string UpperCase(std::string_view text);

    /// Switches to `code` when it differs from the current one: reloads the
    /// texts and fonts, stores the preference "Language" and fires
    /// "LanguageChanged".
    void ChangeLanguage(std::string_view code);
    /// Reads the current language's file and picks its fonts.
    void LoadCurrentLanguage();

    /// The language code of a system language name (Application::systemLanguage).
    static std::string LanguageCode(std::string_view systemLanguage);
    /// The sixteen codes the game has texts for, English first.
    static const std::vector<std::string_view>& LanguageCodes();
    /// True for one of LanguageCodes() (upper case, as they are written).
    static bool IsLanguageCode(std::string_view code);
    /// A developer's choice of language that wins over the system language
    /// at start (--language); "" goes back to the system language.
    static void SetLanguageOverride(std::string_view code);
    /// The language a manager starts in: the override, else the code of the
    /// system language.
    static std::string StartLanguage();
    /// The font pair of a language: {legacy font path, mesh-text font path}
    /// and whether it is a Latin-script font.
    struct FontChoice {
        std::string_view font;
        std::string_view meshFont;
        bool english = true;
    };
    static FontChoice FontFor(std::string_view code);
    /// One line of a language file: false when it holds no text.
    static bool ParseLine(std::string_view line, std::string& id, std::string& text);
    /// The texts of a language file; the first of two equal ids is kept.
    static std::unordered_map<std::string, std::string> ParseLanguageFile(std::string_view text);
    /// The trimmed lines of a list asset; empty when the asset is missing.
    static std::vector<std::string> ReadIdList(std::string_view resourcePath);
    /// The resource path of a language's file.
    static std::string LanguagePath(std::string_view code);

    /// Start: language, fake ids, texts and fonts, remap lists; the manager
    /// is kept across scene loads.
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace mh
