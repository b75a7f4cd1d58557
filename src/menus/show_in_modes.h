#pragma once
// Keeps its object only in the modes it lists: at creation, before anything under it starts,
// the object is switched off when the stored "Mode" is not one of `modes`. One level selection
// scene holds a panel per set of levels (Training's six lessons, the fifteen levels of Classic
// and Challenge) and shows the one the mode has.

#include <vector>

#include "platform/core/type_registry.h"

class ShowInModes : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<ShowInModes>& t);

  std::vector<int> modes;

 private:
  void OnCreate() override;
};
