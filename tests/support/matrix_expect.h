// Test helpers for matrices: compare a matrix with expected dimensions and row-major values, and
// check that a call throws a given exception type with a given message.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "foundation/matrix.h"

namespace KVR::test {

// Reports the first difference only: dimensions, then the number of entries, then the entries in
// order. The index in the message is row-major, so in a 2 x 3 matrix entry 4 is row 1, column 1,
// counted from zero.
inline ::testing::AssertionResult matrixNear(const __KVRMatrix& actual, int rows, int cols,
                                             const std::vector<double>& values, double tolerance) {
  if (actual.rows() != rows || actual.cols() != cols) {
    return ::testing::AssertionFailure() << "dimensions " << actual.rows() << " x " << actual.cols()
                                         << ", expected " << rows << " x " << cols;
  }
  if (actual.values().size() != values.size()) {
    return ::testing::AssertionFailure() << actual.values().size() << " entries, expected " << values.size();
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double got = actual.values()[i];
    // Negated so that a NaN difference fails, as each comparison with NaN is false; equal
    // infinities fail too, their difference being NaN.
    if (!(std::abs(got - values[i]) <= tolerance)) {
      return ::testing::AssertionFailure() << "entry " << i << " is " << got << ", expected " << values[i];
    }
  }
  return ::testing::AssertionSuccess();
}

// The caller names Exception and Call is deduced. Types derived from Exception also pass if the
// whole message is equal; something thrown that is neither an Exception nor a std::exception
// leaves this function.
template <typename Exception, typename Call>
::testing::AssertionResult throwsWithMessage(Call call, const std::string& message) {
  try {
    call();
  } catch (const Exception& e) {
    if (message == e.what()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "message \"" << e.what() << "\", expected \"" << message << "\"";
  } catch (const std::exception& e) {
    return ::testing::AssertionFailure() << "other exception: " << e.what();
  }
  return ::testing::AssertionFailure() << "nothing thrown";
}

}  // namespace KVR::test
