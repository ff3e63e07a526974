#pragma once
// Smooth 2D gradient noise in [0, 1] (camera shake).

namespace Velmora::Ossward::Engine::Noise {
float Perlin(float x, float y);
}
