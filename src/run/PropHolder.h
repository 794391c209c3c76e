// PropHolder: one place of a map where the player may put a prop. It remembers the chosen
// prop template and rebuilds a fresh copy of it on every reset of the run; tapped in placement
// mode it opens the prop shop for itself.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class Prop;

class PropHolder : public eng::Component {
  public:
    /// The prop chosen for this place (a template); none until one is chosen.
    eng::Ref<Prop> _PropPrefabs;
    /// The copy standing on this place, if any.
    eng::Ref<Prop> _PropCurrent;

    /// Chooses `prop` as this place's template and puts a copy of it on the place.
    void GetProp(Prop* prop);
    /// Removes the standing copy and, unless `IsDesTroy`, puts a fresh copy of the template on
    /// the place (the place's local position used as a world position, no rotation).
    void Reset(bool IsDesTroy);

    /// A tap released on the place opens the prop shop for it.
    void OnPointerClick() override;

  private:
    /// Shows the place's marker while no prop stands on it.
    void ShowMarker(bool show);
};
