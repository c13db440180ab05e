//! @file TransportParameters.h
//! The molecular parameters of one species that kinetic-theory transport
//! needs, in SI units: what a CHEMKIN transport data base gives per species.
#ifndef VELKORA_PLATFORM_THERMO_TRANSPORTPARAMETERS_H
#define VELKORA_PLATFORM_THERMO_TRANSPORTPARAMETERS_H

namespace Velkora
{

struct TransportParameters
{
    int geometry = 0;                  //!< 0 atom, 1 linear molecule, 2 nonlinear molecule
    double wellDepth = 0.0;            //!< Lennard-Jones well depth over Boltzmann's constant, K
    double diameter = 0.0;             //!< Lennard-Jones collision diameter, m
    double dipole = 0.0;               //!< dipole moment, C m
    double polarizability = 0.0;       //!< m^3
    double rotationalRelaxation = 0.0; //!< rotational collision number Z_rot at 298 K
};

//! The units of the data bases, in SI.
constexpr double Angstrom = 1e-10;        //!< m
constexpr double Debye = 3.33564095e-30;  //!< C m (1e-21 / c)
constexpr double CubicAngstrom = 1e-30;   //!< m^3

} // namespace Velkora

#endif
