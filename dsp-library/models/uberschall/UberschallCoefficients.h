#pragma once

// Analogue coefficients of the two-channel high-gain model's knob networks, from
// tools/derivations/uberschall/derive.py: den[k] and num[k] multiply s^k.
// Generated: do not edit.

namespace VantorLib::UberschallCoefficients
{
inline void interstage12Clean (double rs, double bass, double gainUpper, double gainLower, double* den, double* num) noexcept
{
    den[0] = 1.0*gainLower + 1.0*gainUpper + 499000.0;
    den[1] = bass*(1.0e-9*gainLower + 1.0e-9*gainUpper + 0.000499) + 0.01154888*gainLower + gainUpper*(1.42e-10*gainLower + 0.011499978) + rs*(2.3e-8*gainLower + 2.3e-8*gainUpper + 0.011477) + 5.988;
    den[2] = bass*(1.104988e-11*gainLower + gainUpper*(1.42e-19*gainLower + 1.1000978e-11) + 5.988e-9) + 1.37724e-7*gainLower + gainUpper*(1.63131536e-12*gainLower + 1.37855736e-7) + rs*(bass*(2.2e-17*gainLower + 2.2e-17*gainUpper + 1.0978e-11) + 1.65324e-12*gainLower + gainUpper*(3.266e-18*gainLower + 5.28494e-13) + 1.37724e-7);
    den[3] = bass*(1.31736e-16*gainLower + gainUpper*(1.56045736e-21*gainLower + 1.31867736e-16)) + 3.029928e-18*gainLower*gainUpper + rs*(bass*(1.58136e-21*gainLower + gainUpper*(3.124e-27*gainLower + 5.05516e-22) + 1.31736e-16) + gainUpper*(3.637128e-23*gainLower + 3.029928e-18));
    den[4] = 2.898192e-27*bass*gainLower*gainUpper + bass*gainUpper*rs*(3.478992e-32*gainLower + 2.898192e-27);
    den[5] = 0.0;
    den[6] = 0.0;
    den[7] = 0.0;
    num[0] = 0.0;
    num[1] = 0.011477*gainLower;
    num[2] = 1.0978e-11*bass*gainLower + 2.52494e-13*gainLower*gainUpper;
    num[3] = 2.41516e-22*bass*gainLower*gainUpper;
    num[4] = 0.0;
    num[5] = 0.0;
    num[6] = 0.0;
    num[7] = 0.0;
}

inline void interstage12Lead (double rs, double gainUpper, double gainLower, double* den, double* num) noexcept
{
    den[0] = 1.0;
    den[1] = 4.4e-8*gainLower + 2.2e-8*gainUpper + 2.2e-8*rs + 0.022267;
    den[2] = 4.95748e-10*gainLower + gainUpper*(4.84e-16*gainLower + 4.89874e-10) + rs*(4.84e-16*gainLower + 4.89874e-10) + 3.74e-7;
    den[3] = 8.228e-15*gainLower + gainUpper*(1.29228e-19*gainLower + 8.228e-15) + rs*(1.29228e-19*gainLower + 8.228e-15);
    den[4] = 0.0;
    den[5] = 0.0;
    den[6] = 0.0;
    num[0] = 0.0;
    num[1] = 0.0;
    num[2] = 4.84e-10*gainLower;
    num[3] = 0.0;
    num[4] = 0.0;
    num[5] = 0.0;
    num[6] = 0.0;
}

inline void tonestackClean (double rs, double mids, double trebleUpper, double trebleLower, double presence, double volumeUpper, double volumeLower, double* den, double* num) noexcept
{
    den[0] = mids*(1.0*volumeLower + 1.0*volumeUpper + 470000.0) + trebleLower*(1.0*volumeLower + 1.0*volumeUpper + 470000.0) + 690000.0*volumeLower + 690000.0*volumeUpper + 103400000000.0;
    den[1] = mids*(presence*(1.0e-9*volumeLower + 1.0e-9*volumeUpper + 0.00047) + trebleLower*(6.9e-8*volumeLower + 6.9e-8*volumeUpper + 0.03243) + trebleUpper*(4.7e-10*volumeLower + 4.7e-10*volumeUpper + 0.0002209) + 0.0503609*volumeLower + 0.0503609*volumeUpper + 8102.8) + presence*(0.00069*volumeLower + 0.00069*volumeUpper + 103.4) + rs*(mids*(6.947e-8*volumeLower + 6.947e-8*volumeUpper + 0.0326509) + trebleLower*(6.947e-8*volumeLower + 6.947e-8*volumeUpper + 0.0326509) + 0.0479343*volumeLower + 0.0479343*volumeUpper + 7183.198) + trebleLower*(presence*(1.0e-9*volumeLower + 1.0e-9*volumeUpper + 0.00047) + 0.0124309*volumeLower + 0.0124309*volumeUpper + 5517.8) + trebleUpper*(trebleLower*(4.7e-10*volumeLower + 4.7e-10*volumeUpper + 0.0002209) + 0.0003243*volumeLower + 0.0003243*volumeUpper + 48.598) + 7187.798*volumeLower + 7187.798*volumeUpper + 713460000.0;
    den[2] = mids*(presence*(4.98909e-11*volumeLower + 4.98909e-11*volumeUpper + 8.1028e-6) + trebleLower*(presence*(6.9e-17*volumeLower + 6.9e-17*volumeUpper + 3.243e-11) + 2.751521e-10*volumeLower + 2.751521e-10*volumeUpper + 0.0001069156) + trebleUpper*(presence*(4.7e-19*volumeLower + 4.7e-19*volumeUpper + 2.209e-13) + trebleLower*(3.243e-17*volumeLower + 3.243e-17*volumeUpper + 1.52421e-11) + 2.35658e-11*volumeLower + 2.35658e-11*volumeUpper + 3.808316e-6) + 0.000141574716*volumeLower + 0.000141574716*volumeUpper + 10.69156) + presence*(7.084398e-6*volumeLower + 7.084398e-6*volumeUpper + 0.71346) + rs*(mids*(presence*(6.947e-17*volumeLower + 6.947e-17*volumeUpper + 3.26509e-11) + trebleLower*(3.243e-17*volumeLower + 3.243e-17*volumeUpper + 1.52421e-11) + trebleUpper*(3.243e-17*volumeLower + 3.243e-17*volumeUpper + 1.52421e-11) + 2.682337e-10*volumeLower + 2.682337e-10*volumeUpper + 0.000110723916) + presence*(4.79343e-11*volumeLower + 4.79343e-11*volumeUpper + 7.183198e-6) + trebleLower*(presence*(6.947e-17*volumeLower + 6.947e-17*volumeUpper + 3.26509e-11) + 2.808908e-10*volumeLower + 2.808908e-10*volumeUpper + 0.000109508966) + trebleUpper*(trebleLower*(3.243e-17*volumeLower + 3.243e-17*volumeUpper + 1.52421e-11) + 2.23767e-11*volumeLower + 2.23767e-11*volumeUpper + 3.353262e-6) + 0.000118620574*volumeLower + 0.000118620574*volumeUpper + 0.3353262) + trebleLower*(presence*(1.19609e-11*volumeLower + 1.19609e-11*volumeUpper + 5.5178e-6) + 3.0859166e-5*volumeLower + 3.0859166e-5*volumeUpper + 10.69156) + trebleUpper*(presence*(3.243e-13*volumeLower + 3.243e-13*volumeUpper + 4.8598e-8) + trebleLower*(presence*(4.7e-19*volumeLower + 4.7e-19*volumeUpper + 2.209e-13) + 5.7387e-12*volumeLower + 5.7387e-12*volumeUpper + 2.593366e-6) + 3.355424e-6*volumeLower + 3.355424e-6*volumeUpper + 0.3353262) + 11.7403462*volumeLower + 11.7403462*volumeUpper;
    den[3] = mids*(presence*(1.33471916e-13*volumeLower + 1.33471916e-13*volumeUpper + 1.069156e-8) + trebleLower*(presence*(2.427221e-19*volumeLower + 2.427221e-19*volumeUpper + 1.069156e-13) + 1.57165932e-13*volumeLower + 1.57165932e-13*volumeUpper) + trebleUpper*(presence*(2.33449e-20*volumeLower + 2.33449e-20*volumeUpper + 3.808316e-15) + trebleLower*(presence*(3.243e-26*volumeLower + 3.243e-26*volumeUpper + 1.52421e-20) + 1.221577e-19*volumeLower + 1.221577e-19*volumeUpper + 5.0250332e-14) + 6.4750208e-14*volumeLower + 6.4750208e-14*volumeUpper + 5.0250332e-9) + 1.57165932e-8*volumeLower + 1.57165932e-8*volumeUpper) + presence*(1.10268862e-8*volumeLower + 1.10268862e-8*volumeUpper) + rs*(mids*(presence*(2.355828e-19*volumeLower + 2.355828e-19*volumeUpper + 1.10723916e-13) + trebleLower*(presence*(3.243e-26*volumeLower + 3.243e-26*volumeUpper + 1.52421e-20) + 1.221577e-19*volumeLower + 1.221577e-19*volumeUpper + 5.0250332e-14) + trebleUpper*(presence*(3.243e-26*volumeLower + 3.243e-26*volumeUpper + 1.52421e-20) + 1.221577e-19*volumeLower + 1.221577e-19*volumeUpper + 5.0250332e-14) + 1.21415476e-13*volumeLower + 1.21415476e-13*volumeUpper + 5.0250332e-9) + presence*(1.11437376e-13*volumeLower + 1.11437376e-13*volumeUpper + 3.353262e-10) + trebleLower*(presence*(2.482399e-19*volumeLower + 2.482399e-19*volumeUpper + 1.09508966e-13) + 1.70450858e-13*volumeLower + 1.70450858e-13*volumeUpper + 5.0250332e-9) + trebleUpper*(presence*(2.23767e-20*volumeLower + 2.23767e-20*volumeUpper + 3.353262e-15) + trebleLower*(presence*(3.243e-26*volumeLower + 3.243e-26*volumeUpper + 1.52421e-20) + 1.221577e-19*volumeLower + 1.221577e-19*volumeUpper + 5.0250332e-14) + 5.3603594e-14*volumeLower + 5.3603594e-14*volumeUpper) + 5.3603594e-9*volumeLower + 5.3603594e-9*volumeUpper) + trebleLower*(presence*(2.5341366e-14*volumeLower + 2.5341366e-14*volumeUpper + 1.069156e-8) + 1.57165932e-8*volumeLower + 1.57165932e-8*volumeUpper) + trebleUpper*(presence*(3.306826e-15*volumeLower + 3.306826e-15*volumeUpper + 3.353262e-10) + trebleLower*(presence*(5.5178e-21*volumeLower + 5.5178e-21*volumeUpper + 2.593366e-15) + 1.3284926e-14*volumeLower + 1.3284926e-14*volumeUpper + 5.0250332e-9) + 5.3603594e-9*volumeLower + 5.3603594e-9*volumeUpper);
    den[4] = mids*(presence*trebleLower*(5.0250332e-23*volumeLower + 5.0250332e-23*volumeUpper) + presence*(5.0250332e-18*volumeLower + 5.0250332e-18*volumeUpper) + trebleUpper*(presence*(6.0941892e-23*volumeLower + 6.0941892e-23*volumeUpper + 5.0250332e-18) + trebleLower*(presence*(1.069156e-28*volumeLower + 1.069156e-28*volumeUpper + 5.0250332e-23) + 5.0250332e-23*volumeLower + 5.0250332e-23*volumeUpper) + 5.0250332e-18*volumeLower + 5.0250332e-18*volumeUpper)) + presence*trebleLower*(5.0250332e-18*volumeLower + 5.0250332e-18*volumeUpper) + rs*(mids*(presence*(1.069156e-23*volumeLower + 1.069156e-23*volumeUpper + 5.0250332e-18) + trebleLower*(presence*(1.069156e-28*volumeLower + 1.069156e-28*volumeUpper + 5.0250332e-23) + 5.0250332e-23*volumeLower + 5.0250332e-23*volumeUpper) + trebleUpper*(presence*(1.069156e-28*volumeLower + 1.069156e-28*volumeUpper + 5.0250332e-23) + 5.0250332e-23*volumeLower + 5.0250332e-23*volumeUpper) + 5.0250332e-18*volumeLower + 5.0250332e-18*volumeUpper) + presence*(5.0250332e-18*volumeLower + 5.0250332e-18*volumeUpper) + trebleLower*(presence*(6.0941892e-23*volumeLower + 6.0941892e-23*volumeUpper + 5.0250332e-18) + 5.0250332e-18*volumeLower + 5.0250332e-18*volumeUpper) + trebleUpper*(presence*(5.0250332e-23*volumeLower + 5.0250332e-23*volumeUpper) + trebleLower*(presence*(1.069156e-28*volumeLower + 1.069156e-28*volumeUpper + 5.0250332e-23) + 5.0250332e-23*volumeLower + 5.0250332e-23*volumeUpper))) + trebleUpper*(presence*(5.0250332e-18*volumeLower + 5.0250332e-18*volumeUpper) + trebleLower*(presence*(1.069156e-23*volumeLower + 1.069156e-23*volumeUpper + 5.0250332e-18) + 5.0250332e-18*volumeLower + 5.0250332e-18*volumeUpper));
    den[5] = 0.0;
    den[6] = 0.0;
    num[0] = 0.0;
    num[1] = 0.0326509*mids*volumeLower + 0.0002209*trebleLower*volumeLower + 2323.398*volumeLower;
    num[2] = mids*(3.26509e-11*presence*volumeLower + 1.52421e-11*trebleLower*volumeLower + 1.52421e-11*trebleUpper*volumeLower + 0.000110723916*volumeLower) + 2.323398e-6*presence*volumeLower + trebleLower*(2.209e-13*presence*volumeLower + 2.593366e-6*volumeLower) + 1.069156e-6*trebleUpper*volumeLower + 0.3353262*volumeLower;
    num[3] = mids*(1.10723916e-13*presence*volumeLower + trebleLower*(1.52421e-20*presence*volumeLower + 5.0250332e-14*volumeLower) + trebleUpper*(1.52421e-20*presence*volumeLower + 5.0250332e-14*volumeLower) + 5.0250332e-9*volumeLower) + 1.069156e-15*presence*trebleUpper*volumeLower + 3.353262e-10*presence*volumeLower + trebleLower*(2.593366e-15*presence*volumeLower + 5.0250332e-9*volumeLower);
    num[4] = mids*(5.0250332e-23*presence*trebleLower*volumeLower + 5.0250332e-23*presence*trebleUpper*volumeLower + 5.0250332e-18*presence*volumeLower) + 5.0250332e-18*presence*trebleLower*volumeLower;
    num[5] = 0.0;
    num[6] = 0.0;
}

inline void tonestackLead (double rs, double bass, double midLower, double trebleUpper, double trebleLower, double volumeUpper, double volumeLower, double shape, double* den, double* num) noexcept
{
    den[0] = bass + midLower + trebleLower + volumeLower + volumeUpper;
    den[1] = bass*(2.2e-8*midLower + 1.0*shape*trebleUpper + 4.4e-8*trebleLower + volumeLower*(1.0*shape + 4.4e-8) + volumeUpper*(1.0*shape + 4.4e-8) + 0.002178) + midLower*(1.0*shape*trebleUpper + 6.6e-8*trebleLower + volumeLower*(1.0*shape + 6.6e-8) + volumeUpper*(1.0*shape + 6.6e-8) + 0.002178) + rs*(bass*(1.0*shape + 6.6e-8) + midLower*(1.0*shape + 6.6e-8) + trebleLower*(1.0*shape + 6.6e-8) + volumeLower*(1.0*shape + 6.6e-8) + volumeUpper*(1.0*shape + 6.6e-8)) + trebleLower*(1.0*shape*volumeLower + 1.0*shape*volumeUpper + 0.002178) + trebleUpper*(1.0*shape*trebleLower + 1.0*shape*volumeLower + 1.0*shape*volumeUpper) + 0.002178*volumeLower + 0.002178*volumeUpper;
    den[2] = bass*(midLower*(2.2e-8*shape*trebleUpper + 9.68e-16*trebleLower + volumeLower*(2.2e-8*shape + 9.68e-16) + volumeUpper*(2.2e-8*shape + 9.68e-16) + 3.1944e-11) + trebleLower*(4.4e-8*shape*volumeLower + 4.4e-8*shape*volumeUpper + 3.1944e-11) + trebleUpper*(4.4e-8*shape*trebleLower + 4.4e-8*shape*volumeLower + 4.4e-8*shape*volumeUpper + 0.002178*shape) + volumeLower*(0.002178*shape + 3.1944e-11) + volumeUpper*(0.002178*shape + 3.1944e-11)) + midLower*(0.002178*shape*volumeLower + 0.002178*shape*volumeUpper + trebleLower*(6.6e-8*shape*volumeLower + 6.6e-8*shape*volumeUpper) + trebleUpper*(6.6e-8*shape*trebleLower + 6.6e-8*shape*volumeLower + 6.6e-8*shape*volumeUpper + 0.002178*shape)) + rs*(bass*(midLower*(2.2e-8*shape + 9.68e-16) + 6.6e-8*shape*trebleUpper + 0.002178*shape + trebleLower*(4.4e-8*shape + 9.68e-16) + volumeLower*(2.2e-8*shape + 9.68e-16) + volumeUpper*(2.2e-8*shape + 9.68e-16)) + midLower*(6.6e-8*shape*trebleLower + 6.6e-8*shape*trebleUpper + 0.002178*shape) + 0.002178*shape*volumeLower + 0.002178*shape*volumeUpper + trebleLower*(6.6e-8*shape*volumeLower + 6.6e-8*shape*volumeUpper + 0.002178*shape) + trebleUpper*(6.6e-8*shape*trebleLower + 6.6e-8*shape*volumeLower + 6.6e-8*shape*volumeUpper)) + trebleLower*(0.002178*shape*volumeLower + 0.002178*shape*volumeUpper) + trebleUpper*(0.002178*shape*trebleLower + 0.002178*shape*volumeLower + 0.002178*shape*volumeUpper);
    den[3] = bass*rs*(midLower*(9.68e-16*shape*trebleLower + 9.68e-16*shape*trebleUpper + 3.1944e-11*shape) + 3.1944e-11*shape*volumeLower + 3.1944e-11*shape*volumeUpper + trebleLower*(9.68e-16*shape*volumeLower + 9.68e-16*shape*volumeUpper + 3.1944e-11*shape) + trebleUpper*(9.68e-16*shape*trebleLower + 9.68e-16*shape*volumeLower + 9.68e-16*shape*volumeUpper)) + bass*(midLower*(3.1944e-11*shape*volumeLower + 3.1944e-11*shape*volumeUpper + trebleLower*(9.68e-16*shape*volumeLower + 9.68e-16*shape*volumeUpper) + trebleUpper*(9.68e-16*shape*trebleLower + 9.68e-16*shape*volumeLower + 9.68e-16*shape*volumeUpper + 3.1944e-11*shape)) + trebleLower*(3.1944e-11*shape*volumeLower + 3.1944e-11*shape*volumeUpper) + trebleUpper*(3.1944e-11*shape*trebleLower + 3.1944e-11*shape*volumeLower + 3.1944e-11*shape*volumeUpper));
    den[4] = 0.0;
    den[5] = 0.0;
    num[0] = 0.0;
    num[1] = bass*volumeLower*(1.0*shape + 4.4e-8) + midLower*volumeLower*(1.0*shape + 6.6e-8) + 1.0*shape*trebleLower*volumeLower;
    num[2] = bass*(midLower*volumeLower*(2.2e-8*shape + 9.68e-16) + 4.4e-8*shape*trebleLower*volumeLower + 4.4e-8*shape*trebleUpper*volumeLower + 0.002178*shape*volumeLower) + midLower*(6.6e-8*shape*trebleLower*volumeLower + 6.6e-8*shape*trebleUpper*volumeLower + 0.002178*shape*volumeLower) + 0.002178*shape*trebleLower*volumeLower;
    num[3] = bass*(midLower*(9.68e-16*shape*trebleLower*volumeLower + 9.68e-16*shape*trebleUpper*volumeLower + 3.1944e-11*shape*volumeLower) + 3.1944e-11*shape*trebleLower*volumeLower);
    num[4] = 0.0;
    num[5] = 0.0;
}

} // namespace VantorLib::UberschallCoefficients
