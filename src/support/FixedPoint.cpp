// The exported fixed-point functions in portable integer arithmetic. Results are cut to 32 bits
// without relying on signed shifts or narrowing conversions of out-of-range values, and the
// rounding of the double conversions does not depend on the floating-point unit's mode.
#include "support/FixedPoint.h"

#include <cmath>
#include <cstdint>

namespace {

const int64 kOne = 65536;
const double kHalfTurn = 11796480.0; // 180 degrees in Fixed16
const double kPi = 3.14159265358979323846;

int32 ToInt32(uint32 bits) {
    return bits <= 0x7FFFFFFFu ? static_cast<int32>(bits)
                               : static_cast<int32>(bits - 0x80000000u) + INT32_MIN;
}

// value shifted right arithmetically by 16, low 32 bits: exactly bits 16 to 47, so neither the
// sign of the shift nor a wrapped 64-bit sum changes the result.
int32 ShiftDown16(uint64 value) {
    return ToInt32(static_cast<uint32>(value >> 16));
}

uint64 Product(int32 a, int32 b) {
    return static_cast<uint64>(static_cast<int64>(a) * b);
}

// Floor of value / divisor for a positive divisor.
int64 FloorDiv(int64 value, int64 divisor) {
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

int32 Saturate(int64 value) {
    return value > INT32_MAX   ? INT32_MAX
           : value < INT32_MIN ? INT32_MIN
                               : static_cast<int32>(value);
}

// Truncating division with the documented results where the processor would fault.
int32 DivideTruncated(int64 dividend, int64 divisor) {
    if (divisor == 0)
        return dividend > 0 ? INT32_MAX : dividend < 0 ? INT32_MIN : 0;
    return Saturate(dividend / divisor);
}

// Nearest integer, ties to even; 0x80000000 when out of range or not a number.
int32 RoundToInt32(double x) {
    if (!(x > -2147483649.0 && x < 2147483648.0))
        return INT32_MIN;
    const double whole = std::trunc(x);
    const double fraction = x - whole; // exact for any double
    int64 n = static_cast<int64>(whole);
    if (fraction > 0.5 || (fraction == 0.5 && n % 2 != 0))
        ++n;
    else if (fraction < -0.5 || (fraction == -0.5 && n % 2 != 0))
        --n;
    return n < INT32_MIN || n > INT32_MAX ? INT32_MIN : static_cast<int32>(n);
}

double DegreesToRadians(Fixed16 degrees) {
    return static_cast<double>(degrees) * kPi / kHalfTurn;
}

} // namespace

extern "C" {

Fixed16 SLEEVIO_CDECL Fixed16Mul(Fixed16 a, Fixed16 b) {
    return ShiftDown16(Product(a, b) + 0x8000u);
}

Fixed16 SLEEVIO_CDECL Fixed16Div(Fixed16 a, Fixed16 b) {
    return DivideTruncated(a * kOne, b);
}

Fixed16 SLEEVIO_CDECL InternalDiv32by32(Fixed16 a, Fixed16 b) {
    return Fixed16Div(a, b);
}

double SLEEVIO_CDECL Fixed16ToDouble(Fixed16 a) {
    return static_cast<double>(a) / 65536.0;
}

Fixed16 SLEEVIO_CDECL DoubleToFixed16(double d) {
    return RoundToInt32(d * 65536.0);
}

Fixed16 SLEEVIO_CDECL Fixed16Sin(Fixed16 degrees) {
    return RoundToInt32(std::sin(DegreesToRadians(degrees)) * 65536.0);
}

Fixed16 SLEEVIO_CDECL Fixed16Cos(Fixed16 degrees) {
    return RoundToInt32(std::cos(DegreesToRadians(degrees)) * 65536.0);
}

int32 SLEEVIO_CDECL MatrixCalc(Fixed16 a, int32 b, Fixed16 c, int32 d) {
    // The sum may pass 2^63; it wraps like the processor's 64-bit add, which leaves the bits
    // kept by the shift unchanged.
    return ShiftDown16(Product(a, b) + Product(c, d) + 0x8000u);
}

int32 SLEEVIO_CDECL LongMulFixed16(int32 a, Fixed16 b) {
    return ShiftDown16(Product(a, b));
}

Fixed16 SLEEVIO_CDECL LongDivFixed16(int32 a, int32 b) {
    return Fixed16Div(a, b);
}

Fixed16 SLEEVIO_CDECL MPtoPixel(int32 millipoints, int32 millipointsPerPixel) {
    const int64 half = FloorDiv(millipointsPerPixel, 2);
    const int64 dividend = millipoints * kOne;
    return DivideTruncated(dividend < 0 ? dividend - half : dividend + half, millipointsPerPixel);
}

Fixed16 SLEEVIO_CDECL MPtoOS256(int32 millipoints, int32 scale) {
    return DivideTruncated(millipoints * kOne, FloorDiv(scale, 256));
}

} // extern "C"
