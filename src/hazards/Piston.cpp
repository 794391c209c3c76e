#include "hazards/Piston.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Tweener.h"

void Piston::Awake() {
    localScaleFirt = node()->LocalScale();
}

void Piston::OnEnable() {
    node()->SetLocalScale(localScaleFirt);
    // Shown again (a replay): the press starts fresh, pumping.
    loadedStrokes_ = 0;
    loadedThisStroke_ = false;
    lastLoad_ = -std::numeric_limits<double>::infinity();
    if (cutOut_) Restart();
}

eng::Tweener* Piston::Stroke() {
    if (!stroke_) stroke_ = node()->GetComponent<eng::Tweener>();
    return stroke_.get();
}

void Piston::Restart() {
    cutOut_ = false;
    wasRising_ = true;
    if (eng::Tweener* t = Stroke()) {
        t->PlayForward();
        t->ResetToBeginning();  // from the bottom, after the tween's own start delay
    }
}

void Piston::Update() {
    eng::Tweener* t = Stroke();
    if (!t) return;
    if (eng::Engine::Get().time.time - lastLoad_ >= _RestartTime) {
        // Left alone long enough: whatever it threw has gone or come to rest elsewhere.
        loadedStrokes_ = 0;
        if (cutOut_) Restart();
    }
    if (cutOut_) return;
    // A stroke ends where the head turns at the bottom and rises again.
    bool rising = t->IsForward();
    if (rising && !wasRising_) {
        loadedStrokes_ += loadedThisStroke_;
        loadedThisStroke_ = false;
        if (loadedStrokes_ > 0 && loadedStrokes_ >= _MaxLoadedStrokes) {
            t->ResetToBeginning();  // at the bottom
            t->SetEnabled(false);
            cutOut_ = true;
        }
    }
    wasRising_ = rising;
}

void Piston::NoteLoad(const eng::Collision& collision) {
    if (!collision.rigidbody || collision.rigidbody->IsKinematic()) return;
    lastLoad_ = eng::Engine::Get().time.time;
    loadedThisStroke_ = true;
}

void Piston::OnCollisionEnter(const eng::Collision& collision) {
    Ground::OnCollisionEnter(collision);
    NoteLoad(collision);
}

void Piston::OnCollisionStay(const eng::Collision& collision) {
    Ground::OnCollisionStay(collision);
    NoteLoad(collision);
}
