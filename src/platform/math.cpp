// Random numbers and the sine of degrees. One uniform generator for the whole game; only the ranges
// matter to the game, not the sequence.
#include "platform/math.h"

#include <climits>
#include <cmath>
#include <numbers>
#include <random>
#include <utility>

static std::mt19937 random_generator(1);

void math_random_seed(int seed) { random_generator.seed(static_cast<unsigned>(seed)); }

int math_random_int(int a, int b) {
    if (a > b) std::swap(a, b);
    return std::uniform_int_distribution<int>(a, b)(random_generator);
}

double math_random_real(double a, double b) {
    // 53 random bits make u uniform in [0, 1); the result runs from a towards b, whichever is larger.
    unsigned long long bits = (static_cast<unsigned long long>(random_generator()) << 21) ^ (random_generator() >> 11);
    double u = static_cast<double>(bits & ((1ULL << 53) - 1)) / 9007199254740992.0;
    double r = a + (b - a) * u;
    return (r == b && a != b) ? a : r;   // rounding may land on b itself, which the range excludes
}

double math_sin_deg(double degrees) { return std::sin(degrees * std::numbers::pi / 180.0); }

int rt_float_to_int(double x) {
    if (std::isnan(x)) return 0;
    if (x >= 2147483647.0) return INT_MAX;
    if (x <= -2147483648.0) return INT_MIN;
    return static_cast<int>(x);   // C++ conversion truncates toward zero
}

int math_add_saturated(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}
