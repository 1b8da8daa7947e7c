// The drawing calls of the facade, in the program: the attributes kept in the file and read
// back, pads divided, chosen and cleared as ROOT's are, objects deleted leaving the pads and
// legends that show them, the canvas's ROOT file (its objects and layout record), and SaveAs
// running q7plot without a shell and saying, in one line, what failed. The pictures q7plot
// makes from such a file are the example's test (tests/examples/canvas_test.sh).
#include "TCanvas.h"
#include "TFile.h"
#include "TH1F.h"
#include "TH2D.h"
#include "TLegend.h"
#include "TProfile.h"
#include "TStyle.h"
#include "program_runner.h"
#include "reader.h"
#include "tobjstring.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using q7test::exists;
using q7test::read_file;

/// Standard error of the library while it lives.
class capture_err {
public:
  // _text must stay declared before _old: members are built in that order, and the initialiser of
  // _old already uses _text's buffer.
  capture_err() : _old(std::cerr.rdbuf(_text.rdbuf())) {}
  // Runs before _text is destroyed, so std::cerr never points at a dead buffer, even when a failed
  // ASSERT leaves the test early.
  ~capture_err() { std::cerr.rdbuf(_old); }
  std::string text() const { return _text.str(); }

private:
  std::ostringstream _text;
  std::streambuf* _old;
};

// Runs each test inside its own scratch folder, so that the relative file names the tests save
// under land there and not in the folder the program was started from.
class Drawing : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_FALSE(_folder.path().empty());
    // With a null buffer getcwd allocates the text itself; TearDown frees it. It stays null if the
    // assertion above fails, which is why TearDown checks it.
    _was = ::getcwd(nullptr, 0);
    ASSERT_EQ(::chdir(_folder.path().c_str()), 0);
  }
  // Goes back to the old folder before _folder is destroyed, and unsets Q7PLOT so that one test's
  // choice of program does not reach the next.
  void TearDown() override {
    if (_was != nullptr) {
      EXPECT_EQ(::chdir(_was), 0);
      std::free(_was);
    }
    ::unsetenv("Q7PLOT");
  }
  /// A stand-in q7plot: writes its arguments one a line to args.txt, then exits with status.
  void fake_q7plot(int status, const char* says = "") {
    // The quoted "$@" keeps an argument with spaces on one line. The text in says becomes a printf
    // format inside single quotes, so it must hold no quote or percent sign, and a line break is
    // passed as a backslash and an n.
    const std::string script = "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + path("args.txt") +
                               "'\nprintf '" + says + "' >&2\nexit " + std::to_string(status) +
                               "\n";
    // A failed ASSERT here only returns from this helper; the calling test is marked as failed but
    // goes on.
    ASSERT_TRUE(_folder.write("fake_q7plot", script));
    ASSERT_EQ(::chmod(path("fake_q7plot").c_str(), 0755), 0);
    ::setenv("Q7PLOT", path("fake_q7plot").c_str(), 1);
  }
  std::string path(const std::string& name) const { return _folder / name; }

  q7test::scratch_folder _folder{"q7drawing"};
  char* _was = nullptr;
};

/// The layout record of canvas name in a ROOT file.
std::string layout_in(const std::string& file, const std::string& name) {
  // An unreadable file, a missing key, a key of another class and a failed read all give "", so a
  // test that looks for text in the result fails instead of crashing.
  rootio::reader r(file);
  const rootio::key_info* k = r.find(name);
  if (!r.ok() || k == nullptr || k->class_name != "TObjString") {
    return "";
  }
  rootio::object_data obj;
  std::string error;
  if (!r.read_object(*k, obj, error)) {
    return "";
  }
  // The start moves forward and the length shrinks by the same payload_begin, which is also handed
  // over as the third argument.
  rootio::rbuffer in(obj.buffer.data() + obj.payload_begin, obj.buffer.size() - obj.payload_begin,
                     obj.payload_begin);
  return rootio::read_tobjstring(in);
}

// Sets the same attributes on a 1-D, a 2-D and a profile histogram, then checks them twice: as
// stored, through the reader, and as the facade's getters give them.
TEST_F(Drawing, AttributesAreKeptInTheFileAndReadBack) {
  {
    // The block ends the writing file's life before the same file is opened for reading; the
    // histograms made in it belong to it.
    TFile out("att.root", "RECREATE");
    TH1F* h = new TH1F("h", "one;x;entries", 10, 0, 10);
    TH2D* m = new TH2D("m", "map", 4, 0, 4, 4, 0, 4);
    TProfile* p = new TProfile("p", "profile", 5, 0, 5);
    // The casts give the braced list one element type, without which the loop would not compile.
    for (TH1* any : {static_cast<TH1*>(h), static_cast<TH1*>(m), static_cast<TH1*>(p)}) {
      any->SetLineColor(kBlue + 2);
      any->SetLineStyle(kDashed);
      any->SetLineWidth(3);
      any->SetFillColor(kRed - 9);
      any->SetFillStyle(3004);
      any->SetMarkerColor(kGreen + 1);
      any->SetMarkerStyle(kFullSquare);
      any->SetMarkerSize(1.5F);
      any->SetMinimum(-2);
      any->SetMaximum(40);
      any->SetStats(kFALSE);
      any->SetOption("E1");
    }
    out.Write();
    out.Close();
  }
  rootio::reader r("att.root");
  ASSERT_TRUE(r.ok()) << r.error();
  TFile in("att.root");
  for (const char* name : {"h", "m", "p"}) {
    SCOPED_TRACE(name);
    rootio::histogram h;
    std::string error;
    ASSERT_TRUE(r.read_histogram(*r.find(name), h, error)) << error;
    // Plain numbers check what is stored apart from the facade's constants: kBlue + 2 is 600 + 2,
    // kRed - 9 is 632 - 9 and kGreen + 1 is 416 + 1.
    EXPECT_EQ(h.line_color, 602);
    EXPECT_EQ(h.line_style, 2);
    EXPECT_EQ(h.line_width, 3);
    EXPECT_EQ(h.fill_color, 623);
    EXPECT_EQ(h.fill_style, 3004);
    EXPECT_EQ(h.marker_color, 417);
    EXPECT_EQ(h.marker_style, 21);
    EXPECT_EQ(h.marker_size, 1.5F);
    EXPECT_EQ(h.minimum, -2);
    EXPECT_EQ(h.maximum, 40);
    // Statistics turned off are stored as a bit that is set, so SetStats(kFALSE) must make this
    // non-zero.
    EXPECT_NE(h.bits & rootio::bit_no_stats, 0U);
    EXPECT_EQ(h.option, "E1");
  }
  for (const char* name : {"h", "m"}) { // the classes Get reads back
    SCOPED_TRACE(name);
    TH1* back = in.Get<TH1>(name);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetLineColor(), kBlue + 2);
    EXPECT_EQ(back->GetFillStyle(), 3004);
    EXPECT_EQ(back->GetMarkerStyle(), kFullSquare);
    EXPECT_STREQ(back->GetOption(), "E1");
    EXPECT_EQ(back->GetMaximum(), 40);
  }
  in.Close();
}

// Follows one canvas through Divide, cd, Draw, Clear and Close, checking gPad along the way, since
// each step depends on the pad the one before left current.
TEST_F(Drawing, PadsAreDividedChosenAndClearedAsInROOT) {
  TCanvas c("c", "t", 800, 600);
  EXPECT_EQ(gPad, &c);
  c.Divide(2, 2);
  ASSERT_NE(c.GetPad(4), nullptr);
  EXPECT_EQ(c.GetPad(5), nullptr);
  EXPECT_STREQ(static_cast<TPad*>(c.GetPad(1))->GetName(), "c_1");
  const auto* first = static_cast<TPad*>(c.GetPad(1));
  // Pad 1 is the upper left quarter less a margin of 0.01 on every side: x starts at 0 + 0.01, y
  // at 0.5 + 0.01, and the width is 0.5 - 0.02 = 0.48.
  EXPECT_NEAR(first->GetXlowNDC(), 0.01, 1e-7); // the margin is a Float_t, as in ROOT
  EXPECT_NEAR(first->GetYlowNDC(), 0.51, 1e-7);
  EXPECT_NEAR(first->GetWNDC(), 0.48, 1e-7);
  Int_t w = 0;
  Int_t h = 0;
  first->PixelSize(w, h);
  // 0.48 of the canvas's 800 by 600 pixels.
  EXPECT_EQ(w, 384);
  EXPECT_EQ(h, 288);
  EXPECT_EQ(c.cd(3), c.GetPad(3));
  EXPECT_EQ(gPad, c.GetPad(3));
  TH1F a("a", "a", 4, 0, 4);
  TH1F b("b", "b", 4, 0, 4);
  a.Draw();
  b.Draw(); // without SAME: the pad is cleared first
  // A reference, so it shows later draws without being fetched again; it must not be used after
  // c.Clear(), which removes the pad it belongs to.
  const auto& in3 = static_cast<TPad*>(c.GetPad(3))->Primitives();
  ASSERT_EQ(in3.size(), 1U);
  EXPECT_EQ(in3[0].object, &b);
  a.Draw("E1 same");
  // "same" counts in lower case and beside another option, and the option is kept as it was typed.
  ASSERT_EQ(in3.size(), 2U);
  EXPECT_EQ(in3[1].option, "E1 same");
  c.Clear(); // the subpads Divide made go; gPad falls back to the canvas
  EXPECT_EQ(c.GetPad(1), nullptr);
  EXPECT_EQ(gPad, &c);
  c.Divide(2, 1);
  c.cd(2);
  c.Close(); // gPad leaves the canvas, also from one of its pads
  EXPECT_EQ(gPad, nullptr);
}

// Saves a canvas with the awkward cases together: two histograms of one name, one deleted after it
// was drawn, and a legend entry without an object whose label needs escaping.
TEST_F(Drawing, SaveAsRootHoldsTheObjectsAndTheLayoutAndKeepsTheCurrentFile) {
  TFile data("data.root", "RECREATE");
  TCanvas c("c", "two pads", 600, 300);
  c.Divide(2, 1);
  auto* one = new TH1F("h", "first", 4, 0, 4);
  auto* two = new TH1F("h", "second", 4, 0, 4); // the same name: the file's key gets _2
  auto* gone = new TH1F("gone", "deleted before saving", 4, 0, 4);
  c.cd(1);
  one->Draw("HIST");
  TLegend legend(0.6, 0.7, 0.9, 0.9, "header");
  legend.AddEntry(one, "first", "l");
  legend.AddEntry(gone, "", "f"); // the label: gone's title
  // The cast selects the overload that takes an object. The label holds quotes, a backslash and a
  // line break, each of which JSON must escape.
  legend.AddEntry(static_cast<TObject*>(nullptr), "say \"hi\"\\\n", "");
  legend.Draw();
  c.cd(2);
  gPad->SetLogy();
  two->Draw();
  gone->Draw("same");
  delete gone; // leaves the pad and the legend
  // Starts only now, so that the exact comparison below sees nothing but what SaveAs prints.
  capture_err err;
  c.SaveAs("c.root");
  EXPECT_EQ(err.text(), "Info in <TCanvas::SaveAs>: ROOT file c.root has been created\n");
  // SaveAs opens a file of its own, and the program's file must be current again afterwards, or
  // later histograms would go to the wrong place.
  EXPECT_EQ(TDirectory::CurrentDirectory(), &data);
  const std::string layout = layout_in("c.root", "c");
  // rfind with position 0 can match only at the start, so this tests how the record begins.
  EXPECT_EQ(layout.rfind(R"({"canvas":"c","title":"two pads","width":600,"height":300,)", 0), 0U)
      << layout;
  // The x1 searched for is the Float_t 0.01 widened to 0.00999999977..., cut after ten decimals.
  // The last part includes the closing brackets, which shows that nothing follows the second
  // histogram: the deleted one has left the pad, while its legend entry keeps the label with a
  // null object.
  for (const char* part :
       {R"("name":"c_1","x1":0.0099999997)", R"({"object":"h","class":"TH1F","option":"HIST"})",
        R"("header":"header")", R"({"object":"h","label":"first","option":"l")",
        R"({"object":null,"label":"deleted before saving","option":"f")",
        R"({"object":null,"label":"say \"hi\"\\\n","option":"")", R"("logy":1)",
        R"({"object":"h_2","class":"TH1F","option":""}]})"}) {
    EXPECT_NE(layout.find(part), std::string::npos) << part << " in " << layout;
  }
  // a pad saves itself alone, as the whole picture
  static_cast<TPad*>(c.GetPad(2))->SaveAs("pad.root");
  // The pad's own size becomes the picture's: 600 * (0.5 - 0.02) = 288 by 300 * (1 - 0.02) = 294.
  EXPECT_EQ(layout_in("pad.root", "c_2")
                .rfind(R"({"canvas":"c_2","title":"c_2","width":288,"height":294,)", 0),
            0U)
      << layout_in("pad.root", "c_2");
  // The pad's place in the canvas is dropped; it now fills the whole picture from 0 to 1.
  EXPECT_NE(
      layout_in("pad.root", "c_2").find(R"("pad":{"name":"c_2","x1":0,"y1":0,"x2":1,"y2":1,)"),
      std::string::npos);
  rootio::reader r("c.root");
  ASSERT_TRUE(r.ok());
  ASSERT_NE(r.find("h_2"), nullptr);
  // The title tells the two histograms apart, so the renamed key holds the second and not a copy
  // of the first.
  EXPECT_EQ(r.find("h_2")->title, "second");
  EXPECT_EQ(r.find("gone"), nullptr);
  data.Close();
}

// Writing the canvas stores only its layout, which names the histogram; the histogram itself gets
// its key from the file's own Write, here made after the canvas's.
TEST_F(Drawing, ACanvasWrittenIntoTheProgramsFileIsItsLayoutBesideItsHistograms) {
  {
    TFile out("own.root", "RECREATE");
    auto* h = new TH1F("h", "h", 4, 0, 4); // belongs to the file
    TCanvas c("picture", "p", 300, 200);
    h->Draw("E1");
    EXPECT_GT(c.Write(), 0);
    out.Write();
    out.Close();
  }
  EXPECT_NE(layout_in("own.root", "picture").find(R"({"object":"h","class":"TH1F","option":"E1"})"),
            std::string::npos)
      << layout_in("own.root", "picture");
  rootio::reader r("own.root");
  ASSERT_NE(r.find("h"), nullptr);
  EXPECT_EQ(r.find("h")->class_name, "TH1F");
}

TEST_F(Drawing, SaveAsRunsQ7plotWithTheNamesAsArgumentsAlone) {
  fake_q7plot(0);
  TCanvas c("c", "c", 200, 100);
  TH1F h("h", "h", 2, 0, 2);
  h.Draw();
  // A shell would split this name at the space and the semicolon and run the touch; passed as one
  // argument it stays a plain file name.
  const std::string name = "a b;$(touch pwned)'.png";
  capture_err err;
  c.SaveAs(name.c_str());
  EXPECT_EQ(err.text(), "Info in <TCanvas::Print>: png file " + name + " has been created\n");
  // The canvas goes to q7plot in a temporary ROOT file whose name carries the process number.
  const std::string part = name + ".part" + std::to_string(::getpid()) + ".root";
  EXPECT_EQ(read_file(path("args.txt")), "--canvas\nc\n--save\n" + name + "\n--\n" + part + "\n");
  EXPECT_FALSE(exists(path("pwned")));
  EXPECT_FALSE(exists(path(part))); // removed once drawn
}

// Each case checks the message, that it is a single line, whether the canvas was kept in a ROOT
// file, and that no picture is left behind.
TEST_F(Drawing, SaveAsSaysInOneLineWhatFailed) {
  TCanvas c("c", "c", 200, 100);
  TH1F h("h", "h", 2, 0, 2);
  h.Draw();
  struct failure_case {
    const char* name;
    const char* q7plot; ///< Q7PLOT: nullptr a fake one that fails
    const char* file;
    const char* says; ///< in the error line
    bool kept;        ///< FILE.root keeps the canvas
  };
  // The first two fail on the requested name itself and keep nothing; the last two fail at the
  // drawing, so the canvas is kept for another try.
  const failure_case cases[] = {
      {"NoSuchFormat", "", "c.jpg", "cannot save 'c.jpg': this library saves pictures as .png",
       false},
      {"NoFolder", "", "nodir/c.png", "cannot save 'nodir/c.png': there is no folder 'nodir'",
       false},
      {"NoQ7plot", "/nonexistent/q7plot", "c.png",
       "cannot draw 'c.png': q7plot, which draws the pictures, is not installed (looked for "
       "Q7PLOT=/nonexistent/q7plot)",
       true},
      {"Q7plotFails", nullptr, "c.svg", "cannot draw 'c.svg': q7plot: no room left", true},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    if (t.q7plot == nullptr) {
      fake_q7plot(1, "q7plot: no room left\\nmore\\n");
    } else {
      ::setenv("Q7PLOT", t.q7plot, 1);
    }
    // Made anew in each pass, so that one case's message is not counted in the next.
    capture_err err;
    c.SaveAs(t.file);
    const std::string said = err.text();
    EXPECT_EQ(said.rfind("Error in <TCanvas::SaveAs>: ", 0), 0U) << said;
    EXPECT_NE(said.find(t.says), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    const std::string kept = std::string(t.file) + ".root";
    EXPECT_EQ(exists(path(kept)), t.kept);
    if (t.kept) {
      EXPECT_NE(said.find("the canvas is kept in '" + kept + "'"), std::string::npos) << said;
      // The file must hold a readable layout record, not merely exist.
      EXPECT_NE(layout_in(kept, "c"), "");
    }
    EXPECT_FALSE(exists(path(t.file)));
  }
}

} // namespace
