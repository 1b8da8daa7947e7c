// cevent: one event in memory, its completeness rule and its table dump.
#pragma once

#include <cmath>

// The common cases (a particle in range of a filled event) are inline, since the event loop runs
// them for every particle; the refusals and their error lines stay out of line.
class cevent {
public:
  static constexpr int max_particles = 999; ///< largest count setnce accepts
  static constexpr int array_size = 1001;   ///< entries 0..1000; 0 and 1000 hold no particle

  // The operations' results: done; refused for a refused or failed operation (refused_value
  // from the float accessors); index_above_count from setce for a k above the count.
  static constexpr int done = 0;
  static constexpr int refused = -9;
  static constexpr int index_above_count = -8;
  static constexpr float refused_value = -9.0F;

  cevent() : _ktotce(-1), _initialized(false) {} // the arrays stay unset on purpose

  int setnce(int n);
  /// Inline below.
  int setce(int k, float px, float py, float pz, float mq);

  int number_particles() const {
    if (!_initialized) {
      return refuse_number_particles();
    }
    return _ktotce;
  }
  float momentum(int k, int c) const {
    if (readable(k) && c >= 1 && c <= 3) {
      return _momentum[k][c];
    }
    return refuse_momentum(k, c);
  }
  float mass(int k) const {
    if (readable(k)) {
      return _mass[k];
    }
    return refuse_mass(k);
  }
  float charge(int k) const {
    if (readable(k)) {
      return _charge[k];
    }
    return refuse_charge(k);
  }

  int print();

private:
  // A particle's entry, 1..max_particles: never beyond the arrays, which the compiler can then
  // see (the count, the other bound, is never above max_particles).
  static bool in_arrays(int k) { return k >= 1 && k <= max_particles; }
  /// A particle of a filled event, which the accessors give without a word.
  bool readable(int k) const { return _initialized && in_arrays(k) && k <= _ktotce; }
  bool in_range(const char* op, int k) const;
  [[gnu::cold, gnu::noinline]] int refuse_setce(int k) const;
  [[gnu::cold, gnu::noinline]] int refuse_number_particles() const;
  [[gnu::cold, gnu::noinline]] float refuse_momentum(int k, int c) const;
  [[gnu::cold, gnu::noinline]] float refuse_mass(int k) const;
  [[gnu::cold, gnu::noinline]] float refuse_charge(int k) const;

  int _ktotce;                    ///< number of particles, -1 until announced
  float _momentum[array_size][4]; ///< GeV; [k][1..3] = x, y, z; [k][0] never written
  float _mass[array_size];        ///< GeV, |mq|
  float _charge[array_size];      ///< -1, 0, +1; -9 marks an announced, unfilled particle
  bool _initialized;              ///< every particle 1.._ktotce filled
  int _unfilled;                  ///< announced particles still at -9; set by setnce
};

inline int cevent::setce(int k, float px, float py, float pz, float mq) {
  if (_ktotce <= 0 || k > _ktotce || k < 0 || k > max_particles) {
    return refuse_setce(k);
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
  // mq / |mq| where |mq| > 0, also for an infinite mq; 0 for 0, -0 and NaN. Without a branch:
  // massless and massive particles alternate at random, which a branch would mispredict.
  _charge[k] = static_cast<float>(static_cast<int>(mq > 0.0F) - static_cast<int>(mq < 0.0F));
  // Same answer as scanning 1.._ktotce for a charge below -1, in O(1).
  _initialized = _unfilled == 0;
  return done;
}
