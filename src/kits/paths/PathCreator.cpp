/*
 * Answers length, position and direction queries along a path by turning its local points into
 * world samples with a running distance. The queries call Refresh first, which rebuilds the
 * samples only when an input has changed. Wrap then folds the distance into the path's length,
 * SegmentAt finds the two samples around it, and the result comes from that pair. The cache is
 * mutable, so even these const calls write to it and must not run at once on several threads.
 */
#include "kits/paths/PathCreator.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(PathCreator)
void PathCreator::Reflect(TypeBuilder<PathCreator>& t) {
    t.LS_FIELD(points)
        .LS_FIELD(closed)
        .LS_FIELD(curved);
}

namespace {

// A point of the Catmull-Rom curve between p1 and p2.
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    // At t = 0 this gives p1 and at t = 1 it gives p2, so the curve passes through the points. The
    // outer two only shape the slopes.
    return ((p1 * 2.0f) + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

// An open curve of 4 points gets 3 * 16 + 1 = 49 samples. More samples follow the curve closer but
// make each rebuild longer.
constexpr int kSamplesPerSegment = 16;

}  // namespace

void PathCreator::Refresh() const {
    const Vector3 pos = transform->position();
    const Quaternion rot = transform->rotation();
    const Vector3 scale = transform->lossyScale();
    // Inputs are compared by value, so direct edits to the public fields are noticed without a
    // call.
    if (!samples_.empty() && points == sampledFrom_ && closed == sampledClosed_ && curved == sampledCurved_ &&
        pos == sampledPosition_ && rot == sampledRotation_ && scale == sampledScale_)
        return;
    sampledFrom_ = points;
    sampledClosed_ = closed;
    sampledCurved_ = curved;
    sampledPosition_ = pos;
    sampledRotation_ = rot;
    sampledScale_ = scale;
    samples_.clear();
    distances_.clear();

    const std::size_t n = points.size();
    std::vector<Vector3> local;
    if (n < 2 || !curved) {
        local = points;
        if (closed && n > 2) local.push_back(points.front());
    } else {
        const std::size_t segments = closed ? n : n - 1;
        auto at = [&](long i) {
            // The remainder of a negative number is negative in C++, so n is added: with 4 points,
            // -1 becomes 3.
            if (closed) return points[std::size_t((i % long(n) + long(n)) % long(n))];
            // An open path has no neighbours beyond its ends, so the end point is repeated.
            return points[std::size_t(std::clamp(i, 0L, long(n) - 1))];
        };
        for (std::size_t s = 0; s < segments; ++s)
            for (int k = 0; k < kSamplesPerSegment; ++k)
                local.push_back(CatmullRom(at(long(s) - 1), at(long(s)), at(long(s) + 1), at(long(s) + 2),
                                           float(k) / kSamplesPerSegment));
        // Each segment stops short of t = 1, where the next one begins, so the final point is
        // added once here.
        local.push_back(closed ? points.front() : points.back());
    }
    float d = 0.0f;
    for (std::size_t i = 0; i < local.size(); ++i) {
        // Measuring after the transform makes the object's scale count in the distances.
        samples_.push_back(transform->TransformPoint(local[i]));
        if (i > 0) d += Vector3::Distance(samples_[i - 1], samples_[i]);
        distances_.push_back(d);
    }
}

float PathCreator::length() const {
    Refresh();
    return distances_.empty() ? 0.0f : distances_.back();
}

float PathCreator::Wrap(float distance, EndOfPathInstruction end) const {
    const float len = length();
    if (len <= 0.0f) return 0.0f;
    // On a length of 10, distance 13 becomes 3 when looping, 7 when reversing and 10 when
    // stopping.
    if (closed || end == EndOfPathInstruction::Loop) return Mathf::Repeat(distance, len);
    if (end == EndOfPathInstruction::Reverse) return Mathf::PingPong(distance, len);
    return Mathf::Clamp(distance, 0.0f, len);
}

std::size_t PathCreator::SegmentAt(float d) const {
    // The segment [i, i + 1] holding distance d.
    auto it = std::upper_bound(distances_.begin(), distances_.end(), d);
    std::size_t i = it == distances_.begin() ? 0 : std::size_t(it - distances_.begin()) - 1;
    // With distances 0, 3, 7, a d of 5 gives segment 1; a d of 7 would give 2 and is pulled back
    // to 1 so that i + 1 exists. Callers must ensure two samples, or the unsigned subtraction
    // wraps.
    return std::min(i, samples_.size() - 2);
}

Vector3 PathCreator::GetPointAtDistance(float distance, EndOfPathInstruction end) const {
    Refresh();
    if (samples_.empty()) return transform->position();
    if (samples_.size() == 1) return samples_.front();
    const float d = Wrap(distance, end);
    const std::size_t i = SegmentAt(d);
    const float span = distances_[i + 1] - distances_[i];
    // Repeated points make a segment of no length, which must not be divided by.
    const float u = span > 0.0f ? (d - distances_[i]) / span : 0.0f;
    return Vector3::Lerp(samples_[i], samples_[i + 1], u);
}

// The direction is constant within a segment, so a curve turns in small steps. With Reverse on a
// length of 10, distance 13 is in lap 1, an odd one, so the direction is flipped.
Vector3 PathCreator::GetDirectionAtDistance(float distance, EndOfPathInstruction end) const {
    Refresh();
    if (samples_.size() < 2) return transform->forward();
    const float d = Wrap(distance, end);
    const std::size_t i = SegmentAt(d);
    Vector3 dir = (samples_[i + 1] - samples_[i]).normalized();
    // Going back along a reversing path, the way ahead is the other way.
    if (!closed && end == EndOfPathInstruction::Reverse && length() > 0.0f &&
        int(std::floor(distance / length())) % 2 != 0)
        dir = -dir;
    return dir;
}
