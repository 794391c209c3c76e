/*
 * Sweeps a gauge picture's fill up and down in a routine and derives its scale and colour from
 * that fill. The picture's fill amount is the stored value, so UnClick can stop the sweep and
 * leave the result there for a caller to read.
 */
#include "run/ForceBar.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "menus/GameLanguage.h"

float ForceBar::Value() const {
    return _BarSprite ? _BarSprite->fillAmount : 0.0f;
}

void ForceBar::Value(float value) {
    if (!_BarSprite) return;
    float v = eng::mathf::Clamp01(value);
    _BarSprite->fillAmount = v;
    float s = eng::mathf::LerpUnclamped(1.0f, _MaxScale, v);
    _BarSprite->node()->SetLocalScale({s, s, s});
    _BarSprite->color = eng::Color::Lerp(_MinColor, _MaxColor, v);
}

void ForceBar::Click() {
    _CoroClick = StartRoutine(Sweep());
}

void ForceBar::UnClick() {
    if (_CoroClick) StopRoutine(_CoroClick);
    _CoroClick = {};
    if (_TxtStart) _TxtStart->text = GameLanguage::getText("Reset");
    if (_TxtTapAndHold) _TxtTapAndHold->node()->SetActive(false);
}

void ForceBar::ResetBar() {
    Value(0);
    if (_TxtStart) _TxtStart->text = GameLanguage::getText("Start");
    if (_TxtTapAndHold) _TxtTapAndHold->node()->SetActive(true);
}

eng::Routine ForceBar::Sweep() {
    // Game time: the sweep is faster than most frame rates, so it moves one step per frame.
    eng::Time& time = eng::Engine::Get().time;
    for (;;) {
        if (time.timeScale != 1) time.timeScale = 1;
        co_await eng::WaitSeconds(0.015f);
        Value(Value() + _amount);
        float v = Value();
        // The exact comparisons work because Value clamps: a step from 0.98 would reach 1.02, is
        // stored as 1 and turns the sweep around.
        if (v == 1.0f) _amount = -0.04f;
        if (v == 0.0f) _amount = 0.04f;
    }
}
