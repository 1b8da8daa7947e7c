// The record's announce/fill operations and its accessors with their refusals.
#include "cevent.h"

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
    return -9;
  }
  if (n > max_particles) {
    std::cout << "ERROR cevent::setnce: " << n << "too large" << std::endl;
    return -9;
  }
  _ktotce = n;
  for (int i = 1; i <= n; ++i) {
    _charge[i] = unfilled_mark;
  }
  _unfilled = n;
  return 0;
}

int cevent::setce(int k, float px, float py, float pz, float mq) {
  if (_ktotce <= 0) {
    std::cout << "ERROR cevent::setce: _ktotce = " << _ktotce << std::endl;
    return -9;
  }
  if (k > _ktotce) {
    std::cout << "ERROR cevent::setce: _ktotce > k = " << k << std::endl;
    return -8;
  }
  if (k < 0) { // would lie before the arrays
    std::cout << "ERROR cevent::setce: k = " << k << " negative" << std::endl;
    return -9;
  }
  // Entry 0 is outside the particle range: filling it never counts.
  if (k > 0 && _charge[k] < -1.0F) {
    --_unfilled;
  }
  _momentum[k][1] = px;
  _momentum[k][2] = py;
  _momentum[k][3] = pz;
  const float m = mq < 0.0F ? -mq : mq;
  _mass[k] = m;
  _charge[k] = 0.0F;
  if (m > 0.0F) {
    _charge[k] = mq > 0.0F ? 1.0F : -1.0F; // mq / |mq|, also for an infinite mq
  }
  // Same answer as scanning 1.._ktotce for a charge below -1, in O(1).
  _initialized = _unfilled == 0;
  return 0;
}

int cevent::number_particles() {
  if (!_initialized) {
    std::cout << "ERROR cevent::number_particles: event not (fully) initialized " << std::endl;
    return -9;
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
    return -9.0F;
  }
  if (!in_range("momentum", k)) {
    return -9.0F;
  }
  if (c < 1 || c > 3) {
    std::cout << "ERROR cevent::momentum: component " << c << " outside 1..3 " << std::endl;
    return -9.0F;
  }
  return _momentum[k][c];
}

float cevent::mass(int k) {
  if (!_initialized) {
    not_initialized("mass");
    return -9.0F;
  }
  return in_range("mass", k) ? _mass[k] : -9.0F;
}

float cevent::charge(int k) {
  if (!_initialized) {
    not_initialized("charge");
    return -9.0F;
  }
  return in_range("charge", k) ? _charge[k] : -9.0F;
}
