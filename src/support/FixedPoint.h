// The twelve 16.16 fixed-point functions the module exports for the host's other modules; the
// library itself never calls them. Exact 64-bit integer arithmetic stands in for the processor
// instructions the host was built against, so every result is the same on every target.
#pragma once

#include "platform/export.h"
#include "platform/types.h"

// A signed number with 16 fraction bits: 0x10000 is 1.0, -0x10000 is -1.0.
typedef int32 Fixed16;

// Products are formed exactly in 64 bits and wrap to their low 32 bits after the shift.
//
// Divisions (Fixed16Div, InternalDiv32by32, LongDivFixed16, MPtoPixel, MPtoOS256) truncate
// toward zero. Where the processor's division would fault, they return a defined value
// instead: a quotient beyond the 32-bit range saturates to 0x7FFFFFFF or 0x80000000 by its
// sign; a zero divisor gives 0x7FFFFFFF for a positive dividend, 0x80000000 for a negative one
// and 0 for a zero one (MPtoOS256 divides by scale >> 8, zero for scales 0 to 255).
extern "C" {

SLEEVIO_EXPORT Fixed16 SLEEVIO_CDECL Fixed16Mul(Fixed16 a, Fixed16 b);
SLEEVIO_EXPORT Fixed16 SLEEVIO_CDECL Fixed16Div(Fixed16 a, Fixed16 b);
SLEEVIO_EXPORT Fixed16 SLEEVIO_CDECL InternalDiv32by32(Fixed16 a, Fixed16 b);
SLEEVIO_EXPORT double SLEEVIO_CDECL Fixed16ToDouble(Fixed16 a);
// d x 65536 rounded to nearest, ties to even; 0x80000000 when out of range or not a number.
SLEEVIO_EXPORT Fixed16 SLEEVIO_CDECL DoubleToFixed16(double d);
// Angles in Fixed16 degrees; results rounded like DoubleToFixed16.
SLEEVIO_EXPORT Fixed16 SLEEVIO_CDECL Fixed16Sin(Fixed16 degrees);
SLEEVIO_EXPORT Fixed16 SLEEVIO_CDECL Fixed16Cos(Fixed16 degrees);
// One row of a 2 x 2 transform: a x b + c x d with 16.16 elements a, c, rounded half up.
SLEEVIO_EXPORT int32 SLEEVIO_CDECL MatrixCalc(Fixed16 a, int32 b, Fixed16 c, int32 d);
SLEEVIO_EXPORT int32 SLEEVIO_CDECL LongMulFixed16(int32 a, Fixed16 b);
SLEEVIO_EXPORT Fixed16 SLEEVIO_CDECL LongDivFixed16(int32 a, int32 b);
SLEEVIO_EXPORT Fixed16 SLEEVIO_CDECL MPtoPixel(int32 millipoints, int32 millipointsPerPixel);
SLEEVIO_EXPORT Fixed16 SLEEVIO_CDECL MPtoOS256(int32 millipoints, int32 scale);

} // extern "C"
