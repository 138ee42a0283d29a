#include "ball_icon.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "patterns.hpp"

namespace rollwisp::tools {

namespace {

using Vec3 = std::array<double, 3>;

constexpr double pi = std::numbers::pi;
constexpr std::uint32_t samplesPerSide = 4;
// The ball's radius as a share of the icon's side; the rest is a margin that keeps it off the edge.
constexpr double ballShare = 0.46;
constexpr double ambient = 0.3;
constexpr double diffuse = 0.8;
constexpr double specular = 0.45;
constexpr double shininess = 40.0;

double dot(const Vec3& a, const Vec3& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Vec3 normalized(const Vec3& v) {
  const double length = std::sqrt(dot(v, v));
  return {v[0] / length, v[1] / length, v[2] / length};
}

// Turns a direction seen from the viewer (+z into the picture, +y up) into the ball's own frame:
// the north pole tipped towards the viewer and the ringed disc turned to the upper left.
Vec3 intoBall(const Vec3& v) {
  constexpr double tilt = 35.0 * pi / 180.0;
  constexpr double turn = 30.0 * pi / 180.0;
  const Vec3 tipped{v[0], v[1] * std::cos(tilt) - v[2] * std::sin(tilt),
                    v[1] * std::sin(tilt) + v[2] * std::cos(tilt)};
  return {tipped[0] * std::cos(turn) + tipped[2] * std::sin(turn), tipped[1],
          -tipped[0] * std::sin(turn) + tipped[2] * std::cos(turn)};
}

// The texel the mesh maps to a direction from the centre: each half of the ball carries the whole
// map, u across 180 degrees of longitude and v from the north pole down.
std::uint32_t texelAt(const Image& map, const Vec3& direction) {
  const double polar = std::acos(std::clamp(direction[1], -1.0, 1.0));
  const double azimuth = std::fmod(std::atan2(direction[2], direction[0]) + 2.0 * pi, pi);
  const auto column = std::min(map.width - 1, static_cast<std::uint32_t>(azimuth / pi * map.width));
  const auto row = std::min(map.height - 1, static_cast<std::uint32_t>(polar / pi * map.height));
  return map.pixels[std::size_t{row} * map.width + column];
}

}  // namespace

Image makeBallIcon(std::uint32_t size) {
  const Image map = makeBallImage();
  const Vec3 toLight = normalized({-0.45, 0.6, -0.65});
  const Vec3 toViewer{0.0, 0.0, -1.0};
  const Vec3 halfway =
      normalized({toLight[0] + toViewer[0], toLight[1] + toViewer[1], toLight[2] + toViewer[2]});
  const double radius = ballShare * size;

  Image icon{size, size, std::vector<std::uint32_t>(std::size_t{size} * size)};
  for (std::uint32_t py = 0; py < size; ++py) {
    for (std::uint32_t px = 0; px < size; ++px) {
      std::array<double, 3> sum{};
      std::uint32_t covered = 0;
      for (std::uint32_t sy = 0; sy < samplesPerSide; ++sy) {
        for (std::uint32_t sx = 0; sx < samplesPerSide; ++sx) {
          const double x = (px + (sx + 0.5) / samplesPerSide - size * 0.5) / radius;
          const double y = (size * 0.5 - py - (sy + 0.5) / samplesPerSide) / radius;
          const double outside = x * x + y * y;
          if (outside >= 1.0) {
            continue;
          }
          const Vec3 normal{x, y, -std::sqrt(1.0 - outside)};
          const std::uint32_t texel = texelAt(map, intoBall(normal));
          const double light = ambient + diffuse * std::max(0.0, dot(normal, toLight));
          const double shine =
              specular * 255.0 * std::pow(std::max(0.0, dot(normal, halfway)), shininess);
          for (int channel = 0; channel < 3; ++channel) {
            const double base = (texel >> (16 - 8 * channel)) & 0xFFu;
            sum[channel] += std::min(255.0, base * light + shine);
          }
          ++covered;
        }
      }
      if (covered == 0) {
        continue;
      }
      const auto mean = [&](int channel) {
        return static_cast<std::uint32_t>(sum[channel] / covered + 0.5);
      };
      const std::uint32_t alpha =
          (255 * covered + samplesPerSide * samplesPerSide / 2) / (samplesPerSide * samplesPerSide);
      icon.pixels[std::size_t{py} * size + px] = argb(alpha, mean(0), mean(1), mean(2));
    }
  }
  return icon;
}

}  // namespace rollwisp::tools
