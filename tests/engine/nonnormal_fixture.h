// Fixed skewed and near-normal data for the normality and non-normal tests.
// Made once with numpy (default_rng(20261213)) and rounded:
//   A = round(weibull_min.rvs(1.7, scale=0.05, size=40), 4)   flatness-like, bounded at 0
//   B = round(lognorm.rvs(0.6, scale=2.0, size=35), 3)         leak-rate-like, long upper tail
//   C = round(norm.rvs(10, 0.2, size=25), 3)                   near normal
#pragma once

#include <vector>

inline const std::vector<double> kDataA{
    0.0651, 0.0028, 0.0284, 0.0738, 0.0349, 0.0091, 0.022,  0.027,  0.0756, 0.0212, 0.0353, 0.1168, 0.0558, 0.0214,
    0.0343, 0.0229, 0.0662, 0.0351, 0.0522, 0.022,  0.0523, 0.063,  0.0591, 0.0091, 0.0629, 0.0202, 0.0227, 0.0916,
    0.0741, 0.0449, 0.0431, 0.0699, 0.0375, 0.1084, 0.0343, 0.0354, 0.0752, 0.0394, 0.0569, 0.0257};
inline const std::vector<double> kDataB{
    1.211, 2.396, 1.451, 2.896, 4.385, 1.064, 1.011, 2.104, 3.222, 1.272, 2.71,  5.313, 2.205, 2.017, 1.863, 1.557, 2.872, 2.004,
    9.495, 2.655, 6.151, 2.041, 8.54,  1.366, 2.292, 1.486, 5.285, 1.252, 1.486, 0.986, 0.514, 1.51,  1.131, 2.488, 6.144};
inline const std::vector<double> kDataC{10.178, 10.023, 10.094, 10.327, 10.137, 10.116, 9.807, 9.701, 10.099,
                                        9.913,  10.075, 9.981,  10.029, 9.915,  9.973,  10.107, 10.336, 10.015,
                                        10.34,  10.077, 9.777,  10.366, 10.09,  9.878,  10.152};
