/*
 * Loads a JSON object of settings from the cache folder and then over HTTP, picks the value stored
 * under remoteConfigString and parses it into s3Data. Awake claims the shared instance and reads
 * the cached answer; Start checks the address and begins the fetch. Both sources pass through
 * Activate, which fills values_, and ReadValue, which raises isloadDataComplete for a parsed
 * record. Update polls the fetcher and passes a flagged record to the child components through
 * Apply. SetCacheFolder has to run before Awake, or the cached answer is not read.
 */
#include "services/ServiceController.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "services/AdmobController.h"
#include "services/Analytics.h"
#include "services/CommunityController.h"
#include "services/CrossPromotionController.h"

ServiceController* ServiceController::instance = nullptr;

namespace {
std::string& CacheFolderRef() {
    static std::string folder;
    return folder;
}
// Appended to the folder as it stands, so the folder must end with a separator: "saves/" gives
// "saves/remote_config.json", but "saves" gives "savesremote_config.json".
const char* kCacheFile = "remote_config.json";
constexpr float kLoadAgainMax = 300;
}  // namespace

std::string ServiceController::BuildSetting(const std::string& name) {
    if (name == "remoteConfigUrl") return WRECKDOLL_REMOTE_CONFIG_URL;
    if (name == "remoteConfigString") return WRECKDOLL_REMOTE_CONFIG_KEY;
    if (name == "storeUrl") return WRECKDOLL_STORE_URL;
    if (name == "gameTitle") return WRECKDOLL_GAME_TITLE;
    return "";
}

void ServiceController::SetCacheFolder(const std::string& folder) {
    CacheFolderRef() = folder;
    analytics::SetFolder(folder);
}

const std::string& ServiceController::CacheFolder() {
    return CacheFolderRef();
}

AdmobController* ServiceController::Admob() const {
    return GetComponentInChildren<AdmobController>(true);
}

CommunityController* ServiceController::Communnity() const {
    return GetComponentInChildren<CommunityController>(true);
}

eng::platform::HttpRequest ServiceController::RequestFor(const std::string& url) const {
    // Works on a copy, so a caller can adjust one download without changing the shared limits.
    eng::platform::HttpRequest r = limits;
    r.url = url;
    return r;
}

// [SECTION] start-up

void ServiceController::Awake() {
    if (instance && instance != this) {
        eng::Engine::Get().Destroy(node());  // one service root per process: the first stays
        return;
    }
    instance = this;
    // Made before the cache is read, because the early returns below must still leave a fetcher
    // for Start and Update.
    fetcher_ = std::make_unique<eng::platform::HttpFetcher>();
    // The last good answer stands in until a fetch succeeds (and for an offline start).
    const std::string& folder = CacheFolder();
    if (folder.empty()) return;
    std::ifstream in(folder + kCacheFile, std::ios::binary);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    if (!Activate(text.str(), error)) {
        eng::log::Info(eng::Str("remote settings: cached answer ignored: ", error));
        return;
    }
    eng::log::Info(eng::Str("remote settings: cached answer from ", folder, kCacheFile));
    // isCheckRemote is still false here, so an empty cached value is only logged and starts no
    // LoadAgain; a parsed one waits for the first Update.
    ReadValue();
}

void ServiceController::Start() {
    // A duplicate root returned from Awake without a fetcher, and FetchDataAsync uses fetcher_
    // unchecked.
    if (instance != this) return;
    // Frame rate: the window paces itself at 60 frames per second.
    std::string why;
    if (remoteConfigUrl.empty()) {
        dependencyStatus = DependencyStatus::UnavailableMissing;
        eng::log::Info("remote settings: no address in this build; stored settings stay");
    } else if (!eng::platform::IsFetchableUrl(remoteConfigUrl, &why)) {
        dependencyStatus = DependencyStatus::UnavailableInvalid;
        eng::log::Error(eng::Str("Could not resolve all dependencies: UnavailableInvalid (",
                                 remoteConfigUrl, ": ", why, ")"));
    } else {
        dependencyStatus = DependencyStatus::Available;
    }
    if (dependencyStatus != DependencyStatus::Available) return;
    analytics::LogEvent("app_open");
    FetchDataAsync();
}

void ServiceController::OnDestroy() {
    if (instance == this) instance = nullptr;
    fetcher_.reset();
}

// [SECTION] remote settings

void ServiceController::FetchDataAsync() {
    eng::log::Info("Fetching data...");
    lastFetchStatus_ = FetchStatus::Pending;
    // The callback holds a Ref and tests it, because the answer can arrive after this component is
    // gone.
    eng::Ref<ServiceController> self = this;
    fetcher_->Fetch(RequestFor(remoteConfigUrl), [self](const eng::platform::HttpResult& r) {
        if (self) self->OnFetched(r);
    });
}

// Strings are kept as they are, nulls are dropped and other values become JSON text:
// {"a":"x","b":5,"c":null} gives a = "x" and b = "5", with no c. values_ is replaced as a whole
// and only on success, so a bad answer leaves the earlier settings in place.
bool ServiceController::Activate(const std::string& body, std::string& error) {
    nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = j.is_discarded() ? "malformed JSON" : "not a JSON object";
        return false;
    }
    std::map<std::string, std::string> values;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it->is_string())
            values[it.key()] = it->get<std::string>();
        else if (!it->is_null())
            values[it.key()] = it->dump();
    }
    values_ = std::move(values);
    return true;
}

void ServiceController::OnFetched(const eng::platform::HttpResult& r) {
    std::string error = r.error;
    bool ok = r.ok && Activate(r.body, error);
    if (ok) {
        eng::log::Info("Fetch completed successfully!");
        isCheckRemote = true;
        lastFetchStatus_ = FetchStatus::Success;
    } else {
        eng::log::Info("Fetch encountered an error.");
        lastFetchStatus_ = FetchStatus::Failure;
    }
    switch (lastFetchStatus_) {
        case FetchStatus::Pending:
            eng::log::Info("Latest Fetch call still pending.");
            return;
        case FetchStatus::Failure:
            eng::log::Info(eng::Str("Fetch failed for unknown reason (", error, ")"));
            return;
        default:
            break;
    }
    const std::string& folder = CacheFolder();
    if (!folder.empty()) {
        std::string path = folder + kCacheFile, tmp = path + ".part";
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete on the file system's side before the rename puts it over the old one. The raw
        // body is kept so that Awake can pass it through Activate again.
        std::ofstream(tmp, std::ios::binary | std::ios::trunc) << r.body;
        std::error_code ec;
        std::filesystem::rename(tmp, path, ec);
        if (ec)
            eng::log::Error(eng::Str("remote settings: cannot keep ", path, ": ", ec.message()));
    }
    ReadValue();
}

void ServiceController::ReadValue() {
    auto it = values_.find(remoteConfigString);
    std::string value = it == values_.end() ? "" : it->second;
    std::string oneLine = value;
    for (char& c : oneLine)
        if (c == '\n' || c == '\r') c = ' ';
    eng::log::Info(oneLine);
    if (value.empty()) {
        if (isCheckRemote) {
            // Mended: an empty value is read again with a growing wait, not every 3 s for ever.
            eng::log::Info("Load Again");
            StartRoutine(LoadAgain(loadAgainDelay_));
            // Successive empty answers wait 3, 6, 12, 24, 48, 96, 192 and then 300 seconds; a
            // parsed record sets the wait back to 3.
            loadAgainDelay_ = std::min(kLoadAgainMax, loadAgainDelay_ * 2);
        } else {
            eng::log::Info("Dont Load");
        }
        return;
    }
    std::string error;
    FileData data;
    // Parsing goes into a local record, so a value that fails leaves s3Data and the flag
    // untouched, and no new read is scheduled.
    if (!FileData::Parse(value, data, error)) {
        eng::log::Info(error);
        return;
    }
    loadAgainDelay_ = 3;
    s3Data = std::move(data);
    isloadDataComplete = true;
}

eng::Routine ServiceController::LoadAgain(float seconds) {
    co_await eng::WaitRealSeconds(seconds);
    FetchDataAsync();
}

void ServiceController::Update() {
    if (fetcher_) fetcher_->Poll();
    if (!isloadDataComplete) return;
    // Cleared before Apply so that each parsed record is handed out once; ApplyAgain is the way to
    // repeat it.
    isloadDataComplete = false;
    eng::log::Info("thanh cong roi");
    Apply();
}

void ServiceController::ApplyAgain() {
    if (ischeckS3) Apply();
}

void ServiceController::Apply() {
    ischeckS3 = true;
    if (AdmobController* admob = Admob())
        admob->SetAdsData(s3Data.timeIntersitialDefault, s3Data.firstTime);
    if (CrossPromotionController* promo = GetComponentInChildren<CrossPromotionController>(true))
        promo->SetData(s3Data);
}
