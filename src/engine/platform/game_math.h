// Math helpers the game's rules are written in. Conventions: +x right, +y up,
// +z forward; Euler angles in degrees composed as yaw(y) * pitch(x) * roll(z);
// a positive pitch looks down. All values are 32-bit floats.
#pragma once
#include <limits>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

float Clamp01(float v);
float Clamp(float v, float lo, float hi);
// Linear interpolation with t clamped to [0, 1].
float Lerp(float a, float b, float t);
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t);
// Triangle wave: goes 0 -> length -> 0 as t runs over [0, 2 * length).
float PingPong(float t, float length);
// t wrapped into [0, length).
float Repeat(float t, float length);
float MoveTowards(float current, float target, float maxDelta);
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance);
// Turns `current` towards `target` by at most maxRadians; its length moves
// towards the target's by at most maxLengthDelta (0 keeps the length).
glm::vec3 RotateTowards(const glm::vec3& current, const glm::vec3& target, float maxRadians,
                        float maxLengthDelta = 0.0f);
// Spherical interpolation of two position vectors: direction and length are
// interpolated separately; t clamped to [0, 1].
glm::vec3 Slerp(const glm::vec3& a, const glm::vec3& b, float t);
// Shortest signed difference target - current in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
// Critically damped smoothing of an angle in degrees, the shorter way round.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed = kInfinity);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = kInfinity);

// Rotation from Euler angles in degrees (x pitch, y yaw, z roll).
glm::quat EulerToQuat(const glm::vec3& degrees);
// Euler angles in degrees, each in [0, 360), such that EulerToQuat gives q back.
glm::vec3 QuatToEuler(const glm::quat& q);
// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as
// possible. A zero forward gives the identity rotation.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));

}  // namespace engine
