// Placeholder of the histogram facade until the writer lands.
#pragma once

class TH1F {
public:
  TH1F(const char *, const char *, int, double, double) {}
  int Fill(double) { return 0; }
};
