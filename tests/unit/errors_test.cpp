// The report's messages by error number, and the errors that DOS's
// critical-error codes become.
#include "runtime/errors.h"

#include <gtest/gtest.h>

namespace {

TEST(ErrorMessage, EachNumberHasItsText) {
  // A new message needs a row here, and its number must not stay among those the next test expects
  // to be unprintable.
  const struct {
    std::uint8_t number;
    const char* text;
  } cases[] = {
      {5, "Illegal function call"},
      {6, "Overflow"},
      {11, "Division by zero"},
      {14, "Out of string space"},
      {16, "String formula too complex"},
      {24, "Device timeout"},
      {25, "Device fault"},
      {27, "Out of paper"},
      {57, "Device I/O error"},
      {68, "Device unavailable"},
      {70, "Permission denied"},
      {71, "Disk not ready"},
      {72, "Disk-media error"},
  };
  // EXPECT_STREQ compares the characters, where EXPECT_EQ would compare the two pointers. The
  // unary plus promotes the byte to int, so a failure on 11 prints "11" and not a control
  // character.
  for (const auto& c : cases) EXPECT_STREQ(runtime::error_message(c.number), c.text) << +c.number;
}

TEST(ErrorMessage, ANumberWithoutTextIsUnprintable) {
  // 0 and 255 are the ends of the byte range; 4, 7, 15, 26 and 73 each sit right beside a number
  // that has a text, such as 15 between 14 and 16.
  for (int number : {0, 1, 4, 7, 15, 26, 73, 255}) {
    EXPECT_STREQ(runtime::error_message(static_cast<std::uint8_t>(number)), "Unprintable error")
        << number;
  }
}

TEST(CriticalErrorNumber, EachCodeGivesItsError) {
  const struct {
    std::uint8_t code;
    // The two columns differ in one row: code 0x02 is kDiskNotReady on a disk but kDeviceTimeout
    // on a device.
    std::uint8_t on_disk;
    std::uint8_t on_device;
  } cases[] = {
      {0x00, runtime::kPermissionDenied, runtime::kPermissionDenied},
      {0x01, runtime::kDeviceUnavailable, runtime::kDeviceUnavailable},
      {0x02, runtime::kDiskNotReady, runtime::kDeviceTimeout},
      {0x03, runtime::kDeviceIoError, runtime::kDeviceIoError},
      {0x04, runtime::kDiskMediaError, runtime::kDiskMediaError},
      {0x05, runtime::kDeviceIoError, runtime::kDeviceIoError},
      {0x06, runtime::kDiskMediaError, runtime::kDiskMediaError},
      {0x07, runtime::kDiskMediaError, runtime::kDiskMediaError},
      {0x08, runtime::kDiskMediaError, runtime::kDiskMediaError},
      {0x09, runtime::kOutOfPaper, runtime::kOutOfPaper},
      {0x0A, runtime::kDeviceFault, runtime::kDeviceFault},
      {0x0B, runtime::kDeviceFault, runtime::kDeviceFault},
      {0x0C, runtime::kDeviceIoError, runtime::kDeviceIoError},
      {0xFF, runtime::kDeviceIoError, runtime::kDeviceIoError},
  };
  for (const auto& c : cases) {
    // The first argument picks the column: true for a disk, false for a device.
    EXPECT_EQ(runtime::critical_error_number(true, c.code), c.on_disk) << +c.code;
    EXPECT_EQ(runtime::critical_error_number(false, c.code), c.on_device) << +c.code;
  }
}

}  // namespace
