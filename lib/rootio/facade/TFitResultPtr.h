// TFitResultPtr: what TH1::Fit and TGraph::Fit return: the fit's status (as an int) and, with
// option "S", the TFitResult behind ->.
#pragma once

#include "RtypesCore.h"
#include "TFitResult.h"

#include <memory>

class TFitResultPtr {
public:
  TFitResultPtr(Int_t status = -1) : _status(status) {}
  explicit TFitResultPtr(std::shared_ptr<TFitResult> result)
      : _status(result ? result->Status() : -1), _result(std::move(result)) {}
  /// The fit's status: 0 when it converged.
  operator Int_t() const { return _status; }
  /// The result (option "S"), else nullptr.
  TFitResult* operator->() const { return _result.get(); }
  TFitResult& operator*() const { return *_result; }
  TFitResult* Get() const { return _result.get(); }

private:
  Int_t _status;
  std::shared_ptr<TFitResult> _result;
};
