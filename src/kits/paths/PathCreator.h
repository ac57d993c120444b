#pragma once
// A path through points, straight from point to point or as a smooth curve through them,
// in the space of the object that carries it (it moves and turns with the object).
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

// What a follower does at the end of a path that is not closed.
enum class EndOfPathInstruction { Loop, Reverse, Stop };

class PathCreator : public engine::Component {
    LS_OBJECT(PathCreator, engine::Component)
public:
    std::vector<engine::Vector3> points;  // local to this object
    bool closed = false;                  // the last point leads back to the first
    bool curved = false;                  // a smooth curve through the points, not straight lines

    // Length along the path in world units.
    float length() const;
    // The world point and direction at a distance along the path; beyond either end the
    // instruction decides (closed paths always go round).
    engine::Vector3 GetPointAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    engine::Vector3 GetDirectionAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;

private:
    void Refresh() const;
    float Wrap(float distance, EndOfPathInstruction end) const;
    std::size_t SegmentAt(float distance) const;

    // The path sampled into world points, and the distance along it at each one; made again
    // when the points or the object's placement change.
    mutable std::vector<engine::Vector3> samples_;
    mutable std::vector<float> distances_;
    mutable std::vector<engine::Vector3> sampledFrom_;
    mutable bool sampledClosed_ = false, sampledCurved_ = false;
    mutable engine::Vector3 sampledPosition_, sampledScale_;
    mutable engine::Quaternion sampledRotation_;
};
