// BtnLevel: one map of the level select screen. Pressed it opens (its start button grows out
// of it; at most one entry is open) or closes; a locked map offers its coin price and a trial
// after a rewarded video.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Assets.h"

class Map;
namespace eng {
class Grid;
class Image;
class Label;
class TweenScale;
}  // namespace eng

class BtnLevel : public eng::Component {
  public:
    // [SECTION] fields, in declaration order
    /// Map name; the second one is hidden while the entry is open.
    eng::Ref<eng::Label> _TxtNameLevel;
    eng::Ref<eng::Label> _TxtNameLevel2;
    eng::Ref<eng::Label> _TxtCost;
    int ID = 0;
    /// The map this entry starts ("Level/" + name), or none when the template is missing. Built
    /// when the entry first starts a run (ThisMap): the list itself shows pictures only.
    eng::Ref<Map> _ThisMap;
    eng::Ref<eng::Node> Lock;
    /// The start button that grows out of the entry when it opens.
    eng::Ref<eng::TweenScale> _BtnStartMap;
    /// The entry's entrance.
    eng::Ref<eng::TweenScale> _tweenScale;
    eng::Ref<eng::Image> _ImgMap;
    eng::Ref<eng::Grid> _GridBtnBuy;
    int _Cost = 0;
    /// Status dot: the sprite "zc" once the map is unlocked.
    eng::Ref<eng::Image> _SpriteDot;

    void SetLevel(int id, const std::string& nameLevel, int cost, const eng::SpriteRef& picture);
    void Unlock();
    void ClickShowMap();
    void Click();
    void BuyUnLock();
    void PlayTest();
    void AnimShowMap(float delay);

    /// `_ThisMap`, built now if it was not; nullptr when the map has no template.
    Map* ThisMap();

    /// Whether the profile has this map unlocked.
    bool IsUnlocked() const;
    /// Whether the start button is out (the entry is open).
    bool IsOpen() const;

    /// The price button looks usable only while the balance covers the price.
    void ShowAffordable();

  private:
    std::string levelPath_;

    /// Enters a run on `_ThisMap`; without a template it logs and stays on the screen.
    bool StartMap(bool trial);
};
