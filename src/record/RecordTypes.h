// Value types carried in record bodies: a point of two 32-bit ordinates and a transform
// matrix of four 16.16 factors, a translation and two bookkeeping words.
#pragma once

#include "platform/types.h"

struct Point {
    int32 x;
    int32 y;
};

struct Matrix {
    int32 a; // 16.16 fixed-point factors
    int32 b;
    int32 c;
    int32 d;
    int32 e; // translation
    int32 f;
    int32 kind;  // set to 5 by every matrix read
    int32 spare; // set to 0 by every matrix read
};
