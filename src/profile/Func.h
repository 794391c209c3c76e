// Func: the only gateway to the player's profile (every read and write goes straight to the
// preferences store, nothing is cached) and the owner of the read-only game catalogue.
// Properties are overloaded getter/setter pairs: Coin() reads, Coin(v) writes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"

namespace eng {
class PrefsStore;
}

class Func : public eng::Component {
  public:
    static Func* _instance;

    /// Where FirstTimePlay asks for the device language ("English", "Spanish", "Russian" or
    /// anything else). The platform's by default; tests replace it.
    static std::function<std::string()> SystemLanguageSource;
    /// Runs after a brand-new profile's first-launch step has erased it, so that settings
    /// written into it earlier in the start (remote settings from the cached answer, applied
    /// while the loading screen shows) are written again rather than lost.
    static std::function<void()> AfterFirstLaunch;

    void Awake() override;
    void OnDestroy() override;

    // [SECTION] profile
    float Coin();
    void Coin(float value);
    std::vector<int> MapUnLock();
    void MapUnLock(const std::vector<int>& ids);
    std::vector<int> StickUnLock();
    void StickUnLock(const std::vector<int>& ids);
    std::vector<int> PropUnLock();
    void PropUnLock(const std::vector<int>& ids);
    std::vector<int> VehicleUnLock();
    void VehicleUnLock(const std::vector<int>& ids);
    void SetBestScore(int ID, int score);
    int GetBestScore(int ID);
    float Sound();
    void Sound(float value);
    float Slow();
    void Slow(float value);
    float StickManCurrent();
    void StickManCurrent(float value);
    void SetWatchVideoStickShop(int ID, int index);
    int GetWatchVideoStickShop(int ID);
    void SetWatchVideoVehicleShop(int ID, int index);
    int GetWatchVideoVehicleShop(int ID);
    void SetWatchVideoPropShop(int ID, int index);
    int GetWatchVideoPropShop(int ID);
    float MissionSaveCurrentCount();
    void MissionSaveCurrentCount(float value);
    float MissionSaveEndCount();
    void MissionSaveEndCount(float value);
    std::string MissionSaveName();
    void MissionSaveName(const std::string& value);
    std::string PartBreakBoneMission();
    void PartBreakBoneMission(const std::string& value);
    int OneTimeMission();
    void OneTimeMission(int value);
    int CoinGetAfterCompleteMission();
    void CoinGetAfterCompleteMission(int value);
    std::vector<std::string> DailyReward();
    void DailyReward(const std::vector<std::string>& list);
    int DailyCount();
    void DailyCount(int value);
    int CurrentDay();
    void CurrentDay(int value);
    int DaillyIdGift();
    void DaillyIdGift(int value);
    bool IsRate();
    void IsRate(bool value);
    std::string Language();
    void Language(const std::string& value);

    /// The first-launch step: on a store without the "New" marker, erase it, write the marker
    /// and the device language. Refused (logged) while the store cannot be read, and after a
    /// damaged profile was recovered, so that progress is never erased by mistake.
    void FirstTimePlay();

    /// Asks for a last-good copy of the profile once the writes so far are saved (after a run's
    /// payout); returns at once.
    void KeepLastGood();
    /// Waits until every profile write so far is saved (pause, quit). False when one was not.
    bool FlushProfile();

    // [SECTION] catalogue
    eng::Json PoseStick = eng::Json::array();
    eng::Json MapData = eng::Json::array();
    eng::Json PropData = eng::Json::array();
    eng::Json StickManShop = eng::Json::array();
    eng::Json VehicleShop = eng::Json::array();
    /// The pose set of the last successful StringNamePose lookup; null before the first.
    eng::Json nodeName;

    /// The text resource at `namePatch` parsed, if its root is an array; null otherwise (logged).
    eng::Json _JsonData(const std::string& namePatch);
    /// Loads the five catalogue files in their fixed order.
    void LoadCatalogue();

    const eng::Json* NodeMap(int ID) const { return FindById(MapData, ID); }
    const eng::Json* NodeProp(int ID) const { return FindById(PropData, ID); }
    const eng::Json* NodeStickShop(int ID) const { return FindById(StickManShop, ID); }
    const eng::Json* NodeVehicleShop(int ID) const { return FindById(VehicleShop, ID); }
    int _AllMapCount() const { return int(MapData.size()); }
    int _AllPropCount() const { return int(PropData.size()); }
    int _AllStickShopCount() const { return int(StickManShop.size()); }
    int _AllVehicleCount() const { return int(VehicleShop.size()); }
    /// The poses of the set named `namePose` (the last entry of that name wins); with no match,
    /// the set of the previous successful lookup.
    std::vector<std::string> StringNamePose(const std::string& namePose);

    // [SECTION] entry readers: a key an entry lacks reads as 0 or as the empty text
    static int EntryInt(const eng::Json* entry, const char* key);
    static std::string EntryText(const eng::Json* entry, const char* key);
    /// "x:y" into (x, y, 0); false for anything else.
    static bool ParsePosi(const std::string& text, eng::Vec3& out);

    // [SECTION] encodings
    static std::string EncodeIds(const std::vector<int>& ids);
    static std::vector<int> DecodeIds(const std::string& text);
    static std::vector<std::string> SplitText(const std::string& text);
    static std::string JoinText(const std::vector<std::string>& list);

  private:
    static const eng::Json* FindById(const eng::Json& array, int ID);
    std::vector<int> ReadIds(const char* key, const char* def);
    void WriteIds(const char* key, const std::vector<int>& ids);
};

void RegisterProfileComponents();
