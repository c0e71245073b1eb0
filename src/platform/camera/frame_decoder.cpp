#include "platform/camera/frame_decoder.h"

#include <linux/videodev2.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

// After <cstdio>: it needs FILE.
#include <jerror.h>
#include <jpeglib.h>

namespace orvanto::platform {

namespace {

std::uint8_t Clip(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

// BT.601, limited range, in integers: the conversion of UVC cameras' YUV.
void YuvToBgr(int y, int u, int v, std::uint8_t* bgr) {
  const int c = 298 * (y - 16) + 128;
  const int d = u - 128;
  const int e = v - 128;
  bgr[0] = Clip((c + 516 * d) >> 8);
  bgr[1] = Clip((c - 100 * d - 208 * e) >> 8);
  bgr[2] = Clip((c + 409 * e) >> 8);
}

// YUYV (Y0 U Y1 V) or UYVY (U Y0 V Y1): two pixels per four bytes.
void PackedYuvRow(const std::uint8_t* src, int width, bool uyvy, std::uint8_t* dst) {
  const int yAt = uyvy ? 1 : 0;
  const int uAt = uyvy ? 0 : 1;
  for (int x = 0; x + 1 < width; x += 2, src += 4, dst += 6) {
    const int u = src[uAt];
    const int v = src[uAt + 2];
    YuvToBgr(src[yAt], u, v, dst);
    YuvToBgr(src[yAt + 2], u, v, dst + 3);
  }
  if (width % 2 != 0) YuvToBgr(src[yAt], src[uAt], src[uAt + 2], dst);
}

struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  bool cutShort;  // the data ended inside the picture
};

void JpegFail(j_common_ptr info) {
  auto* err = reinterpret_cast<JpegError*>(info->err);
  std::longjmp(err->jump, 1);
}

// Warnings stay off stderr. A picture cut short would be filled with gray
// below the cut, which the inspection must never see: it counts as damaged.
// Other warnings (stray bytes between markers) are common with USB cameras
// and harmless.
void JpegWarning(j_common_ptr info, int level) {
  auto* err = reinterpret_cast<JpegError*>(info->err);
  if (level < 0 && err->mgr.msg_code == JWRN_JPEG_EOF) err->cutShort = true;
}

}  // namespace

struct FrameDecoder::Jpeg {
  jpeg_decompress_struct info{};
  JpegError error{};
  Jpeg() {
    info.err = jpeg_std_error(&error.mgr);
    error.mgr.error_exit = JpegFail;
    error.mgr.emit_message = JpegWarning;
    jpeg_create_decompress(&info);
  }
  ~Jpeg() { jpeg_destroy_decompress(&info); }
};

FrameDecoder::FrameDecoder() : jpeg_(std::make_unique<Jpeg>()) {}
FrameDecoder::~FrameDecoder() = default;

bool FrameDecoder::Decodes(std::uint32_t fourcc) {
  switch (fourcc) {
    case V4L2_PIX_FMT_MJPEG:
    case V4L2_PIX_FMT_JPEG:
    case V4L2_PIX_FMT_YUYV:
    case V4L2_PIX_FMT_UYVY:
    case V4L2_PIX_FMT_BGR24:
    case V4L2_PIX_FMT_RGB24:
    case V4L2_PIX_FMT_GREY:
      return true;
    default:
      return false;
  }
}

bool FrameDecoder::Decode(std::uint32_t fourcc, const std::uint8_t* data, std::size_t size,
                          int width, int height, int bytesPerLine, CameraFrame& out) {
  if (width <= 0 || height <= 0 || data == nullptr) return false;
  out.width = width;
  out.height = height;
  out.stride = width * 3;
  const std::size_t rowOut = static_cast<std::size_t>(width) * 3;
  out.bytes.resize(rowOut * static_cast<std::size_t>(height));
  if (fourcc == V4L2_PIX_FMT_MJPEG || fourcc == V4L2_PIX_FMT_JPEG) {
    return DecodeJpeg(data, size, width, height, out);
  }
  int pixelBytes = 0;
  switch (fourcc) {
    case V4L2_PIX_FMT_YUYV:
    case V4L2_PIX_FMT_UYVY:
      pixelBytes = 2;
      break;
    case V4L2_PIX_FMT_BGR24:
    case V4L2_PIX_FMT_RGB24:
      pixelBytes = 3;
      break;
    case V4L2_PIX_FMT_GREY:
      pixelBytes = 1;
      break;
    default:
      return false;
  }
  const std::size_t rowIn = static_cast<std::size_t>(width) * pixelBytes;
  const std::size_t stride = std::max<std::size_t>(rowIn, static_cast<std::size_t>(bytesPerLine));
  if (size < stride * static_cast<std::size_t>(height - 1) + rowIn) return false;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* src = data + static_cast<std::size_t>(y) * stride;
    std::uint8_t* dst = out.bytes.data() + static_cast<std::size_t>(y) * rowOut;
    switch (fourcc) {
      case V4L2_PIX_FMT_YUYV:
      case V4L2_PIX_FMT_UYVY:
        PackedYuvRow(src, width, fourcc == V4L2_PIX_FMT_UYVY, dst);
        break;
      case V4L2_PIX_FMT_BGR24:
        std::memcpy(dst, src, rowOut);
        break;
      case V4L2_PIX_FMT_RGB24:
        for (int x = 0; x < width; ++x) {
          dst[3 * x] = src[3 * x + 2];
          dst[3 * x + 1] = src[3 * x + 1];
          dst[3 * x + 2] = src[3 * x];
        }
        break;
      default:  // gray
        for (int x = 0; x < width; ++x) dst[3 * x] = dst[3 * x + 1] = dst[3 * x + 2] = src[x];
        break;
    }
  }
  return true;
}

// libjpeg reports a damaged stream by its error exit, which jumps back here;
// nothing between setjmp and the jump has a destructor to run.
bool FrameDecoder::DecodeJpeg(const std::uint8_t* data, std::size_t size, int width, int height,
                              CameraFrame& out) {
  jpeg_decompress_struct& info = jpeg_->info;
  if (setjmp(jpeg_->error.jump) != 0) {
    jpeg_abort_decompress(&info);
    return false;
  }
  jpeg_->error.cutShort = false;
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK ||
      info.image_width != static_cast<JDIMENSION>(width) ||
      info.image_height != static_cast<JDIMENSION>(height)) {
    jpeg_abort_decompress(&info);
    return false;
  }
  info.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&info);
  const std::size_t rowOut = static_cast<std::size_t>(width) * 3;
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out.bytes.data() + info.output_scanline * rowOut;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  return !jpeg_->error.cutShort;
}

}  // namespace orvanto::platform
