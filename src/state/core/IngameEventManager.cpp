/*
 * Turns the authored JSON of each seasonal event into a checked IngameEventConfig and runs the one
 * event picked from them. FromJson reads every field through one Reader whose first fault stops
 * all further reading, so a configuration is either complete or absent. Start fills m_Configs and
 * then starts CoSelect, which copies the pick into m_CurrentEventConfig; the static queries, the
 * countdowns and the join and leave routines all work from that copy. The selection, m_Playing and
 * the configurations are static and outlive a manager instance, while the refill counter and the
 * countdown texts belong to the instance. Time-based answers need both a current event and a
 * loaded network clock.
 */
#include "core/IngameEventManager.h"

#include "core/GameManager.h"
#include "core/GlobalConfig.h"
#include "core/IngameEventRules.h"
#include "core/KeyString.h"
#include "core/PlayerInfo.h"
#include "core/SaveKeys.h"
#include "platform/Application.h"
#include "platform/DateText.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/Routine.h"
#include "platform/SceneSingleton.h"
#include "platform/Tween.h"
#include "services/NetworkTimeClient.h"

namespace mh {

// The month is tested before the day, so DaysInMonth is asked only about months 1 to 12.
bool IE_Datetime::IsValid() const {
    return m_Year >= 1970 && m_Month >= 1 && m_Month <= 12 && m_Day >= 1 &&
           m_Day <= plat::DateText::DaysInMonth(m_Year, m_Month);
}

// Dates are compared through this value: 2 January 1970 gives 86,400,000. Call it on valid dates;
// Reader::Date lets no other through.
std::int64_t IE_Datetime::DayStart() const {
    return plat::DateText::FromCivil({m_Year, m_Month, m_Day, 0, 0, 0});
}

namespace {

// The readers below leave `out` as it is for a missing member and say what
// is wrong with a present one of the wrong kind.
class Reader {
  public:
    // The error text doubles as the state: empty means no fault so far. It must therefore be empty
    // on entry, which FromJson ensures by clearing it first. Both arguments are held by reference
    // and must outlive the reader.
    Reader(const plat::Json& doc, std::string& error) : m_doc(doc), m_error(error) {}
    bool ok() const { return m_error.empty(); }

    // After a fault this returns null even for a member that exists, which turns the later
    // optional reads into no-ops. That is why FromJson can list its reads without testing each
    // one.
    const plat::Json* Find(const char* name) {
        if (!ok()) return nullptr;
        auto it = m_doc.find(name);
        return it == m_doc.end() ? nullptr : &*it;
    }
    // Keeps the first fault only; later ones are dropped, so the message names the earliest
    // problem in reading order.
    void Fail(const std::string& where, const std::string& what) {
        if (ok()) m_error = where + ": " + what;
    }

    void String(const char* name, std::string& out) {
        if (const plat::Json* j = Find(name)) {
            if (j->is_string())
                out = j->get<std::string>();
            else
                Fail(name, "expected a text");
        }
    }
    // A number written with a decimal point, such as 3.0, is stored by the JSON library as
    // floating point and is refused here.
    void Int(const char* name, int& out) {
        if (const plat::Json* j = Find(name)) {
            if (j->is_number_integer())
                out = j->get<int>();
            else
                Fail(name, "expected a whole number");
        }
    }
    // The element type decides what passes: a list of int takes whole numbers only, a list of
    // double takes 2 as well as 1.5. A bad entry can leave `out` partly filled, which does no harm
    // because the fault makes FromJson return nothing.
    template <typename T>
    void Numbers(const char* name, std::vector<T>& out) {
        const plat::Json* j = Find(name);
        if (!j) return;
        if (!j->is_array()) return Fail(name, "expected a list of numbers");
        out.clear();
        for (const auto& v : *j) {
            if (!(std::is_integral_v<T> ? v.is_number_integer() : v.is_number()))
                return Fail(name, "expected a list of numbers, got " + v.dump());
            out.push_back(v.get<T>());
        }
    }
    // Unlike the other readers, a missing member is a fault here. Once an earlier fault exists,
    // Find gives null and this reports "missing" too, but Fail keeps the earlier message.
    void Date(const char* name, IE_Datetime& out) {
        const plat::Json* j = Find(name);
        if (!j)
            return Fail(name, "missing; expected {\"m_Day\": d, \"m_Month\": m, \"m_Year\": y}");
        if (!j->is_object())
            return Fail(name, "expected {\"m_Day\": d, \"m_Month\": m, \"m_Year\": y}");
        // Parts are collected in a local date, so `out` changes only when all three are present
        // and name a real day.
        IE_Datetime d;
        for (auto [key, field] : {std::pair{"m_Day", &d.m_Day}, std::pair{"m_Month", &d.m_Month},
                                  std::pair{"m_Year", &d.m_Year}}) {
            auto v = j->find(key);
            if (v == j->end() || !v->is_number_integer())
                return Fail(name, std::string(key) + ": expected a whole number");
            *field = v->get<int>();
        }
        if (!d.IsValid())
            return Fail(name, "no such day " + std::to_string(d.m_Day) + "/" +
                                  std::to_string(d.m_Month) + "/" + std::to_string(d.m_Year));
        out = d;
    }
    // Takes the member's name as text; its number is refused. The result is returned as well as
    // recorded, so that callers can leave their loop before storing a half-read entry.
    template <typename E>
    bool Enum(const plat::Json& j, const std::string& where, E& out) {
        if (j.is_string() && EnumUtil::TryParse(j.get<std::string>(), out)) return true;
        Fail(where,
             "expected a member name of " + EnumTableOf(E{}).TypeName() + ", got " + j.dump());
        return false;
    }
    // The catalogue is expected to hold card id n at index n - 1, so id 7 is looked up at index 6.
    // When that slot is missing or holds another id, the result is a default card carrying only
    // the id, and this still counts as success.
    bool CardById(const plat::Json& j, const std::string& where, const std::vector<Card>& catalogue,
                  Card& out) {
        if (!j.is_number_integer() || j.get<int>() < 1 ||
            j.get<int>() > GlobalConfig::MAX_CARD_ID) {
            Fail(where, j.dump() + " is not a card id (1 to " +
                            std::to_string(GlobalConfig::MAX_CARD_ID) + ")");
            return false;
        }
        const int id = j.get<int>();
        out = Card{};
        out.m_Id = id;
        if (id <= static_cast<int>(catalogue.size()) && catalogue[id - 1].m_Id == id)
            out = catalogue[id - 1];
        return true;
    }

  private:
    const plat::Json& m_doc;
    std::string& m_error;
};

// "Events/IE_Christmas" gives "IE_Christmas"; a path without a slash is returned whole. The result
// keys saved flags, so renaming a configuration file detaches it from what players have stored.
std::string KeyOf(std::string_view resourcePath) {
    const size_t slash = resourcePath.find_last_of('/');
    return std::string(slash == std::string_view::npos ? resourcePath
                                                       : resourcePath.substr(slash + 1));
}

}  // namespace

std::optional<IngameEventConfig> IngameEventConfig::FromJson(const plat::Json& doc, std::string key,
                                                             const std::vector<Card>& catalogue,
                                                             std::string& error) {
    error.clear();
    if (!doc.is_object()) {
        error = "expected an object of the event's fields";
        return std::nullopt;
    }
    IngameEventConfig c;
    c.m_Name = std::move(key);
    Reader r(doc, error);
    r.String("m_EventName", c.m_EventName);
    r.String("m_MachineName", c.m_MachineName);
    r.String("m_SceneName", c.m_SceneName);
    r.String("m_EventButtonIcon", c.m_EventButtonIcon);
    r.String("m_EventButtonIconWaiting", c.m_EventButtonIconWaiting);
    r.String("m_TokenIcon", c.m_TokenIcon);
    r.String("m_Description", c.m_Description);
    r.Date("m_StartDate", c.m_StartDate);
    r.Date("m_JoinDate", c.m_JoinDate);
    r.Date("m_EndDate", c.m_EndDate);
    // Testing ok() in the loop condition covers two cases: a member that is not a list is never
    // walked, and the first bad id ends the loop.
    if (const plat::Json* cards = r.Find("m_CardAvailable")) {
        if (!cards->is_array()) r.Fail("m_CardAvailable", "expected a list of card ids");
        for (size_t i = 0; r.ok() && i < cards->size(); ++i) {
            Card card;
            if (r.CardById((*cards)[i], "m_CardAvailable", catalogue, card))
                c.m_CardAvailable.push_back(std::move(card));
        }
    }
    if (const plat::Json* ms = r.Find("m_Milestones")) {
        if (!ms->is_array()) r.Fail("m_Milestones", "expected a list of milestones");
        for (size_t i = 0; r.ok() && i < ms->size(); ++i) {
            const plat::Json& m = (*ms)[i];
            const std::string where = "m_Milestones[" + std::to_string(i) + "]";
            IE_Milestone out;
            auto req = m.find("m_Required");
            // The is_object tests must come before value(), which throws when called on anything
            // but an object.
            if (!m.is_object() || req == m.end() || !req->is_object() ||
                !req->value("number", plat::Json()).is_number() ||
                !req->value("units", plat::Json()).is_number_integer()) {
                r.Fail(where,
                       "expected {\"m_Required\": {\"number\": n, \"units\": u}, "
                       "\"m_Reward\": ..., \"m_RewardAmount\": n}");
                break;
            }
            out.m_Required = BigNumber((*req)["number"].get<double>(), (*req)["units"].get<int>());
            // Brought to normal form before it is stored, since the rising-order check below
            // compares neighbouring requirements.
            out.m_Required.FixNumber();
            // A missing m_Reward is passed on as null, which Enum refuses, so the reward kind is
            // required. A missing m_RewardAmount merely becomes 0.
            if (!r.Enum(m.value("m_Reward", plat::Json()), where + ".m_Reward", out.m_Reward))
                break;
            out.m_RewardAmount = m.value("m_RewardAmount", 0);
            c.m_Milestones.push_back(out);
        }
    }
    r.Int("m_ChampionRewardDiamond", c.m_ChampionRewardDiamond);
    // Both cards are optional: without the member the default Card stays. The result of CardById
    // can be ignored because a bad id is caught by the final ok() test.
    for (auto [name, card] : {std::pair{"m_ChampionRewardCard1", &c.m_ChampionRewardCard1},
                              std::pair{"m_ChampionRewardCard2", &c.m_ChampionRewardCard2}})
        if (const plat::Json* j = r.Find(name)) r.CardById(*j, name, catalogue, *card);
    r.Int("m_Top50Diamond", c.m_Top50Diamond);
    r.Int("m_Top100Diamond", c.m_Top100Diamond);
    if (const plat::Json* rates = r.Find("m_MachineRNGRate")) {
        if (!rates->is_array()) r.Fail("m_MachineRNGRate", "expected a list of reward weights");
        for (size_t i = 0; r.ok() && i < rates->size(); ++i) {
            const plat::Json& e = (*rates)[i];
            const std::string where = "m_MachineRNGRate[" + std::to_string(i) + "]";
            IE_RNG_RATE rate;
            // The reward kind is required in every entry, while a missing m_Rate counts as weight
            // 0.
            if (!e.is_object() || !r.Enum(e.value("m_Reward", plat::Json()), where, rate.m_Reward))
                break;
            rate.m_Rate = e.value("m_Rate", 0);
            c.m_MachineRNGRate.push_back(rate);
        }
    }
    r.Numbers("m_MachineRNGMoneyRate", c.m_MachineRNGMoneyRate);
    r.Numbers("m_MachineRNGMoneyValue", c.m_MachineRNGMoneyValue);
    r.Numbers("m_MachineRNGLightRate", c.m_MachineRNGLightRate);
    r.Numbers("m_MachineRNGLightValue", c.m_MachineRNGLightValue);
    r.Int("m_MachineRNGLightPerRank", c.m_MachineRNGLightPerRank);
    r.Int("m_MachineRNGCardPerRank", c.m_MachineRNGCardPerRank);
    r.Int("m_MachineRNGDiamond", c.m_MachineRNGDiamond);
    r.String("m_BgEvent", c.m_BgEvent);

    // The rules the readers of the configuration rely on.
    if (r.ok() && !(c.m_StartDate.DayStart() <= c.m_JoinDate.DayStart() &&
                    c.m_JoinDate.DayStart() < c.m_EndDate.DayStart()))
        r.Fail("m_StartDate, m_JoinDate, m_EndDate",
               "expected start <= join < end (the event ends at 00:00 of the end day)");
    // Starts at the second milestone, so an empty list or a single milestone passes. Two equal
    // requirements are a fault.
    for (size_t i = 1; r.ok() && i < c.m_Milestones.size(); ++i)
        if (!c.m_Milestones[i].m_Required.IsBiggerAndNotEquals(c.m_Milestones[i - 1].m_Required))
            r.Fail("m_Milestones[" + std::to_string(i) + "]",
                   "requirements must rise from one milestone to the next");
    // Weights and multipliers are two parallel lists: three weights with two values are refused,
    // two empty lists pass.
    if (r.ok() && c.m_MachineRNGMoneyRate.size() != c.m_MachineRNGMoneyValue.size())
        r.Fail("m_MachineRNGMoneyValue",
               "expected as many values as m_MachineRNGMoneyRate weights");
    if (r.ok() && c.m_MachineRNGLightRate.size() != c.m_MachineRNGLightValue.size())
        r.Fail("m_MachineRNGLightValue",
               "expected as many values as m_MachineRNGLightRate weights");
    if (!r.ok()) return std::nullopt;
    return c;
}

IngameEventManager* IngameEventManager::Instance() {
    return plat::SceneSingleton<IngameEventManager>::Get();
}

void IngameEventManager::Awake() {
    // Published first, so Instance() finds the manager from here until OnDestroy withdraws it.
    plat::SceneSingleton<IngameEventManager>::Publish(this, this);
    if (!transform()->parent()) plat::Engine::Get().DontDestroyOnLoad(gameObject());
    // The selection is static, so one made by an earlier manager would otherwise remain current
    // until the new selection finishes.
    m_CurrentEventConfig.reset();
}

void IngameEventManager::OnDestroy() {
    plat::SceneSingleton<IngameEventManager>::Withdraw(this);
}

void IngameEventManager::Start() {
    // The configurations must be in m_Configs before CoSelect chooses from them.
    LoadConfigs();
    m_RefillFreeToken.Load();
    StartCoroutine(CoSelect());
}

void IngameEventManager::Update() {
    // Runs ahead of the early return below, so free tokens refill even with no event current or no
    // network time.
    m_RefillFreeToken.Update();
    const IngameEventConfig* config = CurrentEvent();
    const auto now = Now();
    if (!config || !now) return;
    // The texts show whole seconds: made again only when those change.
    const std::int64_t toEnd = config->m_EndDate.DayStart() - *now;
    const std::int64_t toStart = config->m_JoinDate.DayStart() - *now;
    const std::int64_t endSeconds = toEnd > 0 ? toEnd / 1000 : 0;
    const std::int64_t startSeconds = toStart > 0 ? toStart / 1000 : 0;
    // With 90,500 ms left the text is made for second 90; a frame later, at 90,480 ms, the second
    // is the same and the text is kept. The empty test forces the first text.
    if (endSeconds != m_endShownSeconds || m_TimeEndEvent.empty()) {
        m_TimeEndEvent = ierules::EndCountdown(toEnd);
        m_endShownSeconds = endSeconds;
    }
    if (startSeconds != m_startShownSeconds || m_TimeStartEvent.empty()) {
        m_TimeStartEvent = ierules::Countdown(toStart);
        m_startShownSeconds = startSeconds;
    }
}

// The pointer refers to the static selection, so it must not be kept across CheckEventAvailable or
// a new selection, which replace what it points to.
const IngameEventConfig* IngameEventManager::CurrentEvent() {
    return m_CurrentEventConfig ? &*m_CurrentEventConfig : nullptr;
}

std::string IngameEventManager::CurrentEventKey() {
    return m_CurrentEventConfig ? m_CurrentEventConfig->m_Name : std::string();
}

// Reads the stored flag on each call instead of the player's record, so it also works before a
// player exists. A flag never written counts as not joined.
bool IngameEventManager::IsJoined() {
    return m_CurrentEventConfig &&
           plat::PlayerPrefs::GetInt(SaveKeys::Key(KeyString::KEY_IE_JOINED, CurrentEventKey()),
                                     0) == 1;
}

std::optional<std::int64_t> IngameEventManager::Now() {
    const NetworkTimeClient* time = NetworkTimeClient::Instance();
    if (!time || !time->IsTimeLodaed) return std::nullopt;
    return time->GetCurrentDateTime();
}

std::int64_t IngameEventManager::EndTimeMs() {
    return m_CurrentEventConfig ? m_CurrentEventConfig->m_EndDate.DayStart() : 0;
}

// Measured from the join date; the start date plays no part here.
bool IngameEventManager::IsEventStarted() {
    const auto now = Now();
    return m_CurrentEventConfig && now && *now >= m_CurrentEventConfig->m_JoinDate.DayStart();
}

// True from the first millisecond of the end day. False can also mean that the time is not known
// yet, so it does not prove that the event is still running.
bool IngameEventManager::IsEventEnded() {
    const auto now = Now();
    return m_CurrentEventConfig && now && *now >= m_CurrentEventConfig->m_EndDate.DayStart();
}

// Without an event or network time the result is 0, the same value as at the exact moment of the
// end.
std::int64_t IngameEventManager::GetEndTime() {
    const auto now = Now();
    return m_CurrentEventConfig && now ? m_CurrentEventConfig->m_EndDate.DayStart() - *now : 0;
}

// Inside the event world the player's own income is the event's income. Outside it the player's
// figure belongs to the bank, so the score is rebuilt from the number and unit in the event record
// and normalised.
BigNumber IngameEventManager::EventScore(const PlayerInfo& player) {
    if (m_Playing) return player.m_BTotalMoneyIncome;
    BigNumber score(player.m_IngameEvent.m_TotalMoneyIncome,
                    player.m_IngameEvent.m_TotalMoneyIncomeUnit);
    score.FixNumber();
    return score;
}

void IngameEventManager::CheckEventAvailable() {
    m_CurrentEventConfig.reset();
    StartCoroutine(CoSelect());
}

// Selection needs network time, so without it the routine stays waiting and no event becomes
// current.
plat::Routine IngameEventManager::CoSelect() {
    for (int i = 0; i < 3; ++i) co_await plat::EndOfFrame();
    plat::WaitUntil timeKnown([] { return Now().has_value(); });
    co_await timeKnown;
    // The callback tells SelectEvent whether a key was joined with its reward still unclaimed,
    // which lets an event that is over stay selectable until the player collects.
    const auto picked = ierules::SelectEvent(m_Configs, *Now(), [](const std::string& key) {
        return plat::PlayerPrefs::GetInt(SaveKeys::Key(KeyString::KEY_IE_JOINED, key), 0) == 1 &&
               plat::PlayerPrefs::GetInt(SaveKeys::Key(KeyString::KEY_IE_REWARD_CLAIMED, key), 0) ==
                   0;
    });
    if (picked) {
        // A copy, so a later LoadConfigs that clears m_Configs leaves the current event intact. It
        // is set before LoadIngameEvent is called, so the new event is already current when the
        // record loads.
        m_CurrentEventConfig = m_Configs[*picked];
        GameManager* gm = GameManager::Instance();
        if (gm && gm->m_PlayerInfo) gm->m_PlayerInfo->LoadIngameEvent();
    }
    // Counted even when no event was picked, so a waiter can tell "finished with none" from "still
    // waiting".
    ++m_Selections;
}

void IngameEventManager::JoinEvent() {
    if (!m_CurrentEventConfig) return;
    plat::Tweens::KillAll();
    StartCoroutine(CoJoin());
}

plat::Routine IngameEventManager::CoJoin() {
    co_await plat::WaitForSeconds(0.3f);
    // Tested again because the selection can be cleared during the 0.3 s wait, for instance by
    // CheckEventAvailable.
    if (!m_CurrentEventConfig) co_return;
    GameManager* gm = GameManager::Instance();
    if (gm && gm->m_PlayerInfo)
        gm->m_PlayerInfo->m_IngameEvent.Join();
    else
        plat::PlayerPrefs::SetInt(SaveKeys::Key(KeyString::KEY_IE_JOINED, CurrentEventKey()), 1);
    // Set before the scene load is requested, so code asking during the load already sees the
    // event as being played.
    m_Playing = true;
    plat::Engine::Get().LoadScene(m_CurrentEventConfig->m_SceneName);
    if (m_OnSceneSwitched) m_OnSceneSwitched();
}

void IngameEventManager::OnLeaveEvent() {
    m_Playing = false;
    // Must come before CoLeave is started, or it would stop that routine too and the bank world
    // would never load. It also cancels a join still in its 0.3 s wait.
    StopAllCoroutines();
    plat::Tweens::KillAll();
    StartCoroutine(CoLeave());
}

plat::Routine IngameEventManager::CoLeave() {
    co_await plat::WaitForSeconds(0.3f);
    int world = plat::PlayerPrefs::GetInt("CurrentIdScene", 1);
    // Only worlds from 1 up to, but not including, IE_SCENE_INDEX are bank worlds. A stored 0, or
    // an event scene's index, falls back to world 1.
    if (world < 1 || world >= GlobalConfig::IE_SCENE_INDEX) world = 1;
    plat::Engine::Get().LoadScene(world);
    if (m_OnSceneSwitched) m_OnSceneSwitched();
}

// A fault found in the fields gets the path put in front, so the logged line names the file as
// well as the field.
std::optional<IngameEventConfig> IngameEventManager::LoadConfigFile(
    std::string_view resourcePath, const std::vector<Card>& catalogue, std::string& error) {
    const std::string path =
        plat::Application::dataRoot() + "/" + std::string(resourcePath) + ".json";
    auto doc = plat::ReadJsonFile(path, error);
    if (!doc) return std::nullopt;
    auto config = IngameEventConfig::FromJson(*doc, KeyOf(resourcePath), catalogue, error);
    if (!config) error = path + ": " + error;
    return config;
}

int IngameEventManager::LoadConfigs() {
    // The event's cards are copied from the catalogue, which may not have
    // started yet.
    CardManager* cards = CardManager::Instance();
    // Loads the catalogue early only when it is still empty and a file is named, so cards already
    // loaded are not read again.
    if (cards && cards->m_Cards.empty() && !cards->m_CatalogueFile.empty())
        cards->LoadCatalogueFile();
    // Gives the reference below something lasting to bind to when there is no CardManager. Event
    // cards then carry only their ids.
    static const std::vector<Card> kNoCatalogue;
    const std::vector<Card>& catalogue = cards ? cards->m_Cards : kNoCatalogue;
    // Cleared first so that a second call does not list events twice. Files are appended in
    // m_ConfigFiles order, which is the order of priority in the selection.
    m_Configs.clear();
    int faulty = 0;
    for (const std::string& file : m_ConfigFiles) {
        std::string error;
        if (auto config = LoadConfigFile(file, catalogue, error)) {
            m_Configs.push_back(std::move(*config));
        } else {
            ++faulty;
            plat::Log::Error("event configuration " + error + "; the event is left out");
        }
    }
    return faulty;
}

}  // namespace mh
