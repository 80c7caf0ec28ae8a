/*
 * Writes small images to the temp folder, checks the header bytes of the result, and checks that
 * bad input or a bad path ends in std::runtime_error.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/render/png_file.h"

namespace platform {
namespace {

TEST(PngFile, WritesAPngOfTheImageSize) {
  // Width and height differ so that swapping them would be noticed.
  RgbaImage image(3, 2);
  image.rgba[0] = 255;
  const std::string path = ::testing::TempDir() + "/png_file_test.png";
  PngFile::Write(path, image);
  std::ifstream file(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Width ends at byte 19 and height at byte 23, so more than 24 bytes keeps both reads in range.
  ASSERT_GT(bytes.size(), 24u);
  EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
  // The IHDR chunk holds width and height, big-endian.
  EXPECT_EQ(bytes[19], 3);
  EXPECT_EQ(bytes[23], 2);
  std::remove(path.c_str());
}

TEST(PngFile, FailuresAreReportedNotSwallowed) {
  EXPECT_THROW(PngFile::Write(::testing::TempDir() + "/empty.png", RgbaImage{}), std::runtime_error);
  RgbaImage shortData(4, 4);
  // A 4 by 4 RGBA image needs 64 bytes, so 10 contradict its size.
  shortData.rgba.resize(10);
  EXPECT_THROW(PngFile::Write(::testing::TempDir() + "/short.png", shortData), std::runtime_error);
  EXPECT_THROW(PngFile::Write("/nonexistent-folder/x.png", RgbaImage(2, 2)), std::runtime_error);
}

}  // namespace
}  // namespace platform
