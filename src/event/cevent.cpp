// The record's announce/fill operations and its accessors with their refusals.
#include "cevent.h"

#include <cmath>
#include <iostream>

namespace {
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
  _ktotce = n;
  for (int i = 1; i <= n; ++i) {
    _charge[i] = unfilled_mark;
  }
  _unfilled = n;
  return done;
}

int cevent::setce(int k, float px, float py, float pz, float mq) {
  if (_ktotce <= 0) {
    std::cout << "ERROR cevent::setce: _ktotce = " << _ktotce << std::endl;
    return refused;
  }
  if (k > _ktotce) {
    std::cout << "ERROR cevent::setce: _ktotce > k = " << k << std::endl;
    return index_above_count;
  }
  if (k < 0) { // would lie before the arrays
    std::cout << "ERROR cevent::setce: k = " << k << " negative" << std::endl;
    return refused;
  }
  // Entry 0 is outside the particle range: filling it never counts.
  if (k > 0 && _charge[k] < -1.0F) {
    --_unfilled;
  }
  _momentum[k][1] = px;
  _momentum[k][2] = py;
  _momentum[k][3] = pz;
  const float m = std::fabs(mq); // |mq|: a mass of -0 is stored as 0, without its sign
  _mass[k] = m;
  _charge[k] = 0.0F;
  if (m > 0.0F) {
    _charge[k] = mq > 0.0F ? 1.0F : -1.0F; // mq / |mq|, also for an infinite mq
  }
  // Same answer as scanning 1.._ktotce for a charge below -1, in O(1).
  _initialized = _unfilled == 0;
  return done;
}

int cevent::number_particles() {
  if (!_initialized) {
    std::cout << "ERROR cevent::number_particles: event not (fully) initialized " << std::endl;
    return refused;
  }
  return _ktotce;
}

bool cevent::in_range(const char* op, int k) const {
  if (k >= 1 && k <= _ktotce) {
    return true;
  }
  std::cout << "ERROR cevent::" << op << ": particle " << k << " outside 1.." << _ktotce << " "
            << std::endl;
  return false;
}

float cevent::momentum(int k, int c) {
  if (!_initialized) {
    not_initialized("momentum");
    return refused_value;
  }
  if (!in_range("momentum", k)) {
    return refused_value;
  }
  if (c < 1 || c > 3) {
    std::cout << "ERROR cevent::momentum: component " << c << " outside 1..3 " << std::endl;
    return refused_value;
  }
  return _momentum[k][c];
}

float cevent::mass(int k) {
  if (!_initialized) {
    not_initialized("mass");
    return refused_value;
  }
  return in_range("mass", k) ? _mass[k] : refused_value;
}

float cevent::charge(int k) {
  if (!_initialized) {
    not_initialized("charge");
    return refused_value;
  }
  return in_range("charge", k) ? _charge[k] : refused_value;
}
