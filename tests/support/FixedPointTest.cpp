// Tests of the exported fixed-point functions: tables of arguments and exact results, with the
// rounding boundaries, the 32-bit wrap of products and the defined results of divisions that
// the processor could not perform.
#include "support/FixedPoint.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

// Runs tables of arguments through the exported fixed-point functions and compares exact results.
// Values carry 16 fraction bits: 0x10000 is 1.0 and one unit is 1/65536. Functions of two int32
// share this row type and the loop in ExpectAll, while those with other signatures bring their own
// tables and loops. The rows gather where rounding, wrapping or saturation changes the answer, so
// a change to any of these rules shows up as a failing row.
struct BinaryCase {
    int32 a;
    int32 b;
    int32 expected;
};

typedef int32 (*BinaryFunction)(int32, int32);

// The name is passed along because a function pointer would not tell the reader of a failure which
// function was called. The count must be taken with sizeof where the array itself is in scope,
// since in here it is just a pointer.
void ExpectAll(BinaryFunction function, const char *name, const BinaryCase *cases, size_t count) {
    for (size_t i = 0; i < count; ++i)
        EXPECT_EQ(function(cases[i].a, cases[i].b), cases[i].expected)
            << name << "(" << cases[i].a << ", " << cases[i].b << ")";
}

TEST(FixedPoint, MulRoundsHalvesTowardPlusInfinityAndWrapsTo32Bits) {
    // The results are those of adding 0x8000 to the 64-bit product and shifting it right by 16.
    // For 3 that is 0x18000 + 0x8000 = 0x20000, giving 2; for -3 it is -0x18000 + 0x8000 =
    // -0x10000, giving -1. In the wrapping row the low 32 bits are 0xFFFE0000, which is -0x20000
    // as a signed value.
    const BinaryCase cases[] = {
        {0x18000, 0x28000, 0x3C000}, // 1.5 x 2.5 = 3.75
        {1, 0x8000, 1},              // +0.5 unit rounds up
        {-1, 0x8000, 0},             // -0.5 unit rounds up as well
        {3, 0x8000, 2},
        {-3, 0x8000, -1},
        {-0x18000, 0x10000, -0x18000},
        {-0x10000, -0x10000, 0x10000},
        {0x7FFF0000, 0x20000, -0x20000}, // the bits above 32 are lost
        {INT32_MIN, -1, 0x8000},
        {INT32_MIN, INT32_MIN, 0},
    };
    ExpectAll(Fixed16Mul, "Fixed16Mul", cases, sizeof cases / sizeof cases[0]);
}

TEST(FixedPoint, DivisionsTruncateTowardZeroAndSaturateWhereTheProcessorWouldFault) {
    // The quotient is the dividend times 65536 over the divisor: 65536 / 3 = 21845.33 gives 21845,
    // and the negative rows drop the fraction in the same way. INT32_MIN over -0x10000 would be
    // +2^31, one more than an int32 holds, so it saturates upward.
    const BinaryCase cases[] = {
        {0x30000, 0x20000, 0x18000},
        {1, 3, 21845},
        {-1, 3, -21845},
        {1, -3, -21845},
        {-1, -3, 21845},
        {0x10000, 0x10000, 0x10000},
        {0x7FFF, 1, 0x7FFF0000},
        {-0x8000, 1, INT32_MIN}, // exactly the lowest quotient: no saturation
        {0x8000, 1, INT32_MAX},  // quotient 2^31 saturates
        {INT32_MIN, -0x10000, INT32_MAX},
        {INT32_MIN, 1, INT32_MIN},
        {5, 0, INT32_MAX}, // zero divisor: limit by the dividend's sign
        {-5, 0, INT32_MIN},
        {0, 0, 0},
    };
    // The three functions must agree on every row, the saturated ones included, so one table
    // serves them all.
    const struct {
        BinaryFunction function;
        const char *name;
    } functions[] = {{Fixed16Div, "Fixed16Div"},
                     {InternalDiv32by32, "InternalDiv32by32"},
                     {LongDivFixed16, "LongDivFixed16"}};
    for (const auto &f : functions)
        ExpectAll(f.function, f.name, cases, sizeof cases / sizeof cases[0]);
}

TEST(FixedPoint, LongMulFloorsAndWrapsTo32Bits) {
    // No half is added here, so the shift alone rounds down: 3 x 0.5 = 1.5 gives 1 and -1.5 gives
    // -2, where Fixed16Mul answers 2 and -1 for the same arguments. The two cannot be swapped for
    // each other.
    const BinaryCase cases[] = {
        {1000, 0x8000, 500},
        {1, 0x8000, 0},
        {-1, 0x8000, -1},
        {3, 0x8000, 1},
        {-3, 0x8000, -2},
        {-1000, 0x10000, -1000},
        {0x10000, 0x7FFF0000, 0x7FFF0000},
        {0x20000, 0x7FFF0000, -0x20000},
    };
    ExpectAll(LongMulFixed16, "LongMulFixed16", cases, sizeof cases / sizeof cases[0]);
}

TEST(FixedPoint, MPtoPixelRoundsHalvesAwayFromZeroForPositiveDivisors) {
    // Half the divisor is added to the scaled dividend, or subtracted when the dividend is
    // negative, before a truncating division. For 2 and 3 that is (131072 + 1) / 3 = 43691. For 2
    // and -3 it is (131072 - 2) / -3 = -43690, although the exact quotient is -43690.67.
    const BinaryCase cases[] = {
        {750, 750, 65536},
        {1000, 750, 87381}, // 87381.33
        {1, 131072, 1},     // exactly half: away from zero
        {-1, 131072, -1},
        {1, 3, 21845},
        {2, 3, 43691},
        {-2, 3, -43691},
        {0, 750, 0},
        {2, -3, -43690}, // half of -3 floors to -2, so a negative divisor does not round
        {32768, 1, INT32_MAX},
        {-32768, 1, INT32_MIN},
        {5, 0, INT32_MAX},
        {-5, 0, INT32_MIN},
        {0, 0, 0},
    };
    ExpectAll(MPtoPixel, "MPtoPixel", cases, sizeof cases / sizeof cases[0]);
}

TEST(FixedPoint, MPtoOS256DividesByTheScaleOver256Floored) {
    // The scale loses its low 8 bits before the division, so 511 counts as 1 and gives the same
    // result as 256, and 768 counts as 3: 65536 / 3 gives 21845. Scales from 0 to 255 therefore
    // all act as a zero divisor, with the limit chosen by the dividend's sign, or 0 for a zero
    // dividend.
    const BinaryCase cases[] = {
        {750, 192000, 65536}, {1, 256, 65536},       {1, 511, 65536},
        {1, 768, 21845},      {1000, 512, 32768000}, {-1, 256, -65536},
        {1, -256, -65536},    {1, -1, -65536}, // -1 >> 8 is -1
        {1, 255, INT32_MAX},                   // 255 >> 8 is a zero divisor
        {-1, 0, INT32_MIN},   {0, 100, 0},           {32768, 256, INT32_MAX},
    };
    ExpectAll(MPtoOS256, "MPtoOS256", cases, sizeof cases / sizeof cases[0]);
}

TEST(FixedPoint, MatrixCalcSumsBothProductsBeforeRoundingHalfUp) {
    // The result is a x b + c x d, rounded once at the end. For -1.5 that is -0x18000 + 0x8000 =
    // -0x10000, and the shift gives -1. In the last row two products of 2^62 add up to 2^63, one
    // past the 64-bit range, and the 32 bits kept are all zero.
    const struct {
        int32 a, b, c, d, expected;
    } cases[] = {
        {0x8000, 3, 0x8000, 4, 4}, // 3.5 rounds up
        {0x10000, 5, 0, 7, 5},
        {0, 5, 0x10000, 7, 7},
        {0x10000, -5, 0x10000, 3, -2},
        {0x8000, -3, 0, 0, -1}, // -1.5 rounds up
        {0x8000, -1, 0x8000, -2, -1},
        {0x18000, 2, 0x4000, 1, 3},
        {0x7FFFFFFF, 0x10000, 0x10000, 1, INT32_MIN},    // 2^31 wraps
        {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, 0}, // the 64-bit sum itself wraps
    };
    for (const auto &t : cases)
        EXPECT_EQ(MatrixCalc(t.a, t.b, t.c, t.d), t.expected)
            << "MatrixCalc(" << t.a << ", " << t.b << ", " << t.c << ", " << t.d << ")";
}

TEST(FixedPoint, Fixed16ToDoubleIsExact) {
    // A double holds every int32 exactly and dividing by a power of two loses nothing, so the
    // results are compared without a tolerance.
    const struct {
        int32 value;
        double expected;
    } cases[] = {
        {0x10000, 1.0},
        {-0x8000, -0.5},
        {1, 1.0 / 65536.0},
        {INT32_MIN, -32768.0},
        {INT32_MAX, 32768.0 - 1.0 / 65536.0},
    };
    for (const auto &t : cases)
        EXPECT_EQ(Fixed16ToDouble(t.value), t.expected) << t.value;
}

TEST(FixedPoint, DoubleToFixed16RoundsTiesToEvenAndMarksOutOfRangeValues) {
    // As a power of two this scales without error, so a tie such as 2147483647.5 units is still an
    // exact tie when it reaches the function.
    const double unit = 1.0 / 65536.0;
    // INT32_MIN is both the mark for NaN and out-of-range values and the proper result for
    // -32768.0, so the result alone does not tell them apart. At the low end -2147483648.5 still
    // ties to the even -2147483648, which is in range, while -2147483648.6 rounds to one below it.
    const struct {
        double value;
        int32 expected;
    } cases[] = {
        {1.5, 98304},
        {0.5 * unit, 0}, // ties to even
        {1.5 * unit, 2},
        {2.5 * unit, 2},
        {-0.5 * unit, 0},
        {-1.5 * unit, -2},
        {0.6 * unit, 1},
        {-0.6 * unit, -1},
        {-0.0, 0},
        {2147483646.5 * unit, 2147483646},
        {2147483647.4 * unit, INT32_MAX},
        {2147483647.5 * unit, INT32_MIN}, // rounds to 2^31: out of range
        {32768.0, INT32_MIN},
        {-32768.0, INT32_MIN}, // in range: the lowest value itself
        {-2147483647.5 * unit, INT32_MIN},
        {-2147483648.5 * unit, INT32_MIN},
        {-2147483648.6 * unit, INT32_MIN},
        {1e300, INT32_MIN},
        {std::numeric_limits<double>::infinity(), INT32_MIN},
        {-std::numeric_limits<double>::infinity(), INT32_MIN},
        {std::numeric_limits<double>::quiet_NaN(), INT32_MIN},
    };
    for (const auto &t : cases)
        EXPECT_EQ(DoubleToFixed16(t.value), t.expected) << t.value;
}

TEST(FixedPoint, SineAndCosineOfFixedDegreesRoundToNearest) {
    const int32 degree = 65536;
    // Angles and results are both in units of 1/65536. The sine of 30 degrees comes out just under
    // 32768, so truncating would give 32767. Angles beyond a full turn are allowed: 1000 degrees
    // is the same as 280, whose sine of -0.98481 gives -64540.
    const struct {
        Fixed16 (*function)(Fixed16);
        const char *name;
        int32 degrees;
        int32 expected;
    } cases[] = {
        {Fixed16Sin, "Fixed16Sin", 90 * degree, 65536},
        {Fixed16Cos, "Fixed16Cos", 0, 65536},
        {Fixed16Sin, "Fixed16Sin", 30 * degree, 32768}, // 32767.999999999996
        {Fixed16Cos, "Fixed16Cos", 60 * degree, 32768},
        {Fixed16Sin, "Fixed16Sin", 45 * degree, 46341},
        {Fixed16Sin, "Fixed16Sin", 180 * degree, 0},
        {Fixed16Sin, "Fixed16Sin", 0, 0},
        {Fixed16Cos, "Fixed16Cos", 90 * degree, 0},
        {Fixed16Sin, "Fixed16Sin", -90 * degree, -65536},
        {Fixed16Cos, "Fixed16Cos", 180 * degree, -65536},
        {Fixed16Sin, "Fixed16Sin", 270 * degree, -65536},
        {Fixed16Sin, "Fixed16Sin", 360 * degree, 0},
        {Fixed16Sin, "Fixed16Sin", degree / 2, 572},   // 571.90
        {Fixed16Cos, "Fixed16Cos", degree / 2, 65534}, // 65533.50
        {Fixed16Cos, "Fixed16Cos", 135 * degree, -46341},
        {Fixed16Sin, "Fixed16Sin", 1000 * degree, -64540},
    };
    for (const auto &t : cases)
        EXPECT_EQ(t.function(t.degrees), t.expected) << t.name << "(" << t.degrees << ")";
}

} // namespace
