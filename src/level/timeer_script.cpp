#include "level/timeer_script.h"

#include "level/game_complete_script.h"

void TimeerScript::Declare(tw::TypeBuilder<TimeerScript>& t) {
  t.Field("time", &TimeerScript::time)
      .Field("gamecond", &TimeerScript::gamecond)
      .Field("controls", &TimeerScript::controls)
      .Field("levelMin", &TimeerScript::levelMin)
      .Field("levelSec", &TimeerScript::levelSec);
}

std::optional<std::pair<int, float>> TimeerScript::Allowance(int) const {
  return std::nullopt;
}

void TimeerScript::Start() {}
void TimeerScript::Update() {}
