// Arbitrary bytes as a ROOT file, through the reader: opening, every directory, every key's
// object, every histogram and the StreamerInfo record. Invariants: it ends without a fault, every
// error is one line naming the file, what reads back satisfies the model's own rules (cells =
// bins + 2, sizes within the limits), and a second reading of the same bytes gives the same.
#include "fuzz_support.h"
#include "hist_ops.h"
#include "reader.h"
#include "registry.h"
#include "th1.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using q7fuzz::check;

constexpr const char* name = "fuzz.root";

rootio::read_limits limits() {
  rootio::read_limits l;
  l.max_object = std::size_t{16} << 20;
  l.max_keys_record = std::size_t{1} << 20;
  return l;
}

void check_message(const std::string& e) {
  check(e.rfind(std::string(name) + ": ", 0) == 0, "message does not name the file: " + e);
  check(e.find('\n') == std::string::npos, "message of several lines: " + e);
}

bool same_doubles(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

// What one pass over the file found, to compare with a second pass.
struct summary {
  std::string text;
  std::vector<std::vector<double>> cells;
};

void visit(const rootio::reader& r, const rootio::directory_listing& d, summary& s) {
  s.text += "dir " + d.path + " " + std::to_string(d.keys.size()) + " " + d.error + "\n";
  if (!d.error.empty()) {
    check(d.keys.empty() || d.path.empty(), "a directory with an error lists keys");
  }
  for (const auto& k : d.keys) {
    s.text += k.class_name + " " + k.name + ";" + std::to_string(k.cycle) + "\n";
    rootio::object_data data;
    std::string error;
    if (r.read_object(k, data, error)) {
      check(data.payload_begin == static_cast<std::size_t>(k.keylen), "payload not at keylen");
      check(data.buffer.size() == data.payload_begin + static_cast<std::size_t>(k.objlen),
            "object buffer is not keylen + objlen");
      check(data.buffer.size() <= r.limits().max_object + 0x8000, "object above the limit");
      std::size_t plain = 0;
      for (const auto& b : data.blocks) {
        plain += b.plain;
      }
      check(data.blocks.empty() || plain == static_cast<std::size_t>(k.objlen),
            "blocks do not add up to objlen");
    } else {
      check_message(error);
      s.text += error + "\n";
    }
    if (!rootio::is_histogram_class(k.class_name)) {
      continue;
    }
    rootio::histogram h;
    if (!r.read_histogram(k, h, error)) {
      check_message(error);
      s.text += error + "\n";
      continue;
    }
    const auto ny = h.dimension() >= 2 ? static_cast<std::size_t>(h.yaxis.nbins) + 2 : 1;
    const auto nz = h.dimension() == 3 ? static_cast<std::size_t>(h.zaxis.nbins) + 2 : 1;
    const auto cells = (static_cast<std::size_t>(h.nbins()) + 2) * ny * nz;
    check(h.nbins() >= 1 && h.contents.size() == cells, "cells are not (bins + 2) per row");
    check(h.sumw2.empty() || h.sumw2.size() == cells, "sumw2 does not match the cells");
    check(!h.is_profile() || h.bin_entries.size() == cells, "bin entries do not match the cells");
    check(h.xaxis.edges.empty() || h.xaxis.edges.size() == static_cast<std::size_t>(h.nbins()) + 1,
          "edges are not bins + 1");
    double st[13];
    rootio::get_stats(h, st);
    s.text += std::to_string(rootio::mean(h)) + " " + std::to_string(rootio::std_dev(h)) + " " +
              std::to_string(rootio::integral(h)) + " " + std::to_string(h.xaxis.low_edge(1)) +
              "\n";
    for (std::int32_t b = 0; b < static_cast<std::int32_t>(cells); ++b) {
      (void)h.error(b);
      (void)h.xaxis.center(b);
    }
    s.cells.push_back(h.contents.to_doubles());
  }
  for (const auto& sub : d.subdirs) {
    check(sub.key_index < d.keys.size() && d.keys[sub.key_index].is_directory(),
          "a subdirectory not at a directory key");
    visit(r, sub, s);
  }
}

summary pass(const std::uint8_t* data, std::size_t size) {
  summary s;
  rootio::reader r(name, std::vector<std::uint8_t>(data, data + size), limits());
  if (!r.ok()) {
    check_message(r.error());
    s.text = r.error();
    return s;
  }
  // fEND may lie past the end: a file cut after its keys list is read as far as it goes
  check(r.header().begin >= 63 && r.header().begin <= r.size(), "header accepted out of bounds");
  visit(r, r.top(), s);
  rootio::streamer_list infos;
  std::string error;
  if (r.read_streamers(infos, error)) {
    for (const auto& c : infos.classes) {
      s.text += c.name + " " + std::to_string(c.version) + "\n";
    }
  } else {
    check_message(error);
  }
  return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const summary first = pass(data, size);
  const summary second = pass(data, size);
  check(first.text == second.text, "a second reading differs");
  check(first.cells.size() == second.cells.size(), "a second reading differs in histograms");
  for (std::size_t i = 0; i < first.cells.size(); ++i) {
    check(same_doubles(first.cells[i], second.cells[i]), "a second reading differs in cells");
  }
  return 0;
}
