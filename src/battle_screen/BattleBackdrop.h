#pragma once
// The parallax backdrop behind the battle: a sky that always fills the
// view, far and middle scenery that scroll slower than the camera, a ground
// strip with a road and a flat soil fill, each chosen by the stage's mood.

#include <string>
#include <string_view>

#include "data/ArtCatalog.h"
#include "data/BattleEnums.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace Velmora::Ossward::Battle {

class BattleBackdrop final : public Engine::Behaviour {
 public:
  static constexpr float FarFollow = 0.75f;
  static constexpr float MidFollow = 0.45f;
  static constexpr int SkyOrder = -300;
  static constexpr int FarOrder = -200;
  static constexpr int MidOrder = -150;
  static constexpr int SoilOrder = -101;
  static constexpr int GroundOrder = -100;
  static constexpr float WidestAspect = 2.4f;
  static constexpr Engine::Color NightSoil{94 / 255.0f, 68 / 255.0f, 54 / 255.0f, 1};
  static constexpr Engine::Color DaySoil{150 / 255.0f, 109 / 255.0f, 75 / 255.0f, 1};
  static constexpr Engine::Color SunsetSoil{160 / 255.0f, 112 / 255.0f, 74 / 255.0f, 1};

  // Null (nothing made) when the art has no sky.
  static BattleBackdrop* Create(Engine::Transform* parent, const Data::ArtCatalog* art, Engine::Camera* camera,
                                float groundY, float minCameraX, float maxCameraX, Data::StageMood mood, bool road,
                                float soilTop);

  // The sprite name with the mood's suffix when the art has it, else the plain name.
  static std::string Pick(const Data::ArtCatalog* art, std::string_view name, Data::StageMood mood);

  Engine::Transform* Sky() const { return m_Sky; }
  Engine::Transform* Far() const { return m_Far; }
  Engine::Transform* Mid() const { return m_Mid; }

 protected:
  void LateUpdate() override;

 private:
  Engine::Transform* Layer(std::string_view name, const Engine::Sprite* sprite, float centreY, float fromX, float toX,
                           int order);

  Engine::Camera* m_Camera = nullptr;
  Engine::Transform* m_Sky = nullptr;
  Engine::SpriteRenderer* m_SkyRenderer = nullptr;
  Engine::Transform* m_Far = nullptr;
  Engine::Transform* m_Mid = nullptr;
};

}  // namespace Velmora::Ossward::Battle
