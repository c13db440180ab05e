/*
 * Gives ReactorBase its default behaviour: species looked up by name with a linear search,
 * concentrations read and set with checks, and the state taken to be the concentration vector
 * itself. Every setter increments m_stateVersion, and ReactorNet::prepare() compares that counter
 * to decide whether to set its integrator up again. The Jacobian and parameter-derivative defaults
 * throw, so a subclass must override them before it reports hasJacobian() or
 * hasParameterDerivatives(). The default parameter gradient is assembled from
 * evalParameterDerivatives(), one reaction at a time.
 */
#include "velkora/platform/reactors/ReactorBase.h"

#include <algorithm>
#include <cmath>

#include "velkora/interface/VelkoraError.h"

namespace Velkora
{

const std::string& ReactorBase::speciesName(size_t k) const
{
    if (k >= m_species.size()) {
        throw VelkoraError("ReactorBase::speciesName", "Species index {} out of range (the reactor has {}).",
                           k, m_species.size());
    }
    return m_species[k];
}

// A linear scan over the names; with a repeated name, the first match wins.
size_t ReactorBase::speciesIndex(const std::string& name) const
{
    for (size_t k = 0; k < m_species.size(); k++) {
        if (m_species[k] == name) {
            return k;
        }
    }
    return npos;
}

double ReactorBase::concentration(const std::string& name) const
{
    size_t k = speciesIndex(name);
    if (k == npos) {
        throw VelkoraError("ReactorBase::concentration", "No species '{}' in the reactor.", name);
    }
    return m_concentrations[k];
}

void ReactorBase::setConcentration(const std::string& name, double value)
{
    size_t k = speciesIndex(name);
    if (k == npos) {
        throw VelkoraError("ReactorBase::setConcentration", "No species '{}' in the reactor.", name);
    }
    // A NaN fails std::isfinite, so it is refused along with infinities and negative values.
    if (!std::isfinite(value) || value < 0.0) {
        throw VelkoraError("ReactorBase::setConcentration",
                           "The concentration of '{}' must be finite and not negative, not {}.", name, value);
    }
    m_concentrations[k] = value;
    // Marks the state as changed so that a network built on this reactor sets its integrator up
    // again.
    m_stateVersion++;
}

void ReactorBase::setConcentrations(const double* c)
{
    // Reads exactly nSpecies() values from `c` and validates none of them, unlike
    // setConcentration().
    m_concentrations.assign(c, c + m_species.size());
    m_stateVersion++;
}

void ReactorBase::getState(double* y) const
{
    // `y` must hold nSpecies() values, which is nComponents() for this default state.
    std::copy(m_concentrations.begin(), m_concentrations.end(), y);
}

void ReactorBase::jacobianPattern(std::vector<int>&, std::vector<int>&) const
{
    // The network reaches this only if a subclass reports hasJacobian() without overriding the
    // pattern.
    throw VelkoraError("ReactorBase::jacobianPattern", "A {} has no analytic Jacobian.", type());
}

bool ReactorBase::evalJacobian(const double*, const double*, double*, double*, double*) const
{
    throw VelkoraError("ReactorBase::evalJacobian", "A {} has no analytic Jacobian.", type());
}

void ReactorBase::evalParameterDerivatives(const double*, const double*, const size_t*, size_t, double* const*) const
{
    throw VelkoraError("ReactorBase::evalParameterDerivatives", "The reactor '{}' has no parameter derivatives.",
                       type());
}

void ReactorBase::evalParameterGradient(const double* y, const double* multipliers, const double* lambda,
                                        double* out) const
{
    // One column of nComponents() values is reused for every reaction, so the cost is nReactions()
    // calls; for example, 3 reactions and 4 components make 3 calls and 3 dot products of 4 terms
    // each.
    const size_t n = nComponents();
    std::vector<double> d(n);
    double* column = d.data();
    for (size_t j = 0; j < nReactions(); j++) {
        // Passes `j` and `column` as one-element arrays with n = 1, so each call fills one
        // derivative column.
        evalParameterDerivatives(y, multipliers, &j, 1, &column);
        double sum = 0.0;
        for (size_t k = 0; k < n; k++) {
            sum += lambda[k] * d[k];
        }
        out[j] = sum;
    }
}

} // namespace Velkora
