// The messenger tests run on a single-threaded apartment, as the messenger's one thread does (its pictures
// are decoded through COM).
#include "Unique.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    common::ComApartment com(COINIT_APARTMENTTHREADED);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
