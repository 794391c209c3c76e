#include "run/GamePlayCTL.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

GamePlayCTL* GamePlayCTL::_instance = nullptr;

void GamePlayCTL::Awake() {
    // Here rather than at start so that a character created in the same frame finds the
    // ledger ready. The step is 1/60 s exactly (0.016666668 in single precision): the float
    // value itself would drift against the engine's frame clock and drop a step now and then.
    eng::Engine::Get().time.fixedDeltaTime = 1.0 / 60.0;
    _instance = this;
    for (ScoreEnum type : kAllScoreEnums) AllScores.emplace(type, 0);
}

void GamePlayCTL::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void GamePlayCTL::AddScore(int amount, ScoreEnum type) {
    if (_IsAnimMainMenuIsPlay) return;
    Score += amount;
    // A category without an entry still counts in the run total.
    auto it = AllScores.find(type);
    if (it != AllScores.end()) it->second += amount;
}

void GamePlayCTL::_End() {
    if (_IsComplete) return;
    _CoroCountDown = StartRoutine(CountDown());
}

void GamePlayCTL::StopEnd() {
    if (_IsComplete) return;
    if (_CoroCountDown) StopRoutine(_CoroCountDown);
    _CoroCountDown = {};
}

eng::Routine GamePlayCTL::CountDown() {
    // Game time, so slow motion stretches it: 3, 2, 1 and the run is over 3 s after _End.
    int counter = 3;
    co_await eng::WaitSeconds(0.75f);
    while (counter > 0) {
        --counter;
        co_await eng::WaitSeconds(0.75f);
    }
    _IsComplete = true;
    _CoroCountDown = {};
    eng::log::Info(eng::Str("run finished with score ", Score));
}

void GamePlayCTL::EnableEject(bool enable) {
    if (_ButtonEject) _ButtonEject->SetActive(enable);
}

void GamePlayCTL::ChangeSlowTime() {
    _CoroSlowTime = StartRoutine(SlowTime());
}

eng::Routine GamePlayCTL::SlowTime() {
    co_await eng::WaitSeconds(0.25f);
    eng::Engine::Get().time.timeScale = 0.01f;
}
