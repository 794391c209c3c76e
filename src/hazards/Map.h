// Map: the component on the root of a map template. It carries the map's catalogue id and the
// view values the run reads (prop-placement camera, backdrop centre and zone), lists the map's
// prop places, starts its spawners at the launch, and between runs puts the map's own movable
// props back where they were authored and stops and clears the spawners.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class ArrowShotZone;
class Prop;
class PropHolder;

class Map : public eng::Component {
  public:
    /// Catalogue id of the map (Data/Map); its best score is kept under it.
    int ID = 0;
    /// Prop places found on the direct children of the map root; filled by PropPlace().
    std::vector<eng::Ref<PropHolder>> PropPlaceholders;
    /// Camera position (world units) of the prop-placement overview.
    eng::Vec3 _CameraPropPosi;
    /// Orthographic size (half the view height, world units) of that overview.
    float _CameraPropOrthoSize = 8;
    /// Size of the backdrop rectangle, world units: x the width, y the height (z unused).
    eng::Vec3 _ZoonBornQuadBG{60, 30, 0};
    /// The shot zones the reset re-arms.
    std::vector<eng::Ref<ArrowShotZone>> _AllArrowShotZone;
    /// Templates of the map's own movable props.
    std::vector<eng::Ref<Prop>> _PropPrefabs;
    /// One placement per template, same index: where copy i stands (local position and
    /// rotation under the map root).
    std::vector<eng::Ref<eng::Node>> _ListTranForm;
    /// The live prop copies of the map, in creation order.
    std::vector<eng::Ref<Prop>> _AllProp;
    /// Centre of the backdrop rectangle; none uses the map root.
    eng::Ref<eng::Node> _PosiCenterToCreateBG;

    /// Appends the prop places of the direct children (in order) that are not listed yet to
    /// PropPlaceholders and returns it.
    const std::vector<eng::Ref<PropHolder>>& PropPlace();
    /// Starts the spawners on the direct children (in order) at the launch; deeper ones are
    /// never started.
    void Spawner();
    /// Restores the map between runs: its shot zones are re-armed, its own props are replaced
    /// by fresh copies at their authored placements, and the spawners on its direct children stop
    /// and clear what they dropped.
    void MapReset();

    /// Collects the authored props among the direct children.
    void Awake() override;
};
