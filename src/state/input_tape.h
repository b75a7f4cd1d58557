#pragma once
// A flight's inputs, step by step, as a few bytes a step while they change and nearly nothing
// while they hold: a run of unchanged steps is one byte for up to 64 of them, a change names what
// changed and by how much (small changes, as a steady hand makes, in half a byte each).
// Recording appends to room made beforehand, so a step allocates nothing.

#include <string>

#include "state/control_inputs.h"

class InputTape {
 public:
  // Room for `steps` steps that all change, so that recording them allocates nothing.
  void Reserve(long steps);
  // The inputs of step `step` of the run, counted from 1. Steps only go forward; those skipped
  // hold no inputs (the controls did not run then).
  void Record(long step, const ControlInputs& inputs);
  long LastStep() const { return lastStep_; }
  // Everything recorded so far.
  std::string Bytes() const;

  // Plays a tape back, one step after another.
  class Player {
   public:
    explicit Player(std::string bytes) : bytes_(std::move(bytes)) {}
    // The inputs of `step` (counted from 1, going forward): false when the tape holds none for
    // it, for a step it skipped, one past its end, or once it turns out damaged.
    bool At(long step, ControlInputs& out);
    bool Damaged() const { return damaged_; }

   private:
    friend class InputTape;
    bool Advance();  // to the next step; false when it holds no inputs
    std::string bytes_;
    size_t at_ = 0;
    long step_ = 0;
    bool held_ = false;  // whether step_ holds inputs
    int repeat_ = 0;     // steps still to come as the last
    long gap_ = 0;       // steps still to come without inputs
    ControlInputs last_;
    bool damaged_ = false;
  };

  // Whether a whole tape reads to its end without damage, and how many steps it holds.
  static bool Check(const std::string& bytes, long& steps);

 private:
  void EndRun();

  std::string bytes_;
  ControlInputs last_;
  long lastStep_ = 0;
  int run_ = 0;  // steps that repeated the last, not yet written
};
