// The ROOT classes this library writes, each stated once: name, class version and checksum. The
// object writers frame their bytes with these versions, and the StreamerInfo table describes the
// same versions, so the two cannot drift apart.
#pragma once

#include <cstdint>
#include <cstring>
#include <iterator>

namespace rootio {

/// A class as it is on disk: the name, the version that heads its bytes, and the checksum of its
/// members that ROOT compares against its own dictionary.
struct root_class {
  const char* name;
  std::int16_t version;
  std::uint32_t checksum;
};

// The versions ROOT 6 writes from the 6.2x releases on (ROOT 5.34 wrote older TH1, TAxis and
// attribute versions).
constexpr root_class tobject_class{"TObject", 1, 0x901BC02D};
constexpr root_class tnamed_class{"TNamed", 1, 0xDFB74A3C};
constexpr root_class tattline_class{"TAttLine", 2, 0x94074549};
constexpr root_class tattfill_class{"TAttFill", 2, 0xFFD92A92};
constexpr root_class tattmarker_class{"TAttMarker", 2, 0x291D8BEC};
constexpr root_class tattaxis_class{"TAttAxis", 4, 0x5C6FFF3E};
constexpr root_class taxis_class{"TAxis", 10, 0x5A496E70};
constexpr root_class th1_class{"TH1", 8, 0x1C3740C4};
constexpr root_class th1c_class{"TH1C", 3, 0x36F6E4AD};
constexpr root_class th1s_class{"TH1S", 3, 0x8C4D9DCB};
constexpr root_class th1i_class{"TH1I", 3, 0x627564F6};
constexpr root_class th1f_class{"TH1F", 3, 0xE2939644};
constexpr root_class th1d_class{"TH1D", 3, 0xF9B1569F};
constexpr root_class tarrayc_class{"TArrayC", 1, 0xAE879936};
constexpr root_class tarrays_class{"TArrayS", 1, 0x035C9314};
constexpr root_class tarrayi_class{"TArrayI", 1, 0xD9D571C7};
constexpr root_class tarrayf_class{"TArrayF", 1, 0x5A0BF6F1};
constexpr root_class tarrayd_class{"TArrayD", 1, 0x7139EF34};
constexpr root_class tcollection_class{"TCollection", 3, 0x57E3CB9C};
constexpr root_class tseqcollection_class{"TSeqCollection", 0, 0xFC6C3BC6};
constexpr root_class tlist_class{"TList", 5, 0x69C5C3BB};
constexpr root_class thashlist_class{"THashList", 0, 0xCC7E49C1};
constexpr root_class tstring_class{"TString", 2, 0x00017419};
constexpr root_class th2_class{"TH2", 5, 0x0182347F};
constexpr root_class th2c_class{"TH2C", 4, 0xBD0010FE};
constexpr root_class th2s_class{"TH2S", 4, 0x1256CA1C};
constexpr root_class th2i_class{"TH2I", 4, 0xE87E9147};
constexpr root_class th2f_class{"TH2F", 4, 0x689CC295};
constexpr root_class th2d_class{"TH2D", 4, 0x7FBA82F0};
constexpr root_class tprofile_class{"TProfile", 7, 0x4BEDEE54};
constexpr root_class tobjstring_class{"TObjString", 1, 0x9C8E4800};
constexpr root_class tobjarray_class{"TObjArray", 3, 0xA99E6552};
constexpr root_class ttree_class{"TTree", 20, 0x7264E07F};
constexpr root_class tntuple_class{"TNtuple", 2, 0xB8A51CAB};
constexpr root_class tbranch_class{"TBranch", 13, 0x10978AAC};
constexpr root_class tleaf_class{"TLeaf", 2, 0x6D1E8152};
constexpr root_class tleafi_class{"TLeafI", 1, 0x7E6AAE19};
constexpr root_class tleafl_class{"TLeafL", 1, 0xDE320862};
constexpr root_class tleaff_class{"TLeafF", 1, 0x3ADD9D72};
constexpr root_class tleafd_class{"TLeafD", 1, 0x118E8776};
constexpr root_class tleafo_class{"TLeafO", 1, 0x02AE48D3};
constexpr root_class tiofeatures_class{"ROOT::TIOFeatures", 1, 0x1AA12F10};
constexpr root_class tbasket_class{"TBasket", 3, 0};
// The tree classes beyond one plain value per branch: the other leaf types, the branch and leaf
// of a std::vector or std::string, and the ntuple of doubles.
constexpr root_class tleafb_class{"TLeafB", 1, 0x0F1E4B5E};
constexpr root_class tleafs_class{"TLeafS", 1, 0x150CEECF};
constexpr root_class tleafc_class{"TLeafC", 1, 0xFBE3B2F3};
constexpr root_class tbranchelement_class{"TBranchElement", 10, 0xE74F5E63};
constexpr root_class tleafelement_class{"TLeafElement", 1, 0xA04F8893};
constexpr root_class tntupled_class{"TNtupleD", 1, 0x8DE8D873};
// std::vector of a basic type as ROOT names and describes it: version 6, the checksum its name's
// alone (a collection's members are not counted)
constexpr root_class vector_char_class{"vector<char>", 6, 0x01C8B03F};
constexpr root_class vector_uchar_class{"vector<unsigned char>", 6, 0x2B7230DA};
constexpr root_class vector_short_class{"vector<short>", 6, 0x055A2247};
constexpr root_class vector_ushort_class{"vector<unsigned short>", 6, 0x8256A418};
constexpr root_class vector_int_class{"vector<int>", 6, 0x00983B88};
constexpr root_class vector_uint_class{"vector<unsigned int>", 6, 0xB9261111};
constexpr root_class vector_long64_class{"vector<Long64_t>", 6, 0x907DD4BE};
constexpr root_class vector_ulong64_class{"vector<ULong64_t>", 6, 0xB178F86B};
constexpr root_class vector_float_class{"vector<float>", 6, 0x055A169B};
constexpr root_class vector_double_class{"vector<double>", 6, 0x100E4364};
constexpr root_class vector_bool_class{"vector<bool>", 6, 0x01C8B117};
/// std::string as a branch names it (no StreamerInfo of its own is written for it).
constexpr root_class string_class{"string", 2, 0xCE81D3E7};
// Functions and graphs: TF1 in the version ROOT 6 first wrote (which every ROOT 6 reads), its
// parameters, and the graphs as ROOT 6 writes them.
constexpr root_class tf1_class{"TF1", 9, 0x69241A7C};
constexpr root_class tf1parameters_class{"TF1Parameters", 1, 0xD703028E};
constexpr root_class tgraph_class{"TGraph", 4, 0x05F7F465};
constexpr root_class tgrapherrors_class{"TGraphErrors", 3, 0x2A7CE30F};
constexpr root_class tgraphasymmerrors_class{"TGraphAsymmErrors", 3, 0xCC46AF3B};

/// Every class above, for look-ups by name.
constexpr root_class root_classes[] = {
    tobject_class, tnamed_class, tattline_class, tattfill_class, tattmarker_class, tattaxis_class,
    taxis_class, th1_class, th1c_class, th1s_class, th1i_class, th1f_class, th1d_class,
    tarrayc_class, tarrays_class, tarrayi_class, tarrayf_class, tarrayd_class, tcollection_class,
    tseqcollection_class, tlist_class, thashlist_class, tstring_class, th2_class, th2f_class,
    th2d_class, tprofile_class, tobjarray_class, ttree_class, tntuple_class, tbranch_class,
    tleaf_class, tleafi_class, tleafl_class, tleaff_class, tleafd_class, tleafo_class,
    tiofeatures_class, tbasket_class, th2c_class, th2s_class, th2i_class,
    // the tree classes beyond one plain value per branch
    tleafb_class, tleafs_class, tleafc_class, tbranchelement_class, tleafelement_class,
    tntupled_class, vector_char_class, vector_uchar_class, vector_short_class, vector_ushort_class,
    vector_int_class, vector_uint_class, vector_long64_class, vector_ulong64_class,
    vector_float_class, vector_double_class, vector_bool_class,
    // functions and graphs
    tf1_class, tf1parameters_class, tgraph_class, tgrapherrors_class, tgraphasymmerrors_class};

/// The class of a name, or nullptr when the library does not write it.
inline const root_class* find_root_class(const char* name) {
  for (const root_class& c : root_classes) {
    if (std::strcmp(c.name, name) == 0) {
      return &c;
    }
  }
  return nullptr;
}

} // namespace rootio
