#pragma once

#include <algorithm>
#include <complex>
#include <initializer_list>
#include <memory>

namespace Vantor
{
// A polynomial in one variable, coefficients in ascending powers. The resamplers expand their
// two-path filters with it to find their latency.
// Real time: construction and products allocate; build them while preparing.
template<typename T>
class Polynomial
{
public:
    Polynomial (std::initializer_list<T> values)
        : coefficients (new T[std::max<std::size_t> (1, values.size())]), degree (std::max (0, int (values.size()) - 1))
    {
        coefficients[0] = T (0);
        std::copy (values.begin(), values.end(), coefficients.get());
    }

    Polynomial (const Polynomial& other) : coefficients (new T[std::size_t (other.degree + 1)]), degree (other.degree)
    {
        std::copy (other.coefficients.get(), other.coefficients.get() + degree + 1, coefficients.get());
    }

    Polynomial& operator= (const Polynomial& other)
    {
        if (this != &other)
            *this = Polynomial (other);
        return *this;
    }

    Polynomial (Polynomial&&) noexcept = default;
    Polynomial& operator= (Polynomial&&) noexcept = default;
    virtual ~Polynomial() = default;

    // The process-wide 1 that every product starts from.
    static const Polynomial& one()
    {
        static const Polynomial unit{T (1)};
        return unit;
    }

    int getDegree() const noexcept { return degree; }
    T operator[] (int power) const noexcept { return power >= 0 && power <= degree ? coefficients[power] : T (0); }

    Polynomial operator* (const Polynomial& other) const
    {
        Polynomial product (degree + other.degree);
        for (int i = 0; i <= degree; ++i)
            for (int j = 0; j <= other.degree; ++j)
                product.coefficients[i + j] += coefficients[i] * other.coefficients[j];
        return product;
    }

    Polynomial operator+ (const Polynomial& other) const
    {
        Polynomial sum (std::max (degree, other.degree));
        for (int i = 0; i <= sum.degree; ++i)
            sum.coefficients[i] = (*this)[i] + other[i];
        return sum;
    }

    Polynomial operator/ (T divisor) const
    {
        Polynomial quotient (*this);
        for (int i = 0; i <= degree; ++i)
            quotient.coefficients[i] /= divisor;
        return quotient;
    }

    // Sum of c_i x^i, each power computed on its own (no Horner recurrence).
    std::complex<T> evaluate (std::complex<T> x) const
    {
        std::complex<T> sum (0);
        for (int i = 0; i <= degree; ++i)
            sum += coefficients[i] * std::pow (x, i);
        return sum;
    }

private:
    explicit Polynomial (int zeroDegree) : coefficients (new T[std::size_t (zeroDegree + 1)]()), degree (zeroDegree) {}

    std::unique_ptr<T[]> coefficients;
    int degree;
};
} // namespace Vantor
