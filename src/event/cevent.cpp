// The record's announce/fill operations and its accessors with their refusals.
#include "cevent.h"

#include <iostream>

namespace {
// Lies below every charge setce stores (-1, 0 or +1), so its test for a charge under -1 picks out
// particles not yet filled.
constexpr float unfilled_mark = -9.0F;

// Error lines go to standard output and are flushed at once.
void not_initialized(const char* op) {
  std::cout << "ERROR cevent::" << op << ":  event not (fully) initialized " << std::endl;
}
} // namespace

int cevent::setnce(int n) {
  if (n < 0) {
    std::cout << "ERROR cevent::setnce: " << n << "negative" << std::endl;
    return refused;
  }
  if (n > max_particles) {
    std::cout << "ERROR cevent::setnce: " << n << "too large" << std::endl;
    return refused;
  }
  // Nothing is written before both checks pass, so a refused count leaves the record as it was.
  _ktotce = n;
  for (int i = 1; i <= n; ++i) {
    _charge[i] = unfilled_mark;
  }
  // setce lowers this only when it replaces a mark, so refilling a particle doesn't count twice:
  // after setnce(3), filling 1, 2, 2 leaves 1.
  _unfilled = n;
  return done;
}

// setce's refusals, in the order of its checks.
int cevent::refuse_setce(int k) const {
  // Tested first, so without announced particles even a large k gives refused, not
  // index_above_count.
  if (_ktotce <= 0) {
    std::cout << "ERROR cevent::setce: _ktotce = " << _ktotce << std::endl;
    return refused;
  }
  if (k > _ktotce) {
    std::cout << "ERROR cevent::setce: _ktotce > k = " << k << std::endl;
    return index_above_count;
  }
  // k < 0: would lie before the arrays
  std::cout << "ERROR cevent::setce: k = " << k << " negative" << std::endl;
  return refused;
}

int cevent::refuse_number_particles() const {
  std::cout << "ERROR cevent::number_particles: event not (fully) initialized " << std::endl;
  return refused;
}

bool cevent::in_range(const char* op, int k) const {
  if (k >= 1 && k <= _ktotce) {
    return true;
  }
  std::cout << "ERROR cevent::" << op << ": particle " << k << " outside 1.." << _ktotce << " "
            << std::endl;
  return false;
}

// Repeats the inline accessor's tests one at a time to report only the first cause; past both, c
// must be at fault.
float cevent::refuse_momentum(int k, int c) const {
  if (!_initialized) {
    not_initialized("momentum");
    return refused_value;
  }
  if (!in_range("momentum", k)) {
    return refused_value;
  }
  std::cout << "ERROR cevent::momentum: component " << c << " outside 1..3 " << std::endl;
  return refused_value;
}

float cevent::refuse_mass(int k) const {
  if (!_initialized) {
    not_initialized("mass");
    return refused_value;
  }
  // Called for its error line alone: in an initialized event, mass comes here only for a k out of
  // range.
  in_range("mass", k);
  return refused_value;
}

float cevent::refuse_charge(int k) const {
  if (!_initialized) {
    not_initialized("charge");
    return refused_value;
  }
  in_range("charge", k);
  return refused_value;
}
