// Reading trees with ROOT's calls: a ROOT-style reader of the Zmumu and HZZ trees (readers/,
// against uproot's values in golden/zmumu_hzz.out), SetBranchAddress's refusals and statuses,
// vectors and strings, and a TChain over the files of a scan.
#include "TChain.h"
#include "TFile.h"
#include "TNtuple.h"
#include "TTree.h"
#include "TTreeReader.h"
#include "TTreeReaderArray.h"
#include "TTreeReaderValue.h"
#include "program_runner.h"
#include "reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Ends in a slash, so a file name is appended as it stands. The std::string around the macro is
// needed because two string literals cannot be joined with +.
const std::string fixtures = std::string(Q7_SOURCE_DIR) + "/tests/fixtures/realroot/";

// A scan of three runs, one file each: run r has r + 1 entries of (run, x = 10 r + i), the
// second run's file none at all.
void write_scan(const q7test::scratch_folder& dir) {
  // Each file is opened before its tree is made, so the tree attaches to that file as the current
  // directory and f.Write() stores it. Being declared later, the tree is also destroyed before its
  // file.
  for (int r = 0; r < 3; ++r) {
    TFile f((dir / ("scan_" + std::to_string(r) + ".root")).c_str(), "RECREATE");
    TTree t("t", "a run of the scan");
    Int_t run = r;
    Float_t x = 0;
    // The branch keeps the address of run, and the next one that of x, so both variables must
    // outlive the Fill calls, which take whatever values they hold at that moment.
    t.Branch("run", &run, "run/I");
    t.Branch("x", &x, "x/F");
    // The test on r keeps run 1 from filling while its file still gets a tree with both branches.
    // Run 0 stores x = 0, run 2 stores 20, 21 and 22.
    for (int i = 0; r != 1 && i <= r; ++i) {
      x = static_cast<Float_t>(10 * r + i);
      t.Fill();
    }
    f.Write();
  }
}

} // namespace

TEST(TreeReading, RootStyleReaderPrintsUprootsValues) {
  q7test::run_options o;
  o.program = ZMUMU_HZZ;
  o.args = {fixtures + "uproot-Zmumu.root", fixtures + "uproot-HZZ.root"};
  const q7test::scratch_folder dir;
  const q7test::run_result r = q7test::run_program(dir, o);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  const std::string want =
      q7test::read_file(std::string(Q7_SOURCE_DIR) + "/tests/rootio/golden/zmumu_hzz.out");
  // The whole text is compared, so a change in the reader's number format fails just as a wrong
  // value does. The first difference goes into the message.
  EXPECT_EQ(r.out, want) << q7test::first_difference(want, r.out);
}

TEST(TreeReading, AddressesOfTheWrongTypeOrBranchAreRefused) {
  TFile f((fixtures + "uproot-HZZ.root").c_str());
  TTree* t = f.Get<TTree>("events");
  ASSERT_NE(t, nullptr);
  Double_t wrong = 0;
  Float_t met = 0;
  Int_t njet = 0;
  // One capture spans both refused calls, so err holds the two messages together and is searched
  // for each.
  testing::internal::CaptureStderr();
  EXPECT_EQ(t->SetBranchAddress("MET_px", &wrong), TTree::kMismatch);
  EXPECT_EQ(t->SetBranchAddress("no_such", &met), TTree::kMissingBranch);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("\"Double_t\" does not correspond to the type needed \"Float_t\""),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("unknown branch -> no_such"), std::string::npos) << err;
  TBranch* b = nullptr;
  // The optional third argument receives the branch. It is kept to check further down that the
  // branch list hands out this same object.
  EXPECT_EQ(t->SetBranchAddress("MET_px", &met, &b), TTree::kMatch);
  ASSERT_NE(b, nullptr);
  EXPECT_STREQ(b->GetName(), "MET_px");
  EXPECT_EQ(t->SetBranchAddress("NJet", &njet), TTree::kMatch);
  // Jet_Px holds NJet floats per entry, so an array bound to it must have room for the largest
  // count that is read while the branch is active.
  Float_t jet_px[64];
  EXPECT_EQ(t->SetBranchAddress("Jet_Px", &jet_px), TTree::kMatch); // &array, as users write it
  // every branch is read unless turned off: the entry's bytes in the active branches
  UInt_t found = 0;
  // The order matters: everything goes off first, then the wanted branches come on. The other way
  // round, the wildcard would switch them off again.
  t->SetBranchStatus("*", false);
  t->SetBranchStatus("MET_p?", true, &found);
  EXPECT_EQ(found, 2U); // MET_px, MET_py
  // Two active floats of 4 bytes make 8. MET_py counts although no address was set for it, while
  // NJet has an address but is off and adds nothing.
  EXPECT_EQ(t->GetEntry(1), 8);
  EXPECT_FLOAT_EQ(met, 24.76520347595215F);
  EXPECT_EQ(njet, 0); // off: not read
  t->SetBranchStatus("NJet", true);
  // Switching NJet on adds its 4-byte integer to the two floats: 12 bytes.
  EXPECT_EQ(t->GetEntry(3), 12);
  EXPECT_EQ(njet, 3);
  // Entry 2421 lies past the end: GetEntry reports 0 bytes read and LoadTree the negative status
  // -2, not an exception.
  EXPECT_EQ(t->GetEntry(2421), 0);
  EXPECT_EQ(t->LoadTree(2421), -2);
  TObjArray* branches = t->GetListOfBranches();
  ASSERT_EQ(branches->GetEntries(), 51);
  EXPECT_STREQ(branches->At(1)->GetName(), "Jet_Px");
  EXPECT_STREQ(static_cast<TBranch*>(branches->At(1))->GetTitle(), "Jet_Px[NJet]/F");
  EXPECT_EQ(branches->FindObject("MET_px"), b);
  TLeaf* leaf = t->GetLeaf("Jet_Px");
  ASSERT_NE(leaf, nullptr);
  EXPECT_STREQ(leaf->GetTypeName(), "Float_t");
  ASSERT_NE(leaf->GetLeafCount(), nullptr);
  EXPECT_STREQ(leaf->GetLeafCount()->GetName(), "NJet");
  // Jet_Px was off during the GetEntry calls, yet its leaf still answers for entry 3, with the
  // length taken from NJet. The static length leaves the count out and is 1. Valid indices are 0
  // to 2, and index 3 gives 0.0 instead of reading beyond the values.
  EXPECT_EQ(leaf->GetLen(), 3); // in entry 3, read last
  EXPECT_EQ(leaf->GetLenStatic(), 1);
  EXPECT_EQ(leaf->GetValue(1), static_cast<double>(36.60636901855469F));
  EXPECT_EQ(leaf->GetValue(3), 0.0);
  EXPECT_EQ(leaf->GetBranch(), t->GetBranch("Jet_Px"));
  EXPECT_EQ(t->GetLeaf("nothing"), nullptr);
}

TEST(TreeReading, VectorsAndStrings) {
  TFile f((fixtures + "uproot-stl_containers.root").c_str());
  TTree* t = f.Get<TTree>("tree");
  ASSERT_NE(t, nullptr);
  // Two ways of binding are tried: a pointer that starts as null, for which the tree makes the
  // object, and the address of an existing object such as direct, which is filled in place. The
  // pointers must be initialised, since a non-null one would be taken for an object to fill.
  std::vector<int>* v = nullptr;
  std::string* s = nullptr;
  std::string direct;
  EXPECT_EQ(t->SetBranchAddress("vector_int32", &v), TTree::kMatch);
  EXPECT_EQ(t->SetBranchAddress("string", &s), TTree::kMatch);
  EXPECT_EQ(t->SetBranchAddress("tstring", &direct), TTree::kMatch);
  ASSERT_NE(v, nullptr); // made by the tree, which owns it
  ASSERT_NE(s, nullptr);
  EXPECT_GT(t->GetEntry(2), 0);
  EXPECT_EQ(*v, (std::vector<int>{1, 2, 3}));
  std::vector<std::string> texts;
  EXPECT_EQ(t->SetBranchAddress("vector_string", &texts), TTree::kMatch);
  // The same entry is read a second time because texts was bound after the first read and is still
  // empty.
  EXPECT_GT(t->GetEntry(2), 0);
  EXPECT_EQ(texts, (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(*s, "three");
  EXPECT_EQ(direct, "three");
  testing::internal::CaptureStderr();
  EXPECT_EQ(t->SetBranchAddress("map_string_string", &direct), TTree::kMismatch);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("which is not read"), std::string::npos);

  TTreeReader in_current("tree"); // the file just opened is the current directory
  EXPECT_EQ(in_current.GetEntries(), 5);
  TTreeReader reader("tree", &f);
  // The vector_int32 branch is read twice through one reader, once as a whole vector and once as
  // an array of elements, and both views must agree on entry 1.
  TTreeReaderValue<std::vector<int>> rv(reader, "vector_int32");
  TTreeReaderValue<std::string> rs(reader, "string");
  TTreeReaderArray<int> ra(reader, "vector_int32");
  ASSERT_EQ(reader.SetEntry(1), TTreeReader::kEntryValid);
  EXPECT_EQ(*rv, (std::vector<int>{1, 2}));
  EXPECT_EQ(*rs, "two");
  ASSERT_EQ(ra.GetSize(), 2U);
  EXPECT_EQ(ra[1], 2);
  // The mismatched value joins after an entry was already read successfully. The capture starts
  // after its construction, so the message checked below comes from SetEntry, which fails for the
  // whole reader because of this one value.
  TTreeReaderValue<double> wrong(reader, "string");
  testing::internal::CaptureStderr();
  EXPECT_EQ(reader.SetEntry(0), TTreeReader::kEntryDictionaryError);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("It cannot be accessed"),
            std::string::npos);
  EXPECT_EQ(wrong.Get(), nullptr);
}

TEST(TreeReading, ChainNumbersEntriesAcrossFiles) {
  const q7test::scratch_folder dir;
  write_scan(dir);
  TChain chain("t");
  // The result counts files, not entries, so the empty second run is included.
  EXPECT_EQ(chain.Add((dir / "scan_*.root").c_str()), 3);
  testing::internal::CaptureStderr();
  EXPECT_EQ(chain.Add((dir / "none_*.root").c_str()), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no file matches"), std::string::npos);
  EXPECT_EQ(chain.GetEntries(), 4); // 1 + 0 + 3
  // No stored entry has -1, so a value that was not read would show up in got.
  Int_t run = -1;
  Float_t x = -1;
  chain.SetBranchAddress("run", &run);
  chain.SetBranchAddress("x", &x);
  std::vector<std::pair<int, float>> got;
  for (Long64_t i = 0; i < chain.GetEntries(); ++i) {
    // An Int_t and a Float_t make 8 bytes. Entry 1 of the chain is entry 0 of the third file,
    // because the empty file between takes up no numbers.
    EXPECT_EQ(chain.GetEntry(i), 8);
    got.emplace_back(run, x);
  }
  EXPECT_EQ(got,
            (std::vector<std::pair<int, float>>{{0, 0.0F}, {2, 20.0F}, {2, 21.0F}, {2, 22.0F}}));
  // Tree numbers count files from 0 and include the empty one, so the last entry lies in tree 2.
  EXPECT_EQ(chain.GetTreeNumber(), 2);
  // LoadTree turns the chain's entry number into the one within its file: entry 1 follows the
  // single entry of run 0 and is therefore entry 0 of run 2.
  EXPECT_EQ(chain.LoadTree(1), 0);
  TTreeReader reader(&chain);
  TTreeReaderValue<Float_t> rx(reader, "x");
  std::vector<float> xs;
  // The reader starts from the first entry although the chain was just moved to entry 1.
  while (reader.Next()) {
    xs.push_back(*rx);
  }
  EXPECT_EQ(xs, (std::vector<float>{0.0F, 20.0F, 21.0F, 22.0F}));
}

TEST(TreeReading, NtupleReadBackIntoItsArgs) {
  const q7test::scratch_folder dir;
  {
    // The inner scope closes the file before it is opened again for reading.
    TFile f((dir / "nt.root").c_str(), "RECREATE");
    TNtuple nt("nt", "points", "x:y");
    nt.Fill(1.5F, -2.0F);
    nt.Fill(3.0F, 4.25F);
    f.Write();
  }
  TFile f((dir / "nt.root").c_str());
  TNtuple* nt = f.Get<TNtuple>("nt");
  ASSERT_NE(nt, nullptr);
  EXPECT_EQ(nt->GetEntries(), 2);
  EXPECT_EQ(nt->GetNvar(), 2);
  // No address is set: the columns of a TNtuple read back arrive in its own argument array, in
  // stored order (x, y).
  nt->GetEntry(1);
  EXPECT_EQ(nt->GetArgs()[0], 3.0F);
  EXPECT_EQ(nt->GetArgs()[1], 4.25F);
  testing::internal::CaptureStdout();
  // The columns are printed in the order asked for, here the reverse of the stored one, and the
  // number of rows is returned.
  EXPECT_EQ(nt->Scan("y:x"), 2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "*************************************\n"
                                                    "*    Row   *         y *         x *\n"
                                                    "*************************************\n"
                                                    "*        0 *        -2 *       1.5 *\n"
                                                    "*        1 *      4.25 *         3 *\n"
                                                    "*************************************\n"
                                                    "==> 2 selected entries\n");
  testing::internal::CaptureStderr();
  // Both rows have x above 1 (1.5 and 3), so the 0 means that the selection was refused, not that
  // nothing matched.
  EXPECT_EQ(nt->Scan("x", "x > 1"), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("selections are not read"),
            std::string::npos);
}

TEST(TreeReading, BasketsHeldAreCappedPerBranchAndInTotal) {
  const rootio::reader file(fixtures + "uproot-HZZ.root");
  const rootio::key_info* k = file.find("events");
  ASSERT_NE(k, nullptr);
  {
    // The limits are the bytes of one basket, the bytes held by all branches together, and a hint
    // that ends the error text. The total is huge here, so the 100 bytes for one basket are what
    // refuses the read.
    rootio::tree_entries t(file, *k, {100, std::size_t{1} << 30, "raise it"});
    rootio::tree_cell cell;
    EXPECT_FALSE(t.read(0, 0, cell));
    EXPECT_NE(t.error().find("more than one basket may take; raise it"), std::string::npos)
        << t.error();
  }
  // one basket per branch fits, several do not: the columns read in turn and released do
  rootio::tree_entries t(file, *k, {std::size_t{1} << 20, 40000, "raise it"});
  rootio::tree_cell cell;
  bool refused = false;
  // Nothing is released between the reads, so each column's basket stays held and adds to the
  // total until 40000 bytes are passed. The loop stops at the first refusal to keep its error for
  // the checks below.
  for (std::size_t c = 0; c < t.columns().size() && !refused; ++c) {
    refused = !t.read(c, 0, cell);
  }
  EXPECT_TRUE(refused);
  EXPECT_NE(t.error().find("all branches together may take; raise it"), std::string::npos)
      << t.error();
  // A new object with the same limits starts with no baskets held, so the two loops differ in the
  // release alone.
  rootio::tree_entries one_at_a_time(file, *k, {std::size_t{1} << 20, 40000, "raise it"});
  for (std::size_t c = 0; c < one_at_a_time.columns().size(); ++c) {
    ASSERT_TRUE(one_at_a_time.read(c, 0, cell)) << one_at_a_time.error();
    // Gives the column's basket back before the next is read; without it this loop would be
    // refused like the one above.
    one_at_a_time.release(c);
  }
}

// A stored value of each type as its bytes give it: unsigned ones unsigned, the 3-byte
// Float16_t, and Double32_t and Float16_t scaled into a range.
TEST(TreeReading, StoredValuesDecoded) {
  using rootio::tree_number;
  using rootio::value_type;
  struct row {
    value_type type;
    std::vector<std::uint8_t> bytes;
    // The range and its bits matter to the scaled types; three zeros mean that the value is stored
    // without a range.
    double range_min, range_max;
    int range_bits;
    tree_number::kind_t kind;
    double want;
  };
  // Bytes are in file order, highest first: 0x80 0x00 is 32768 unsigned and -32768 signed. A
  // boolean byte of 2 comes out as 1. In the last row 0x2800 is the sign bit 0x2000 plus the same
  // mantissa 0x0800 as in the row before.
  const row rows[] = {
      {value_type::i8, {0xFF}, 0, 0, 0, tree_number::signed_int, -1},
      {value_type::u8, {0xFF}, 0, 0, 0, tree_number::unsigned_int, 255},
      {value_type::i16, {0x80, 0x00}, 0, 0, 0, tree_number::signed_int, -32768},
      {value_type::u16, {0x80, 0x00}, 0, 0, 0, tree_number::unsigned_int, 32768},
      {value_type::i32, {0x80, 0, 0, 0}, 0, 0, 0, tree_number::signed_int, -2147483648.0},
      {value_type::u32, {0x80, 0, 0, 0}, 0, 0, 0, tree_number::unsigned_int, 2147483648.0},
      {value_type::boolean, {0x02}, 0, 0, 0, tree_number::unsigned_int, 1},
      {value_type::f32, {0x3F, 0xC0, 0, 0}, 0, 0, 0, tree_number::real32, 1.5},
      {value_type::d32, {0x3F, 0xC0, 0, 0}, 0, 0, 0, tree_number::real64, 1.5}, // a float
      // 2^31 of 2^32 steps over [0, 10]: 5
      {value_type::d32, {0x80, 0, 0, 0}, 0, 10, 32, tree_number::real64, 5},
      // exponent 127, 12 bits of mantissa (0x800 << 11: 1.5); the sign bit above them
      {value_type::f16, {127, 0x08, 0x00}, 0, 0, 0, tree_number::real32, 1.5},
      {value_type::f16, {127, 0x28, 0x00}, 0, 0, 0, tree_number::real32, -1.5},
  };
  for (const row& r : rows) {
    rootio::tree_column c;
    c.type = r.type;
    c.range_min = r.range_min;
    c.range_max = r.range_max;
    c.range_bits = r.range_bits;
    const tree_number n = rootio::decode_number(r.type, r.bytes.data(), c);
    SCOPED_TRACE(static_cast<int>(r.type));
    // The kind is checked as well, because the conversion to double below would hide whether a
    // value was decoded as signed or unsigned, or as 32 or 64 bits wide.
    EXPECT_EQ(n.kind, r.kind);
    EXPECT_EQ(rootio::number_as<double>(n), r.want);
  }
  // The 64-bit cases compare the integer members directly: a double cannot hold 2^64 - 1 exactly
  // and would round it to 2^64.
  const std::uint8_t max64[] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(rootio::decode_number(value_type::u64, max64, {}).u, UINT64_MAX);
  EXPECT_EQ(rootio::decode_number(value_type::i64, max64, {}).i, -1);
}
