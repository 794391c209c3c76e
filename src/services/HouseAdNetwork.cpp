/*
 * Imitates an advertising network with one slot for each kind of advert. Load only notes when the
 * slot is due; Tick, called again and again, finishes the load and tells the listener. Show then
 * needs a loaded slot and the view, which is copied from the template on first use, and hands the
 * view callbacks that report back to the listener.
 */
#include "services/HouseAdNetwork.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "services/HouseAdView.h"

namespace {
const char* kTemplate = "Scenes/HouseAds";
const char* KindName(AdKind k) {
    return k == AdKind::Banner ? "banner" : k == AdKind::Interstitial ? "interstitial" : "rewarded";
}
}  // namespace

HouseAdNetwork::Fill HouseAdNetwork::FillFromEnvironment() {
    const char* v = std::getenv("WRECKDOLL_HOUSE_ADS");
    // An unset or empty variable means serving, without the error line for unknown values.
    if (!v || !*v || std::strcmp(v, "serve") == 0) return Fill::Serve;
    if (std::strcmp(v, "nofill") == 0) return Fill::NoFill;
    if (std::strcmp(v, "fail") == 0) return Fill::FailLoads;
    eng::log::Error(eng::Str("house adverts: unknown WRECKDOLL_HOUSE_ADS \"", v,
                             "\" (serve, nofill or fail); serving"));
    return Fill::Serve;
}

HouseAdNetwork::HouseAdNetwork(eng::Node* parent, Fill fill) : parent_(parent), fill_(fill) {}

HouseAdNetwork::~HouseAdNetwork() {
    // The view's node hangs under parent_, so it does not go away with this object. At shutdown
    // the engine may be gone already, hence TryGet before Get.
    if (view_ && eng::Engine::TryGet()) eng::Engine::Get().Destroy(view_->node());
}

HouseAdView* HouseAdNetwork::View() {
    if (view_) return view_.get();
    eng::Node* original = eng::resources::LoadTemplate(kTemplate);
    if (!original || !parent_) {
        eng::log::Error(eng::Str("house adverts: no interface (", kTemplate, ")"));
        return nullptr;
    }
    eng::Node* copy = eng::Engine::Get().Instantiate(original, parent_.get());
    view_ = copy->GetComponent<HouseAdView>();
    if (!view_) eng::log::Error(eng::Str("house adverts: ", kTemplate, " has no HouseAdView"));
    return view_.get();
}

void HouseAdNetwork::Initialize(AdNetworkListener* listener) {
    listener_ = listener;
    // The listener is called from inside Initialize, so it has to be ready before that call.
    if (listener_) listener_->OnAdNetworkInitialized({{"HouseAds", true}});
}

void HouseAdNetwork::Destroy(AdKind kind) {
    Slot& s = SlotOf(kind);
    // An empty slot also cancels a load under way: Tick passes over it and the listener hears
    // nothing.
    s = Slot{};
    if (kind == AdKind::Banner && view_) view_->ShowBanner(false);
}

void HouseAdNetwork::Load(AdKind kind, const std::string& /*unitId*/) {
    Slot& s = SlotOf(kind);
    s.loading = true;
    s.loaded = false;
    // Tick compares this with the time it is given, so both must use the unscaled clock. With the
    // default wait, a load asked for at 10.0 is due at 10.25; asking again restarts the wait.
    s.due = eng::Engine::Get().time.unscaledTime + loadSeconds;
}

bool HouseAdNetwork::IsLoaded(AdKind kind) const {
    return SlotOf(kind).loaded;
}

void HouseAdNetwork::Tick(double realSeconds) {
    for (int i = 0; i < 3; ++i) {
        Slot& s = slots_[i];
        if (!s.loading || realSeconds < s.due) continue;
        // Cleared before the listener is told, because the listener may call Load again at once;
        // clearing it afterwards would cancel that new load.
        s.loading = false;
        // The kinds index slots_, so their values must stay within 0 to 2.
        AdKind kind = AdKind(i);
        if (fill_ == Fill::Serve) {
            s.loaded = true;
            if (listener_) listener_->OnAdLoaded(kind);
        } else if (listener_) {
            listener_->OnAdFailedToLoad(kind, fill_ == Fill::NoFill ? "no fill" : "load failed");
        }
    }
}

bool HouseAdNetwork::Show(AdKind kind) {
    Slot& s = SlotOf(kind);
    if (!s.loaded) return false;
    HouseAdView* view = View();
    if (!view) return false;
    eng::log::Info(eng::Str("house adverts: showing the ", KindName(kind)));
    // A banner keeps its loaded flag, so it can be hidden and shown again without another load.
    if (kind == AdKind::Banner) {
        view->ShowBanner(true);
        return true;
    }
    s.loaded = false;  // an advert is shown once
    // The callbacks capture the listener rather than this network, so they do not need the network
    // to be alive, but the listener must outlive them.
    AdNetworkListener* l = listener_;
    if (kind == AdKind::Interstitial) {
        view->ShowInterstitial([l] {
            if (l) l->OnAdClosed(AdKind::Interstitial);
        });
    } else {
        view->ShowRewarded(
            [l] {
                if (l) l->OnRewardEarned();
            },
            [l] {
                if (l) l->OnAdClosed(AdKind::Rewarded);
            });
    }
    return true;
}

void HouseAdNetwork::Hide(AdKind kind) {
    if (kind == AdKind::Banner && view_) view_->ShowBanner(false);
}
