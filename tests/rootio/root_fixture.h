// Hand-built ROOT files for the reader's tests: the bytes are assembled here, field by field, as
// ROOT 5.34 and ROOT 6 lay them out (file header, records, keys lists, directories, StreamerInfo,
// compression blocks), independently of the library's writer, so that a reviewer can see what
// each fixture holds and so that layouts and class versions the writer never produces are
// covered.
#pragma once

#include "compress.h"

#include <lz4.h>
#include <lzma.h>
#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fixture {

using bytes = std::vector<std::uint8_t>;

/// Big-endian output with byte counts patched at the end of each frame and ROOT's class tags.
/// origin is the buffer position of the first byte (the key length for a payload).
class out {
public:
  explicit out(std::size_t origin = 0) : _origin(origin) {}
  void u8(std::uint32_t v) { b.push_back(static_cast<std::uint8_t>(v)); }
  void u16(std::uint32_t v) {
    u8(v >> 8);
    u8(v);
  }
  void u32(std::uint32_t v) {
    u16(v >> 16);
    u16(v & 0xFFFF);
  }
  void u64(std::uint64_t v) {
    u32(static_cast<std::uint32_t>(v >> 32));
    u32(static_cast<std::uint32_t>(v));
  }
  void i16(int v) { u16(static_cast<std::uint32_t>(v) & 0xFFFF); }
  void i32(std::int64_t v) { u32(static_cast<std::uint32_t>(v)); }
  void f32(float v) {
    std::uint32_t x = 0;
    std::memcpy(&x, &v, 4);
    u32(x);
  }
  void f64(double v) {
    std::uint64_t x = 0;
    std::memcpy(&x, &v, 8);
    u64(x);
  }
  void raw(const bytes& x) { b.insert(b.end(), x.begin(), x.end()); }
  /// TString: a length byte up to 254, else 255 and a 4-byte length.
  void str(const std::string& s) {
    if (s.size() < 255) {
      u8(static_cast<std::uint32_t>(s.size()));
    } else {
      u8(255);
      i32(static_cast<std::int64_t>(s.size()));
    }
    b.insert(b.end(), s.begin(), s.end());
  }
  /// Opens a frame: 4-byte count placeholder and the version; close() patches 0x40000000 | n.
  std::size_t open(int version) {
    const std::size_t at = b.size();
    u32(0);
    i16(version);
    return at;
  }
  std::size_t open_count() {
    const std::size_t at = b.size();
    u32(0);
    return at;
  }
  void close(std::size_t at) {
    const auto n = static_cast<std::uint32_t>(b.size() - at - 4);
    const std::uint32_t w = 0x40000000U | n;
    b[at] = static_cast<std::uint8_t>(w >> 24);
    b[at + 1] = static_cast<std::uint8_t>(w >> 16);
    b[at + 2] = static_cast<std::uint8_t>(w >> 8);
    b[at + 3] = static_cast<std::uint8_t>(w);
  }
  /// A class tag: 0xFFFFFFFF and the name the first time in this buffer, then
  /// 0x80000000 | (position of that tag + 2).
  void class_tag(const std::string& name) {
    const auto it = _tags.find(name);
    if (it != _tags.end()) {
      u32(0x80000000U | it->second);
      return;
    }
    _tags[name] = static_cast<std::uint32_t>(_origin + b.size() + 2);
    u32(0xFFFFFFFFU);
    b.insert(b.end(), name.begin(), name.end());
    u8(0);
  }
  /// TObject: version 1, fUniqueID, fBits (never with 0x10 here).
  void tobject(std::uint32_t bits, std::uint32_t unique_id = 0) {
    i16(1);
    u32(unique_id);
    u32(bits);
  }
  void tnamed(const std::string& name, const std::string& title, std::uint32_t bits) {
    const auto f = open(1);
    tobject(bits);
    str(name);
    str(title);
    close(f);
  }
  std::size_t pos() const { return _origin + b.size(); }

  bytes b;

private:
  std::size_t _origin;
  std::map<std::string, std::uint32_t> _tags;
};

// ---------------------------------------------------------------- objects

/// A 1-D histogram as some ROOT release writes it. The defaults are ROOT 6.2x's versions.
struct hist_spec {
  std::string cls = "TH1F";
  int cls_version = 3;
  int th1_version = 8;
  int axis_version = 10;
  int attline_version = 2;
  int attfill_version = 2;
  int attmarker_version = 2;
  int attaxis_version = 4;
  std::string name = "h";
  std::string title = "demo";
  std::string xtitle;
  std::string ytitle;
  int nbins = 4;
  double xmin = 0.0;
  double xmax = 4.0;
  std::vector<double> edges; ///< variable bins: nbins + 1 edges
  std::vector<double> cells; ///< nbins + 2; zeros when empty
  std::vector<double> sumw2;
  double entries = 5.0;
  double tsumw = 3.0;
  double tsumw2 = 3.0;
  double tsumwx = 3.5;
  double tsumwx2 = 4.75;
  std::uint32_t bits = 0x03000008; ///< as ROOT before 6.30 writes it
  std::uint32_t axis_bits = 0x03000000;
  int functions = 0;               ///< objects in fFunctions (TObjString, tag spelled once)
  std::vector<std::string> labels; ///< bin labels of the x axis (THashList of TObjString)
  int bin_stat_err_opt = 0;
  int stat_overflows = 2;
  int extra_th1_int = -1; ///< >= 0: an int member after fNcells (a TH1 version of the future)
  std::function<void(out&)> extra; ///< members a future TH1x adds after its TArray base
};

inline void put_axis(out& o, const hist_spec& s, const std::string& name, const std::string& title,
                     int nbins, double xmin, double xmax, const std::vector<double>& edges,
                     const std::vector<std::string>& labels) {
  const auto f = o.open(s.axis_version);
  o.tnamed(name, title, s.axis_bits);
  const auto a = o.open(s.attaxis_version);
  o.i32(510);
  o.i16(1);
  o.i16(1);
  o.i16(42);
  o.f32(0.005F);
  o.f32(0.035F);
  o.f32(0.03F);
  o.f32(1.0F);
  if (s.attaxis_version >= 2) {
    o.f32(0.035F);
  }
  if (s.attaxis_version >= 3) {
    o.i16(1);
    o.i16(42);
  }
  o.close(a);
  o.i32(nbins);
  o.f64(xmin);
  o.f64(xmax);
  o.i32(static_cast<std::int64_t>(edges.size()));
  for (const double e : edges) {
    o.f64(e);
  }
  o.i32(0); // fFirst
  o.i32(0); // fLast
  if (s.axis_version >= 9) {
    o.u16(labels.empty() ? 0 : 1); // fBits2: alphanumeric
  }
  o.u8(0);   // fTimeDisplay
  o.str(""); // fTimeFormat
  if (s.axis_version >= 9) {
    if (labels.empty()) {
      o.u32(0);
    } else {
      // fLabels: a THashList (written by TList's streamer, version 5) of TObjString, the bin
      // number in each fUniqueID
      const auto p = o.open_count();
      o.class_tag("THashList");
      const auto l = o.open(5);
      o.tobject(0x03000000);
      o.str("");
      o.i32(static_cast<std::int64_t>(labels.size()));
      for (std::size_t i = 0; i < labels.size(); ++i) {
        const auto e = o.open_count();
        o.class_tag("TObjString");
        const auto so = o.open(1);
        o.tobject(0x03000000, static_cast<std::uint32_t>(i + 1));
        o.str(labels[i]);
        o.close(so);
        o.close(e);
        o.u8(0); // option
      }
      o.close(l);
      o.close(p);
    }
  }
  if (s.axis_version >= 10) {
    o.u32(0); // fModLabs
  }
  o.close(f);
}

inline std::vector<double> cells_of(const hist_spec& s) {
  return s.cells.empty() ? std::vector<double>(static_cast<std::size_t>(s.nbins) + 2, 0.0)
                         : s.cells;
}

inline void put_th1(out& o, const hist_spec& s) {
  const auto f = o.open(s.th1_version);
  o.tnamed(s.name, s.title, s.bits);
  auto line = o.open(s.attline_version);
  o.i16(602);
  o.i16(1);
  o.i16(1);
  o.close(line);
  auto fill = o.open(s.attfill_version);
  o.i16(0);
  o.i16(1001);
  o.close(fill);
  auto marker = o.open(s.attmarker_version);
  o.i16(1);
  o.i16(1);
  o.f32(1.0F);
  o.close(marker);
  o.i32(s.nbins + 2); // fNcells
  if (s.extra_th1_int >= 0) {
    o.i32(s.extra_th1_int);
  }
  put_axis(o, s, "xaxis", s.xtitle, s.nbins, s.xmin, s.xmax, s.edges, s.labels);
  put_axis(o, s, "yaxis", s.ytitle, 1, 0.0, 1.0, {}, {});
  put_axis(o, s, "zaxis", "", 1, 0.0, 1.0, {}, {});
  o.i16(0);    // fBarOffset
  o.i16(1000); // fBarWidth
  o.f64(s.entries);
  o.f64(s.tsumw);
  o.f64(s.tsumw2);
  o.f64(s.tsumwx);
  o.f64(s.tsumwx2);
  o.f64(-1111.0);
  o.f64(-1111.0);
  o.f64(0.0);
  o.i32(0); // fContour
  o.i32(static_cast<std::int64_t>(s.sumw2.size()));
  for (const double w : s.sumw2) {
    o.f64(w);
  }
  o.str(""); // fOption
  // fFunctions, in place: a TList of TObjString, the class spelled once then referred back to
  const auto l = o.open(5);
  o.tobject(0x03010000);
  o.str("");
  o.i32(s.functions);
  for (int i = 0; i < s.functions; ++i) {
    const auto e = o.open_count();
    o.class_tag("TObjString");
    const auto so = o.open(1);
    o.tobject(0x03000000);
    o.str("fit " + std::to_string(i));
    o.close(so);
    o.close(e);
    o.u8(0);
  }
  o.close(l);
  o.i32(0); // fBufferSize
  o.u8(0);  // fBuffer absent
  if (s.th1_version >= 7) {
    o.i32(s.bin_stat_err_opt);
  }
  if (s.th1_version >= 8) {
    o.i32(s.stat_overflows);
  }
  o.close(f);
}

/// The payload of a TH1C/S/I/F/D key, at a buffer origin (the key length).
inline bytes th1_payload(const hist_spec& s, std::size_t origin) {
  out o(origin);
  const auto f = o.open(s.cls_version);
  put_th1(o, s);
  const auto cells = cells_of(s);
  o.i32(static_cast<std::int64_t>(cells.size()));
  for (const double c : cells) {
    const char t = s.cls[3];
    if (t == 'C') {
      o.u8(static_cast<std::uint32_t>(static_cast<int>(c)) & 0xFF);
    } else if (t == 'S') {
      o.i16(static_cast<int>(c));
    } else if (t == 'I') {
      o.i32(static_cast<std::int64_t>(c));
    } else if (t == 'F') {
      o.f32(static_cast<float>(c));
    } else {
      o.f64(c);
    }
  }
  if (s.extra) {
    s.extra(o);
  }
  o.close(f);
  return o.b;
}

// ---------------------------------------------------------------- StreamerInfo

/// One TStreamerElement: its class, name, fType, type name and the extras of its subclass.
struct element {
  std::string cls; ///< TStreamerBase, TStreamerBasicType, TStreamerObject, ...
  std::string name;
  int type = 0;
  std::string type_name;
  int base_version = 0;   ///< TStreamerBase
  std::string count_name; ///< TStreamerBasicPointer
  std::string count_class;
  std::uint32_t checksum = 0; ///< base: fMaxIndex[1]
  std::string title;          ///< the member's comment ("[xmin,xmax,nbits]" gives a range)
  int array_length = 0;       ///< fixed arrays: number of elements, in one dimension
  std::uint32_t bits = 0x03000000;
};
struct class_spec {
  std::string name;
  int version = 0;
  std::uint32_t checksum = 0;
  std::vector<element> elements;
};

inline element member(const std::string& cls, const std::string& name, int type,
                      const std::string& type_name) {
  element e;
  e.cls = cls;
  e.name = name;
  e.type = type;
  e.type_name = type_name;
  return e;
}
inline element base(const std::string& name, int version, int type = 0) {
  element e = member("TStreamerBase", name, type, "BASE");
  e.base_version = version;
  e.checksum = 0x12345678;
  return e;
}
inline element basic(const std::string& name, int type, const std::string& type_name) {
  return member("TStreamerBasicType", name, type, type_name);
}
/// A counted array "type_name name; //[count]".
inline element counted(const std::string& name, int type, const std::string& type_name,
                       const std::string& count, const std::string& count_class) {
  element e = member("TStreamerBasicPointer", name, type, type_name);
  e.count_name = count;
  e.count_class = count_class;
  return e;
}
/// A fixed array of n elements.
inline element fixed(const std::string& name, int type, const std::string& type_name, int n) {
  element e = basic(name, type, type_name);
  e.array_length = n;
  return e;
}
/// A Double32_t or Float16_t with a range in its comment (kHasRange in its bits).
inline element ranged(const std::string& name, int type, const std::string& type_name,
                      const std::string& title) {
  element e = basic(name, type, type_name);
  e.title = title;
  e.bits |= 0x40;
  return e;
}

/// The TList of TStreamerInfo, ROOT-style: every class name spelled once per record; a
/// listOfRules TList at the end when rules is set (as ROOT 5 writes it).
inline bytes streamer_payload(const std::vector<class_spec>& classes, std::size_t origin,
                              bool rules = false) {
  out o(origin);
  const auto list = o.open(5);
  o.tobject(0x02000000);
  o.str("");
  o.i32(static_cast<std::int64_t>(classes.size() + (rules ? 1 : 0)));
  for (const auto& c : classes) {
    const auto p = o.open_count();
    o.class_tag("TStreamerInfo");
    const auto si = o.open(9);
    o.tnamed(c.name, "", 0x03010000);
    o.u32(c.checksum);
    o.i32(c.version);
    const auto ap = o.open_count();
    o.class_tag("TObjArray");
    const auto arr = o.open(3);
    o.tobject(0x02000000);
    o.str("");
    o.i32(static_cast<std::int64_t>(c.elements.size()));
    o.i32(0);
    for (const auto& e : c.elements) {
      const auto ep = o.open_count();
      o.class_tag(e.cls);
      const auto sub = o.open(e.cls == "TStreamerBase" || e.cls == "TStreamerSTL" ? 3 : 2);
      const auto core = o.open(4);
      o.tnamed(e.name, e.title, e.bits);
      o.i32(e.type);
      o.i32(0); // fSize
      o.i32(e.array_length);
      o.i32(e.array_length > 0 ? 1 : 0); // fArrayDim
      for (int i = 0; i < 5; ++i) {
        o.u32(i == 1 ? e.checksum : i == 0 ? static_cast<std::uint32_t>(e.array_length) : 0);
      }
      o.str(e.type_name);
      o.close(core);
      if (e.cls == "TStreamerBase") {
        o.i32(e.base_version);
      } else if (e.cls == "TStreamerBasicPointer") {
        o.i32(c.version);
        o.str(e.count_name);
        o.str(e.count_class);
      } else if (e.cls == "TStreamerSTL") {
        o.i32(1); // fSTLtype: vector
        o.i32(8); // fCtype: double
      }
      o.close(sub);
      o.close(ep);
    }
    o.close(arr);
    o.close(ap);
    o.close(si);
    o.close(p);
    o.u8(0); // option
  }
  if (rules) {
    const auto p = o.open_count();
    o.class_tag("TList");
    const auto l = o.open(5);
    o.tobject(0x02000000);
    o.str("listOfRules");
    o.i32(1);
    const auto e = o.open_count();
    o.class_tag("TObjString");
    const auto so = o.open(1);
    o.tobject(0x02000000);
    o.str("type=read sourceClass=\"TH1\" targetClass=\"TH1\" version=\"[1-5]\" code=\"{ }\"");
    o.close(so);
    o.close(e);
    o.u8(0);
    o.close(l);
    o.close(p);
    o.u8(0);
  }
  o.close(list);
  return o.b;
}

/// Descriptions of TH1 (with an int member "fExtra" after fNcells when extra is set) and of what
/// it holds, at the versions of hist_spec.
inline std::vector<class_spec> th1_classes(const hist_spec& s, bool extra = false) {
  std::vector<class_spec> c;
  const std::string array = "TArray" + s.cls.substr(3);
  c.push_back({s.cls, s.cls_version, 0xE2939644, {base("TH1", s.th1_version), base(array, 1)}});
  std::vector<element> th1 = {base("TNamed", 1, 67), base("TAttLine", s.attline_version),
                              base("TAttFill", s.attfill_version),
                              base("TAttMarker", s.attmarker_version), basic("fNcells", 3, "int")};
  if (extra) {
    th1.push_back(basic("fExtra", 3, "int"));
  }
  for (const char* a : {"fXaxis", "fYaxis", "fZaxis"}) {
    th1.push_back(member("TStreamerObject", a, 61, "TAxis"));
  }
  th1.push_back(basic("fBarOffset", 2, "short"));
  th1.push_back(basic("fBarWidth", 2, "short"));
  for (const char* d : {"fEntries", "fTsumw", "fTsumw2", "fTsumwx", "fTsumwx2", "fMaximum",
                        "fMinimum", "fNormFactor"}) {
    th1.push_back(basic(d, 8, "double"));
  }
  th1.push_back(member("TStreamerObjectAny", "fContour", 62, "TArrayD"));
  th1.push_back(member("TStreamerObjectAny", "fSumw2", 62, "TArrayD"));
  th1.push_back(member("TStreamerString", "fOption", 65, "TString"));
  th1.push_back(member("TStreamerObjectPointer", "fFunctions", 63, "TList*"));
  th1.push_back(basic("fBufferSize", 6, "int"));
  th1.push_back(counted("fBuffer", 48, "double*", "fBufferSize", "TH1"));
  if (s.th1_version >= 7) {
    th1.push_back(basic("fBinStatErrOpt", 3, "TH1::EBinErrorOpt"));
  }
  if (s.th1_version >= 8) {
    th1.push_back(basic("fStatOverflows", 3, "TH1::EStatOverflows"));
  }
  c.push_back({"TH1", s.th1_version, 0x1C3740C4, th1});
  c.push_back({"TAttLine",
               s.attline_version,
               0x94074549,
               {basic("fLineColor", 2, "short"), basic("fLineStyle", 2, "short"),
                basic("fLineWidth", 2, "short")}});
  c.push_back({"TAttFill",
               s.attfill_version,
               0xFFD92A92,
               {basic("fFillColor", 2, "short"), basic("fFillStyle", 2, "short")}});
  c.push_back({"TAttMarker",
               s.attmarker_version,
               0x291D8BEC,
               {basic("fMarkerColor", 2, "short"), basic("fMarkerStyle", 2, "short"),
                basic("fMarkerSize", 5, "float")}});
  std::vector<element> axis = {
      base("TNamed", 1, 67),       base("TAttAxis", s.attaxis_version),
      basic("fNbins", 3, "int"),   basic("fXmin", 8, "double"),
      basic("fXmax", 8, "double"), member("TStreamerObjectAny", "fXbins", 62, "TArrayD"),
      basic("fFirst", 3, "int"),   basic("fLast", 3, "int")};
  if (s.axis_version >= 9) {
    axis.push_back(basic("fBits2", 12, "unsigned short"));
  }
  axis.push_back(basic("fTimeDisplay", 18, "bool"));
  axis.push_back(member("TStreamerString", "fTimeFormat", 65, "TString"));
  if (s.axis_version >= 9) {
    axis.push_back(member("TStreamerObjectPointer", "fLabels", 64, "THashList*"));
  }
  if (s.axis_version >= 10) {
    axis.push_back(member("TStreamerObjectPointer", "fModLabs", 64, "TList*"));
  }
  c.push_back({"TAxis", s.axis_version, 0x5A496E70, axis});
  c.push_back({"TAttAxis",
               s.attaxis_version,
               0x5C6FFF3E,
               {basic("fNdivisions", 3, "int"), basic("fAxisColor", 2, "short"),
                basic("fLabelColor", 2, "short"), basic("fLabelFont", 2, "short"),
                basic("fLabelOffset", 5, "float"), basic("fLabelSize", 5, "float"),
                basic("fTickLength", 5, "float"), basic("fTitleOffset", 5, "float"),
                basic("fTitleSize", 5, "float"), basic("fTitleColor", 2, "short"),
                basic("fTitleFont", 2, "short")}});
  c.push_back({"TNamed",
               1,
               0xDFB74A3C,
               {base("TObject", 1, 66), member("TStreamerString", "fName", 65, "TString"),
                member("TStreamerString", "fTitle", 65, "TString")}});
  c.push_back({"TObject",
               1,
               0x901BC02D,
               {basic("fUniqueID", 13, "unsigned int"), basic("fBits", 15, "unsigned int")}});
  c.push_back({"TString", 2, 0x00017419, {}});
  return c;
}

// ---------------------------------------------------------------- compression

/// A stored payload in blocks of one algorithm ("ZL", "CS", "L4", "ZS", "XZ"), cut into pieces
/// of at most piece bytes.
inline bytes compress(const bytes& plain, const std::string& tag, std::size_t piece = 0xFFFFFF) {
  bytes stored;
  for (std::size_t at = 0; at < plain.size(); at += piece) {
    const std::size_t n = std::min(piece, plain.size() - at);
    const std::uint8_t* src = plain.data() + at;
    bytes data;
    std::uint8_t method = 0;
    if (tag == "ZL" || tag == "CS") {
      method = 8;
      z_stream z{};
      deflateInit2(&z, 1, Z_DEFLATED, tag == "ZL" ? 15 : -15, 8, Z_DEFAULT_STRATEGY);
      data.resize(deflateBound(&z, static_cast<uLong>(n)));
      z.next_in = const_cast<Bytef*>(src);
      z.avail_in = static_cast<uInt>(n);
      z.next_out = data.data();
      z.avail_out = static_cast<uInt>(data.size());
      deflate(&z, Z_FINISH);
      data.resize(z.total_out);
      deflateEnd(&z);
    } else if (tag == "L4") {
      method = 1;
      bytes block(static_cast<std::size_t>(LZ4_compressBound(static_cast<int>(n))));
      const int c = LZ4_compress_default(reinterpret_cast<const char*>(src),
                                         reinterpret_cast<char*>(block.data()), static_cast<int>(n),
                                         static_cast<int>(block.size()));
      block.resize(static_cast<std::size_t>(c));
      // checked against xxhash's published values in the reader's tests
      const std::uint64_t h = rootio::xxh64(block.data(), block.size(), 0);
      for (int i = 7; i >= 0; --i) {
        data.push_back(static_cast<std::uint8_t>(h >> (8 * i)));
      }
      data.insert(data.end(), block.begin(), block.end());
    } else if (tag == "ZS") {
      method = 1;
      data.resize(ZSTD_compressBound(n));
      data.resize(ZSTD_compress(data.data(), data.size(), src, n, 3));
    } else if (tag == "XZ") {
      method = 0;
      data.resize(lzma_stream_buffer_bound(n));
      std::size_t written = 0;
      lzma_easy_buffer_encode(4, LZMA_CHECK_CRC32, nullptr, src, n, data.data(), &written,
                              data.size());
      data.resize(written);
    } else {
      throw std::invalid_argument("no such algorithm in the fixture: " + tag);
    }
    stored.push_back(static_cast<std::uint8_t>(tag[0]));
    stored.push_back(static_cast<std::uint8_t>(tag[1]));
    stored.push_back(method);
    for (const std::size_t v : {data.size(), n}) {
      stored.push_back(static_cast<std::uint8_t>(v));
      stored.push_back(static_cast<std::uint8_t>(v >> 8));
      stored.push_back(static_cast<std::uint8_t>(v >> 16));
    }
    stored.insert(stored.end(), data.begin(), data.end());
  }
  return stored;
}

// ---------------------------------------------------------------- files

/// One object record: key class, name, title, cycle, and the payload made for a buffer origin.
struct record_spec {
  std::string cls;
  std::string name;
  std::string title;
  int cycle = 1;
  std::function<bytes(std::size_t origin)> payload;
  std::string compression; ///< "" raw, else a block tag
  std::size_t piece = 0xFFFFFF;
};

struct dir_spec {
  std::string name;
  std::string title;
  std::vector<record_spec> records;
  std::vector<dir_spec> subdirs; ///< listed after the records
};

struct file_spec {
  std::string name = "fixture.root";
  std::string title;
  int release = 62206;  ///< fVersion, 1000000 added for the large layout
  bool large = false;   ///< large header, keys 1004, directories 1005 throughout
  std::int64_t far = 0; ///< records start at this position (a sparse gap before them)
  int compress = 1;
  dir_spec top;
  std::vector<class_spec> classes; ///< StreamerInfo; none when empty and no_info
  bool no_info = false;
  bool rules = false;
  std::string info_compression = "ZL";
};

/// A file as pieces at positions: so that files with 64-bit seeks stay sparse on disk.
struct image {
  std::map<std::int64_t, bytes> pieces;
  std::int64_t size = 0;

  bytes flat() const {
    bytes b(static_cast<std::size_t>(size), 0);
    for (const auto& [at, p] : pieces) {
      std::copy(p.begin(), p.end(), b.begin() + at);
    }
    return b;
  }
  void write(const std::string& path) const {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
      throw std::runtime_error("cannot write " + path);
    }
    for (const auto& [at, p] : pieces) {
      if (::pwrite(fd, p.data(), p.size(), static_cast<off_t>(at)) !=
          static_cast<ssize_t>(p.size())) {
        ::close(fd);
        throw std::runtime_error("cannot write " + path);
      }
    }
    if (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
      ::close(fd);
      throw std::runtime_error("cannot size " + path);
    }
    ::close(fd);
  }
};

class builder {
public:
  explicit builder(const file_spec& s) : _s(s) {}

  image build() {
    key top;
    top.cls = "TFile";
    top.name = _s.name;
    top.title = _s.title;
    top.seek = 100;
    const std::int64_t top_size = key_size(top) + tsize(_s.name) + tsize(_s.title) + 60;
    _pos = _s.far > 0 ? _s.far : 100 + top_size;
    // the object records, subdirectories and keys list of the top directory
    const auto [seek_keys, nbytes_keys] = place_dir(_s.top, 100);
    // the StreamerInfo record
    std::int64_t seek_info = 0;
    std::int32_t nbytes_info = 0;
    if (!_s.no_info) {
      record_spec si{
          "TList",
          "StreamerInfo",
          "Doubly linked list",
          1,
          [&](std::size_t origin) { return streamer_payload(_s.classes, origin, _s.rules); },
          _s.info_compression};
      const auto k = put_record(si, 100);
      seek_info = k.seek;
      nbytes_info = k.nbytes;
    }
    // the free segments: one, the open end
    key k;
    k.cls = "TFile";
    k.name = _s.name;
    k.title = _s.title;
    k.seek = _pos;
    k.pdir = 100;
    const bool big_free = _pos + 60 > 2000000000 || _s.large;
    const std::int32_t objlen = big_free ? 18 : 10;
    k.objlen = objlen;
    k.nbytes = key_size(k) + objlen;
    out fo;
    put_key(fo, k);
    const std::int64_t end = _pos + k.nbytes;
    if (big_free) {
      fo.i16(1001);
      fo.u64(static_cast<std::uint64_t>(end));
      fo.u64(static_cast<std::uint64_t>(end) + 1000000000ULL);
    } else {
      fo.i16(1);
      fo.i32(end);
      fo.i32(2000000000);
    }
    const std::int64_t seek_free = _pos;
    const std::int32_t nbytes_free = k.nbytes;
    _img.pieces[_pos] = fo.b;
    _pos = end;

    // the top directory record at 100: key, name and title, then the directory fields
    key dk;
    dk.cls = "TFile";
    dk.name = _s.name;
    dk.title = _s.title;
    dk.seek = 100;
    dk.pdir = 0;
    const std::int32_t nbytes_name = key_size(dk) + tsize(_s.name) + tsize(_s.title);
    dk.objlen = tsize(_s.name) + tsize(_s.title) + 60;
    dk.nbytes = key_size(dk) + dk.objlen;
    out d;
    put_key(d, dk);
    d.str(_s.name);
    d.str(_s.title);
    put_dir_fields(d, nbytes_name, 100, 0, seek_keys, nbytes_keys);
    _img.pieces[100] = d.b;

    // the header
    const bool large = _s.large || end > 2000000000;
    out h;
    h.raw({'r', 'o', 'o', 't'});
    h.i32(_s.release + (large ? 1000000 : 0));
    h.i32(100);
    const auto seek = [&](std::int64_t v) {
      if (large) {
        h.u64(static_cast<std::uint64_t>(v));
      } else {
        h.i32(v);
      }
    };
    seek(end);
    seek(seek_free);
    h.i32(nbytes_free);
    h.i32(1);
    h.i32(nbytes_name);
    h.u8(large ? 8 : 4);
    h.i32(_s.compress);
    seek(seek_info);
    h.i32(nbytes_info);
    h.i16(1);
    for (int i = 0; i < 16; ++i) {
      h.u8(static_cast<std::uint32_t>(i));
    }
    h.b.resize(100, 0);
    _img.pieces[0] = h.b;
    _img.size = end;
    return _img;
  }

private:
  struct key {
    std::int32_t nbytes = 0;
    std::int32_t objlen = 0;
    std::int16_t cycle = 1;
    std::int64_t seek = 0;
    std::int64_t pdir = 0;
    std::string cls, name, title;
  };

  static std::int32_t tsize(const std::string& s) {
    return static_cast<std::int32_t>(s.size() < 255 ? 1 + s.size() : 5 + s.size());
  }
  bool big(const key& k) const { return _s.large || k.seek > 2000000000; }
  std::int32_t key_size(const key& k) const {
    return (big(k) ? 34 : 26) + tsize(k.cls) + tsize(k.name) + tsize(k.title);
  }
  // 0..3 fNbytes | 4..5 version | 6..9 fObjlen | 10..13 fDatime | 14..15 fKeylen | 16..17 fCycle
  // | fSeekKey | fSeekPdir | class | name | title
  void put_key(out& o, const key& k) const {
    o.i32(k.nbytes);
    o.i16(big(k) ? 1004 : 4);
    o.i32(k.objlen);
    o.u32(0x754C7209); // 2024-05-06 07:08:09
    o.i16(key_size(k));
    o.i16(k.cycle);
    if (big(k)) {
      o.u64(static_cast<std::uint64_t>(k.seek));
      o.u64(static_cast<std::uint64_t>(k.pdir));
    } else {
      o.i32(k.seek);
      o.i32(k.pdir);
    }
    o.str(k.cls);
    o.str(k.name);
    o.str(k.title);
  }
  // version | fDatimeC | fDatimeM | fNbytesKeys | fNbytesName | fSeekDir | fSeekParent |
  // fSeekKeys | UUID | (version 5: 12 zero bytes)
  void put_dir_fields(out& o, std::int32_t nbytes_name, std::int64_t seek_dir,
                      std::int64_t seek_parent, std::int64_t seek_keys,
                      std::int32_t nbytes_keys) const {
    const bool wide = _s.large || seek_keys > 2000000000;
    o.i16(wide ? 1005 : 5);
    o.u32(0x754C7209);
    o.u32(0x754C7209);
    o.i32(nbytes_keys);
    o.i32(nbytes_name);
    for (const std::int64_t v : {seek_dir, seek_parent, seek_keys}) {
      if (wide) {
        o.u64(static_cast<std::uint64_t>(v));
      } else {
        o.i32(v);
      }
    }
    o.i16(1);
    for (int i = 0; i < 16; ++i) {
      o.u8(static_cast<std::uint32_t>(i));
    }
    if (!wide) {
      for (int i = 0; i < 3; ++i) {
        o.i32(0);
      }
    }
  }

  key put_record(const record_spec& r, std::int64_t pdir) {
    key k;
    k.cls = r.cls;
    k.name = r.name;
    k.title = r.title;
    k.cycle = static_cast<std::int16_t>(r.cycle);
    k.seek = _pos;
    k.pdir = pdir;
    const auto keylen = static_cast<std::size_t>(key_size(k));
    const bytes plain = r.payload(keylen);
    const bytes stored = r.compression.empty() ? plain : compress(plain, r.compression, r.piece);
    k.objlen = static_cast<std::int32_t>(plain.size());
    k.nbytes = static_cast<std::int32_t>(keylen + stored.size());
    out o;
    put_key(o, k);
    o.raw(stored);
    _img.pieces[_pos] = o.b;
    _pos += k.nbytes;
    return k;
  }

  // Places a directory's records, then its subdirectories, then its keys list; returns the
  // keys list's seek and size.
  std::pair<std::int64_t, std::int32_t> place_dir(const dir_spec& d, std::int64_t seek_dir) {
    std::vector<key> listed;
    // ROOT lists a newer cycle just before the older ones of its name
    const auto list = [&listed](const key& k) {
      const auto older = std::find_if(listed.begin(), listed.end(),
                                      [&](const key& o) { return o.name == k.name; });
      listed.insert(older, k);
    };
    for (const auto& r : d.records) {
      list(put_record(r, seek_dir));
    }
    for (const auto& sub : d.subdirs) {
      key k;
      k.cls = "TDirectory";
      k.name = sub.name;
      k.title = sub.title;
      k.seek = _pos;
      k.pdir = seek_dir;
      k.objlen = 60;
      k.nbytes = key_size(k) + 60;
      _pos += k.nbytes;
      const auto [sk, nk] = place_dir(sub, k.seek);
      out o;
      put_key(o, k);
      put_dir_fields(o, key_size(k), k.seek, 100, sk, nk);
      o.b.resize(static_cast<std::size_t>(k.nbytes), 0);
      _img.pieces[k.seek] = o.b;
      list(k);
    }
    key lk;
    lk.cls = seek_dir == 100 ? "TFile" : "TDirectory";
    lk.name = seek_dir == 100 ? _s.name : d.name;
    lk.title = seek_dir == 100 ? _s.title : d.title;
    lk.seek = _pos;
    lk.pdir = seek_dir;
    out body;
    body.i32(static_cast<std::int64_t>(listed.size()));
    for (const auto& k : listed) {
      put_key(body, k);
    }
    lk.objlen = static_cast<std::int32_t>(body.b.size());
    lk.nbytes = key_size(lk) + lk.objlen;
    out o;
    put_key(o, lk);
    o.raw(body.b);
    _img.pieces[_pos] = o.b;
    _pos += lk.nbytes;
    return {lk.seek, lk.nbytes};
  }

  file_spec _s;
  image _img;
  std::int64_t _pos = 0;
};

inline image build(const file_spec& s) { return builder(s).build(); }

/// A record holding one histogram.
inline record_spec hist_record(const hist_spec& h, const std::string& compression = "",
                               int cycle = 1) {
  return {h.cls,
          h.name,
          h.title,
          cycle,
          [h](std::size_t origin) { return th1_payload(h, origin); },
          compression};
}

} // namespace fixture
