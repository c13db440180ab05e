! A gas mixture from Fortran: stoichiometric hydrogen-air burns at about
! 2390 K (NASA's equilibrium program, Gordon and McBride, RP-1311), the
! equilibrium's mole fractions sum to one, and a refused pair keeps the
! state and gives the library's message. Exits 77 (skipped) without the
! reference data, unless the run requires it.
program equilibrium_test
    use, intrinsic :: iso_c_binding, only: c_int, c_double
    use velkora
    implicit none
    character(len=1024) :: cases, required
    integer :: length, status, failures = 0
    integer(c_int) :: mech, gas, n
    real(c_double) :: T, h0
    real(c_double), allocatable :: X(:)

    call get_environment_variable("VELKORA_CHEMISTRY_DATA", cases, length, status)
    if (status /= 0 .or. length == 0) then
        call get_environment_variable("VELKORA_REQUIRE_CHEMISTRY_DATA", required, length, status)
        if (status == 0) error stop "no reference data (scripts/fetch-chemistry.sh)"
        print '(a)', "equilibrium_test: no reference data; skipped"
        stop 77
    end if
    mech = velkora_mech_load(trim(cases)//"/h2/chemkin/chem.inp", trim(cases)//"/h2/chemkin/therm.dat")
    if (mech < 0) then
        call get_environment_variable("VELKORA_REQUIRE_CHEMISTRY_DATA", required, length, status)
        if (status == 0) error stop "the h2 case does not load"
        print '(a)', "equilibrium_test: no h2 case; skipped"
        stop 77
    end if
    gas = velkora_new_mixture(mech)
    call check(gas >= 0, "a gas")
    n = velkora_mixture_species_count(gas)
    call check(n == 10, "10 species")
    call check(velkora_mixture_set_state_tpx(gas, 298.15_c_double, 101325.0_c_double, "N2:1") == 0, "a state")
    call check(velkora_mixture_set_equivalence_ratio(gas, 1.0_c_double, "H2:1", "O2:1, N2:3.76") == 0, "phi = 1")
    h0 = velkora_mixture_enthalpy_mass(gas)
    call check(velkora_mixture_equilibrate(gas, "HP") == 0, "HP equilibrium")
    T = velkora_mixture_temperature(gas)
    call check(abs(T - 2390.0_c_double) < 2.0_c_double, "the adiabatic flame temperature")
    call check(abs(velkora_mixture_enthalpy_mass(gas) - h0) < 1e-6_c_double * velkora_mixture_cp_mass(gas), "h held")
    allocate (X(n))
    call check(velkora_mixture_mole_fractions(gas, X) == 0, "mole fractions")
    call check(abs(sum(X) - 1.0_c_double) < 1e-14_c_double, "they sum to one")
    call check(velkora_mixture_equilibrate(gas, "XY") == VELKORA_ERROR, "an unknown pair is refused")
    call check(velkora_last_error() == &
               "gas_equilibrate: Unknown property pair 'XY': give one of TP, HP, SP, TV, UV, SV.", "its message")
    call check(abs(velkora_mixture_temperature(gas) - T) <= 0.0_c_double, "the state kept")
    call check(velkora_delete_mixture(gas) == 0, "deleted")
    call check(velkora_is_failure(velkora_mixture_temperature(gas)), "a deleted gas is refused")
    deallocate (X)
    if (failures > 0) error stop 1
    print '(a, f8.2, a)', "equilibrium_test: all checks passed (T_ad = ", T, " K)"

contains

    subroutine check(condition, what)
        logical, intent(in) :: condition
        character(len=*), intent(in) :: what
        if (.not. condition) then
            print '(a, a)', "check failed: ", what
            failures = failures + 1
        end if
    end subroutine

end program
