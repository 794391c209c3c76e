/*
 * Gives the game its persistent profile and its read-only catalogue through one component. Profile
 * getters and setters go straight to the current preference store, with lists packed into
 * dash-separated strings, so nothing is cached here. Awake publishes the instance, loads the
 * catalogue arrays and then runs the first-launch step. The Entry helpers read catalogue entries
 * tolerantly, turning missing or mistyped values into 0 or an empty string, so callers can pass a
 * failed lookup straight on.
 */
#include "profile/Func.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/data/Prefs.h"
#include "engine/platform/SystemLanguage.h"

using eng::Json;

Func* Func::_instance = nullptr;
// Replaceable, and may be empty: FirstTimePlay then treats the system language as an empty string.
std::function<std::string()> Func::SystemLanguageSource = [] {
    return eng::platform::SystemLanguage();
};
std::function<void()> Func::AfterFirstLaunch;

namespace {
// Fetched on each access, so a change of the current store takes effect at once.
eng::PrefsStore& Store() {
    return eng::prefs::Current();
}
// For example, prefix "BestScore" and ID 3 give "BestScore3".
std::string Key(const char* prefix, int id) {
    return prefix + std::to_string(id);
}
}  // namespace

void Func::Awake() {
    _instance = this;
    LoadCatalogue();
    // Comes last so that the AfterFirstLaunch hook finds the instance and the catalogue ready.
    FirstTimePlay();
}

void Func::OnDestroy() {
    // A newer instance may have taken over in its own Awake, and it must not be cleared by the old
    // one.
    if (_instance == this) _instance = nullptr;
}

// [SECTION] encodings

std::string Func::EncodeIds(const std::vector<int>& ids) {
    // {1, 4, 12} becomes "1-4-12", and an empty list becomes an empty string.
    std::string out;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i) out += '-';
        out += std::to_string(ids[i]);
    }
    return out;
}

// Keeps empty pieces: "5--7" gives "5", "" and "7". Empty text gives one empty piece, so the
// result always has at least one element.
std::vector<std::string> Func::SplitText(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t dash = text.find('-', start);
        out.push_back(
            text.substr(start, dash == std::string::npos ? std::string::npos : dash - start));
        if (dash == std::string::npos) break;
        start = dash + 1;
    }
    return out;
}

// Reverses SplitText as long as no element contains a dash, since that would come back as two
// pieces.
std::string Func::JoinText(const std::vector<std::string>& list) {
    std::string out;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out += '-';
        out += list[i];
    }
    return out;
}

std::vector<int> Func::DecodeIds(const std::string& text) {
    // The separator doubles as a minus sign only at the very start ("-1" would be one piece
    // split in two); the writers only store non-negative IDs, so a plain split is exact.
    std::vector<int> out;
    for (const std::string& piece : SplitText(text)) {
        int v = 0;
        auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
        // The whole piece must be a number that fits an int, so "12a" and an overflowing value are
        // dropped while their neighbours stay: "1-x-4" gives {1, 4}.
        if (ec != std::errc() || end != piece.data() + piece.size()) {
            eng::log::Error(
                eng::Str("profile: damaged ID list \"", text, "\": skipped piece \"", piece, "\""));
            continue;
        }
        out.push_back(v);
    }
    return out;
}

// The default is an encoded list too and takes the same path, so "1" yields {1}.
std::vector<int> Func::ReadIds(const char* key, const char* def) {
    return DecodeIds(Store().GetString(key, def));
}

void Func::WriteIds(const char* key, const std::vector<int>& ids) {
    Store().SetString(key, EncodeIds(ids));
}

// [SECTION] profile

float Func::Coin() {
    return Store().GetFloat("Coin", 0);
}
void Func::Coin(float value) {
    Store().SetFloat("Coin", value);
}
// Map 1 is open in a fresh profile. The list is a copy, so to unlock something a caller appends to
// it and passes the whole list to the setter.
std::vector<int> Func::MapUnLock() {
    return ReadIds("MapUnLock", "1");
}
void Func::MapUnLock(const std::vector<int>& ids) {
    WriteIds("MapUnLock", ids);
}
std::vector<int> Func::StickUnLock() {
    return ReadIds("StickUnLock", "1");
}
void Func::StickUnLock(const std::vector<int>& ids) {
    WriteIds("StickUnLock", ids);
}
// Props and vehicles start with ID 0 unlocked, whereas maps and sticks start with ID 1.
std::vector<int> Func::PropUnLock() {
    return ReadIds("PropUnLock", "0");
}
void Func::PropUnLock(const std::vector<int>& ids) {
    WriteIds("PropUnLock", ids);
}
std::vector<int> Func::VehicleUnLock() {
    return ReadIds("VehicleUnLock", "0");
}
void Func::VehicleUnLock(const std::vector<int>& ids) {
    WriteIds("VehicleUnLock", ids);
}

// Overwrites without comparing, so the caller must check that the score is really higher.
void Func::SetBestScore(int ID, int score) {
    Store().SetInt(Key("BestScore", ID), score);
}
int Func::GetBestScore(int ID) {
    return Store().GetInt(Key("BestScore", ID), 0);
}

float Func::Sound() {
    return Store().GetFloat("Sound", 1);
}
void Func::Sound(float value) {
    Store().SetFloat("Sound", value);
}
float Func::Slow() {
    return Store().GetFloat("Slow", 1);
}
void Func::Slow(float value) {
    Store().SetFloat("Slow", value);
}
float Func::StickManCurrent() {
    return Store().GetFloat("StickManCurrent", 1);
}
void Func::StickManCurrent(float value) {
    Store().SetFloat("StickManCurrent", value);
}

void Func::SetWatchVideoStickShop(int ID, int index) {
    Store().SetInt(Key("WatchVideoStickShop", ID), index);
}
// A counter never stored and one that has reached 0 read the same.
int Func::GetWatchVideoStickShop(int ID) {
    return Store().GetInt(Key("WatchVideoStickShop", ID), 0);
}
// The key text differs from the method name; changing it would orphan the counts already stored.
void Func::SetWatchVideoVehicleShop(int ID, int index) {
    Store().SetInt(Key("WatchVideoStickVehicleShop", ID), index);
}
int Func::GetWatchVideoVehicleShop(int ID) {
    return Store().GetInt(Key("WatchVideoStickVehicleShop", ID), 0);
}
void Func::SetWatchVideoPropShop(int ID, int index) {
    Store().SetInt(Key("WatchVideoStickPropShop", ID), index);
}
int Func::GetWatchVideoPropShop(int ID) {
    return Store().GetInt(Key("WatchVideoStickPropShop", ID), 0);
}

float Func::MissionSaveCurrentCount() {
    return Store().GetFloat("MissionSaveCurrentCount", 0);
}
void Func::MissionSaveCurrentCount(float v) {
    Store().SetFloat("MissionSaveCurrentCount", v);
}
float Func::MissionSaveEndCount() {
    return Store().GetFloat("MissionSaveEndCount", 0);
}
void Func::MissionSaveEndCount(float v) {
    Store().SetFloat("MissionSaveEndCount", v);
}
std::string Func::MissionSaveName() {
    return Store().GetString("MissionSaveName", "");
}
void Func::MissionSaveName(const std::string& v) {
    Store().SetString("MissionSaveName", v);
}
std::string Func::PartBreakBoneMission() {
    return Store().GetString("PartBreakBoneMission", "");
}
void Func::PartBreakBoneMission(const std::string& v) {
    Store().SetString("PartBreakBoneMission", v);
}
// The default of -1 keeps "never stored" distinct from a stored 0.
int Func::OneTimeMission() {
    return Store().GetInt("OneTimeMission", -1);
}
void Func::OneTimeMission(int v) {
    Store().SetInt("OneTimeMission", v);
}
int Func::CoinGetAfterCompleteMission() {
    return Store().GetInt("CoinGetAfterCompleteMission", 10);
}
void Func::CoinGetAfterCompleteMission(int v) {
    Store().SetInt("CoinGetAfterCompleteMission", v);
}

// With nothing stored this returns one empty string, not an empty list, so testing the size does
// not reveal a missing reward.
std::vector<std::string> Func::DailyReward() {
    return SplitText(Store().GetString("DailyReward", ""));
}
void Func::DailyReward(const std::vector<std::string>& list) {
    Store().SetString("DailyReward", JoinText(list));
}
int Func::DailyCount() {
    return Store().GetInt("DailyCount", 0);
}
void Func::DailyCount(int v) {
    Store().SetInt("DailyCount", v);
}
int Func::CurrentDay() {
    return Store().GetInt("CurrentDay", 0);
}
void Func::CurrentDay(int v) {
    Store().SetInt("CurrentDay", v);
}
int Func::DaillyIdGift() {
    return Store().GetInt("DaillyIdGift", 0);
}
void Func::DaillyIdGift(int v) {
    Store().SetInt("DaillyIdGift", v);
}

// Stored as a float, 1 for true and -1 for false; a missing key counts as false.
bool Func::IsRate() {
    return Store().GetFloat("Rate", -1) == 1.0f;
}
void Func::IsRate(bool value) {
    Store().SetFloat("Rate", value ? 1.0f : -1.0f);
}

std::string Func::Language() {
    return Store().GetString("Language", "English");
}
void Func::Language(const std::string& value) {
    Store().SetString("Language", value);
}

void Func::FirstTimePlay() {
    eng::PrefsStore& store = Store();
    // The marker has three outcomes: present means a known profile, an error means it cannot be
    // told, and absent leads on to the recovery test and the first-launch step.
    eng::PrefStatus marker = store.HasKey("New");
    if (marker == eng::PrefStatus::Ok) return;
    if (marker == eng::PrefStatus::Error || !store.Healthy()) {
        // An unreadable profile is not a new one: erasing it would lose the player's progress.
        eng::log::Error("profile store unreadable: first-launch step skipped, nothing erased");
        return;
    }
    if (store.Recovered()) {
        // The marker was lost with a damaged page; what survived is the player's, keep it.
        eng::log::Error("profile was recovered from a damaged file: keeping the surviving values");
        // Writing the marker again makes the next launch return at the first test. Language
        // detection and the hook are skipped here, as this is not a new player.
        store.SetString("New", "Choi Lan dau ne");
        return;
    }
    // Erasing has to come before the marker is written; the other way round the marker would
    // vanish and each launch would erase the profile again.
    store.EraseAll();
    store.SetString("New", "Choi Lan dau ne");
    std::string lang = SystemLanguageSource ? SystemLanguageSource() : std::string();
    // Any other language, say "French", stores nothing, and Language() then falls back to
    // "English".
    if (lang == "English" || lang == "Spanish" || lang == "Russian")
        store.SetString("Language", lang);
    // Runs after the erase, so values the hook stores survive.
    if (AfterFirstLaunch) AfterFirstLaunch();
}

void Func::KeepLastGood() {
    Store().SaveLastGood();
}

bool Func::FlushProfile() {
    return Store().Flush();
}

// [SECTION] catalogue

Json Func::_JsonData(const std::string& namePatch) {
    auto json = eng::resources::LoadJson(namePatch);
    // nullptr becomes a JSON null, which LoadCatalogue recognises as not an array and replaces
    // with an empty one.
    if (!json) return nullptr;  // missing or not JSON: already logged with the path
    if (!json->is_array()) {
        eng::log::Error(eng::Str("catalogue ", namePatch, " is not a JSON array"));
        return nullptr;
    }
    return *json;
}

void Func::LoadCatalogue() {
    auto load = [this](const char* path) {
        Json j = _JsonData(path);
        return j.is_array() ? j : Json::array();  // the game goes on with an empty list
    };
    PoseStick = load("Data/Pose");
    MapData = load("Data/Map");
    PropData = load("Data/Props");
    StickManShop = load("Data/StickShop");
    VehicleShop = load("Data/VehicleShop");
}

// The first match wins, and an entry without a numeric ID counts as ID 0. The pointer leads into
// the array, so it must not be kept across a reload of the catalogue.
const Json* Func::FindById(const Json& array, int ID) {
    for (const Json& entry : array)
        if (EntryInt(&entry, "ID") == ID) return &entry;
    return nullptr;
}

std::vector<std::string> Func::StringNamePose(const std::string& namePose) {
    // There is no early exit, so the last entry with the name wins. An unknown name leaves
    // nodeName as it was, and the previously chosen pose set is returned again; the error below is
    // reached only when none was ever chosen.
    for (const Json& entry : PoseStick)
        if (EntryText(&entry, "Name") == namePose) nodeName = entry;
    if (nodeName.is_null()) {
        eng::log::Error(eng::Str("no pose set named \"", namePose, "\" and none chosen before"));
        return {};
    }
    return SplitText(EntryText(&nodeName, "NameAnim"));
}

int Func::EntryInt(const Json* entry, const char* key) {
    // Accepts null, so a FindById result can be passed without a check.
    if (!entry || !entry->is_object()) return 0;
    auto it = entry->find(key);
    if (it == entry->end() || !it->is_number()) return 0;
    // Saturate: a catalogue number past the int range must not wrap or be undefined.
    double v = it->is_number_unsigned()  ? double(it->get<uint64_t>())
               : it->is_number_integer() ? double(it->get<int64_t>())
                                         : it->get<double>();
    // Clamping would let NaN through, and converting it to int is undefined.
    if (std::isnan(v)) return 0;
    // A double holds both int limits exactly. Fractions are cut towards zero, so 2.9 gives 2, and
    // 3e10 gives 2147483647.
    return int(std::clamp(v, double(INT32_MIN), double(INT32_MAX)));
}

// Numbers are not converted: a field holding 5 instead of "5" gives an empty string.
std::string Func::EntryText(const Json* entry, const char* key) {
    if (!entry || !entry->is_object()) return {};
    auto it = entry->find(key);
    if (it == entry->end() || !it->is_string()) return {};
    return it->get<std::string>();
}

// "1.5:-2" gives (1.5, -2, 0). On failure `out` keeps its old value, because it is assigned only
// after both numbers parse.
bool Func::ParsePosi(const std::string& text, eng::Vec3& out) {
    size_t colon = text.find(':');
    if (colon == std::string::npos) return false;
    auto number = [](const std::string& s, float& v) {
        if (s.empty()) return false;
        const char* b = s.data();
        // std::from_chars rejects a leading plus sign, so it is stepped over first.
        if (*b == '+') ++b;
        auto [end, ec] = std::from_chars(b, s.data() + s.size(), v);
        // Requiring the full length refuses trailing text, so "1:2:3" fails on its second part
        // "2:3".
        return ec == std::errc() && end == s.data() + s.size();
    };
    float x = 0, y = 0;
    if (!number(text.substr(0, colon), x) || !number(text.substr(colon + 1), y)) return false;
    out = {x, y, 0};
    return true;
}

void RegisterProfileComponents() {
    // No fields are listed because the component's data comes from the store and the catalogue
    // files.
    eng::Register<Func>("Func");
}
