//! @file CollisionIntegrals.h
//! Reduced collision integrals of the Lennard-Jones and Stockmayer potentials.
#ifndef VELKORA_PLATFORM_TRANSPORT_COLLISIONINTEGRALS_H
#define VELKORA_PLATFORM_TRANSPORT_COLLISIONINTEGRALS_H

namespace Velkora
{

//! The reduced collision integrals of a pair at reduced temperature T* =
//! kT/epsilon and reduced dipole moment delta* = mu_j mu_k / (2 epsilon
//! sigma^3) (Gaussian units; 0 for non-polar pairs), normalised by their
//! rigid-sphere values.
struct CollisionIntegrals
{
    double omega11 = 0.0; //!< Omega(1,1)*: diffusion
    double omega22 = 0.0; //!< Omega(2,2)*: viscosity and conduction
    double aStar = 0.0;   //!< Omega(2,2)* / Omega(1,1)*
    double bStar = 0.0;   //!< (5 Omega(1,2)* - 4 Omega(1,3)*) / Omega(1,1)*
    double cStar = 0.0;   //!< Omega(1,2)* / Omega(1,1)*
};

//! The integrals of the Stockmayer potential as L. Monchick and E. A. Mason,
//! J. Chem. Phys. 35, 1676 (1961) define them: the Lennard-Jones potential
//! plus the dipole-dipole energy at a relative orientation held fixed during
//! a collision, averaged over all orientations. They are interpolated in a
//! table over T* from 0.1 to 100 and delta* from 0 to 2.5 (quadratically in
//! ln T* and in delta*) that scripts/stockmayer_integrals.cpp computed by
//! classical scattering; at delta* = 0 it agrees with the Lennard-Jones fits
//! of P. D. Neufeld, A. R. Janzen and R. A. Aziz, J. Chem. Phys. 57, 1100
//! (1972) to 0.15 % over their range, 0.3 <= T* <= 100. Above T* = 100,
//! where a dipole no longer matters, Neufeld's fits continue the table
//! (scaled to meet it); below 0.1, and above 2.5 for delta*, the edge of
//! the table is taken. Omega(1,2)* and Omega(1,3)* come from the same table.
CollisionIntegrals collisionIntegrals(double tStar, double deltaStar);

} // namespace Velkora

#endif
