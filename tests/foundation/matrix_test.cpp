/*
 * Checks matrix construction, arithmetic, determinants, inverses and point transforms against
 * values that can be worked out by hand, and pins the exceptions of refused calls. Expected
 * results go through matrixNear as a shape, a row-major list of entries and a tolerance, while
 * failing calls are wrapped in lambdas so that throwsWithMessage can run them and compare the
 * text. The shared matrices are constants, so no test depends on another or on the order in which
 * they run.
 */
#include "foundation/matrix.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "matrix_expect.h"

namespace {

using KVR::test::matrixNear;
using KVR::test::throwsWithMessage;

// Zero tolerance suits results whose entries doubles hold exactly, such as small integers or 0.5.
// The looser bound is for inverses with entries such as 4/49, which have to round.
constexpr double kExact = 0.0;
constexpr double kTight = 1e-12;

// Both hold the same six numbers in different shapes, so they cannot be added, and k2x3 cannot be
// multiplied by itself because its 3 columns meet 2 rows.
const __KVRMatrix k2x3(2, 3, {1, 2, 3, 4, 5, 6});
const __KVRMatrix k3x2(3, 2, {1, 2, 3, 4, 5, 6});

TEST(Matrix, ConstructionFillsZerosOrTakesTheListInRowMajorOrder) {
  EXPECT_TRUE(matrixNear(__KVRMatrix(2, 2), 2, 2, {0, 0, 0, 0}, kExact));
  EXPECT_TRUE(matrixNear(__KVRMatrix(), 0, 0, {}, kExact));
  __KVRMatrix m(2, 3, {1, 2, 3, 4, 5, 6});
  // Row-major order puts (0, 2) at index 2 and (1, 0) at index 1 * 3 + 0 = 3. Column-major filling
  // would give 5 and 2 instead.
  EXPECT_EQ(m(0, 2), 3);
  EXPECT_EQ(m(1, 0), 4);
}

TEST(Matrix, ConstructorRefusesAListOfTheWrongLengthAndNegativeDimensions) {
  const std::string mismatch = "Matrix dimensions do not match the given number of elements";
  EXPECT_TRUE(throwsWithMessage<std::invalid_argument>([] { __KVRMatrix(2, 2, {1, 2, 3}); }, mismatch));
  // An empty matrix accepts an empty list, so even a single entry is a mismatch.
  EXPECT_TRUE(throwsWithMessage<std::invalid_argument>([] { __KVRMatrix(0, 0, {1}); }, mismatch));
  // -2 x -3 would otherwise pass as six entries.
  EXPECT_THROW(__KVRMatrix(-2, -3, {1, 2, 3, 4, 5, 6}), std::invalid_argument);
  // There is no list here to compare lengths with, so the dimensions themselves must be checked.
  EXPECT_THROW(__KVRMatrix(-1, 2), std::invalid_argument);
}

TEST(Matrix, IdentityAndDiagonalFillTheLeadingDiagonalOfAnyShape) {
  EXPECT_TRUE(matrixNear(__KVRMatrix::identity(2, 3), 2, 3, {1, 0, 0, 0, 1, 0}, kExact));
  EXPECT_TRUE(matrixNear(__KVRMatrix::identity(3, 3), 3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1}, kExact));
  // The shorter side ends the diagonal: a 3 x 2 matrix gets two entries and its last row stays
  // zero.
  EXPECT_TRUE(matrixNear(__KVRMatrix::diagonal(3, 2, 2.5), 3, 2, {2.5, 0, 0, 2.5, 0, 0}, kExact));
}

TEST(Matrix, DimensionErrorsThrowRangeErrorsWithTheirMessages) {
  struct Case {
    const char* name;
    std::function<void()> call;
    const char* message;
  };
  // Each lambda delays its call until throwsWithMessage runs it. The transformPoint case has
  // enough rows but lacks the third column, which holds the shift.
  const Case cases[] = {
      {"sum", [] { k2x3 + k3x2; }, "Matrix dimensions must agree."},
      {"difference", [] { k2x3 - k3x2; }, "Matrix dimensions must agree."},
      {"product", [] { k2x3* k2x3; }, "Matrix inner dimensions must agree."},
      {"determinant", [] { k2x3.determinant(); }, "Matrix must be square."},
      {"inverse", [] { k2x3.inverse(); }, "Matrix must be square."},
      {"transformPoint", [] { __KVRMatrix::identity(3, 2).transformPoint(1, 1); },
       "Matrix inner dimensions must agree."},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(throwsWithMessage<std::range_error>(c.call, c.message)) << c.name;
  }
}

TEST(Matrix, ArithmeticMatchesHandComputedValues) {
  const __KVRMatrix b(2, 3, {6, 5, 4, 3, 2, 1});
  EXPECT_TRUE(matrixNear(k2x3 + b, 2, 3, {7, 7, 7, 7, 7, 7}, kExact));
  EXPECT_TRUE(matrixNear(k2x3 - b, 2, 3, {-5, -3, -1, 1, 3, 5}, kExact));
  EXPECT_TRUE(matrixNear(k2x3.transpose(), 3, 2, {1, 4, 2, 5, 3, 6}, kExact));

  const __KVRMatrix c(3, 4, {1, 0, 2, -1, 0, 1, 1, 2, 3, -1, 0, 1});
  // The first entry is row (1, 2, 3) times column (1, 0, 3): 1 + 0 + 9 = 10.
  EXPECT_TRUE(matrixNear(k2x3 * c, 2, 4, {10, -1, 4, 6, 22, -1, 13, 12}, kExact));
  EXPECT_TRUE(matrixNear(__KVRMatrix(0, 3) * __KVRMatrix(3, 2), 0, 2, {}, kExact));
  // With an inner dimension of zero each entry is an empty sum, so the product is a full 2 x 2
  // matrix of zeros, not an empty one.
  EXPECT_TRUE(matrixNear(__KVRMatrix(2, 0) * __KVRMatrix(0, 2), 2, 2, {0, 0, 0, 0}, kExact));
}

TEST(Matrix, DeterminantOfEachSizeClass) {
  struct Case {
    __KVRMatrix m;
    double det;
  };
  // The empty matrix has determinant 0 here, not the usual 1 of an empty product, which is why its
  // inverse is refused below. The general 3 x 3 case expands along its first row to 2 * 4 + 3 * 11
  // + 1 * 8 = 49.
  const Case cases[] = {
      {__KVRMatrix(0, 0), 0.0},
      {__KVRMatrix(1, 1, {-3.5}), -3.5},
      {__KVRMatrix(2, 2, {4, 7, 2, 6}), 10.0},
      {__KVRMatrix::identity(3, 3), 1.0},
      {__KVRMatrix(3, 3, {2, -3, 1, 2, 0, -1, 1, 4, 5}), 49.0},
      {__KVRMatrix(4, 4, {1, 0, 2, -1, 3, 0, 0, 5, 2, 1, 4, -3, 1, 0, 5, 0}), 30.0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.m.determinant(), c.det) << c.m.rows() << " x " << c.m.rows();
}

TEST(Matrix, SingularMatricesHaveNoInverse) {
  const std::string zero = "Determinant of matrix is zero.";
  // The 2 x 2 entry gives 1 * 4 - 2 * 2 = 0 and the 3 x 3 one 2 * 1 + 1 * (-2) = 0, both without
  // rounding.
  const __KVRMatrix singular[] = {
      __KVRMatrix(0, 0),
      __KVRMatrix(1, 1, {0}),
      __KVRMatrix(2, 2, {1, 2, 2, 4}),
      __KVRMatrix(3, 3, {2, 0, 1, 1, 3, 2, 1, 1, 1}),
  };
  for (const auto& m : singular) {
    EXPECT_TRUE(throwsWithMessage<std::logic_error>([&] { m.inverse(); }, zero)) << m.rows() << " x " << m.rows();
  }
}

TEST(Matrix, InverseOfSmallMatrices) {
  EXPECT_TRUE(matrixNear(__KVRMatrix(1, 1, {2}).inverse(), 1, 1, {0.5}, kExact));
  const __KVRMatrix inverse = __KVRMatrix(2, 2, {4, 7, 2, 6}).inverse();
  // The adjugate (6, -7, -2, 4) divided by the determinant 10. Tenths have no exact double, so the
  // comparison allows a few units in the last place.
  const double expected[] = {0.6, -0.7, -0.2, 0.4};
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(inverse.values()[i], expected[i]) << i;
}

TEST(Matrix, GaussJordanInverseOfAGeneralMatrix) {
  const __KVRMatrix m(3, 3, {2, -3, 1, 2, 0, -1, 1, 4, 5});
  const std::vector<double> expected = {4.0 / 49, 19.0 / 49, 3.0 / 49, -11.0 / 49, 9.0 / 49,
                                        4.0 / 49, 8.0 / 49,  -11.0 / 49, 6.0 / 49};
  EXPECT_TRUE(matrixNear(m.inverse(), 3, 3, expected, kTight));
  // Multiplying back checks the inverse without relying on the hand-computed list.
  EXPECT_TRUE(matrixNear(m * m.inverse(), 3, 3, __KVRMatrix::identity(3, 3).values(), kTight));
}

TEST(Matrix, ZeroPivotsAreSwappedWithALowerRow) {
  // Zero in the top-left corner: the cyclic permutation inverts to its transpose, exactly.
  const __KVRMatrix cyclic(3, 3, {0, 1, 0, 0, 0, 1, 1, 0, 0});
  EXPECT_TRUE(matrixNear(cyclic.inverse(), 3, 3, cyclic.transpose().values(), kExact));

  // The second pivot becomes zero only after the first column is cleared.
  const __KVRMatrix m(4, 4, {1, 2, 3, 4, 2, 4, 1, 0, 0, 1, 0, 0, 3, 1, 0, 2});
  const std::vector<double> expected = {-2.0 / 22, 6.0 / 22, -24.0 / 22, 4.0 / 22, 0, 0, 1, 0,
                                        4.0 / 22,  10.0 / 22, -40.0 / 22, -8.0 / 22, 3.0 / 22, -9.0 / 22,
                                        25.0 / 22, 5.0 / 22};
  EXPECT_TRUE(matrixNear(m.inverse(), 4, 4, expected, kTight));
}

TEST(Matrix, PivotLostToRoundingThrowsInsteadOfRunningPastTheMatrix) {
  // The tiny first pivot blows up the lower rows so that the last column cancels to exactly zero,
  // although the cofactor determinant is about 0.228.
  const __KVRMatrix m(3, 3, {1e-17, 1.1, 0.7, 0.3, 0.1, 0.2, 1.1, 0.3, 0});
  // A nonzero determinant shows that the exception comes from the elimination and not from a plain
  // zero determinant, which gives the same message.
  ASSERT_NE(m.determinant(), 0.0);
  EXPECT_TRUE(throwsWithMessage<std::logic_error>([&] { m.inverse(); }, "Determinant of matrix is zero."));
}

TEST(Matrix, TransformPointAppliesTheAffineRows) {
  const __KVRMatrix translate(3, 3, {1, 0, 5, 0, 1, -2, 0, 0, 1});
  EXPECT_EQ(translate.transformPoint(1, 1), std::make_pair(6.0, -1.0));
  // Rotation by 90° and a scale of 2 about the origin, then a shift; the third row is never used.
  const __KVRMatrix affine(3, 3, {0, -2, 1, 2, 0, 3, 7, 7, 7});
  // x = 0 * 1 - 2 * 0.5 + 1 = 0 and y = 2 * 1 + 0 * 0.5 + 3 = 5.
  EXPECT_EQ(affine.transformPoint(1, 0.5), std::make_pair(0.0, 5.0));
  // Two rows are enough since the third is not read; a single row has nothing to compute y from.
  EXPECT_EQ(__KVRMatrix(2, 3, {1, 0, 5, 0, 1, -2}).transformPoint(1, 1), std::make_pair(6.0, -1.0));
  EXPECT_THROW(__KVRMatrix(1, 3, {1, 0, 0}).transformPoint(1, 1), std::range_error);
}

}  // namespace
