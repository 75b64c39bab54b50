#include "machine/wiring.h"

#include <gtest/gtest.h>
