#include "presentation/speedo_meter_working.h"

#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

using namespace tw;

void SpeedoMeterWorking::Declare(TypeBuilder<SpeedoMeterWorking>& t) {
  t.Field("needleSprite", &SpeedoMeterWorking::needleSprite)
      .Field("sppedText", &SpeedoMeterWorking::sppedText);
}

void SpeedoMeterWorking::Start() {
  body_ = Object().GetComponent<RigidBody>();
  if (!body_)
    LogError("data error: " + Object().Path() +
             ": SpeedoMeterWorking needs a RigidBody on the same object");
  if (needleSprite) restRotation_ = needleSprite->rotation;
}

void SpeedoMeterWorking::Update() {
  if (!body_) return;
  kph = glm::length(body_->Velocity()) * 3.6f;
  // Image rotation counts degrees anticlockwise, so the needle turns clockwise as speed rises.
  if (needleSprite) needleSprite->rotation = restRotation_ - kph;
  // Far beyond any aircraft's speed the figure would not fit an int.
  speed = kph < 1e9f ? static_cast<int>(kph) : 999999999;
  if (sppedText) readout_.Show(speed, *sppedText);
}
