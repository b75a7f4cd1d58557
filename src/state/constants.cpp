/*
 * Defines the two shared flags as false and clears both again whenever `Start` runs.
 */
#include "state/constants.h"

bool Constants::gameOver = false;
bool Constants::starttime = false;

void Constants::Start() {
  gameOver = false;
  starttime = false;
}
