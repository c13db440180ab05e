//! @file BlockTridiagonalJacobian.h
//! A block-tridiagonal Jacobian with its block LU factorization.
#ifndef VELKORA_PLATFORM_NUMERICS_BLOCKTRIDIAGONALJACOBIAN_H
#define VELKORA_PLATFORM_NUMERICS_BLOCKTRIDIAGONALJACOBIAN_H

#include <vector>

#include "velkora/platform/numerics/BandLU.h"
#include "velkora/platform/numerics/SystemJacobian.h"

namespace Velkora
{

//! The Jacobian of a problem of `blocks` points with `blockSize` unknowns
//! each, interleaved, where the equations of a point depend only on its
//! own unknowns and on those of its two neighbours: three dense blocks per
//! block row. Its factorization is the block LU of the Thomas algorithm,
//! with partial pivoting within each diagonal block: about 4.7 m^3 flops per
//! point (m the block size) against 8 m^3 of a band LU with pivoting over
//! the same matrix (half-bandwidth 2 m - 1), all in dense rows that
//! vectorize.
//!
//! Pivots are sought within the diagonal blocks only, which suits matrices
//! whose diagonal blocks stay well conditioned, as those of discretised
//! flames mostly do. Where a block has no pivot left, the matrix is factored
//! again by a band LU with pivots over the whole band (BandLU), which
//! decides: a zero pivot there raises SingularJacobianError.
//! bandFallbacks() counts those factorizations.
//!
//! Fill between startEvaluation() and finishEvaluation() with value().
class BlockTridiagonalJacobian : public SystemJacobian
{
public:
    //! Sets the block size; the problem size must be a multiple of it.
    void setBlockSize(size_t m);
    size_t blockSize() const { return m_m; }
    void setProblemSize(size_t n) override;
    void refactorTransient(double rdt, int* mask) override;
    void solve(double* b) override;

    //! Starts a fresh evaluation: sizes the storage and, with `clear`, sets
    //! every entry to zero (without, a caller that writes every entry of its
    //! three blocks per block row saves the pass; the first block row's
    //! left block and the last one's right block are zeroed always).
    void startEvaluation(bool clear = true);
    //! Entry (i, j) of the steady matrix; throws outside the three blocks.
    double& value(size_t i, size_t j);
    //! Block (I, I - 1 + which) of the steady matrix, row-major, for which
    //! 0, 1 or 2: the fast way to fill a block row; no checks.
    double* block(size_t I, size_t which) { return &m_steady[blockOffset(I, which)]; }
    //! Ends an evaluation: counts it and marks the factorization stale.
    void finishEvaluation();
    //! Factorizations that fell back to the band LU.
    long bandFallbacks() const { return m_bandFallbacks; }

private:
    void ensureSized();
    //! Offset of block (I, I - 1 + which) of the block row I.
    size_t blockOffset(size_t I, size_t which) const { return (3 * I + which) * m_m * m_m; }

    size_t m_m = 1;
    size_t m_blocks = 0;
    bool m_haveSteady = false;
    std::vector<double> m_steady;  //!< per block row: L, D, U, row-major
    std::vector<double> m_lu;      //!< per block row: L, LU of D', X = D'^{-1} U
    std::vector<int> m_pivots;     //!< per block row: the row interchanges of D'
    BandLU m_band;             //!< the fallback factorization
    bool m_usingBand = false;  //!< whether the last factorization is m_band
    long m_bandFallbacks = 0;
};

} // namespace Velkora

#endif
