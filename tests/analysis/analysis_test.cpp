// The analysis q7ana runs: the muon window's edges, just inside and just outside at both ends
// and for both charges, as the selection and as what reaches mu_px.
#include "TFile.h"
#include "TH1F.h"
#include "analysis.h"
#include "cevent.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct mass_case {
  float mq; ///< GeV, carrying the charge's sign
  bool muon;
};
// ||mq| - 0.106| < 0.001 with the float widened to double, strict at both ends: 0.105f lies just
// below 0.105 and 0.107f just above 0.107, so both edges' own floats are out.
const mass_case masses[] = {
    {0.1049F, false},    {0.105F, false},     {0.1050001F, true}, {0.106F, true},
    {0.1069999F, true},  {0.107F, false},     {0.1071F, false},   {-0.1049F, false},
    {-0.1050001F, true}, {-0.1069999F, true}, {-0.107F, false},   {0.0F, false},
};

TEST(Analysis, MuonWindowEdges) {
  for (const mass_case& c : masses) {
    SCOPED_TRACE(std::to_string(c.mq));
    EXPECT_EQ(analysis::is_muon(c.mq), c.muon);
  }
}

// One event of a particle per mass case, each with its own px bin: mu_px holds exactly the muons,
// N_cls the event's count.
TEST(Analysis, FillPutsTheMuonsIntoMuPx) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("q7analysis-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "a.root").string();
  {
    TFile f(path.c_str(), "RECREATE");
    analysis::book();
    constexpr int n = static_cast<int>(sizeof masses / sizeof masses[0]);
    cevent ev;
    ev.setnce(n);
    for (int k = 1; k <= n; ++k) {
      // px -45.5, -35.5, ...: bin 5, 15, ... of mu_px's 100 bins on [-50, 50)
      ev.setce(k, -45.5F + 10.0F * static_cast<float>(k - 1), 1.0F, 2.0F, masses[k - 1].mq);
    }
    analysis::fill(ev);
    const TH1F* mupx = f.Get<TH1F>("mu_px");
    const TH1F* ncls = f.Get<TH1F>("N_cls");
    ASSERT_NE(mupx, nullptr);
    ASSERT_NE(ncls, nullptr);
    EXPECT_EQ(ncls->GetBinContent(n + 1), 1.0);
    int muons = 0;
    for (int k = 1; k <= n; ++k) {
      SCOPED_TRACE(std::to_string(masses[k - 1].mq));
      const Int_t bin = mupx->FindBin(-45.5 + 10.0 * (k - 1));
      EXPECT_EQ(mupx->GetBinContent(bin), masses[k - 1].muon ? 1.0 : 0.0);
      muons += masses[k - 1].muon ? 1 : 0;
    }
    EXPECT_EQ(mupx->GetEntries(), muons);
  }
  std::filesystem::remove_all(dir);
}

} // namespace
