/*
 * Lets scene data set the agent's cruising speed as "speed".
 */
#include "platform/physics/nav_agent.h"

namespace tw {

void NavAgent::Declare(TypeBuilder<NavAgent>& t) {
  t.Field("speed", &NavAgent::speed);
}

}  // namespace tw
