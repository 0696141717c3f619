/*
 * Checks that a number holder gives back each value written to it without raising its alarm, calls
 * the alarm once per read after a byte among its first twelve has been altered, and stores equal
 * numbers as different bytes in two holders.
 */
#include "play/safe_nr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace zensora {
namespace {

TEST(SafeNr, ReadsBackWhatWasWrittenWithoutAlarm) {
    SafeNr number;
    int alarms = 0;
    number.CheatAlarm = [&] { ++alarms; };
    for (const std::int32_t value : {0, 1, 100, -7, 250, std::numeric_limits<std::int32_t>::max(),
                                     std::numeric_limits<std::int32_t>::min()}) {
        number.SetValue(value);
        EXPECT_EQ(number.Value(), value);
    }
    EXPECT_EQ(alarms, 0);
}

TEST(SafeNr, ChangeFromOutsideRaisesAlarmAndStillAnswers) {
    // Flip each byte of the stored form in turn, as a memory editor would.
    for (size_t offset = 0; offset < 3 * sizeof(std::uint32_t); ++offset) {
        SafeNr number;
        number.SetValue(100);
        int alarms = 0;
        number.CheatAlarm = [&] { ++alarms; };
        unsigned char* raw = reinterpret_cast<unsigned char*>(&number);
        // XOR with a nonzero constant changes the byte whatever it held, so no offset can pass
        // through unaltered. A new holder for each offset keeps earlier damage out of the count.
        raw[offset] ^= 0x5A;
        (void)number.Value();
        EXPECT_EQ(alarms, 1) << "byte " << offset;
    }
}

TEST(SafeNr, SameValueIsStoredDifferentlyInTwoHolders) {
    SafeNr a;
    SafeNr b;
    a.SetValue(100);
    b.SetValue(100);
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): the stored bytes are the point
    EXPECT_NE(std::memcmp(&a, &b, 3 * sizeof(std::uint32_t)), 0);
}

}  // namespace
}  // namespace zensora
