#include <gtest/gtest.h>
#include "Talbrook.h"
TEST(Smoke, Builds) { EXPECT_NE(sizeof(_Class1), 0u); }
