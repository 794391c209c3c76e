/*
 * Places the live, active children of the node by writing their local x and y and keeping their z.
 * Children are gathered, sorted by name if asked, divided into lines and placed in one pass.
 */
#include "engine/ui/Grid.h"

#include <algorithm>
#include <vector>

#include "engine/core/Node.h"

namespace eng {

void Grid::Reposition() {
    Node* n = node();
    if (!n) return;
    std::vector<Node*> cells;
    for (size_t i = 0; i < n->ChildCount(); ++i) {
        Node* c = n->Child(i);
        if (c->IsAlive() && c->ActiveSelf()) cells.push_back(c);
    }
    if (sortByName)
        std::stable_sort(cells.begin(), cells.end(),
                         [](Node* a, Node* b) { return a->Name() < b->Name(); });
    const int count = int(cells.size());
    if (count == 0) return;
    const int perLine = maxPerLine > 0 ? std::min(maxPerLine, count) : count;
    // Rounds up: 7 cells at 3 per line give (7 + 2) / 3 = 3 lines, the last with one cell.
    const int lines = (count + perLine - 1) / perLine;
    const bool horizontal = arrangement == Arrangement::Horizontal;
    const int cols = horizontal ? perLine : lines;
    const int rows = horizontal ? lines : perLine;
    Vec2 offset{0, 0};
    // Offset of the first cell's centre: 3 columns of width 200 start at -200 and end at 200. Rows
    // start high because y grows upwards.
    if (alignment == Alignment::Center)
        offset = {-(cols - 1) * cellSize.x * 0.5f, (rows - 1) * cellSize.y * 0.5f};
    for (int i = 0; i < count; ++i) {
        int along = i % perLine, line = i / perLine;
        int col = horizontal ? along : line;
        int row = horizontal ? line : along;
        Vec3 p = cells[size_t(i)]->LocalPosition();
        Vec3 q{offset.x + col * cellSize.x, offset.y - row * cellSize.y, p.z};
        if (!(q == p)) cells[size_t(i)]->SetLocalPosition(q);
    }
}

}  // namespace eng
