// DailyBonus: one entry of the daily gift panel (gift days 1 to 7). It shows its day's gift
// (coins, or on day 7 a shop item kept secret until it is received), answers a tap on today's
// entry, grants the gift and reveals an item gift.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/Assets.h"
#include "progression/DailyType.h"

namespace eng {
class Image;
class Label;
class TweenAlpha;
}  // namespace eng

class DailyBonus : public eng::Component {
  public:
    // [SECTION] fields, in declaration order
    /// The gift day of this entry, 1 ... 7.
    int ID = 0;
    DailyType _type = DailyType::Coin;
    /// Coins of a coin gift.
    int CoinGet = 0;
    eng::Ref<eng::Label> _TxtNameGift;
    /// Coin picture, shown for coin gifts.
    eng::Ref<eng::Image> _ImgCoin;
    /// Picture of an item gift; the first child of its parent is shown while the gift is hidden.
    eng::Ref<eng::Image> _ImgGiftKhac;
    /// Makes today's entry pulse.
    eng::Ref<eng::TweenAlpha> _TweenAlPhaIfDaily;
    /// Catalogue ID of the item gift (0 until day 7).
    int IdGift = 0;
    /// Caption and picture revealed when the item gift is received.
    std::string _nameGift;
    eng::SpriteRef SpriteGiftKhac;

    /// Sets the entry up for gift day `id`.
    void SetDaily(int id, DailyType type, int coin, int idgift, const std::string& nameGift,
                  eng::SpriteRef spriteGift);
    /// A tap on the entry: today's entry receives its gift.
    void GetDaily();
    /// Grants the entry's gift (`x2` doubles coins) and schedules the panel's close.
    void GetGiftDaily(bool x2);

  private:
    eng::Routine Reveal();
    /// The first child of the gift picture's parent (shown while the gift is hidden), or none.
    eng::Node* HiddenGiftCover() const;
};
