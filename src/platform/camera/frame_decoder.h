#pragma once
// Turns one buffer of a camera's own encoding into the program's 24-bit BGR
// frame: Motion-JPEG with libjpeg-turbo, YUYV and UYVY with the BT.601
// conversion cameras use, and RGB, BGR and gray copied across. Runs on the
// capture thread; one decoder per camera keeps its JPEG state between frames.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/camera/camera_device.h"

namespace orvanto::platform {

class FrameDecoder {
 public:
  FrameDecoder();
  ~FrameDecoder();
  FrameDecoder(const FrameDecoder&) = delete;
  FrameDecoder& operator=(const FrameDecoder&) = delete;

  // Whether buffers of this encoding can be decoded.
  static bool Decodes(std::uint32_t fourcc);

  // Decodes `size` bytes of a width x height picture whose uncompressed rows
  // are bytesPerLine apart into out (24-bit BGR, rows of width x 3 bytes,
  // storage reused). False for a damaged, short or differently sized
  // picture; out then holds nothing usable.
  bool Decode(std::uint32_t fourcc, const std::uint8_t* data, std::size_t size, int width,
              int height, int bytesPerLine, CameraFrame& out);

 private:
  struct Jpeg;
  bool DecodeJpeg(const std::uint8_t* data, std::size_t size, int width, int height,
                  CameraFrame& out);
  std::unique_ptr<Jpeg> jpeg_;
};

}  // namespace orvanto::platform
