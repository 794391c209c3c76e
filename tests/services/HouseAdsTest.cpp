// The house adverts speak the player's language, like the rest of the game, even though the
// service root starts before the game scene (and its profile controller) exists.
#include "ServiceScene.h"
#include "engine/ui/Label.h"
#include "menus/GameLanguage.h"
#include "services/HouseAdView.h"

TEST_F(ServiceScene, HouseAdvertCaptionsShowThePlayersLanguage) {
    for (const char* language : {"Spanish", "Russian", "English"}) {
        SCOPED_TRACE(language);
        prefs.SetString("New", "Choi Lan dau ne");
        prefs.SetString("Language", language);
        GameLanguage::Forget();
        MakeRoot(/*house=*/true);
        Step(0.5);
        HouseAdView* view = root->GetComponentInChildren<HouseAdView>(true);
        ASSERT_NE(view, nullptr) << "the banner loaded and showed";
        ASSERT_TRUE(view->_Banner && view->_Banner->ActiveSelf());
        const GameLanguage::GameTexts texts = GameLanguage::loadLanguage(language);
        for (auto [path, key] : {std::pair{"Banner/Text", "HouseBanner"},
                                 std::pair{"Interstitial/Card/Tag", "HouseTag"},
                                 std::pair{"Rewarded/Card/Done", "RewardEarned"}}) {
            eng::Node* n = view->node()->Find(path);
            ASSERT_NE(n, nullptr) << path;
            // Hidden panels take their text when they are first shown.
            n->SetActive(true);
            for (eng::Node* p = n->Parent(); p != view->node(); p = p->Parent()) p->SetActive(true);
            engine->StepFrame(1.0 / 60);
            EXPECT_EQ(n->GetComponent<eng::Label>()->text, texts.getText(key)) << path;
        }
        engine->Destroy(root);
        engine->FlushDestroyed();
    }
    GameLanguage::Forget();
}
