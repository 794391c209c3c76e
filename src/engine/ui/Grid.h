// Grid layout: places the active children of its node in cells, row by row (or column by
// column), wrapping after maxPerLine cells. It lays them out again every time it is enabled
// (re-enable it after adding or showing children) and when Reposition is called.
#pragma once

#include <iterator>

#include "engine/core/Component.h"
#include "engine/render/RenderTypes.h"

namespace eng {

class Grid : public Component {
  public:
    enum class Arrangement : uint8_t { Horizontal = 0, Vertical = 1 };
    enum class Alignment : uint8_t {
        TopLeft = 0,  ///< the first cell's centre at the node's origin, growing right and down
        Center = 1,   ///< the block of cells centred on the node
    };

    /// Horizontal fills rows left to right; Vertical fills columns top to bottom.
    Arrangement arrangement = Arrangement::Horizontal;
    /// Cell width and height in interface units (spacing included).
    Vec2 cellSize{200, 200};
    /// Cells per row (Horizontal) or column (Vertical) before wrapping; 0: one line.
    int maxPerLine = 0;
    Alignment alignment = Alignment::Center;
    /// Lay children out in name order instead of child order.
    bool sortByName = false;

    /// Places the active children now.
    void Reposition();
    void OnEnable() override { Reposition(); }
};

inline constexpr const char* kArrangementNames[] = {"horizontal", "vertical"};
inline constexpr const char* kGridAlignmentNames[] = {"topLeft", "center"};
template <>
struct FieldCodec<Grid::Arrangement>
    : NamedEnumCodec<Grid::Arrangement, kArrangementNames, std::size(kArrangementNames)> {};
template <>
struct FieldCodec<Grid::Alignment>
    : NamedEnumCodec<Grid::Alignment, kGridAlignmentNames, std::size(kGridAlignmentNames)> {};

}  // namespace eng
