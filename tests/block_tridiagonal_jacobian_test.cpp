// The block-tridiagonal Jacobian: its solves against a dense solver, its
// transient form, and a singular block.
#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "support/DenseSolve.h"
#include "support/ErrorText.h"
#include "velkora/platform/numerics/BlockTridiagonalJacobian.h"

using namespace Velkora;
using Velkora::testing::denseSolve;

namespace
{

// A random block-tridiagonal matrix of `blocks` blocks of size m, its
// diagonal blocks dominated by their own diagonal only loosely, so that
// pivoting within them matters.
std::vector<std::vector<double>> randomMatrix(size_t blocks, size_t m, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    const size_t n = blocks * m;
    std::vector<std::vector<double>> a(n, std::vector<double>(n, 0.0));
    for (size_t i = 0; i < n; i++) {
        for (size_t j = 0; j < n; j++) {
            size_t I = i / m, J = j / m;
            if (J + 1 >= I && J <= I + 1) {
                // The 0.5 m boost goes on every diagonal entry except in rows with i % 3 == 1. For
                // m = 5, rows 0, 2 and 3 get +2.5, while rows 1, 4 and 7 keep a bare value in [-1,
                // 1].
                a[i][j] = u(gen) + (i == j ? 0.5 * m : 0.0) * (i % 3 == 1 ? 0.0 : 1.0);
            }
        }
    }
    return a;
}

} // namespace

TEST(BlockTridiagonalJacobian, SolvesLikeADenseSolverInSteadyAndTransientForm)
{
    const size_t blocks = 7, m = 5, n = blocks * m;
    auto a = randomMatrix(blocks, m, 42);
    // The test sets the block size, then the problem size, and writes entries through value(i, j)
    // between startEvaluation and finishEvaluation.
    BlockTridiagonalJacobian jac;
    jac.setBlockSize(m);
    jac.setProblemSize(n);
    jac.startEvaluation();
    for (size_t i = 0; i < n; i++) {
        for (size_t j = 0; j < n; j++) {
            if (a[i][j] != 0.0) {
                jac.value(i, j) = a[i][j];
            }
        }
    }
    jac.finishEvaluation();
    std::vector<int> mask(n);
    for (size_t i = 0; i < n; i++) {
        // Mask 1 rows take -rdt on their diagonal in the transient form; rows 0, 4, 8 and so on
        // stay steady.
        mask[i] = i % 4 == 0 ? 0 : 1;
    }
    std::vector<double> b(n);
    for (size_t i = 0; i < n; i++) {
        b[i] = std::sin(1.0 + i);
    }
    // With rdt 0 the matrix is the steady one. With rdt 3, masked diagonals drop by 3, and t gets
    // the same change for the dense reference.
    for (double rdt : {0.0, 3.0}) {
        auto t = a;
        for (size_t i = 0; i < n; i++) {
            t[i][i] -= rdt * mask[i];
        }
        std::vector<double> expected = denseSolve(t, b), x = b;
        // Refactors from the stored entries without a new evaluation, so the end counts are one
        // evaluation and two factorisations.
        jac.refactorTransient(rdt, mask.data());
        jac.solve(x.data());
        for (size_t i = 0; i < n; i++) {
            EXPECT_NEAR(x[i], expected[i], 1e-11 * (1.0 + std::abs(expected[i]))) << "rdt " << rdt << ", row " << i;
        }
    }
    EXPECT_EQ(jac.evaluationCount(), 1);
    EXPECT_EQ(jac.factorizationCount(), 2);
}

TEST(BlockTridiagonalJacobian, RefusesEntriesOutsideItsBlocksAndSingularBlocks)
{
    BlockTridiagonalJacobian jac;
    jac.setBlockSize(2);
    jac.setProblemSize(6);
    jac.startEvaluation();
    // Row 0 is in block 0 and column 4 in block 2, two blocks away from it.
    EXPECT_EQ(Velkora::testing::errorOf([&] { jac.value(0, 4); }),
              "BlockTridiagonalJacobian::value: Entry (0, 4) lies outside the three blocks of its row (size 6, "
              "block size 2).");
    for (size_t i = 0; i < 6; i++) {
        jac.value(i, i) = i == 3 ? 0.0 : 1.0;
    }
    jac.finishEvaluation();
    std::vector<int> mask(6, 0);
    // Every diagonal is 1 except row 3's 0, and with no mask and rdt 0 that zero stays. The
    // factorisation throws and leaves the Jacobian unfactored.
    EXPECT_THROW(jac.refactorTransient(0.0, mask.data()), SingularJacobianError);
    EXPECT_FALSE(jac.isFactored());
    mask[3] = 1;
    // With mask[3] = 1 and rdt -1, row 3's diagonal becomes 0 - (-1) * 1 = 1, so the factorisation
    // succeeds.
    jac.refactorTransient(-1.0, mask.data());
    EXPECT_TRUE(jac.isFactored());
}

// A diagonal block without a pivot in a matrix that has one: the band LU
// with pivots over the whole band takes over.
TEST(BlockTridiagonalJacobian, FallsBackToTheBandLUWhereABlockHasNoPivot)
{
    // The first diagonal block [[1, 1], [1, 1]] is singular, but the leading 3x3 has determinant
    // -1, so the whole matrix is not. Pivoting within the block fails, and the band LU is counted
    // once.
    const std::vector<std::vector<double>> a = {
        {1, 1, 1, 0},
        {1, 1, 0, 0},
        {1, 0, 1, 0},
        {0, 0, 0, 1},
    };
    BlockTridiagonalJacobian jac;
    jac.setBlockSize(2);
    jac.setProblemSize(4);
    jac.startEvaluation();
    for (size_t i = 0; i < 4; i++) {
        for (size_t j = 0; j < 4; j++) {
            if (a[i][j] != 0.0) {
                jac.value(i, j) = a[i][j];
            }
        }
    }
    jac.finishEvaluation();
    std::vector<int> mask(4, 0);
    jac.refactorTransient(0.0, mask.data());
    EXPECT_EQ(jac.bandFallbacks(), 1);
    std::vector<double> b = {1.0, 2.0, 3.0, 4.0}, x = b;
    jac.solve(x.data());
    std::vector<double> expected = denseSolve(a, b);
    for (size_t i = 0; i < 4; i++) {
        EXPECT_NEAR(x[i], expected[i], 1e-14);
    }
}
