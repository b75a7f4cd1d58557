#include "level/game_complete_script.h"

#include "level/timeer_script.h"

void GameCompleteScript::Declare(tw::TypeBuilder<GameCompleteScript>& t) {
  t.Field("LevelCompDialog", &GameCompleteScript::LevelCompDialog)
      .Field("LevelFailDialog", &GameCompleteScript::LevelFailDialog)
      .Field("TimeUpDialog", &GameCompleteScript::TimeUpDialog)
      .Field("RateUsDialoge", &GameCompleteScript::RateUsDialoge)
      .Field("CrashedDialoge", &GameCompleteScript::CrashedDialoge)
      .Field("CongratsDialoge", &GameCompleteScript::CongratsDialoge)
      .Field("ClassicModeUnlocked", &GameCompleteScript::ClassicModeUnlocked)
      .Field("totalCash", &GameCompleteScript::totalCash)
      .Field("levelCash", &GameCompleteScript::levelCash)
      .Field("Rank", &GameCompleteScript::Rank)
      .Field("congratsText", &GameCompleteScript::congratsText)
      .Field("planeUiControls", &GameCompleteScript::planeUiControls)
      .Field("totalRanks", &GameCompleteScript::totalRanks)
      .Field("flightTime", &GameCompleteScript::flightTime)
      .Field("timer", &GameCompleteScript::timer)
      .Operation("RankUp", &GameCompleteScript::RankUp)
      .Operation("LevelComplete", &GameCompleteScript::LevelComplete)
      .Operation("LevelFail", &GameCompleteScript::LevelFail)
      .Operation("TimeUp", &GameCompleteScript::TimeUp)
      .Operation("Crashed", &GameCompleteScript::Crashed)
      .Operation("gameFail", &GameCompleteScript::gameFail);
}

void GameCompleteScript::Start() {}
void GameCompleteScript::RankUp() {}
void GameCompleteScript::LevelComplete() {}
void GameCompleteScript::LevelFail() {}
void GameCompleteScript::TimeUp() {}
void GameCompleteScript::Crashed() {}
void GameCompleteScript::gameFail() {}
