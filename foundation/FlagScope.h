// A flag raised for the length of a scope and lowered again however the scope is left.
#pragma once

namespace app {

class FlagScope {
public:
  explicit FlagScope(bool &flag) : Flag(flag) { Flag = true; }
  FlagScope(const FlagScope &) = delete;
  FlagScope &operator=(const FlagScope &) = delete;
  ~FlagScope() { Flag = false; }

private:
  bool &Flag;
};

} // namespace app
