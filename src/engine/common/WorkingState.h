#pragma once
// The working state of a screen, a panel or an effect that runs as a task:
// one object its task makes on its own stack as it opens, so that it is gone
// however the task ends, returned or killed (a kill unwinds the task's stack
// and runs the destructors there). Its destructor lets go of what it holds:
// sprites, buffers. Code that runs for the task but is not handed the state
// (a callback given to a menu or a pager, a test looking on) reaches it
// through Open(), which is null while no such task is open: a screen opened
// again after a kill starts from a new object, never from what the last one
// left.
//
//   struct BookScreen { ... ~BookScreen() { /* destroy its sprites */ } };
//   void BookTask(std::uintptr_t) {
//     WorkingState<BookScreen> screen;
//     screen->pager = ...;
//   }
//   // elsewhere, while it is open: if (BookScreen* s = WorkingState<BookScreen>::Open()) ...
//
// Two tasks of one kind may be open at once (a screen opened over itself);
// Open() then answers the one opened last that is still open, whatever order
// they close in.
template <typename State>
class WorkingState {
 public:
  WorkingState() : previous_(last_) {
    if (last_ != nullptr) last_->next_ = this;
    last_ = this;
  }
  ~WorkingState() {
    if (next_ != nullptr) next_->previous_ = previous_;
    else last_ = previous_;
    if (previous_ != nullptr) previous_->next_ = next_;
  }
  WorkingState(const WorkingState&) = delete;
  WorkingState& operator=(const WorkingState&) = delete;

  State& operator*() { return state_; }
  State* operator->() { return &state_; }
  State* get() { return &state_; }

  // The state of the task opened last that is still open, or null.
  static State* Open() { return last_ != nullptr ? &last_->state_ : nullptr; }

 private:
  State state_{};
  WorkingState* previous_;
  WorkingState* next_ = nullptr;
  static inline WorkingState* last_ = nullptr;
};

// Runs a function when the scope it stands in ends, whether it returns or
// unwinds: what a task must let go of however it ends, where the thing let
// go of is not the task's own object (a shared panel it showed, a sprite it
// lent out).
template <typename Release>
class ScopeExit {
 public:
  explicit ScopeExit(Release release) : release_(release) {}
  ~ScopeExit() { release_(); }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

 private:
  Release release_;
};
