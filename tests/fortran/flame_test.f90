! A hydrogen-air flame from Fortran: its burning velocity lies in the band
! of the measurements (2.0-2.4 m/s at 298 K), the profiles rise from the
! inlet to the burned gas, and a bad width gives the library's message.
program flame_test
    use, intrinsic :: iso_c_binding, only: c_int, c_double
    use velkora
    implicit none
    character(len=1024) :: data
    integer :: length, status, failures = 0
    integer(c_int) :: mech, trans, flame, n, h2o
    real(c_double) :: SL
    real(c_double), allocatable :: z(:), T(:), Y(:, :)

    call get_environment_variable("VELKORA_DATA_DIR", data, length, status)
    if (status /= 0) error stop "VELKORA_DATA_DIR is not set"
    mech = velkora_mech_load(trim(data)//"/burke2011-h2.inp")
    call check(mech >= 0, "the mechanism")
    trans = velkora_new_gas_transport_from_mechanism(mech, "mixture-averaged")
    call check(trans >= 0, "the transport evaluator")
    flame = velkora_new_free_flame(mech, trans, 298.0_c_double, 101325.0_c_double, "H2:2, O2:1, N2:3.76", &
                                   0.01_c_double)
    call check(flame >= 0, "a flame")
    call check(velkora_flame_solve(flame, 0) == 0, "solved")
    SL = velkora_flame_burning_velocity(flame)
    call check(SL > 2.0_c_double, "S_L above 2.0 m/s")
    call check(SL < 2.4_c_double, "S_L below 2.4 m/s")
    n = velkora_flame_points(flame)
    allocate(z(n), T(n), Y(13, n))
    call check(velkora_flame_grid(flame, z) == 0, "the grid")
    call check(velkora_flame_temperature(flame, T) == 0, "the temperatures")
    call check(velkora_flame_mass_fractions(flame, Y) == 0, "the mass fractions")
    call check(all(z(2:n) > z(1:n - 1)), "an increasing grid")
    call check(T(n) > 2300.0_c_double, "burned gas")
    h2o = velkora_mech_species_index(mech, "H2O")
    call check(Y(h2o, n) > 0.2_c_double, "water in the burned gas")
    call check(velkora_new_free_flame(mech, trans, 298.0_c_double, 101325.0_c_double, "H2:2, O2:1", &
                                      -1.0_c_double) == VELKORA_ERROR, "a negative width refused")
    call check(velkora_last_error() == "LaminarFlame::LaminarFlame: The width must be positive and finite, not -1.", &
               "its message")
    deallocate(z, T, Y)
    if (failures > 0) error stop "flame_test failed"

contains

    subroutine check(condition, what)
        logical, intent(in) :: condition
        character(len=*), intent(in) :: what
        if (.not. condition) then
            print '(2a)', "check failed: ", what
            failures = failures + 1
        end if
    end subroutine

end program
