/*
 * Turns a scene index into an operation that its holder drives by calling Advance until it is
 * done. One call builds the template, and a later one, once activation is allowed, swaps the
 * scenes and reports the new root. Begin uses the installed factory or falls back to
 * LoadSceneAsync; factory and hook are process-wide state.
 */
#include "menus/SceneLoad.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace sceneload {

namespace {

const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = {"Loading", "Game"};
    return names;
}

// A function-local static is built on first use, so SetFactory works even during another file's
// static initialisation.
Factory& CurrentFactory() {
    static Factory f;
    return f;
}

std::function<void(eng::Node*)>& LoadedHook() {
    static std::function<void(eng::Node*)> hook;
    return hook;
}

/// Reading and building the template is the work; instantiating it is the activation.
class TemplateLoad : public SceneLoadOperation {
  public:
    TemplateLoad(std::string name, eng::Node* replace)
        : name_(std::move(name)), replace_(replace) {}
    // Takes three values only: 0, then 0.9 once the template is built, then 1. A failed load also
    // reports 1, so a waiting screen does not hang.
    float progress() const override { return done_ ? 1.0f : loaded_ ? 0.9f : 0.0f; }
    bool isDone() const override { return done_; }
    void Advance() override {
        if (done_) return;
        if (!loaded_) {
            original_ = eng::resources::LoadTemplate("Scenes/" + name_);
            if (!original_) {
                eng::log::Error(eng::Str("loading: no scene ", name_));
                done_ = true;  // nothing more will come; the old scene stays
                return;
            }
            loaded_ = true;
            return;
        }
        // Loading returned earlier, so activation needs at least one more call, and this line
        // repeats until the switch is on.
        if (!allowSceneActivation) return;
        eng::Engine& engine = eng::Engine::Get();
        if (replace_) engine.Destroy(replace_.get());
        eng::Node* scene = engine.Instantiate(original_, nullptr);
        // Set before the hook runs, so a hook that reads isDone sees a finished load.
        done_ = true;
        if (LoadedHook()) LoadedHook()(scene);
    }

  private:
    std::string name_;
    eng::Ref<eng::Node> replace_;
    eng::Node* original_ = nullptr;
    bool loaded_ = false;
    bool done_ = false;
};

}  // namespace

const std::string& SceneName(int index) {
    // The result is a reference, so the fallback needs static storage.
    static const std::string none;
    return index >= 0 && index < SceneCount() ? Names()[size_t(index)] : none;
}

int SceneCount() {
    return int(Names().size());
}

std::unique_ptr<SceneLoadOperation> LoadSceneAsync(int index, eng::Node* replace) {
    if (index < 0 || index >= SceneCount()) {
        eng::log::Error(eng::Str("loading: no scene with index ", index));
        return nullptr;
    }
    return std::make_unique<TemplateLoad>(SceneName(index), replace);
}

void SetFactory(Factory factory) {
    CurrentFactory() = std::move(factory);
}

std::unique_ptr<SceneLoadOperation> Begin(int index, eng::Node* replace) {
    // A custom factory receives the index unchecked; the range test is in LoadSceneAsync.
    if (CurrentFactory()) return CurrentFactory()(index, replace);
    return LoadSceneAsync(index, replace);
}

void SetOnLoaded(std::function<void(eng::Node*)> onLoaded) {
    LoadedHook() = std::move(onLoaded);
}

}  // namespace sceneload
