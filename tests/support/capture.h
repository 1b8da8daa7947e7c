// Test helper: capture std::cout into a string (program_runner.h runs whole programs).
#pragma once

#include <iostream>
#include <sstream>
#include <string>

/// Swaps std::cout's buffer for the lifetime of the object.
class capture_stdout {
public:
  capture_stdout() : _old(std::cout.rdbuf(_buf.rdbuf())) {}
  ~capture_stdout() { std::cout.rdbuf(_old); }
  capture_stdout(const capture_stdout&) = delete;
  capture_stdout& operator=(const capture_stdout&) = delete;
  std::string str() const { return _buf.str(); }

private:
  std::ostringstream _buf;
  std::streambuf* _old;
};
