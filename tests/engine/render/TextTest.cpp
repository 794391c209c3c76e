// Text: the shipped fonts carry real glyphs for English, Spanish and Russian, labels draw them,
// keep their texture until the text changes, wrap and break lines, and shrink to fit.
#include <gtest/gtest.h>

#include <string>

#include "RenderFixture.h"
#include "engine/render/Text.h"
#include "engine/ui/Label.h"

using namespace eng;
using testpic::Hex;

namespace {

// Code points of a UTF-8 string.
std::vector<uint32_t> CodePoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: below 0x80 one byte, below 0xE0 two, below 0xF0 three,
        // else four. 0x7F >> n then strips the length bits. For ñ, bytes C3 B1: n is 2, the mask
        // 0x1F leaves 3, and 3 << 6 | 0x31 gives 0xF1. The string must be well-formed UTF-8.
        int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        uint32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += size_t(n);
    }
    return out;
}

TEST(Glyphs, SpanishAndRussianTextHasRealGlyphsInBothFonts) {
    for (const FontRef& f : {Font::Bold(), Font::Regular()}) {
        ASSERT_TRUE(f) << "assets/fonts ships DejaVu Sans";
        for (const char* text :
             {"Niño ¡Hola! ¿Qué tal? Año", "Привет, мир! Съешь ещё", "Wreckdoll"})
            for (uint32_t cp : CodePoints(text))
                EXPECT_TRUE(text::HasGlyph(*f, cp)) << f->Path() << " lacks U+" << std::hex << cp;
        // The negative case: a HasGlyph that said yes to everything would pass the loop above but
        // fail here.
        EXPECT_FALSE(text::HasGlyph(*f, 0xE000)) << "a private-use code point has no glyph";
    }
}

class LabelTest : public RenderFixture {
  protected:
    Label* MakeLabel(const std::string& text, float size = 24) {
        Node* n = engine.CreateNode("label");
        n->SetLayer(5);
        auto* l = n->AddComponent<Label>();
        l->text = text;
        l->fontSize = size;
        return l;
    }
    // Serves as a rough fingerprint of the drawn glyphs: two different counts prove two different
    // pictures, while equal counts prove nothing.
    int White() const { return pic.Count(0, 0, kSize, kSize, {255, 255, 255}, 60); }
};

TEST_F(LabelTest, SpanishAndRussianLabelsDrawDistinctGlyphs) {
    PixelCamera();
    Label* l = MakeLabel("Niño ¡Hola!");
    Draw();
    int spanish = White();
    EXPECT_GT(spanish, 150) << "the text is drawn";
    // Differs from the first text in just two characters, so a changed count comes from them
    // alone.
    l->text = "Nino !Hola!";
    Draw();
    EXPECT_NE(White(), spanish) << "ñ and ¡ are glyphs of their own, not n and !";
    l->text = "Привет";
    Draw();
    int russian = White();
    EXPECT_GT(russian, 150);
    // As many code points as Привет has letters, so the two counts compare like with like.
    l->text =
        "\xEE\x80\x80\xEE\x80\x80\xEE\x80\x80\xEE\x80\x80\xEE\x80\x80\xEE\x80\x80";  // U+E000 x 6
    Draw();
    EXPECT_NE(White(), russian) << "Cyrillic is not drawn as missing-glyph boxes";
}

TEST_F(LabelTest, TheTextureIsMadeOnceAndKeptUntilTheTextChanges) {
    PixelCamera();
    Label* l = MakeLabel("Score: 120");
    Draw();
    EXPECT_EQ(backend->Stats().textRenders, 1);
    Draw();
    // The count covers one Draw, not the label's life: it is back at 0 although the first draw
    // made a texture.
    EXPECT_EQ(backend->Stats().textRenders, 0);
    l->color = {1, 0.8f, 0.2f, 0.5f};
    l->node()->SetLocalPosition({10, 10, 0});
    Draw();
    EXPECT_EQ(backend->Stats().textRenders, 0) << "colour, alpha and position are free";
    l->text = "Score: 125";
    Draw();
    EXPECT_EQ(backend->Stats().textRenders, 1);
    // Two labels with the same text share one texture.
    MakeLabel("Score: 125");
    Draw();
    EXPECT_EQ(backend->Stats().textRenders, 0);
}

TEST_F(LabelTest, LineBreaksWrappingAndShrinking) {
    Label* one = MakeLabel("Tap and hold");
    Vec2 single = one->Size();
    ASSERT_GT(single.x, 0);
    one->text = "Tap and\nhold";
    EXPECT_GT(one->Size().y, single.y * 1.8f) << "\"\\n\" starts a second line";
    one->text = "Tap and hold to charge the launch";
    float wide = one->Size().x;
    one->wrapWidth = wide * 0.6f;
    EXPECT_LE(one->Size().x, wide * 0.6f + 1);
    EXPECT_GT(one->Size().y, single.y * 1.8f) << "wrapping makes more lines";
    // Wrapping goes off first, so the text is one line again and maxWidth alone shapes it. Halving
    // the width scales the height too, hence single.y / 2 below.
    one->wrapWidth = 0;
    one->maxWidth = wide / 2;
    EXPECT_NEAR(one->Size().x, wide / 2, 0.5f) << "shrink to fit the box";
    EXPECT_NEAR(one->Size().y, single.y / 2, 1.0f);
}

TEST_F(LabelTest, ASmallLabelIsNotStretchedOverItsRoundedPixelSize) {
    // 16 and 16.4 both rasterise at 16 px; stretching the second by 2.5 % doubled a glyph
    // column here and there, a grey seam beside a stem.
    PixelCamera();
    Label* l = MakeLabel("Day 2 IIII", 16);
    Draw();
    std::vector<uint32_t> exact = pic.px;
    // Without ink in the first picture, two blank ones would compare equal.
    ASSERT_GT(White(), 40);
    l->fontSize = 16.4f;
    Draw();
    EXPECT_TRUE(pic.px == exact) << "one texture pixel per screen pixel";
}

TEST_F(LabelTest, AlignmentAndPivotPlaceTheBlock) {
    PixelCamera();
    Label* l = MakeLabel("IIIIIIII", 30);
    // Pivot x 0 puts the block's left edge on the node, which shows at the middle column, kSize /
    // 2.
    l->pivot = {0, 0.5f};
    Draw();
    EXPECT_EQ(pic.Count(0, 0, kSize / 2, kSize, {255, 255, 255}, 60), 0)
        << "a left pivot puts the text right of the node";
    EXPECT_GT(pic.Count(kSize / 2, 0, kSize, kSize, {255, 255, 255}, 60), 50);
    l->outlineWidth = 3;
    l->outlineColor = Color{1, 0, 0, 1};
    Draw();
    // Starts 5 pixels left of the middle, because an outline of 3 reaches past the block's left
    // edge.
    EXPECT_GT(pic.Count(kSize / 2 - 5, 0, kSize, kSize, Hex("#FF0000"), 40), 50)
        << "the outline rings the glyphs";
}

}  // namespace
