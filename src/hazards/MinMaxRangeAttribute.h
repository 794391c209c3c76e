// MinMaxRangeAttribute: the limits the map editor offers for a min-max pair of fields (a
// spawner's delays and start speeds). Editor data only: nothing reads it while the game runs.
#pragma once

struct MinMaxRangeAttribute {
    float minLimit = 0;
    float maxLimit = 1;

    constexpr MinMaxRangeAttribute(float minLimit_, float maxLimit_)
        : minLimit(minLimit_), maxLimit(maxLimit_) {}
};
