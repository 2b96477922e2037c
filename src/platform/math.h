#pragma once
// Random numbers and the sine of degrees.
int math_random_int(int a, int b);                   // closed range, bounds in either order
double math_random_real(double a, double b);         // from a up to, not including, b
void math_random_seed(int seed);
double math_sin_deg(double degrees);                 // double precision: trunc(sin 30 * 64) is 31
int rt_float_to_int(double x);
// a + b held to the int range: a score from a damaged profile may sit near the limit, and a sum
// that wrapped would be saved as a large negative score.
int math_add_saturated(int a, int b);                       // truncation toward zero
