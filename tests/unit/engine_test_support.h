// Shared set-up of the particle engine tests.
#pragma once

#include "engine/ColorStyle.h"
#include "engine/Core.h"
#include "engine/GeneralStyle.h"
#include "engine/SprayStyle.h"
#include "foundation/Random.h"

#include <gtest/gtest.h>

namespace enginetest {

// The default spray with the default colours, in engine units.
inline app::SPRAYSTYLE EngineStyle() {
  app::SPRAYSTYLE style = app::DefaultSprayStyle();
  style.Color = app::DefaultColorStyle();
  app::ToEngineUnits(style);
  return style;
}

// An engine-unit spray without any pair force, viscosity or brake, living long: particles keep
// their velocity unless a test turns something on.
inline app::SPRAYSTYLE QuietStyle() {
  app::SPRAYSTYLE style = EngineStyle();
  style.Repulsion = 0;
  style.Gravity = 0;
  style.Viscosity = 0;
  style.Brake = 1; // the engine factor: no braking
  style.Life = 1000;
  return style;
}

inline app::PARTICLE MakeParticle(int32_t index, uint16_t fx = 0, uint16_t fy = 0, float vx = 0,
                                  float vy = 0, int32_t age = 0, int32_t generations = 0) {
  app::PARTICLE p = {};
  p.FractionX = fx;
  p.FractionY = fy;
  p.VelocityX = vx;
  p.VelocityY = vy;
  p.Age = age;
  p.SettingsIndex = index;
  p.Generations = generations;
  return p;
}

// Starts every test without global gravity and with Lively 1; the turns of a test run under
// its General.
class EngineTest : public ::testing::Test {
protected:
  EngineTest() {
    General.GravityX = 0;
    General.GravityY = 0;
    General.Lively = 1;
    app::DeriveGeneralStyle(General);
  }

  void SetGravity(double x, double y, int32_t type) {
    General.GravityX = x;
    General.GravityY = y;
    General.GravityType = type;
    app::DeriveGeneralStyle(General);
  }
  void SetLively(double lively) { General.Lively = lively; }

  app::GENERALSTYLE General = app::DefaultGeneralStyle();
};

} // namespace enginetest
