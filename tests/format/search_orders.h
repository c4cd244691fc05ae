// The orders in which the tests ask a remembered search from every position
// of a line: forward, as a scanner asks, and scrambled, so that an answer
// kept from one position is checked against every later question.
#pragma once

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace tagloom::test {

// Positions 0 to n, forward and then shuffled by `random`.
inline std::vector<std::vector<size_t>> positionOrders(size_t n, std::mt19937& random) {
  std::vector<size_t> forward(n + 1);
  std::iota(forward.begin(), forward.end(), size_t{0});
  std::vector<size_t> scrambled = forward;
  std::shuffle(scrambled.begin(), scrambled.end(), random);
  return {forward, scrambled};
}

}  // namespace tagloom::test
