// Input routing: the interface sits on top. A press whose point hits a raycast-target graphic of
// an interface camera goes to the buttons and the scroll view above that graphic and never reaches
// the world. Any other press goes to the world: the picker (the game wires it to a physics ray
// cast) names the node under the point, and that node's components get OnPointerDown, then
// OnPointerUp, and OnPointerClick when the release is over the same node.
#pragma once

#include <functional>

#include "engine/core/Math.h"
#include "engine/render/Input.h"

namespace eng {

class Node;

namespace input {

/// Returns the node whose collider lies under a world point (x, y on the z = 0 plane), or none.
using WorldPicker = std::function<Node*(Vec2 worldPoint)>;
void SetWorldPicker(WorldPicker picker);

/// Starts routing the pointer events of input::Pointer() (RegisterUiComponents does this).
void InstallRouter();
/// Routes one pointer event now.
void Route(const PointerEvent& e);
/// Forgets any press in progress (without clicks).
void ResetRouter();

/// The node of the topmost interface raycast target under a screen point, or nullptr.
Node* InterfaceHit(Vec2 screen);
/// Whether the pointer's current position is over the interface.
bool IsPointerOverUi();

}  // namespace input
}  // namespace eng
