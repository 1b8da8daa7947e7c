// Booking, filling and the layout of a th1, for the five cell types.
#include "th1.h"

namespace rootio {

namespace {

// Splits "t;x;y;z" at the semicolons that are not written "#;", and turns "#;" into ';'.
std::vector<std::string> split_title(const std::string& title) {
  // Starting with one empty part means parts[0] exists even for an empty title.
  std::vector<std::string> parts(1);
  for (std::size_t i = 0; i < title.size(); ++i) {
    if (title[i] == '#' && i + 1 < title.size() && title[i + 1] == ';') {
      parts.back() += ';';
      ++i;
    } else if (title[i] == ';' && parts.size() < 4) {
      // Splitting stops at four parts, so later semicolons stay in the last one: "t;x;y;z;w" gives
      // the z title "z;w".
      parts.emplace_back();
    } else {
      parts.back() += title[i];
    }
  }
  return parts;
}

} // namespace

// The cell vector is sized from the clamped _nbins, which works because _nbins is declared before
// _contents. With nbins 0 there is one bin and three cells.
template <typename Cell>
th1<Cell>::th1(const std::string& name, const std::string& title, int nbins, double xlow,
               double xup)
    : _name(name), _nbins(nbins < 1 ? 1 : nbins), _xmin(xlow), _xmax(xup),
      _contents(static_cast<std::size_t>(_nbins) + 2, Cell{0}) {
  const auto parts = split_title(title);
  _title = parts[0];
  // split_title returns at most four parts, so i - 1 stays within the three axis titles; axes
  // without a part keep an empty title.
  for (std::size_t i = 1; i < parts.size(); ++i) {
    _axis_titles[i - 1] = parts[i];
  }
}

template <typename Cell> th1_layout th1<Cell>::layout() const {
  th1_layout h;
  h.name = _name;
  h.title = _title;
  h.xaxis.nbins = _nbins;
  h.xaxis.xmin = _xmin;
  h.xaxis.xmax = _xmax;
  h.xaxis.title = _axis_titles[0];
  h.yaxis.title = _axis_titles[1];
  h.zaxis.title = _axis_titles[2];
  h.entries = _entries;
  h.tsumw = _tsumw;
  h.tsumw2 = _tsumw2;
  h.tsumwx = _tsumwx;
  h.tsumwx2 = _tsumwx2;
  h.contents = _contents;
  return h;
}

// The constructor and layout() are defined only here, so another cell type needs a line here and,
// like these, an extern declaration in the header.
template class th1<std::int8_t>;
template class th1<std::int16_t>;
template class th1<std::int32_t>;
template class th1<float>;
template class th1<double>;

} // namespace rootio
