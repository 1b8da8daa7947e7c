// cevent: one event in memory, its completeness rule and its table dump.
#pragma once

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
  int setce(int k, float px, float py, float pz, float mq);

  int number_particles();
  float momentum(int k, int c);
  float mass(int k);
  float charge(int k);

  int print();

private:
  bool in_range(const char* op, int k) const;

  int _ktotce;                    ///< number of particles, -1 until announced
  float _momentum[array_size][4]; ///< GeV; [k][1..3] = x, y, z; [k][0] never written
  float _mass[array_size];        ///< GeV, |mq|
  float _charge[array_size];      ///< -1, 0, +1; -9 marks an announced, unfilled particle
  bool _initialized;              ///< every particle 1.._ktotce filled
  int _unfilled;                  ///< announced particles still at -9; set by setnce
};
