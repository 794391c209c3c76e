// Grid layout: rows and columns, wrapping, centring, only active children, and a new layout
// every time the grid is enabled.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Grid.h"
#include "engine/ui/UiModule.h"

using namespace eng;

namespace {

// Lays out small grids and compares the child positions with ones worked out by hand. Positions
// reads x and y in child order, not layout order, so its result lines up with the order in which
// the cells were made. The interface components are registered before a Grid is added, and its
// fields are set before the Reposition that is checked.
std::vector<Vec2> Positions(Node* n) {
    std::vector<Vec2> out;
    for (size_t i = 0; i < n->ChildCount(); ++i) out.push_back(n->Child(i)->LocalPosition().xy());
    return out;
}

TEST(GridTest, LaysOutCellsByArrangementAndAlignment) {
    struct Case {
        const char* what;
        Grid::Arrangement arrangement;
        int maxPerLine;
        Grid::Alignment alignment;
        std::vector<Vec2> want;
    };
    // Cells step 100 across and 50 down, with y falling. The centred block of three has cell
    // centres spanning 200 by 50, so it starts at -100, 25; its short second row keeps that left
    // edge instead of being centred by itself. A maxPerLine of 0 sets no limit.
    const Case cases[] = {
        {"rows of three from the top left",
         Grid::Arrangement::Horizontal,
         3,
         Grid::Alignment::TopLeft,
         {{0, 0}, {100, 0}, {200, 0}, {0, -50}, {100, -50}}},
        {"columns of two from the top left",
         Grid::Arrangement::Vertical,
         2,
         Grid::Alignment::TopLeft,
         {{0, 0}, {0, -50}, {100, 0}, {100, -50}, {200, 0}}},
        {"one centred row",
         Grid::Arrangement::Horizontal,
         0,
         Grid::Alignment::Center,
         {{-200, 0}, {-100, 0}, {0, 0}, {100, 0}, {200, 0}}},
        {"centred block of rows of three",
         Grid::Arrangement::Horizontal,
         3,
         Grid::Alignment::Center,
         {{-100, 25}, {0, 25}, {100, 25}, {-100, -25}, {0, -25}}},
    };
    for (const Case& c : cases) {
        Engine engine;
        RegisterUiComponents();
        Node* root = engine.CreateNode("grid");
        // Starts at a place no case expects, so an unmoved cell fails; z is 3 to show that the
        // layout leaves it alone.
        for (int i = 0; i < 5; ++i) engine.CreateNode("cell", root)->SetLocalPosition({9, 9, 3});
        auto* g = root->AddComponent<Grid>();
        g->arrangement = c.arrangement;
        g->maxPerLine = c.maxPerLine;
        g->alignment = c.alignment;
        g->cellSize = {100, 50};
        g->Reposition();
        EXPECT_EQ(Positions(root), c.want) << c.what;
        EXPECT_EQ(root->Child(0)->LocalPosition().z, 3) << "depth is kept";
    }
}

TEST(GridTest, ReEnablingLaysOutOnlyTheShownChildrenAgain) {
    Engine engine;
    RegisterUiComponents();
    Node* root = engine.CreateNode("buttons");
    Node* a = engine.CreateNode("Replay", root);
    Node* b = engine.CreateNode("X2Coin", root);
    Node* c = engine.CreateNode("Back", root);
    b->SetActive(false);
    auto* g = root->AddComponent<Grid>();  // enabling lays out at once
    g->cellSize = {100, 100};
    g->alignment = Grid::Alignment::Center;
    g->Reposition();
    // The hidden b takes no slot: two cells of 100 centred on 0 sit at -50 and 50.
    EXPECT_EQ(a->LocalPosition().x, -50);
    EXPECT_EQ(c->LocalPosition().x, 50);

    b->SetActive(true);
    EXPECT_EQ(c->LocalPosition().x, 50) << "showing a child alone changes nothing";
    g->SetEnabled(false);
    g->SetEnabled(true);
    EXPECT_EQ(Positions(root), (std::vector<Vec2>{{-100, 0}, {0, 0}, {100, 0}}));
}

TEST(GridTest, SortByNameOrdersCellsByName) {
    Engine engine;
    RegisterUiComponents();
    Node* root = engine.CreateNode("grid");
    // Made in reverse, so child order and name order disagree.
    Node* b = engine.CreateNode("b", root);
    Node* a = engine.CreateNode("a", root);
    auto* g = root->AddComponent<Grid>();
    g->alignment = Grid::Alignment::TopLeft;
    g->sortByName = true;
    g->Reposition();
    EXPECT_EQ(a->LocalPosition().x, 0);
    // No cellSize is set in this test, so the step of 200 is the Grid's default.
    EXPECT_EQ(b->LocalPosition().x, 200);
}

}  // namespace
