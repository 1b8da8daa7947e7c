// A particle's record in the data file, "k px py pz mq": its columns after the index, stated once
// for the reader, the generator and the writers of the text.
#pragma once

namespace eventtext {

/// The columns of a record after its index k, in the order they stand in the file.
enum field : int { px, py, pz, mq };
inline constexpr int fields = 4;

/// The numbers of one record after its index: float as the reader converts them, double as the
/// generator and the writers hold them. A new column is a member here, its field above and its
/// entry in columns below.
template <class Real> struct basic_particle {
  Real px; ///< GeV
  Real py; ///< GeV
  Real pz; ///< GeV
  Real mq; ///< GeV, the mass with the sign of the charge; 0 for a neutral particle of mass 0
};

/// The members of basic_particle in the file's order, indexed by field.
template <class Real>
inline constexpr Real basic_particle<Real>::*columns[fields] = {
    &basic_particle<Real>::px, &basic_particle<Real>::py, &basic_particle<Real>::pz,
    &basic_particle<Real>::mq};

using particle = basic_particle<double>;  ///< as written
using particle_f = basic_particle<float>; ///< as read

} // namespace eventtext
