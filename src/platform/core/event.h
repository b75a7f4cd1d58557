#pragma once
// A parameterless multicast event: handlers run in subscription order.

#include <functional>
#include <utility>
#include <vector>

namespace tw {

class Event {
 public:
  using Handler = std::function<void()>;
  using Token = int;

  Token Subscribe(Handler handler) {
    handlers_.emplace_back(nextToken_, std::move(handler));
    return nextToken_++;
  }
  void Unsubscribe(Token token) {
    std::erase_if(handlers_, [token](const auto& h) { return h.first == token; });
  }
  // A handler may subscribe or unsubscribe while the event is raised; the raise sees the list
  // as it was when it began.
  void Raise() const {
    auto snapshot = handlers_;
    for (auto& [token, handler] : snapshot) handler();
  }
  size_t HandlerCount() const { return handlers_.size(); }

 private:
  std::vector<std::pair<Token, Handler>> handlers_;
  Token nextToken_ = 1;
};

}  // namespace tw
