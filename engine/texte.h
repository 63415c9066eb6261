// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The text of a number, as it is shown and as every answer is compared with it:
// plain decimal digits, no sign, no leading zeros, no blanks, no separators.

#include <cstdint>
#include <string>

// n is never negative in an exercise.
inline std::string texteNombre(std::int32_t n)
{
    return std::to_string(n);
}
