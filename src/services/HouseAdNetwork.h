// HouseAdNetwork: the game's own advertising network, drawn by our interface (HouseAdView) and
// needing no connection. Loads finish after a short real-time wait. Its fill setting makes it
// serve adverts, have none to serve, or fail every load, so every path of the advertising
// controller can be seen and tested.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "services/AdNetwork.h"

class HouseAdView;
namespace eng {
class Node;
}

class HouseAdNetwork : public AdNetwork {
  public:
    enum class Fill { Serve, NoFill, FailLoads };

    /// The setting WRECKDOLL_HOUSE_ADS: "serve" (default), "nofill" or "fail".
    static Fill FillFromEnvironment();

    /// The interface is copied from the template under `parent` when first needed.
    HouseAdNetwork(eng::Node* parent, Fill fill);
    ~HouseAdNetwork() override;

    void Initialize(AdNetworkListener* listener) override;
    void Destroy(AdKind kind) override;
    void Load(AdKind kind, const std::string& unitId) override;
    bool IsLoaded(AdKind kind) const override;
    bool Show(AdKind kind) override;
    void Hide(AdKind kind) override;
    void Tick(double realSeconds) override;

    /// The interface, once made (tests press its buttons).
    HouseAdView* View();
    /// Real seconds a load takes.
    double loadSeconds = 0.25;

  private:
    struct Slot {
        bool loading = false, loaded = false;
        double due = 0;
    };
    Slot& SlotOf(AdKind kind) { return slots_[int(kind)]; }
    const Slot& SlotOf(AdKind kind) const { return slots_[int(kind)]; }

    eng::Ref<eng::Node> parent_;
    eng::Ref<HouseAdView> view_;
    Fill fill_;
    AdNetworkListener* listener_ = nullptr;
    Slot slots_[3];
};
