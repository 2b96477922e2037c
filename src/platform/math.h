#pragma once
// Random numbers and the sine of degrees.
int math_random_int(int a, int b);                   // closed range, bounds in either order
double math_random_real(double a, double b);         // from a up to, not including, b
void math_random_seed(int seed);
double math_sin_deg(double degrees);                 // double precision: trunc(sin 30 * 64) is 31
int rt_float_to_int(double x);                       // truncation toward zero
