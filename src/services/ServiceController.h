// ServiceController: the persistent service root. It checks that the remote settings can be
// reached, logs the app start, fetches the remote settings off the main thread, applies a
// parsed record on the next frame (handing pacing to the advertising controller and the
// cross-promotion fields to CrossPromotionController), and keeps the last good answer in the
// cache folder for the next start. Its children carry the advertising and community components.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/platform/HttpFetch.h"
#include "services/FileData.h"

class AdmobController;
class CommunityController;

class ServiceController : public eng::Component {
  public:
    enum class DependencyStatus { Available, UnavailableMissing, UnavailableInvalid };
    enum class FetchStatus { None, Pending, Success, Failure };

    static ServiceController* instance;

    /// The services' settings of the build by name ("remoteConfigUrl", "remoteConfigString",
    /// "storeUrl", "gameTitle"); "" for any other name.
    static std::string BuildSetting(const std::string& name);

    // [SECTION] fields
    FileData s3Data;
    bool ischeckS3 = false;
    bool isCheckRemote = false;
    /// Key of the remote settings value.
    std::string remoteConfigString = BuildSetting("remoteConfigString");
    bool isloadDataComplete = false;
    DependencyStatus dependencyStatus = DependencyStatus::UnavailableMissing;
    /// Address of the remote settings (a build setting).
    std::string remoteConfigUrl = BuildSetting("remoteConfigUrl");
    /// Limits of every download: bytes, timeouts, redirects.
    eng::platform::HttpRequest limits;

    AdmobController* Admob() const;
    CommunityController* Communnity() const;

    /// The cache folder of the services (remote settings, pictures, analytics, shares); set by
    /// the runtime before the root is made, "" for none.
    static void SetCacheFolder(const std::string& folder);
    static const std::string& CacheFolder();

    eng::platform::HttpFetcher& Fetcher() { return *fetcher_; }
    /// A download of `url` with this root's limits.
    eng::platform::HttpRequest RequestFor(const std::string& url) const;
    FetchStatus LastFetchStatus() const { return lastFetchStatus_; }
    /// Seconds before the next "Load Again" read (3, doubling, at most 300).
    float LoadAgainDelay() const { return loadAgainDelay_; }

    void FetchDataAsync();
    /// Writes the last applied answer's settings again (the profile they went into was erased
    /// by its first-launch step); nothing when none was applied.
    void ApplyAgain();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void OnFetched(const eng::platform::HttpResult& r);
    void ReadValue();
    void Apply();
    bool Activate(const std::string& body, std::string& error);
    eng::Routine LoadAgain(float seconds);
    std::unique_ptr<eng::platform::HttpFetcher> fetcher_;
    std::map<std::string, std::string> values_;
    FetchStatus lastFetchStatus_ = FetchStatus::None;
    float loadAgainDelay_ = 3;
};
