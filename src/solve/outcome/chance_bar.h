// What wrong keys of a message reach: the record the verdict compares a key with (verdict.h
// measures it) and the solution keeps to show it.
#pragma once

#include <cstdint>

namespace purple {

struct ChanceBar {
    int samples = 0;             // wrong keys measured; 0: no measurement (the bar is not set)
    std::int32_t low = 0;        // the least and the highest score they reached
    std::int32_t high = 0;
    double mean = 0;
    double spread = 0;           // standard deviation
    double compared = 0;         // wrong keys the solve weighed
    std::int32_t bar = 0;        // the least score called solved
};

}  // namespace purple
