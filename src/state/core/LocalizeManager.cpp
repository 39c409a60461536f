/*
 * Answers text ids with strings of the current language, read from one language file into a
 * dictionary, and picks the fonts that go with it. Awake publishes the component, chooses the
 * start language and loads texts, fonts and remap lists; the static helpers then reach that
 * instance through Instance() and have an answer ready when there is none. ChangeLanguage swaps
 * the dictionary and fonts before it fires the event, so a listener that asks for a text again
 * gets the new language. An id without a text yields "NULL" instead of an error.
 */
#include "core/LocalizeManager.h"

#include <algorithm>
#include <cctype>

#include "core/EventManager.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/SceneSingleton.h"
#include "platform/TextAsset.h"
#include "platform/Utf8.h"

namespace mh {
namespace {

// Stands in for a protected comma while a line is split; a control character
// that no language file holds.
constexpr std::string_view kProtectedComma = "\x1F";

struct LanguageEntry {
    std::string_view systemLanguage;
    std::string_view code;
};

// Two system names share CNS, so these sixteen rows hold fifteen codes; EN is not listed because
// LanguageCode returns it when no row matches.
constexpr LanguageEntry kLanguages[] = {
    {"Chinese", "CNS"},
    {"ChineseSimplified", "CNS"},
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
};

// A function-local static is built on first use, so the override can be set before a manager
// exists.
std::string& LanguageOverride() {
    static std::string code;
    return code;
}

}  // namespace

LocalizeManager* LocalizeManager::Instance() {
    return plat::SceneSingleton<LocalizeManager>::Get();
}

std::string LocalizeManager::Text(std::string_view id) {
    LocalizeManager* m = Instance();
    return m ? m->GetTextByID(id) : std::string("NULL");
}

std::string LocalizeManager::LanguageCode(std::string_view systemLanguage) {
    for (const auto& l : kLanguages)
        if (l.systemLanguage == systemLanguage) return std::string(l.code);
    return "EN";
}

const std::vector<std::string_view>& LocalizeManager::LanguageCodes() {
    // Built once. The views point at string literals and stay valid for the whole run; the find
    // keeps CNS from being listed twice.
    static const std::vector<std::string_view> codes = [] {
        std::vector<std::string_view> out{"EN"};
        for (const auto& l : kLanguages)
            if (std::find(out.begin(), out.end(), l.code) == out.end()) out.push_back(l.code);
        return out;
    }();
    return codes;
}

bool LocalizeManager::IsLanguageCode(std::string_view code) {
    const auto& codes = LanguageCodes();
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Read when StartLanguage is next called; a manager that is already running keeps its language.
void LocalizeManager::SetLanguageOverride(std::string_view code) {
    LanguageOverride() = std::string(code);
}

std::string LocalizeManager::StartLanguage() {
    if (!LanguageOverride().empty()) return LanguageOverride();
    return LanguageCode(plat::Application::systemLanguage());
}

// TR and RU have a font of their own but still count as Latin-script for the flag; codes not named
// here share the last pair.
LocalizeManager::FontChoice LocalizeManager::FontFor(std::string_view code) {
    if (code == "CNS") return {"Font/ChineseS", "Font/ChineseS SDF", false};
    if (code == "CNT") return {"Font/ChineseT", "Font/ChineseT SDF", false};
    if (code == "JP") return {"Font/Japanese", "Font/Japanese SDF", false};
    if (code == "KR") return {"Font/Korean", "Font/Korean SDF", false};
    if (code == "TR" || code == "RU")
        return {"Font/LiberationSans", "Font/LiberationSans SDF", true};
    return {"Font/TCCB____", "Font/English SDF", true};
}

std::string LocalizeManager::LanguagePath(std::string_view code) {
    return "Translated/" + std::string(code) + "/LocalizationText";
}

bool LocalizeManager::ParseLine(std::string_view raw, std::string& id, std::string& text) {
    std::string line(raw);
    // Must come before the search for commas, or a protected one would split the line. "7, Hi<,>
    // you<br>!,x" gives id "7" and text " Hi, you", a line break and "!": only the id is trimmed.
    plat::Utf8::ReplaceAll(line, "<,>", kProtectedComma);
    size_t first = line.find(',');
    if (first == std::string::npos) return false;
    size_t second = line.find(',', first + 1);
    std::string_view key = plat::Utf8::Trim(std::string_view(line).substr(0, first));
    if (key.empty()) return false;
    // The outputs are first written here, so a line that is refused leaves both strings as they
    // were.
    id = std::string(key);
    plat::Utf8::ReplaceAll(id, kProtectedComma, ",");
    text = line.substr(first + 1,
                       second == std::string::npos ? std::string::npos : second - first - 1);
    plat::Utf8::ReplaceAll(text, "<br>", "\n");
    plat::Utf8::ReplaceAll(text, kProtectedComma, ",");
    return true;
}

std::unordered_map<std::string, std::string> LocalizeManager::ParseLanguageFile(
    std::string_view text) {
    std::unordered_map<std::string, std::string> out;
    std::string id, value;
    // The moved-from strings can be reused because ParseLine assigns both anew before it returns
    // true.
    for (std::string_view line : plat::TextAsset::SplitLines(plat::TextAsset::StripBom(text)))
        if (ParseLine(line, id, value)) out.emplace(std::move(id), std::move(value));
    return out;
}

std::vector<std::string> LocalizeManager::ReadIdList(std::string_view resourcePath) {
    std::vector<std::string> out;
    auto text = plat::TextAsset::Load(resourcePath);
    if (!text) return out;
    // Empty lines are kept as entries: the remap lists are paired by index, and dropping one would
    // shift the pairs after it.
    for (std::string_view line : plat::TextAsset::SplitLines(*text))
        out.emplace_back(plat::Utf8::Trim(line));
    return out;
}

std::string LocalizeManager::GetTextByID(std::string_view id) const {
    // A remap pair exists only where both lists have a line.
    const size_t pairs = std::min(missingIds.size(), exchangeIds.size());
    // The first match wins and is followed once; the exchanged id is not itself looked up in
    // missingIds.
    for (size_t i = 0; i < pairs; ++i)
        if (missingIds[i] == id) {
            id = exchangeIds[i];
            break;
        }
    auto it = m_Dictionary.find(std::string(id));
    return it != m_Dictionary.end() ? it->second : std::string("NULL");
}

std::string LocalizeManager::TitleInSentence(std::string_view title) {
    const LocalizeManager* m = Instance();
    if (m && m->m_CurrentLanguage == "DE") return std::string(title);
    return plat::Utf8::ToLower(title);
}

std::string LocalizeManager::UpperCase(std::string_view text) {
    const LocalizeManager* m = Instance();
    if (!m || m->m_CurrentLanguage != "TR") return plat::Utf8::ToUpper(text);
    std::string turkish(text);
    // Has to precede ToUpper, which knows no Turkish rule and would turn the i into a plain I.
    plat::Utf8::ReplaceAll(turkish, "i", "\xC4\xB0");  // U+0130
    return plat::Utf8::ToUpper(turkish);
}

void LocalizeManager::LoadCurrentLanguage() {
    // Cleared before loading, so a failed load leaves no texts of the previous language behind.
    m_Dictionary.clear();
    auto text = plat::TextAsset::Load(LanguagePath(m_CurrentLanguage));
    // Only the text source falls back; m_CurrentLanguage keeps the requested code, which the font
    // choice below and the Is... checks rely on.
    if (!text && m_CurrentLanguage != "EN") {
        plat::Log::Info("no texts for language " + m_CurrentLanguage + "; English is shown");
        text = plat::TextAsset::Load(LanguagePath("EN"));
    }
    if (text)
        m_Dictionary = ParseLanguageFile(*text);
    else
        plat::Log::Warning("the English language file " + LanguagePath("EN") +
                           " is missing; every text shows NULL");
    FontChoice f = FontFor(m_CurrentLanguage);
    m_CurrentFont = plat::FontAsset::Load(f.font);
    m_CurrentTMPFont = plat::FontAsset::Load(f.meshFont);
    m_UseEnglishFont = f.english;
}

// A code without a language file is accepted too: it becomes current and is stored, while the
// texts shown are English.
void LocalizeManager::ChangeLanguage(std::string_view code) {
    if (code == m_CurrentLanguage) return;
    m_CurrentLanguage = std::string(code);
    LoadCurrentLanguage();
    plat::PlayerPrefs::SetString("Language", m_CurrentLanguage);
    EventManager::TriggerEvent(GameEvents::LanguageChanged);
}

void LocalizeManager::Awake() {
    plat::SceneSingleton<LocalizeManager>::Publish(this, this);
    m_Dictionary.clear();
    m_CurrentLanguage = StartLanguage();
    m_Ids = ReadIdList("FakeIdToId");
    // Loads directly and not through ChangeLanguage, so starting up neither writes the preference
    // nor fires LanguageChanged.
    LoadCurrentLanguage();
    // The remap lists are applied at look-up time, so they can be read after the dictionary is
    // filled.
    missingIds = ReadIdList("MissingIdReal");
    exchangeIds = ReadIdList("MissingIdExchange");
    plat::Engine::Get().DontDestroyOnLoad(gameObject());
}

void LocalizeManager::OnDestroy() {
    plat::SceneSingleton<LocalizeManager>::Withdraw(this);
}

}  // namespace mh
