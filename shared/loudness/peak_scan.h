// The largest absolute value of a run of samples. Any thread.
#pragma once

// `start` itself when it is larger than every |value|, or when `count` is 0.
double peak_scan(const double* values, unsigned count, double start);
