!> @file velkora.f90
!> The Fortran module `velkora` over the library's C interface (Fortran 2008):
!> one procedure per C function, in Fortran's conventions.
!>
!> Strings are Fortran character strings (trailing blanks dropped on the way
!> in), indexes count from 1, arrays are Fortran arrays whose size gives the
!> count, and optional arguments stand where C accepts NULL. Handles are
!> integer(c_int), numbers real(c_double). The C functions themselves, under
!> their C names and counting from 0, are in the module `velkora_c`.
!>
!> A failed call returns a failure value (VELKORA_ERROR, VELKORA_NETWORK_ERROR,
!> VELKORA_OTHER_ERROR, or VELKORA_FAILED from functions that return a
!> double; a text function returns ""); velkora_last_error() gives the reason
!> and removes it, and velkora_is_failure(x) tells a failed double from a
!> genuine value.
module velkora
    use, intrinsic :: iso_c_binding, only: c_int, c_double, c_char, c_null_char, c_ptr, c_null_ptr, c_funptr
    use velkora_c
    implicit none
    private

    public :: VELKORA_ERROR, VELKORA_NETWORK_ERROR, VELKORA_OTHER_ERROR, VELKORA_FAILED

    ! The C functions that return text by the string convention.
    integer, parameter :: LAST_ERROR = 1, VERSION = 2, EQUATION = 3, RXN_TYPE_TEXT = 4, RXN_ID_TEXT = 5, &
                          SPECIES = 6, MODEL = 7, GAS_SPECIES = 8, MECH_SPECIES = 9

    ! error stack, log, version
    public :: velkora_is_failure, velkora_last_error, velkora_error_count, velkora_clear_errors, velkora_version
    public :: velkora_set_log_writer, velkora_set_log_level, velkora_log_level
    ! reactions
    public :: velkora_new_reaction, velkora_new_default_reaction, velkora_reaction_equation, velkora_reaction_type
    public :: velkora_reaction_id, velkora_set_reaction_id, velkora_uses_third_body, velkora_reaction_valid
    public :: velkora_allow_nonreactant_orders, velkora_set_allow_nonreactant_orders, velkora_delete_reaction
    public :: velkora_reaction_count
    ! reactors
    public :: velkora_new_reactor, velkora_reactor_species_count, velkora_species_name
    public :: velkora_set_concentration, velkora_concentration, velkora_delete_reactor, velkora_reactor_count
    ! reactor networks
    public :: velkora_new_network, velkora_set_initial_time, velkora_set_max_time_step, velkora_set_tolerances
    public :: velkora_set_sensitivity_tolerances, velkora_advance, velkora_step, velkora_time, velkora_rtol
    public :: velkora_atol, velkora_sensitivity, velkora_delete_network, velkora_network_count
    ! transport evaluators
    public :: velkora_transport_model, velkora_viscosity, velkora_thermal_conductivity
    public :: velkora_electrical_conductivity, velkora_thermal_diff_coeffs, velkora_mix_diff_coeffs
    public :: velkora_binary_diff_coeffs, velkora_multi_diff_coeffs, velkora_molar_fluxes, velkora_mass_fluxes
    public :: velkora_delete_transport, velkora_transport_count
    public :: velkora_new_hard_sphere_gas, velkora_set_gas_state, velkora_new_gas_transport
    public :: velkora_new_gas_transport_from_parameters, velkora_gas_species_count, velkora_gas_species_name
    public :: velkora_new_gas_transport_from_mechanism
    ! mechanisms
    public :: velkora_mech_load, velkora_mech_n_species, velkora_mech_n_reactions, velkora_mech_species_name
    public :: velkora_mech_species_index, velkora_mech_species_cp, velkora_mech_species_enthalpy
    public :: velkora_mech_species_entropy, velkora_mech_reaction, velkora_delete_mechanism, velkora_mechanism_count
    ! ideal-gas reactors
    public :: velkora_new_ideal_gas_reactor, velkora_reactor_temperature, velkora_reactor_pressure
    public :: velkora_reactor_density, velkora_mole_fraction, velkora_mass_fraction, velkora_set_sensitivities
    public :: velkora_ignition_sensitivities, velkora_set_end_time, velkora_set_rate_multiplier
    ! gas mixtures and equilibrium
    public :: velkora_new_mixture, velkora_delete_mixture, velkora_mixture_count, velkora_mixture_species_count
    public :: velkora_mixture_reaction_count, velkora_mixture_set_state_tpx, velkora_mixture_set_state_tpy
    public :: velkora_mixture_set_state_tpxarray, velkora_mixture_set_state_tpyarray
    public :: velkora_mixture_set_state_hp, velkora_mixture_set_state_sp, velkora_mixture_set_state_uv
    public :: velkora_mixture_set_state_sv, velkora_mixture_set_state_tv, velkora_mixture_set_equivalence_ratio
    public :: velkora_mixture_equilibrate, velkora_mixture_equilibrate_log
    public :: velkora_mixture_equilibrium_iterations, velkora_mixture_equilibrium_temperature_iterations
    public :: velkora_mixture_equilibrium_residual, velkora_mixture_set_equilibrium_max_iterations
    public :: velkora_mixture_equilibrium_max_iterations, velkora_mixture_set_equilibrium_tolerance
    public :: velkora_mixture_equilibrium_tolerance, velkora_mixture_temperature, velkora_mixture_pressure
    public :: velkora_mixture_density, velkora_mixture_mean_molar_mass, velkora_mixture_mole_fraction
    public :: velkora_mixture_mass_fraction, velkora_mixture_mole_fractions, velkora_mixture_mass_fractions
    public :: velkora_mixture_concentrations, velkora_mixture_chem_potentials, velkora_mixture_cp_mass
    public :: velkora_mixture_cp_mole, velkora_mixture_cv_mass, velkora_mixture_cv_mole
    public :: velkora_mixture_enthalpy_mass, velkora_mixture_enthalpy_mole, velkora_mixture_int_energy_mass
    public :: velkora_mixture_int_energy_mole, velkora_mixture_entropy_mass, velkora_mixture_entropy_mole
    public :: velkora_mixture_gibbs_mass, velkora_mixture_gibbs_mole, velkora_mixture_net_production_rates
    public :: velkora_mixture_fwd_rates_of_progress, velkora_mixture_rev_rates_of_progress
    public :: velkora_mixture_net_rates_of_progress, velkora_mixture_fwd_rate_constants
    public :: velkora_mixture_rev_rate_constants, velkora_mixture_equilibrium_constants
    public :: velkora_new_free_flame, velkora_new_burner_flame, velkora_flame_solve, velkora_flame_burning_velocity
    public :: velkora_flame_points, velkora_flame_grid, velkora_flame_temperature, velkora_flame_mass_fractions

contains

    !> Whether `x`, a double result, is a failure: the failure value with the
    !> reason on the error stack (a genuine result of that value is not).
    logical function velkora_is_failure(x)
        use, intrinsic :: iso_c_binding, only: c_int64_t
        real(c_double), intent(in) :: x
        ! The failure value is exact: compare its bits.
        velkora_is_failure = .false.
        if (transfer(x, 0_c_int64_t) == transfer(VELKORA_FAILED, 0_c_int64_t)) then
            velkora_is_failure = app_errorCount() > 0
        end if
    end function

    ! A Fortran string as a NUL-terminated C string.
    pure function c_string(text) result(c)
        character(len=*), intent(in) :: text
        character(kind=c_char, len=len_trim(text) + 1) :: c
        c = trim(text)//c_null_char
    end function

    ! Calls the C function `which` with a buffer of `buflen` bytes.
    integer(c_int) function copy_text(which, handle, k, buflen, buf)
        integer, intent(in) :: which
        integer(c_int), intent(in) :: handle, k, buflen
        character(kind=c_char), intent(out) :: buf(*)
        select case (which)
        case (LAST_ERROR)
            copy_text = app_lastError(buflen, buf)
        case (VERSION)
            copy_text = app_version(buflen, buf)
        case (EQUATION)
            copy_text = rxn_equation(handle, buflen, buf)
        case (RXN_TYPE_TEXT)
            copy_text = rxn_type(handle, buflen, buf)
        case (RXN_ID_TEXT)
            copy_text = rxn_id(handle, buflen, buf)
        case (SPECIES)
            copy_text = reactor_speciesName(handle, k, buflen, buf)
        case (GAS_SPECIES)
            copy_text = gastrans_speciesName(handle, k, buflen, buf)
        case (MECH_SPECIES)
            copy_text = mech_speciesName(handle, k, buflen, buf)
        case default
            copy_text = trans_transportModel(handle, buflen, buf)
        end select
    end function

    ! The text that C function `which` gives: asked with a length of 0
    ! first, then fetched into a buffer of the size it gave. "" on failure.
    function fetch(which, handle, k) result(text)
        integer, intent(in) :: which
        integer(c_int), intent(in) :: handle, k
        character(len=:), allocatable :: text
        character(kind=c_char), allocatable :: buf(:)
        character(kind=c_char) :: none(1)
        integer(c_int) :: size
        integer :: i
        size = copy_text(which, handle, k, 0_c_int, none)
        if (size <= 0) then
            text = ""
            return
        end if
        allocate (buf(size))
        size = copy_text(which, handle, k, size, buf)
        allocate (character(len=max(size - 1, 0)) :: text)
        do i = 1, len(text)
            text(i:i) = buf(i)
        end do
    end function

    !> The newest error text of the calling thread, removed from its error
    !> stack; "" when there is none.
    function velkora_last_error() result(text)
        character(len=:), allocatable :: text
        integer(c_int) :: left
        text = fetch(LAST_ERROR, 0_c_int, 0_c_int)
        if (app_errorCount() > 0) left = app_popError()
    end function

    !> The version of the library in use, "major.minor.patch".
    function velkora_version() result(text)
        character(len=:), allocatable :: text
        text = fetch(VERSION, 0_c_int, 0_c_int)
    end function

    !> A reaction from its equation ("A + B => C"); its handle, or a failure value.
    integer(c_int) function velkora_new_reaction(equation, forward, reverse)
        character(len=*), intent(in) :: equation
        real(c_double), intent(in) :: forward
        real(c_double), intent(in), optional :: reverse
        real(c_double) :: kr
        kr = 0.0_c_double
        if (present(reverse)) kr = reverse
        velkora_new_reaction = mech_newReaction(c_string(equation), forward, kr)
    end function

    !> The equation of a reaction ("" on failure).
    function velkora_reaction_equation(handle) result(text)
        integer(c_int), intent(in) :: handle
        character(len=:), allocatable :: text
        text = fetch(EQUATION, handle, 0_c_int)
    end function

    !> The type of a reaction, "mass-action" or "three-body" ("" on failure).
    function velkora_reaction_type(handle) result(text)
        integer(c_int), intent(in) :: handle
        character(len=:), allocatable :: text
        text = fetch(RXN_TYPE_TEXT, handle, 0_c_int)
    end function

    !> The identifier of a reaction ("" when it has none, or on failure).
    function velkora_reaction_id(handle) result(text)
        integer(c_int), intent(in) :: handle
        character(len=:), allocatable :: text
        text = fetch(RXN_ID_TEXT, handle, 0_c_int)
    end function

    !> Sets the identifier of a reaction (trailing blanks dropped); 0, or
    !> VELKORA_OTHER_ERROR.
    integer(c_int) function velkora_set_reaction_id(handle, id)
        integer(c_int), intent(in) :: handle
        character(len=*), intent(in) :: id
        velkora_set_reaction_id = rxn_setId(handle, c_string(id))
    end function

    !> The name of species `k` of a reactor, counted from 1 ("" on failure).
    function velkora_species_name(reactor, k) result(text)
        integer(c_int), intent(in) :: reactor, k
        character(len=:), allocatable :: text
        text = fetch(SPECIES, reactor, k - 1_c_int)
    end function

    !> Sets the concentration (mol/m^3) of a species; 0 or a failure value.
    integer(c_int) function velkora_set_concentration(reactor, species, value)
        integer(c_int), intent(in) :: reactor
        character(len=*), intent(in) :: species
        real(c_double), intent(in) :: value
        velkora_set_concentration = reactor_setConcentration(reactor, c_string(species), value)
    end function

    !> The concentration (mol/m^3) of a species, or VELKORA_FAILED.
    real(c_double) function velkora_concentration(reactor, species)
        integer(c_int), intent(in) :: reactor
        character(len=*), intent(in) :: species
        velkora_concentration = reactor_concentration(reactor, c_string(species))
    end function

    !> Normalized sensitivity d ln c / d ln k of species `component` of
    !> reactor `reactor` to the rate of reaction `parameter`, both counted from
    !> 1 (reactor 1 if absent); or VELKORA_FAILED.
    real(c_double) function velkora_sensitivity(net, component, parameter, reactor)
        integer(c_int), intent(in) :: net
        character(len=*), intent(in) :: component
        integer(c_int), intent(in) :: parameter
        integer(c_int), intent(in), optional :: reactor
        integer(c_int) :: r
        r = 0_c_int
        if (present(reactor)) r = reactor - 1_c_int
        velkora_sensitivity = reactornet_sensitivity(net, c_string(component), parameter - 1_c_int, r)
    end function

    !> The name of an evaluator's transport model ("" on failure).
    function velkora_transport_model(handle) result(text)
        integer(c_int), intent(in) :: handle
        character(len=:), allocatable :: text
        text = fetch(MODEL, handle, 0_c_int)
    end function

    !> A hard-sphere gas evaluator for size(molar_mass) species: molar masses
    !> (kg/mol), collision diameters (m) and, optionally, constant molar heat
    !> capacities (J/mol/K; 5/2 R when absent). Its handle, or a failure value.
    integer(c_int) function velkora_new_hard_sphere_gas(molar_mass, diameter, molar_cp)
        use, intrinsic :: iso_c_binding, only: c_loc
        real(c_double), intent(in) :: molar_mass(:), diameter(:)
        real(c_double), intent(in), target, optional :: molar_cp(:)
        real(c_double), allocatable, target :: cp(:)
        if (size(diameter) /= size(molar_mass)) then
            velkora_new_hard_sphere_gas = VELKORA_ERROR
            return
        end if
        if (present(molar_cp)) then
            if (size(molar_cp) /= size(molar_mass)) then
                velkora_new_hard_sphere_gas = VELKORA_ERROR
                return
            end if
            allocate (cp(size(molar_cp)))
            cp(:) = molar_cp ! contiguous, for C
            velkora_new_hard_sphere_gas = gastrans_new(int(size(molar_mass), c_int), molar_mass, diameter, c_loc(cp))
        else
            velkora_new_hard_sphere_gas = gastrans_new(int(size(molar_mass), c_int), molar_mass, diameter, c_null_ptr)
        end if
    end function

    !> Sets the state of a gas evaluator (hard-sphere or kinetic theory):
    !> temperature (K), pressure (Pa) and mole fractions, one per species; 0 or
    !> a failure value.
    integer(c_int) function velkora_set_gas_state(handle, T, P, X)
        integer(c_int), intent(in) :: handle
        real(c_double), intent(in) :: T, P
        real(c_double), intent(in) :: X(:)
        velkora_set_gas_state = gastrans_setState(handle, T, P, int(size(X), c_int), X)
    end function

    !> A kinetic-theory evaluator for species the library has data for
    !> ("N2", "H2O", ...; trailing blanks dropped), with model
    !> "mixture-averaged" or "multicomponent"; its handle, or a failure value.
    integer(c_int) function velkora_new_gas_transport(species, model)
        use, intrinsic :: iso_c_binding, only: c_loc
        character(len=*), intent(in) :: species(:)
        character(len=*), intent(in) :: model
        character(kind=c_char, len=len(species) + 1), allocatable, target :: names(:)
        type(c_ptr), allocatable :: pointers(:)
        integer :: k
        allocate (names(size(species)), pointers(size(species)))
        do k = 1, size(species)
            names(k) = trim(species(k))//c_null_char
            pointers(k) = c_loc(names(k))
        end do
        velkora_new_gas_transport = gastrans_newFromSpecies(int(size(species), c_int), pointers, c_string(model))
    end function

    !> A kinetic-theory evaluator of a loaded mechanism's species from CHEMKIN
    !> transport data: the data base file transport_file, or without it the
    !> mechanism file's own TRANS section; model "mixture-averaged" or
    !> "multicomponent". Its handle, or a failure value (the reason names the
    !> file and any species without data).
    integer(c_int) function velkora_new_gas_transport_from_mechanism(mech, model, transport_file)
        use, intrinsic :: iso_c_binding, only: c_loc
        integer(c_int), intent(in) :: mech
        character(len=*), intent(in) :: model
        character(len=*), intent(in), optional :: transport_file
        character(kind=c_char, len=:), allocatable, target :: file
        if (present(transport_file)) then
            file = c_string(transport_file)
            velkora_new_gas_transport_from_mechanism = gastrans_newFromMechanism(mech, c_loc(file), c_string(model))
        else
            velkora_new_gas_transport_from_mechanism = gastrans_newFromMechanism(mech, c_null_ptr, c_string(model))
        end if
    end function

    !> A kinetic-theory evaluator from the caller's molecular data, SI units,
    !> one value per species: names, molar masses (kg/mol), geometries (0
    !> atom, 1 linear, 2 nonlinear), Lennard-Jones well depths over
    !> Boltzmann's constant (K) and diameters (m); optionally dipole moments
    !> (C m), polarizabilities (m^3), rotational collision numbers at 298 K
    !> and constant molar heat capacities (J/mol/K). Its handle, or a failure
    !> value (VELKORA_ERROR also for arrays of different sizes).
    integer(c_int) function velkora_new_gas_transport_from_parameters(names, molar_mass, geometry, well_depth, &
            diameter, model, dipole, polarizability, rot_relax, molar_cp)
        use, intrinsic :: iso_c_binding, only: c_loc
        character(len=*), intent(in) :: names(:)
        real(c_double), intent(in) :: molar_mass(:), well_depth(:), diameter(:)
        integer(c_int), intent(in) :: geometry(:)
        character(len=*), intent(in) :: model
        real(c_double), intent(in), optional :: dipole(:), polarizability(:), rot_relax(:), molar_cp(:)
        character(kind=c_char, len=len(names) + 1), allocatable, target :: cnames(:)
        type(c_ptr), allocatable :: pointers(:)
        real(c_double), allocatable, target :: mu(:), alpha(:), z(:), cp(:)
        type(c_ptr) :: pmu, palpha, pz, pcp
        integer :: k, n
        n = size(names)
        velkora_new_gas_transport_from_parameters = VELKORA_ERROR
        if (size(molar_mass) /= n .or. size(geometry) /= n .or. size(well_depth) /= n .or. size(diameter) /= n) return
        allocate (cnames(n), pointers(n))
        do k = 1, n
            cnames(k) = trim(names(k))//c_null_char
            pointers(k) = c_loc(cnames(k))
        end do
        ! Optional arrays go to C as contiguous copies, or as NULL.
        if (.not. optional_array(dipole, n, mu, pmu)) return
        if (.not. optional_array(polarizability, n, alpha, palpha)) return
        if (.not. optional_array(rot_relax, n, z, pz)) return
        if (.not. optional_array(molar_cp, n, cp, pcp)) return
        velkora_new_gas_transport_from_parameters = gastrans_newFromParameters(int(n, c_int), pointers, molar_mass, &
            geometry, well_depth, diameter, pmu, palpha, pz, pcp, c_string(model))
    end function

    ! An optional array for C: a contiguous copy in `copy` and its address in
    ! `ptr`, or NULL when absent; false when present with a size other than n.
    logical function optional_array(values, n, copy, ptr)
        use, intrinsic :: iso_c_binding, only: c_loc
        real(c_double), intent(in), optional :: values(:)
        integer, intent(in) :: n
        real(c_double), allocatable, target, intent(inout) :: copy(:)
        type(c_ptr), intent(out) :: ptr
        ptr = c_null_ptr
        optional_array = .true.
        if (.not. present(values)) return
        optional_array = size(values) == n
        if (.not. optional_array) return
        allocate (copy(n))
        copy(:) = values
        ptr = c_loc(copy)
    end function

    !> The name of species `k` of a kinetic-theory evaluator, counted from 1
    !> ("" on failure).
    function velkora_gas_species_name(handle, k) result(text)
        integer(c_int), intent(in) :: handle, k
        character(len=:), allocatable :: text
        text = fetch(GAS_SPECIES, handle, k - 1_c_int)
    end function

    ! ---- thin wrappers: the C function under a Fortran name ------------------

    !> Number of entries on the calling thread's error stack.
    integer(c_int) function velkora_error_count()
        velkora_error_count = app_errorCount()
    end function

    !> Empties the calling thread's error stack; 0.
    integer(c_int) function velkora_clear_errors()
        velkora_clear_errors = app_clearErrors()
    end function

    !> Sends the library's log to `writer`, a bind(C) subroutine (text, user
    !> data) given as c_funloc(writer), or back to standard output for
    !> c_null_funptr; 0.
    integer(c_int) function velkora_set_log_writer(writer, user_data)
        type(c_funptr), intent(in) :: writer
        type(c_ptr), intent(in) :: user_data
        velkora_set_log_writer = app_setLogWriter(writer, user_data)
    end function

    !> Which messages the library writes on its own: 0 none (only the
    !> progress text asked for with a loglevel), 1 warnings (the default), 2
    !> warnings and notes. 0, or VELKORA_ERROR for another level.
    integer(c_int) function velkora_set_log_level(level)
        integer(c_int), intent(in) :: level
        velkora_set_log_level = app_setLogLevel(level)
    end function

    !> The log level set last (1 by default).
    integer(c_int) function velkora_log_level()
        velkora_log_level = app_logLevel()
    end function

    !> A reaction in the default state (no species, no rate); its handle.
    integer(c_int) function velkora_new_default_reaction()
        velkora_new_default_reaction = rxn_new()
    end function

    !> 1 when the reaction has a third body, 0 when not; or a failure value.
    integer(c_int) function velkora_uses_third_body(handle)
        integer(c_int), intent(in) :: handle
        velkora_uses_third_body = rxn_usesThirdBody(handle)
    end function

    !> 1 when the reaction is marked valid, 0 when not; or a failure value.
    integer(c_int) function velkora_reaction_valid(handle)
        integer(c_int), intent(in) :: handle
        velkora_reaction_valid = rxn_valid(handle)
    end function

    !> 1 when species other than reactants may have orders, 0 when not; or a
    !> failure value.
    integer(c_int) function velkora_allow_nonreactant_orders(handle)
        integer(c_int), intent(in) :: handle
        velkora_allow_nonreactant_orders = rxn_allowNonreactantOrders(handle)
    end function

    !> Allows or forbids orders of species other than reactants; 0, or
    !> VELKORA_OTHER_ERROR.
    integer(c_int) function velkora_set_allow_nonreactant_orders(handle, allow)
        integer(c_int), intent(in) :: handle
        logical, intent(in) :: allow
        integer(c_int) :: flag
        flag = 0_c_int
        if (allow) flag = 1_c_int
        velkora_set_allow_nonreactant_orders = rxn_setAllowNonreactantOrders(handle, flag)
    end function

    !> Deletes a reaction handle; 0 or a failure value.
    integer(c_int) function velkora_delete_reaction(handle)
        integer(c_int), intent(in) :: handle
        velkora_delete_reaction = rxn_del(handle)
    end function

    !> Reaction handles ever given out, deleted ones included.
    integer(c_int) function velkora_reaction_count()
        velkora_reaction_count = rxn_cabinetSize()
    end function

    !> A batch reactor of the given reactions (their handles); its handle.
    integer(c_int) function velkora_new_reactor(reactions)
        integer(c_int), intent(in) :: reactions(:)
        integer(c_int), allocatable :: handles(:)
        allocate (handles(size(reactions)))
        handles(:) = reactions ! contiguous, for C
        velkora_new_reactor = reactor_new(int(size(handles), c_int), handles)
    end function

    !> Number of species of a reactor, or a failure value.
    integer(c_int) function velkora_reactor_species_count(reactor)
        integer(c_int), intent(in) :: reactor
        velkora_reactor_species_count = reactor_nSpecies(reactor)
    end function

    !> Deletes a reactor handle; 0 or a failure value.
    integer(c_int) function velkora_delete_reactor(reactor)
        integer(c_int), intent(in) :: reactor
        velkora_delete_reactor = reactor_del(reactor)
    end function

    !> Reactor handles ever given out, deleted ones included.
    integer(c_int) function velkora_reactor_count()
        velkora_reactor_count = reactor_cabinetSize()
    end function

    !> A network of the given reactors (their handles); its handle, or
    !> VELKORA_NETWORK_ERROR.
    integer(c_int) function velkora_new_network(reactors)
        integer(c_int), intent(in) :: reactors(:)
        integer(c_int), allocatable :: handles(:)
        allocate (handles(size(reactors)))
        handles(:) = reactors
        velkora_new_network = reactornet_new(int(size(handles), c_int), handles)
    end function

    !> Sets the time (s) the network integrates from; 0 or a failure value.
    integer(c_int) function velkora_set_initial_time(net, t)
        integer(c_int), intent(in) :: net
        real(c_double), intent(in) :: t
        velkora_set_initial_time = reactornet_setInitialTime(net, t)
    end function

    !> Largest internal step (s), 0 for none; 0 or a failure value.
    integer(c_int) function velkora_set_max_time_step(net, step)
        integer(c_int), intent(in) :: net
        real(c_double), intent(in) :: step
        velkora_set_max_time_step = reactornet_setMaxTimeStep(net, step)
    end function

    !> Relative and absolute tolerances of the state; 0 or a failure value.
    integer(c_int) function velkora_set_tolerances(net, rtol, atol)
        integer(c_int), intent(in) :: net
        real(c_double), intent(in) :: rtol, atol
        velkora_set_tolerances = reactornet_setTolerances(net, rtol, atol)
    end function

    !> Relative and absolute tolerances of the sensitivities; 0 or a failure
    !> value.
    integer(c_int) function velkora_set_sensitivity_tolerances(net, rtol, atol)
        integer(c_int), intent(in) :: net
        real(c_double), intent(in) :: rtol, atol
        velkora_set_sensitivity_tolerances = reactornet_setSensitivityTolerances(net, rtol, atol)
    end function

    !> Integrates to exactly time `t` (s); 0 or a failure value.
    integer(c_int) function velkora_advance(net, t)
        integer(c_int), intent(in) :: net
        real(c_double), intent(in) :: t
        velkora_advance = reactornet_advance(net, t)
    end function

    !> Takes one internal step; the new time (s), or VELKORA_FAILED.
    real(c_double) function velkora_step(net)
        integer(c_int), intent(in) :: net
        velkora_step = reactornet_step(net)
    end function

    !> The network's time (s), or VELKORA_FAILED.
    real(c_double) function velkora_time(net)
        integer(c_int), intent(in) :: net
        velkora_time = reactornet_time(net)
    end function

    !> The relative tolerance of the state, or VELKORA_FAILED.
    real(c_double) function velkora_rtol(net)
        integer(c_int), intent(in) :: net
        velkora_rtol = reactornet_rtol(net)
    end function

    !> The absolute tolerance of the state, or VELKORA_FAILED.
    real(c_double) function velkora_atol(net)
        integer(c_int), intent(in) :: net
        velkora_atol = reactornet_atol(net)
    end function

    !> Deletes a network handle; 0 or a failure value.
    integer(c_int) function velkora_delete_network(net)
        integer(c_int), intent(in) :: net
        velkora_delete_network = reactornet_del(net)
    end function

    !> Network handles ever given out, deleted ones included.
    integer(c_int) function velkora_network_count()
        velkora_network_count = reactornet_cabinetSize()
    end function

    !> The mixture viscosity (Pa s) at the evaluator's state, or VELKORA_FAILED.
    real(c_double) function velkora_viscosity(handle)
        integer(c_int), intent(in) :: handle
        velkora_viscosity = trans_viscosity(handle)
    end function

    !> The mixture thermal conductivity (W/m/K), or VELKORA_FAILED.
    real(c_double) function velkora_thermal_conductivity(handle)
        integer(c_int), intent(in) :: handle
        velkora_thermal_conductivity = trans_thermalConductivity(handle)
    end function

    !> The electrical conductivity (S/m), or VELKORA_FAILED.
    real(c_double) function velkora_electrical_conductivity(handle)
        integer(c_int), intent(in) :: handle
        velkora_electrical_conductivity = trans_electricalConductivity(handle)
    end function

    !> Thermal diffusion coefficients (kg/m/s), one per species, into `d`; 0
    !> or a failure value.
    integer(c_int) function velkora_thermal_diff_coeffs(handle, d)
        integer(c_int), intent(in) :: handle
        real(c_double), intent(out) :: d(:)
        real(c_double), allocatable :: work(:)
        allocate (work(size(d)))
        velkora_thermal_diff_coeffs = trans_getThermalDiffCoeffs(handle, int(size(work), c_int), work)
        d(:) = work
    end function

    !> Mixture-averaged diffusion coefficients (m^2/s), one per species, into
    !> `d`; 0 or a failure value.
    integer(c_int) function velkora_mix_diff_coeffs(handle, d)
        integer(c_int), intent(in) :: handle
        real(c_double), intent(out) :: d(:)
        real(c_double), allocatable :: work(:)
        allocate (work(size(d)))
        velkora_mix_diff_coeffs = trans_getMixDiffCoeffs(handle, int(size(work), c_int), work)
        d(:) = work
    end function

    !> Binary diffusion coefficients d(i, j) (m^2/s) of the n species, into
    !> an n by n array; 0 or a failure value.
    integer(c_int) function velkora_binary_diff_coeffs(handle, d)
        integer(c_int), intent(in) :: handle
        real(c_double), intent(out) :: d(:, :)
        real(c_double), allocatable :: work(:, :)
        allocate (work(size(d, 1), size(d, 2)))
        velkora_binary_diff_coeffs = trans_getBinaryDiffCoeffs(handle, int(size(work, 1), c_int), &
                                                               int(size(work), c_int), work)
        d(:, :) = work
    end function

    !> Multicomponent diffusion coefficients d(i, j) (m^2/s), where the model
    !> has them, into an n by n array; 0 or a failure value.
    integer(c_int) function velkora_multi_diff_coeffs(handle, d)
        integer(c_int), intent(in) :: handle
        real(c_double), intent(out) :: d(:, :)
        real(c_double), allocatable :: work(:, :)
        allocate (work(size(d, 1), size(d, 2)))
        velkora_multi_diff_coeffs = trans_getMultiDiffCoeffs(handle, int(size(work, 1), c_int), &
                                                             int(size(work), c_int), work)
        d(:, :) = work
    end function

    !> Molar diffusive fluxes (mol/m^2/s) between two states (mole fractions)
    !> `delta` m apart, into `fluxes`; 0 or a failure value.
    integer(c_int) function velkora_molar_fluxes(handle, state1, state2, delta, fluxes)
        integer(c_int), intent(in) :: handle
        real(c_double), intent(in) :: state1(:), state2(:), delta
        real(c_double), intent(out) :: fluxes(:)
        real(c_double), allocatable :: a(:), b(:), work(:)
        allocate (a(size(state1)), b(size(state2)), work(size(fluxes)))
        a(:) = state1
        b(:) = state2
        velkora_molar_fluxes = trans_getMolarFluxes(handle, int(size(a), c_int), a, int(size(b), c_int), b, &
                                                    delta, int(size(work), c_int), work)
        fluxes(:) = work
    end function

    !> Mass diffusive fluxes (kg/m^2/s), as velkora_molar_fluxes.
    integer(c_int) function velkora_mass_fluxes(handle, state1, state2, delta, fluxes)
        integer(c_int), intent(in) :: handle
        real(c_double), intent(in) :: state1(:), state2(:), delta
        real(c_double), intent(out) :: fluxes(:)
        real(c_double), allocatable :: a(:), b(:), work(:)
        allocate (a(size(state1)), b(size(state2)), work(size(fluxes)))
        a(:) = state1
        b(:) = state2
        velkora_mass_fluxes = trans_getMassFluxes(handle, int(size(a), c_int), a, int(size(b), c_int), b, &
                                                  delta, int(size(work), c_int), work)
        fluxes(:) = work
    end function

    !> Deletes a transport evaluator's handle; 0 or a failure value.
    integer(c_int) function velkora_delete_transport(handle)
        integer(c_int), intent(in) :: handle
        velkora_delete_transport = trans_del(handle)
    end function

    !> Transport handles ever given out, deleted ones included.
    integer(c_int) function velkora_transport_count()
        velkora_transport_count = trans_cabinetSize()
    end function

    !> Number of species of a gas evaluator, or a failure value.
    integer(c_int) function velkora_gas_species_count(handle)
        integer(c_int), intent(in) :: handle
        velkora_gas_species_count = gastrans_nSpecies(handle)
    end function


    ! ---- mechanisms and ideal-gas reactors ---------------------------------

    !> Loads a mechanism in CHEMKIN format (trailing blanks of the paths
    !> dropped); the thermo file may be absent when the mechanism holds all
    !> thermo data. Its handle, or a failure value (the reason names the
    !> file, the line and the fault).
    integer(c_int) function velkora_mech_load(mechanism_file, thermo_file)
        use, intrinsic :: iso_c_binding, only: c_loc
        character(len=*), intent(in) :: mechanism_file
        character(len=*), intent(in), optional :: thermo_file
        character(kind=c_char, len=:), allocatable, target :: thermo
        if (present(thermo_file)) then
            thermo = c_string(thermo_file)
            velkora_mech_load = mech_load(c_string(mechanism_file), c_loc(thermo))
        else
            velkora_mech_load = mech_load(c_string(mechanism_file), c_null_ptr)
        end if
    end function

    !> Number of species of a mechanism, or a failure value.
    integer(c_int) function velkora_mech_n_species(mech)
        integer(c_int), intent(in) :: mech
        velkora_mech_n_species = mech_nSpecies(mech)
    end function

    !> Number of reactions of a mechanism, or a failure value.
    integer(c_int) function velkora_mech_n_reactions(mech)
        integer(c_int), intent(in) :: mech
        velkora_mech_n_reactions = mech_nReactions(mech)
    end function

    !> The name of species `k` of a mechanism, counted from 1 ("" on failure).
    function velkora_mech_species_name(mech, k) result(text)
        integer(c_int), intent(in) :: mech, k
        character(len=:), allocatable :: text
        text = fetch(MECH_SPECIES, mech, k - 1_c_int)
    end function

    !> The index of a species, counted from 1, or a failure value.
    integer(c_int) function velkora_mech_species_index(mech, name)
        integer(c_int), intent(in) :: mech
        character(len=*), intent(in) :: name
        velkora_mech_species_index = mech_speciesIndex(mech, c_string(name))
        if (velkora_mech_species_index >= 0) velkora_mech_species_index = velkora_mech_species_index + 1_c_int
    end function

    !> The standard-state molar heat capacity (J/mol/K) of species `k`
    !> (from 1) at T (K), or VELKORA_FAILED.
    real(c_double) function velkora_mech_species_cp(mech, k, T)
        integer(c_int), intent(in) :: mech, k
        real(c_double), intent(in) :: T
        velkora_mech_species_cp = mech_speciesCp(mech, k - 1_c_int, T)
    end function

    !> The standard-state molar enthalpy (J/mol) of species `k` (from 1), or
    !> VELKORA_FAILED.
    real(c_double) function velkora_mech_species_enthalpy(mech, k, T)
        integer(c_int), intent(in) :: mech, k
        real(c_double), intent(in) :: T
        velkora_mech_species_enthalpy = mech_speciesEnthalpy(mech, k - 1_c_int, T)
    end function

    !> The standard-state molar entropy (J/mol/K) of species `k` (from 1),
    !> or VELKORA_FAILED.
    real(c_double) function velkora_mech_species_entropy(mech, k, T)
        integer(c_int), intent(in) :: mech, k
        real(c_double), intent(in) :: T
        velkora_mech_species_entropy = mech_speciesEntropy(mech, k - 1_c_int, T)
    end function

    !> A reaction handle for reaction `i` (from 1) of a mechanism, sharing
    !> its record; or a failure value.
    integer(c_int) function velkora_mech_reaction(mech, i)
        integer(c_int), intent(in) :: mech, i
        velkora_mech_reaction = mech_reaction(mech, i - 1_c_int)
    end function

    !> Deletes a mechanism handle; 0 or a failure value.
    integer(c_int) function velkora_delete_mechanism(mech)
        integer(c_int), intent(in) :: mech
        velkora_delete_mechanism = mech_del(mech)
    end function

    !> Mechanism handles ever given out, deleted ones included.
    integer(c_int) function velkora_mechanism_count()
        velkora_mechanism_count = mech_cabinetSize()
    end function

    !> A closed, adiabatic ideal-gas reactor of a mechanism: `type`
    !> "constant-pressure", "constant-volume" or "constant-temperature", T
    !> (K), P (Pa), and the composition in mole numbers as "H2:1, O2:1,
    !> N2:3.76". Its handle, or a failure value.
    integer(c_int) function velkora_new_ideal_gas_reactor(mech, type, T, P, composition)
        integer(c_int), intent(in) :: mech
        character(len=*), intent(in) :: type, composition
        real(c_double), intent(in) :: T, P
        velkora_new_ideal_gas_reactor = reactor_newIdealGas(mech, c_string(type), T, P, c_string(composition))
    end function

    !> The temperature (K) of an ideal-gas reactor, or VELKORA_FAILED.
    real(c_double) function velkora_reactor_temperature(reactor)
        integer(c_int), intent(in) :: reactor
        velkora_reactor_temperature = reactor_temperature(reactor)
    end function

    !> The pressure (Pa) of an ideal-gas reactor, or VELKORA_FAILED.
    real(c_double) function velkora_reactor_pressure(reactor)
        integer(c_int), intent(in) :: reactor
        velkora_reactor_pressure = reactor_pressure(reactor)
    end function

    !> The density (kg/m^3) of an ideal-gas reactor, or VELKORA_FAILED.
    real(c_double) function velkora_reactor_density(reactor)
        integer(c_int), intent(in) :: reactor
        velkora_reactor_density = reactor_density(reactor)
    end function

    !> The mole fraction of a species of an ideal-gas reactor, or VELKORA_FAILED.
    real(c_double) function velkora_mole_fraction(reactor, species)
        integer(c_int), intent(in) :: reactor
        character(len=*), intent(in) :: species
        velkora_mole_fraction = reactor_moleFraction(reactor, c_string(species))
    end function

    !> The mass fraction of a species of an ideal-gas reactor, or VELKORA_FAILED.
    real(c_double) function velkora_mass_fraction(reactor, species)
        integer(c_int), intent(in) :: reactor
        character(len=*), intent(in) :: species
        velkora_mass_fraction = reactor_massFraction(reactor, c_string(species))
    end function

    !> The ignition delay (s) of a network's only reactor, an ideal-gas
    !> reactor: the time its temperature takes to rise by `rise` K from the
    !> current state; `sensitivities` (one per reaction) receive d ln tau /
    !> d ln k_i by the adjoint method. The delay, or VELKORA_FAILED.
    real(c_double) function velkora_ignition_sensitivities(net, rise, sensitivities)
        integer(c_int), intent(in) :: net
        real(c_double), intent(in) :: rise
        real(c_double), intent(out) :: sensitivities(:)
        velkora_ignition_sensitivities = reactornet_ignitionSensitivities(net, 0_c_int, rise, &
                                                                          int(size(sensitivities), c_int), sensitivities)
    end function

    !> The latest time of velkora_ignition_sensitivities; 0 or VELKORA_ERROR.
    integer(c_int) function velkora_set_end_time(net, t)
        integer(c_int), intent(in) :: net
        real(c_double), intent(in) :: t
        velkora_set_end_time = reactornet_setEndTime(net, t)
    end function

    !> Multiplies the rate of reaction `parameter` (counted from 1) by
    !> `value` from the network's next set-up on; 0 or VELKORA_ERROR.
    integer(c_int) function velkora_set_rate_multiplier(net, parameter, value)
        integer(c_int), intent(in) :: net, parameter
        real(c_double), intent(in) :: value
        velkora_set_rate_multiplier = reactornet_setRateMultiplier(net, parameter - 1_c_int, value)
    end function

    !> Whether a network integrates the sensitivities to an ideal-gas
    !> reactor's rates; 0 or a failure value.
    integer(c_int) function velkora_set_sensitivities(reactor, enabled)
        integer(c_int), intent(in) :: reactor
        logical, intent(in) :: enabled
        integer(c_int) :: flag
        flag = 0_c_int
        if (enabled) flag = 1_c_int
        velkora_set_sensitivities = reactor_setSensitivities(reactor, flag)
    end function

    ! ---- gas mixtures and equilibrium ------------------------------------------

    !> @file gas_capi.h C functions for gas mixtures of a loaded mechanism: their state, their
    !> thermodynamic properties, their reaction rates and their chemical equilibrium.
    integer(c_int) function velkora_new_mixture(mech)
        integer(c_int), intent(in) :: mech
        velkora_new_mixture = gas_new(mech)
    end function

    !> Deletes a gas handle.
    integer(c_int) function velkora_delete_mixture(gas)
        integer(c_int), intent(in) :: gas
        velkora_delete_mixture = gas_del(gas)
    end function

    !> Number of gas handles ever given out, deleted ones included.
    integer(c_int) function velkora_mixture_count()
        velkora_mixture_count = gas_cabinetSize()
    end function

    !> Number of species of a gas;
    integer(c_int) function velkora_mixture_species_count(gas)
        integer(c_int), intent(in) :: gas
        velkora_mixture_species_count = gas_nSpecies(gas)
    end function

    !> Number of reactions of a gas;
    integer(c_int) function velkora_mixture_reaction_count(gas)
        integer(c_int), intent(in) :: gas
        velkora_mixture_reaction_count = gas_nReactions(gas)
    end function

    !> Sets temperature, pressure and mole fractions.
    integer(c_int) function velkora_mixture_set_state_tpx(gas, T, P, composition)
        integer(c_int), intent(in) :: gas
        real(c_double), intent(in) :: T
        real(c_double), intent(in) :: P
        character(len=*), intent(in) :: composition
        velkora_mixture_set_state_tpx = gas_setState_TPX(gas, T, P, c_string(composition))
    end function

    !> The same with mass fractions.
    integer(c_int) function velkora_mixture_set_state_tpy(gas, T, P, composition)
        integer(c_int), intent(in) :: gas
        real(c_double), intent(in) :: T
        real(c_double), intent(in) :: P
        character(len=*), intent(in) :: composition
        velkora_mixture_set_state_tpy = gas_setState_TPY(gas, T, P, c_string(composition))
    end function

    !> Sets temperature, pressure and mole fractions from an array.
    integer(c_int) function velkora_mixture_set_state_tpxarray(gas, T, P, X)
        integer(c_int), intent(in) :: gas
        real(c_double), intent(in) :: T
        real(c_double), intent(in) :: P
        real(c_double), intent(in) :: X(:)
        velkora_mixture_set_state_tpxarray = gas_setState_TPXArray(gas, T, P, int(size(X), c_int), X)
    end function

    !> The same with mass fractions.
    integer(c_int) function velkora_mixture_set_state_tpyarray(gas, T, P, Y)
        integer(c_int), intent(in) :: gas
        real(c_double), intent(in) :: T
        real(c_double), intent(in) :: P
        real(c_double), intent(in) :: Y(:)
        velkora_mixture_set_state_tpyarray = gas_setState_TPYArray(gas, T, P, int(size(Y), c_int), Y)
    end function

    !> Sets specific enthalpy (J/kg) and pressure (Pa), the composition kept;
    integer(c_int) function velkora_mixture_set_state_hp(gas, h, P)
        integer(c_int), intent(in) :: gas
        real(c_double), intent(in) :: h
        real(c_double), intent(in) :: P
        velkora_mixture_set_state_hp = gas_setState_HP(gas, h, P)
    end function

    !> Sets specific entropy (J/kg/K) and pressure, as gas_setState_HP().
    integer(c_int) function velkora_mixture_set_state_sp(gas, s, P)
        integer(c_int), intent(in) :: gas
        real(c_double), intent(in) :: s
        real(c_double), intent(in) :: P
        velkora_mixture_set_state_sp = gas_setState_SP(gas, s, P)
    end function

    !> Sets specific internal energy (J/kg) and specific volume (m^3/kg), as gas_setState_HP().
    integer(c_int) function velkora_mixture_set_state_uv(gas, u, v)
        integer(c_int), intent(in) :: gas
        real(c_double), intent(in) :: u
        real(c_double), intent(in) :: v
        velkora_mixture_set_state_uv = gas_setState_UV(gas, u, v)
    end function

    !> Sets specific entropy (J/kg/K) and specific volume (m^3/kg), as gas_setState_HP().
    integer(c_int) function velkora_mixture_set_state_sv(gas, s, v)
        integer(c_int), intent(in) :: gas
        real(c_double), intent(in) :: s
        real(c_double), intent(in) :: v
        velkora_mixture_set_state_sv = gas_setState_SV(gas, s, v)
    end function

    !> Sets temperature (K) and specific volume (m^3/kg), the composition kept.
    integer(c_int) function velkora_mixture_set_state_tv(gas, T, v)
        integer(c_int), intent(in) :: gas
        real(c_double), intent(in) :: T
        real(c_double), intent(in) :: v
        velkora_mixture_set_state_tv = gas_setState_TV(gas, T, v)
    end function

    !> Keeps temperature and pressure and sets the mole fractions of fuel and oxidizer mixed at equivalence
    !> ratio `phi`: the fuel-to-oxidizer ratio over its value for complete combustion to CO2, H2O and SO2,
    integer(c_int) function velkora_mixture_set_equivalence_ratio(gas, phi, fuel, oxidizer)
        integer(c_int), intent(in) :: gas
        real(c_double), intent(in) :: phi
        character(len=*), intent(in) :: fuel
        character(len=*), intent(in) :: oxidizer
        velkora_mixture_set_equivalence_ratio = gas_setEquivalenceRatio( &
            gas, phi, c_string(fuel), c_string(oxidizer))
    end function

    !> Brings the gas to chemical equilibrium holding two properties at their current values: "TP", "HP",
    !> "SP" (pressure fixed), "TV", "UV", "SV" (specific volume fixed);
    integer(c_int) function velkora_mixture_equilibrate(gas, pair)
        integer(c_int), intent(in) :: gas
        character(len=*), intent(in) :: pair
        velkora_mixture_equilibrate = gas_equilibrate(gas, c_string(pair))
    end function

    !> gas_equilibrate() with a log: `loglevel` 1 writes a summary and the composition, major species (mole
    !> fraction 1e-8 and above) and minor species apart;
    integer(c_int) function velkora_mixture_equilibrate_log(gas, pair, loglevel)
        integer(c_int), intent(in) :: gas
        character(len=*), intent(in) :: pair
        integer(c_int), intent(in) :: loglevel
        velkora_mixture_equilibrate_log = gas_equilibrateLog(gas, c_string(pair), loglevel)
    end function

    !> Newton iterations of the last equilibrium, all temperatures together;
    integer(c_int) function velkora_mixture_equilibrium_iterations(gas)
        integer(c_int), intent(in) :: gas
        velkora_mixture_equilibrium_iterations = gas_equilibriumIterations(gas)
    end function

    !> Temperatures tried by the last equilibrium (1 for TP and TV).
    integer(c_int) function velkora_mixture_equilibrium_temperature_iterations(gas)
        integer(c_int), intent(in) :: gas
        velkora_mixture_equilibrium_temperature_iterations = gas_equilibriumTemperatureIterations(gas)
    end function

    !> The largest relative element residual |sum_j a_ij n_j - b_i| / b_i of the last equilibrium;
    real(c_double) function velkora_mixture_equilibrium_residual(gas)
        integer(c_int), intent(in) :: gas
        velkora_mixture_equilibrium_residual = gas_equilibriumResidual(gas)
    end function

    !> Newton iterations allowed per composition solve;
    integer(c_int) function velkora_mixture_set_equilibrium_max_iterations(gas, n)
        integer(c_int), intent(in) :: gas
        integer(c_int), intent(in) :: n
        velkora_mixture_set_equilibrium_max_iterations = gas_setEquilibriumMaxIterations(gas, n)
    end function

    !> The iteration limit;
    integer(c_int) function velkora_mixture_equilibrium_max_iterations(gas)
        integer(c_int), intent(in) :: gas
        velkora_mixture_equilibrium_max_iterations = gas_equilibriumMaxIterations(gas)
    end function

    !> Relative element residual at which an equilibrium composition is converged;
    integer(c_int) function velkora_mixture_set_equilibrium_tolerance(gas, tol)
        integer(c_int), intent(in) :: gas
        real(c_double), intent(in) :: tol
        velkora_mixture_set_equilibrium_tolerance = gas_setEquilibriumTolerance(gas, tol)
    end function

    !> The tolerance;
    real(c_double) function velkora_mixture_equilibrium_tolerance(gas)
        integer(c_int), intent(in) :: gas
        velkora_mixture_equilibrium_tolerance = gas_equilibriumTolerance(gas)
    end function

    !> Temperature, K;
    real(c_double) function velkora_mixture_temperature(gas)
        integer(c_int), intent(in) :: gas
        velkora_mixture_temperature = gas_temperature(gas)
    end function

    !> Pressure, Pa.
    real(c_double) function velkora_mixture_pressure(gas)
        integer(c_int), intent(in) :: gas
        velkora_mixture_pressure = gas_pressure(gas)
    end function

    !> Density, kg/m^3.
    real(c_double) function velkora_mixture_density(gas)
        integer(c_int), intent(in) :: gas
        velkora_mixture_density = gas_density(gas)
    end function

    !> Mean molar mass, kg/mol.
    real(c_double) function velkora_mixture_mean_molar_mass(gas)
        integer(c_int), intent(in) :: gas
        velkora_mixture_mean_molar_mass = gas_meanMolarMass(gas)
    end function

    !> Mole fraction of a species, by name (matched exactly);
    real(c_double) function velkora_mixture_mole_fraction(gas, species)
        integer(c_int), intent(in) :: gas
        character(len=*), intent(in) :: species
        velkora_mixture_mole_fraction = gas_moleFraction(gas, c_string(species))
    end function

    !> Mass fraction of a species, by name.
    real(c_double) function velkora_mixture_mass_fraction(gas, species)
        integer(c_int), intent(in) :: gas
        character(len=*), intent(in) :: species
        velkora_mixture_mass_fraction = gas_massFraction(gas, c_string(species))
    end function

    !> Mole fractions into `X`, `n` at least the species count.
    integer(c_int) function velkora_mixture_mole_fractions(gas, X)
        integer(c_int), intent(in) :: gas
        real(c_double), intent(out) :: X(:)
        velkora_mixture_mole_fractions = gas_getMoleFractions(gas, int(size(X), c_int), X)
    end function

    !> Mass fractions.
    integer(c_int) function velkora_mixture_mass_fractions(gas, Y)
        integer(c_int), intent(in) :: gas
        real(c_double), intent(out) :: Y(:)
        velkora_mixture_mass_fractions = gas_getMassFractions(gas, int(size(Y), c_int), Y)
    end function

    !> Molar concentrations, mol/m^3.
    integer(c_int) function velkora_mixture_concentrations(gas, C)
        integer(c_int), intent(in) :: gas
        real(c_double), intent(out) :: C(:)
        velkora_mixture_concentrations = gas_getConcentrations(gas, int(size(C), c_int), C)
    end function

    !> Chemical potentials mu_k = RT (g_k/RT + ln(x_k P / 1 atm)), J/mol;
    integer(c_int) function velkora_mixture_chem_potentials(gas, mu)
        integer(c_int), intent(in) :: gas
        real(c_double), intent(out) :: mu(:)
        velkora_mixture_chem_potentials = gas_getChemPotentials(gas, int(size(mu), c_int), mu)
    end function

    !> Mixture heat capacity at constant pressure, J/kg/K.
    real(c_double) function velkora_mixture_cp_mass(gas)
        integer(c_int), intent(in) :: gas
        velkora_mixture_cp_mass = gas_cp_mass(gas)
    end function

    !> At constant pressure, J/mol/K.
    real(c_double) function velkora_mixture_cp_mole(gas)
        integer(c_int), intent(in) :: gas
        velkora_mixture_cp_mole = gas_cp_mole(gas)
    end function

    !> At constant volume, J/kg/K.
    real(c_double) function velkora_mixture_cv_mass(gas)
        integer(c_int), intent(in) :: gas
        velkora_mixture_cv_mass = gas_cv_mass(gas)
    end function

    !> At constant volume, J/mol/K.
    real(c_double) function velkora_mixture_cv_mole(gas)
        integer(c_int), intent(in) :: gas
        velkora_mixture_cv_mole = gas_cv_mole(gas)
    end function

    !> Enthalpy, J/kg (enthalpies of formation included).
    real(c_double) function velkora_mixture_enthalpy_mass(gas)
        integer(c_int), intent(in) :: gas
        velkora_mixture_enthalpy_mass = gas_enthalpy_mass(gas)
    end function

    !> Enthalpy, J/mol.
    real(c_double) function velkora_mixture_enthalpy_mole(gas)
        integer(c_int), intent(in) :: gas
        velkora_mixture_enthalpy_mole = gas_enthalpy_mole(gas)
    end function

    !> Internal energy, J/kg.
    real(c_double) function velkora_mixture_int_energy_mass(gas)
        integer(c_int), intent(in) :: gas
        velkora_mixture_int_energy_mass = gas_intEnergy_mass(gas)
    end function

    !> Internal energy, J/mol.
    real(c_double) function velkora_mixture_int_energy_mole(gas)
        integer(c_int), intent(in) :: gas
        velkora_mixture_int_energy_mole = gas_intEnergy_mole(gas)
    end function

    !> Entropy, J/kg/K, of mixing and of the pressure included.
    real(c_double) function velkora_mixture_entropy_mass(gas)
        integer(c_int), intent(in) :: gas
        velkora_mixture_entropy_mass = gas_entropy_mass(gas)
    end function

    !> Entropy, J/mol/K.
    real(c_double) function velkora_mixture_entropy_mole(gas)
        integer(c_int), intent(in) :: gas
        velkora_mixture_entropy_mole = gas_entropy_mole(gas)
    end function

    !> Gibbs function h - T s, J/kg.
    real(c_double) function velkora_mixture_gibbs_mass(gas)
        integer(c_int), intent(in) :: gas
        velkora_mixture_gibbs_mass = gas_gibbs_mass(gas)
    end function

    !> Gibbs function, J/mol.
    real(c_double) function velkora_mixture_gibbs_mole(gas)
        integer(c_int), intent(in) :: gas
        velkora_mixture_gibbs_mole = gas_gibbs_mole(gas)
    end function

    !> Net production rates at the gas's state, mol/m^3/s, `n` at least the species count.
    integer(c_int) function velkora_mixture_net_production_rates(gas, wdot)
        integer(c_int), intent(in) :: gas
        real(c_double), intent(out) :: wdot(:)
        velkora_mixture_net_production_rates = gas_getNetProductionRates(gas, int(size(wdot), c_int), wdot)
    end function

    !> Forward rates of progress, mol/m^3/s, `n` at least the reaction count.
    integer(c_int) function velkora_mixture_fwd_rates_of_progress(gas, q)
        integer(c_int), intent(in) :: gas
        real(c_double), intent(out) :: q(:)
        velkora_mixture_fwd_rates_of_progress = gas_getFwdRatesOfProgress(gas, int(size(q), c_int), q)
    end function

    !> Reverse rates of progress (0 for irreversible reactions).
    integer(c_int) function velkora_mixture_rev_rates_of_progress(gas, q)
        integer(c_int), intent(in) :: gas
        real(c_double), intent(out) :: q(:)
        velkora_mixture_rev_rates_of_progress = gas_getRevRatesOfProgress(gas, int(size(q), c_int), q)
    end function

    !> Net rates of progress.
    integer(c_int) function velkora_mixture_net_rates_of_progress(gas, q)
        integer(c_int), intent(in) :: gas
        real(c_double), intent(out) :: q(:)
        velkora_mixture_net_rates_of_progress = gas_getNetRatesOfProgress(gas, int(size(q), c_int), q)
    end function

    !> Forward rate constants, SI units, third-body concentration and falloff blending included.
    integer(c_int) function velkora_mixture_fwd_rate_constants(gas, k)
        integer(c_int), intent(in) :: gas
        real(c_double), intent(out) :: k(:)
        velkora_mixture_fwd_rate_constants = gas_getFwdRateConstants(gas, int(size(k), c_int), k)
    end function

    !> Reverse rate constants (0 for irreversible reactions).
    integer(c_int) function velkora_mixture_rev_rate_constants(gas, k)
        integer(c_int), intent(in) :: gas
        real(c_double), intent(out) :: k(:)
        velkora_mixture_rev_rate_constants = gas_getRevRateConstants(gas, int(size(k), c_int), k)
    end function

    !> Equilibrium constants of the reactions in concentration units, (mol/m^3)^(sum of the net
    !> coefficients), at the gas's temperature.
    integer(c_int) function velkora_mixture_equilibrium_constants(gas, Kc)
        integer(c_int), intent(in) :: gas
        real(c_double), intent(out) :: Kc(:)
        velkora_mixture_equilibrium_constants = gas_getEquilibriumConstants(gas, int(size(Kc), c_int), Kc)
    end function
    ! ---- flames -------------------------------------------------------------

    !> A freely propagating premixed flame of mechanism `mech` with the
    !> transport evaluator `transport`: inlet temperature T (K), pressure P
    !> (Pa), inlet mole fractions `composition` ("H2:2, O2:1, N2:3.76") and
    !> the domain's width (m). Its handle, or a failure value.
    integer(c_int) function velkora_new_free_flame(mech, transport, T, P, composition, width)
        integer(c_int), intent(in) :: mech, transport
        real(c_double), intent(in) :: T, P, width
        character(len=*), intent(in) :: composition
        velkora_new_free_flame = flame_newFree(mech, transport, T, P, c_string(composition), width)
    end function

    !> A burner-stabilised flame: the same, and the mass flux (kg/m^2/s).
    integer(c_int) function velkora_new_burner_flame(mech, transport, T, P, composition, width, mass_flux)
        integer(c_int), intent(in) :: mech, transport
        real(c_double), intent(in) :: T, P, width, mass_flux
        character(len=*), intent(in) :: composition
        velkora_new_burner_flame = flame_newBurner(mech, transport, T, P, c_string(composition), width, mass_flux)
    end function

    !> Solves the flame with its grid refinement; 0 or a failure value.
    integer(c_int) function velkora_flame_solve(flame, loglevel)
        integer(c_int), intent(in) :: flame, loglevel
        velkora_flame_solve = flame_solve(flame, loglevel)
    end function

    !> The burning velocity, m/s.
    real(c_double) function velkora_flame_burning_velocity(flame)
        integer(c_int), intent(in) :: flame
        velkora_flame_burning_velocity = flame_burningVelocity(flame)
    end function

    !> The number of grid points.
    integer(c_int) function velkora_flame_points(flame)
        integer(c_int), intent(in) :: flame
        velkora_flame_points = flame_nPoints(flame)
    end function

    !> The grid, m, into `z` (at least velkora_flame_points values).
    integer(c_int) function velkora_flame_grid(flame, z)
        integer(c_int), intent(in) :: flame
        real(c_double), intent(out) :: z(:)
        velkora_flame_grid = flame_grid(flame, int(size(z), c_int), z)
    end function

    !> The temperature at every point, K.
    integer(c_int) function velkora_flame_temperature(flame, T)
        integer(c_int), intent(in) :: flame
        real(c_double), intent(out) :: T(:)
        velkora_flame_temperature = flame_temperature(flame, int(size(T), c_int), T)
    end function

    !> The mass fractions, Y(k, j) of species k at point j.
    integer(c_int) function velkora_flame_mass_fractions(flame, Y)
        integer(c_int), intent(in) :: flame
        real(c_double), intent(out) :: Y(:, :)
        velkora_flame_mass_fractions = flame_massFractions(flame, int(size(Y), c_int), Y)
    end function

end module velkora
