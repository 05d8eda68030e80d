/*
 * Interpolates, wraps, smooths and rotates floats, vectors and quaternions. Nothing is kept
 * between calls: SmoothDamp takes the velocity by reference, and the caller passes the same
 * variable back on the next step. RotateTowards and Slerp both split vectors into direction and
 * length and share TurnDirection. EulerToQuat and QuatToEuler must keep the same axis order, or a
 * trip there and back would change the rotation.
 */
#include "engine/platform/game_math.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

namespace engine {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * Clamp01(t); }

float Repeat(float t, float length) {
    if (length <= 0.0f) return 0.0f;
    // floor rounds down for negative t too, so Repeat(-30, 360) is -30 + 360 = 330. Clamp catches
    // results that rounding puts just outside the range.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // PingPong(5, 3) wraps 5 within 6, then gives 3 - |5 - 3| = 1, on the way back down.
    return length - std::fabs(t - length);
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + std::copysign(maxDelta, target - current);
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance) {
    const glm::vec3 d = target - current;
    const float len = glm::length(d);
    if (len <= maxDistance || len == 0.0f) return target;
    return current + d / len * maxDistance;
}

namespace {
// Any unit vector perpendicular to v (v non-zero).
glm::vec3 Perpendicular(const glm::vec3& v) {
    // The 0.9 test expects a unit v, which both callers pass. Crossing v with an axis nearly
    // parallel to it would leave almost nothing to normalize.
    glm::vec3 axis = std::fabs(v.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return glm::normalize(glm::cross(v, axis));
}

// Unit direction from a to b turned by `fraction` of the angle between them.
glm::vec3 TurnDirection(const glm::vec3& from, const glm::vec3& to, float angle, float turn) {
    if (angle <= 1e-7f) return from;
    glm::vec3 axis = glm::cross(from, to);
    const float axisLen = glm::length(axis);
    // Opposite directions have a zero cross product and no unique axis between them, so one at
    // right angles is picked.
    axis = axisLen < 1e-7f ? Perpendicular(from) : axis / axisLen;
    return glm::normalize(glm::angleAxis(turn, axis) * from);
}
}  // namespace

glm::vec3 RotateTowards(const glm::vec3& current, const glm::vec3& target, float maxRadians,
                        float maxLengthDelta) {
    const float lenA = glm::length(current);
    const float lenB = glm::length(target);
    if (lenA == 0.0f || lenB == 0.0f) return MoveTowards(current, target, maxLengthDelta);
    const glm::vec3 a = current / lenA;
    const glm::vec3 b = target / lenB;
    // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN.
    const float angle = std::acos(Clamp(glm::dot(a, b), -1.0f, 1.0f));
    const glm::vec3 dir = TurnDirection(a, b, angle, std::min(maxRadians, angle));
    // From (0, 0, 2) towards (4, 0, 0) with limits 0.5 and 1, the direction turns 0.5 of 1.57
    // radians and the length goes from 2 to 3, giving about (1.44, 0, 2.63).
    return dir * MoveTowards(lenA, lenB, maxLengthDelta);
}

glm::vec3 Slerp(const glm::vec3& a, const glm::vec3& b, float t) {
    t = Clamp01(t);
    const float lenA = glm::length(a);
    const float lenB = glm::length(b);
    if (lenA == 0.0f || lenB == 0.0f) return Lerp(a, b, t);
    const glm::vec3 da = a / lenA;
    const glm::vec3 db = b / lenB;
    const float angle = std::acos(Clamp(glm::dot(da, db), -1.0f, 1.0f));
    return TurnDirection(da, db, angle, angle * t) * (lenA + (lenB - lenA) * t);
}

float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    // From 10 to 350 Repeat gives 340, which becomes -20. Exactly 180 stays positive.
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) and stays between 0 and 1 for x >= 0, so a long frame damps more
    // instead of blowing up.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limits speed by pulling the working target closer to current; the default infinite maxSpeed
    // leaves change as it is.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    // From 0 to 10 at rest, with smoothTime 1 and deltaTime 0.5: omega is 2, x is 1, decay about
    // 0.368, temp -10, so the result is about 2.63 and the velocity 7.37.
    float result = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((originalTarget - current > 0.0f) == (result > originalTarget)) {
        result = originalTarget;
        velocity = deltaTime > 0.0f ? (result - originalTarget) / deltaTime : 0.0f;
    }
    return result;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed) {
    // 350 to 10 becomes 350 to 370, so the result can leave [0, 360) and is not wrapped back.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

glm::quat EulerToQuat(const glm::vec3& degrees) {
    const glm::quat yaw = glm::angleAxis(degrees.y * kDeg2Rad, glm::vec3(0, 1, 0));
    const glm::quat pitch = glm::angleAxis(degrees.x * kDeg2Rad, glm::vec3(1, 0, 0));
    const glm::quat roll = glm::angleAxis(degrees.z * kDeg2Rad, glm::vec3(0, 0, 1));
    return yaw * pitch * roll;
}

namespace {
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // Adding 360 to a tiny negative remainder can round to exactly 360.
    if (r >= 360.0f) r -= 360.0f;
    // Round away float dust so that 90 reads as 90, not 89.99999.
    const float rounded = std::round(r * 1e4f) / 1e4f;
    return rounded >= 360.0f ? 0.0f : rounded;
}
}  // namespace

glm::vec3 QuatToEuler(const glm::quat& q) {
    // M = Ry * Rx * Rz; glm matrices are column-major: m[col][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float m12 = m[2][1];  // row 1, column 2 = -sin(pitch)
    float pitch, yaw, roll;
    // Near a pitch of 90 degrees its cosine is almost zero, and both atan2 calls below would work
    // on rounding noise.
    if (std::fabs(m12) < 0.99999f) {
        pitch = std::asin(-m12);
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: fold the roll into the yaw.
        pitch = m12 < 0.0f ? kPi / 2.0f : -kPi / 2.0f;
        // Only the combined turn can be recovered here: pitch 90, yaw 30, roll 10 comes back as
        // 90, 20, 0, the same rotation.
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0.0f;
    }
    return {Wrap360(pitch * kRad2Deg), Wrap360(yaw * kRad2Deg), Wrap360(roll * kRad2Deg)};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = forward / len;
    glm::vec3 right = glm::cross(up, f);
    float rlen = glm::length(right);
    if (rlen < 1e-6f) {
        // Forward parallel to up: any right-angle right vector will do.
        right = Perpendicular(f);
        rlen = 1.0f;
    }
    right /= rlen;
    const glm::vec3 u = glm::cross(f, right);
    glm::mat3 m;
    // The columns are where +x, +y and +z end up. The cross product order above keeps them
    // right-handed, which quat_cast needs.
    m[0] = right;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

}  // namespace engine
